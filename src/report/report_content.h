// What a report and a copy of a page say: every input and every result of
// a page with its label, the text the window shows for it, and its unit; a
// level's colour beside its level.
#pragma once

#include "core/calculation.h"
#include "io/limit_presets.h"

#include <optional>
#include <string>
#include <vector>

struct report_row {
    std::string id; // the field's
    std::string label;
    std::string value;  // as the window shows it, in the user's locale
    std::string unit;
    std::string colour; // #RRGGBB of a level with a swatch, else empty
    bool in_table = false; // an input the report shows in one of the page's tables
    bool in_check = false; // an input or result the report shows in the check against a limit
    // With a reference: the reference's value, and for a result the
    // difference current − reference ("\u2014" where there is none).
    std::string reference;
    std::string difference;
};

// Inputs laid out as the window lays them out: a row per category or
// vehicle class, a column per period or speed.
struct report_table {
    std::string corner;               // the caption over the row labels
    std::vector<std::string> groups;  // per column, the caption of its group
    std::vector<std::string> columns; // per column, its caption
    struct row {
        std::string label;
        std::vector<std::string> cells; // as the window shows them
    };
    std::vector<row> rows;
    // The rows left out (railway categories without traffic), as a line
    // that names them; empty when none is.
    std::string left_out;
};

// The check against a limit of a page: the limit and its source, the
// deduction, the rounding, and per level checked its assessed level,
// margin, verdict and the distance at which the limit is met.
struct report_check {
    // Per level checked, its caption (Section 1, 3 and 4; Lden and Lnight);
    // empty where the page checks one level.
    std::vector<std::string> columns;
    // Each row's label, and one text for every level or a text per level
    // (values with their units).
    std::vector<report_table::row> rows;
    // With a reference: the check's results, with the reference's values
    // and the differences, instead of the figures among the rows.
    std::vector<report_row> compared;
};

struct page_content {
    std::string key;   // wind, cumulation, industry, railway, road
    std::string title;
    std::vector<report_row> inputs; // every input, those in tables too
    std::vector<report_table> tables;
    std::vector<report_row> results;
    std::vector<std::string> formulas;
    // Whether the page has a reference; then each row holds the reference's
    // value too, and `differing` lists the inputs that differ from it.
    bool with_reference = false;
    std::vector<report_row> differing;
    // On the pages with a check against a limit.
    std::optional<report_check> check;
};

// What names the source of a limit: the presets installed and the day
// whose presets are preferred where several have the limit's value.
struct limit_sources {
    std::vector<limit_preset> presets;
    std::string day; // YYYY-MM-DD
};

// The pages in the order of the window's tabs, by key; -1 for an unknown key.
constexpr int report_page_count = 5;
int report_page_index(const std::string& key);

// A page of a calculation (0 to 4, in tab order), computed from its inputs;
// the road page carries over the heavy shares of `road_memory` as the
// window does (a fresh memory for a file). A limit that is the value of
// one of `limits.presets` has that preset's source, any other is the
// user's own value.
page_content describe_page(int page, const calculation& values, const road_noise::memory& road_memory = {},
                           const limit_sources& limits = {});

// A text as a label of the window shows it: without markup and mnemonic.
std::string plain_label_text(const std::string& label);

// A page as lines of text: label, value and unit separated by tabs, one
// line per input and result, for a spreadsheet or a mail. With a reference:
// a line of headings, then label, reference, current value, difference (of
// a result) and unit.
std::string page_as_text(const page_content& page);
