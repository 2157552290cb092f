// The inputs and results of calculation files as comma-separated values:
// one row per input and per result of every page, each with the figure the
// window shows for it but with a decimal point whatever the locale (or, if
// asked, with the separator and decimal mark of the user's locale). A
// number is written as a number: a percentage without its sign (the unit
// column says %), a result that cannot be computed as nan, inf or -inf. A
// choice's row holds the text of the row chosen, and its number in the last
// column; a swatch's row holds its colour as #RRGGBB. Labels, units and row
// texts are in the user's language, the header, pages and ids in English
// whatever the language. A page with a reference is followed by the
// reference's rows (page `road.reference`, the same rows as the page's) and
// by the difference current − reference of each numeric result (page
// `road.difference`, in the result's decimals; empty where either has
// none). The rows of all pages begin with page `project`:
// one row per project detail (name, location, client, author, notes), its
// text as the value, empty when not set.
#pragma once

#include "core/calculation.h"
#include "io/project_details.h"

#include <string>
#include <vector>

struct csv_style {
    // Numbers with the user's decimal mark, and fields separated by ';'
    // where that mark is a comma; otherwise the C locale and ','.
    bool user_locale = false;
    // The page whose rows are written (0 to 4, in tab order); -1 for all.
    int page = -1;

    char separator() const;
};

// The header row: file,page,id,label,value,unit,row.
std::string results_csv_header(const csv_style& style = {});

// The rows of one calculation, computed as a fresh start computes it, with
// `file` in the first column.
std::string results_csv_rows(const std::string& file, const calculation& values, const csv_style& style = {});
// The same, headed by the rows of the project details when all pages are
// asked for.
std::string results_csv_rows(const std::string& file, const calculation& values, const project_details& project,
                             const csv_style& style = {});

struct results_csv_reading {
    std::string rows;    // the rows of the file; empty when it was refused
    std::string refusal; // why the file cannot be used; empty when read
    std::vector<std::string> changes; // what reading changed, as when opening it
    std::size_t substituted = 0;      // how many changes replaced a value
};

// The rows of a calculation file, or the reason it cannot be used; the
// first column names the file as `name` (the path when empty), e.g. as it
// was given on the command line.
results_csv_reading results_csv_rows(const std::string& path, const std::string& name = {},
                                     const csv_style& style = {});
