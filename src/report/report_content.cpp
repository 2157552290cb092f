/*
 * Turns one page of a calculation into the texts a report or a copied page shows. describe_page
 * finds the page by its place in the tab order, computes its results and hands both to describe,
 * which walks the page's fields in order and fills a page_content. The grid and the check against
 * a limit are built afterwards from the rows and values gathered on that walk, so both steps have
 * to follow it. page_as_text then works on the finished page_content alone. The static tables here
 * are tied to the pages by key, field id or page order, so a change to a page has to be carried
 * into them.
 */
#include "report/report_content.h"

#include "core/variants.h"

#include <pango/pango.h>

#include <cstdio>
#include <cstring>
#include <glib.h>
#include <map>

#include "core/translation.h"

namespace {

std::string row_text(const char* id, int row)
{
    // choice_row_text may give null, which must not reach the translation or the std::string; the
    // dash stands in for it.
    if (const char* text = choice_row_text(id, row))
        return _(text);
    return "\u2014"; // none chosen
}

// The formulas of each page, in a few short lines; translated where they
// are used.
const std::vector<const char*> page_formulas[report_page_count] = {
    {N_("LAeq = Lw \u2212 11 \u2212 20 lg d \u2212 0.005 d;  Lden = LAeq + 4.7"),
     N_("Lw from the electrical power P (kW): 10 lg P + 75"),
     N_("Lw from the rotor diameter D (m): 10 lg(\u03c0 D\u00b2 / 4) + 71")},
    {N_("Annoyance-equivalent level E per source: road L; railway (2.1 L \u2212 3.1) / 2.22; aircraft (2.05 L + 45) / 2.22; "
        "industry L + 3; impulse L + 12; wind turbines (4.1 L \u2212 70) / 2.22"),
     N_("Cumulative level = 10 lg \u03a3 10^(E/10)"),
     // xgettext:no-c-format
     N_("Highly annoyed (%) = 0.0009868 b\u00b3 \u2212 0.01436 b\u00b2 + 0.5118 b with b = E \u2212 42, from 0 to 75")},
    {N_("Level = Lw + 10 lg(area) \u2212 A + 10 lg(t / T) + 10 lg(10 t_night / 8)"),
     N_("A = distance term 10 lg(2\u03c0 r\u00b2) + air absorption 0.035 r^0.75 + ground term + "
        "meteorological correction, r the slant distance")},
    {N_("Emission per category and part: a + b lg v + 10 lg Q + track type correction, summed energetically"),
     N_("24-hour emission (Lden-weighted) = 10 lg((12\u00b710^(Ed/10) + 4\u00b710^((Ee+5)/10) + 8\u00b710^((En+10)/10)) / 24)"),
     N_("Level at the observer = emission + transfer (distance term, air absorption, ground term, "
        "meteorological correction, reflection)")},
    {N_("Emission per vehicle class: a + b lg(v / v0) \u2212 10 lg v + 10 lg(Q + 0.001), with surface, "
        "intersection and reflection corrections"),
     N_("24-hour emission (Lden-weighted) = 10 lg(\u00bd\u00b710^(Ld/10) + \u2159\u00b710^((Le+5)/10) + \u2153\u00b710^((Ln+10)/10))"),
     N_("Received level = emission \u2212 (distance term + air absorption + ground term + "
        "meteorological correction + angle term)")},
};

// One column of a page's input grid. The captions are kept untranslated and with their markup;
// window_text translates and strips them when the table is built.
struct grid_column {
    const char* page;
    const char* corner;
    const char* group;
    const char* caption;
};
struct grid_row {
    const char* page;
    const char* label;
    // Field ids from left to right, in the order in which the page's columns are listed; cells are
    // matched to columns by position alone.
    std::vector<const char*> ids;
};
// #page turns the bare page name of the list into a string. It has to be spelled exactly like the
// page's key, because grid_table and describe select their entries by comparing the two.
#define NC_GRID_COLUMN(page, corner, group, caption) {#page, corner, group, caption},
#define NC_GRID_ROW(page, label, ...) {#page, label, {__VA_ARGS__}},
const grid_column grid_columns[] = {GRID_COLUMNS(NC_GRID_COLUMN)};
const grid_row grid_rows[] = {GRID_ROWS(NC_GRID_ROW)};
#undef NC_GRID_COLUMN
#undef NC_GRID_ROW

// A label's text, translated, without its markup and mnemonic.
std::string window_text(const char* label) { return plain_label_text(_(label)); }

// Runs of spaces as one.
std::string single_spaced(const std::string& text)
{
    // A space is dropped only when the text built so far already ends in one, so "a   b" becomes
    // "a b", while a single leading or trailing space stays. Other white space passes unchanged.
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// The page's grid of inputs as a table, from the texts shown and the
// values of its inputs by id. On the railway page a category without traffic in any
// period is left out, and named in the table's line.
report_table grid_table(const std::string& page, const std::map<std::string, std::string>& shown,
                        const std::map<std::string, double>& values)
{
    report_table table;
    // The traffic: the columns of the first group.
    std::size_t traffic_columns = 0;
    // The group of the page's first column. It is compared by content with strcmp, since equal
    // literals need not share an address.
    const char* first_group = nullptr;
    bool leading = true;
    for (const grid_column& column : grid_columns) {
        if (page != column.page)
            continue;
        table.corner = window_text(column.corner);
        table.groups.push_back(window_text(column.group));
        table.columns.push_back(window_text(column.caption));
        if (!first_group)
            first_group = column.group;
        // Once a column has another group, leading stays false, even if the first group's caption
        // returns later. Columns with the groups A, A, A, B, A therefore give traffic_columns = 3.
        leading = leading && std::strcmp(column.group, first_group) == 0;
        if (leading)
            ++traffic_columns;
    }
    std::vector<std::string> left_out;
    for (const grid_row& row : grid_rows) {
        if (page != row.page)
            continue;
        if (page == "railway") {
            bool traffic = false;
            // Only the leading traffic cells decide; a speed that is filled in does not keep a
            // category. An id without a known value counts as traffic, so in doubt the row is
            // shown rather than left out. The second bound covers a row with fewer ids than there
            // are traffic columns.
            for (std::size_t n = 0; n < traffic_columns && n < row.ids.size(); ++n) {
                const auto value = values.find(row.ids[n]);
                traffic = traffic || value == values.end() || value->second != 0;
            }
            if (!traffic) {
                left_out.push_back(single_spaced(window_text(row.label)));
                continue;
            }
        }
        report_table::row cells{single_spaced(window_text(row.label)), {}};
        for (const char* id : row.ids) {
            const auto text = shown.find(id);
            cells.cells.push_back(text == shown.end() ? "\u2014" : text->second);
        }
        table.rows.push_back(std::move(cells));
    }
    if (!left_out.empty()) {
        std::string names;
        for (const std::string& name : left_out)
            names += (names.empty() ? "" : "; ") + name;
        // The count selects the singular or plural sentence, and the names fill its %s. Two
        // categories A and B are joined as "A; B", with no separator before the first.
        table.left_out = format_text(nc_plural("Left out, without traffic in any period: category %s",
                                               "Left out, without traffic in any period: categories %s",
                                               left_out.size()),
                                     names);
    }
    return table;
}

// The check against a limit of each page that has one: its inputs, and per
// level checked its limit, the preset indicator of that limit and its four
// results.
struct checked_level {
    const char* caption; // null where the page checks one level
    // Levels may share a limit: the three sections of the wind page all name wt_limit, so their
    // limit and its source come out alike and add_row folds them into one text.
    const char* limit;
    const char* indicator; // as the presets name it
    const char* assessed;
    const char* margin;
    const char* verdict;
    const char* distance;
    bool night; // checked only with the page's night check on
};
// Ties a page to the ids of the fields its check uses. The ids have to match those of the page's
// fields: an unknown id finds no row and its value reads as 0.
struct check_of_page {
    const char* page;
    const char* rounding;
    const char* deduction;   // null: the page has none
    const char* night_check; // null: the page has none
    std::vector<checked_level> levels;
};
// A page without an entry here, such as cumulation, gets no check at all. Captions are marked with
// N_ for extraction only and are translated in check_block.
const check_of_page page_checks[] = {
    {"wind",
     "wt_rounding",
     nullptr,
     nullptr,
     {{N_("Section 1"), "wt_limit", "Lden", "wt_assessed_1", "wt_margin_1", "wt_verdict_1", "wt_distance_limit_1",
       false},
      {N_("Section 3"), "wt_limit", "Lden", "wt_assessed_3", "wt_margin_3", "wt_verdict_3", "wt_distance_limit_3",
       false},
      {N_("Section 4"), "wt_limit", "Lden", "wt_assessed_4", "wt_margin_4", "wt_verdict_4", "wt_distance_limit_4",
       false}}},
    {"industry",
     "in_rounding",
     nullptr,
     nullptr,
     {{nullptr, "in_limit", "level", "in_assessed", "in_margin", "in_verdict", "in_distance_limit", false}}},
    {"railway",
     "sp_rounding",
     nullptr,
     "sp_check_night",
     {{N_("Lden"), "sp_limit", "Lden", "sp_assessed", "sp_margin", "sp_verdict", "sp_distance_limit", false},
      {N_("Lnight"), "sp_limit_night", "Lnight", "sp_assessed_night", "sp_margin_night", "sp_verdict_night",
       "sp_distance_limit_night", true}}},
    {"road",
     "rt_rounding",
     "rt_deduction",
     "rt_check_night",
     {{N_("Lden"), "rt_limit", "Lden", "rt_assessed", "rt_margin", "rt_verdict", "rt_distance_limit", false},
      {N_("Lnight"), "rt_limit_night", "Lnight", "rt_assessed_night", "rt_margin_night", "rt_verdict_night",
       "rt_distance_limit_night", true}}},
};

// Gives a pointer into the vector, valid only until rows are added or removed, or null when no row
// has the id. check_block relies on this: it changes rows in place but never resizes the page's
// inputs or results.
report_row* row_of(std::vector<report_row>& rows, const std::string& id)
{
    for (report_row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// A value with its unit after it, where it is a number: a verdict or the
// distance's text stands alone.
std::string with_unit(const report_row& row)
{
    const std::string& value = row.value;
    // The first character decides: a digit, a plus, a hyphen or the Unicode minus, which takes
    // several bytes and is therefore tested as a prefix. So "−3.2" with unit "dB" becomes "−3.2
    // dB", while a verdict in words keeps no unit. The test for empty has to come first, before
    // value[0] is read.
    const bool number = !value.empty() && (g_ascii_isdigit(value[0]) || value[0] == '+' || value[0] == '-' ||
                                           value.rfind("\u2212", 0) == 0);
    return number && !row.unit.empty() ? value + " " + row.unit : value;
}

// The page's check against a limit, from its rows (marked as shown in the
// check) and the values of its inputs by id.
std::optional<report_check> check_block(const std::string& page, page_content& content,
                                        const std::map<std::string, double>& values, const limit_sources& limits)
{
    const check_of_page* check = nullptr;
    for (const check_of_page& known : page_checks)
        if (page == known.page)
            check = &known;
    if (!check)
        return std::nullopt;
    // An id without a value reads as 0, so a switch that is not found counts as off.
    const auto value = [&](const char* id) {
        const auto found = values.find(id);
        return found == values.end() ? 0.0 : found->second;
    };
    // Looking up a row through this or through result also marks it as shown in the check. Some
    // calls below are made for the mark alone and ignore the pointer.
    const auto input = [&](const char* id) -> report_row* {
        report_row* row = row_of(content.inputs, id);
        if (row)
            row->in_check = true;
        return row;
    };
    const auto result = [&](const char* id) -> report_row* {
        report_row* row = row_of(content.results, id);
        if (row)
            row->in_check = true;
        return row;
    };
    const bool night = check->night_check && value(check->night_check) != 0;
    report_check block;
    // Only the levels actually checked, as pointers into the static page_checks, so they stay
    // valid. Columns, cells and figures below all follow the order of this list.
    std::vector<const checked_level*> levels;
    for (const checked_level& level : check->levels) {
        if (!level.night || night)
            levels.push_back(&level);
        // The night's figures are no figures while it is not checked.
        input(level.limit);
        // Marks the four results of every level, the unchecked night's included, although only the
        // levels in the list above get figures in the block.
        for (const char* id : {level.assessed, level.margin, level.verdict, level.distance})
            result(id);
    }
    for (const checked_level* level : levels)
        if (level->caption)
            block.columns.push_back(_(level->caption));
    // A row of a text per level, or one text where every level has the
    // same.
    const auto add_row = [&](const std::string& label, std::vector<std::string> cells) {
        // Two levels with "65 dB" each give one cell; "65 dB" and "55 dB" keep two. A single cell
        // is trivially the same. cells is a copy, so the resize leaves the caller's vector alone,
        // and the test for empty keeps resize(1) from inventing a blank text.
        bool same = true;
        for (const std::string& cell : cells)
            same = same && cell == cells.front();
        if (same && !cells.empty())
            cells.resize(1);
        block.rows.push_back({label, std::move(cells)});
    };
    std::vector<std::string> limit_cells, source_cells;
    for (const checked_level* level : levels) {
        const report_row* limit = input(level->limit);
        limit_cells.push_back(limit ? with_unit(*limit) : "\u2014");
        // The preset is looked up by the limit's numeric value together with page, indicator and
        // day, not by the text shown. Null means that no preset matches, and the source stays the
        // user's own value.
        const limit_preset* preset =
            preset_of_limit(limits.presets, page, level->indicator, value(level->limit), limits.day);
        std::string source = _("Own value");
        if (preset) {
            source = preset_source(*preset);
            const std::string validity = preset_validity(*preset);
            // The validity goes on a second line within the same cell, and only when there is one.
            if (!validity.empty())
                source += "\n" + validity;
        }
        source_cells.push_back(source);
    }
    add_row(_("Limit"), limit_cells);
    add_row(_("Source of the limit"), source_cells);
    if (check->deduction) {
        const report_row* deduction = input(check->deduction);
        add_row(_("Deduction (art. 110g)"), {deduction ? with_unit(*deduction) : "\u2014"});
    } else
        add_row(_("Deduction"), {_("none")});
    add_row(_("Rounding"), {value(check->rounding) != 0 ? _("to whole decibels, as the rules do")
                                                        : _("none, to one decimal")});
    // Called for its mark only; the row's text was written above from the value.
    input(check->rounding);
    // The night check off: said, with the night's limit as it stands.
    if (check->night_check) {
        // The switch's row is marked whether the night is checked or not, but it is written into
        // the block only while the check is off.
        const report_row* switched = input(check->night_check);
        if (!night && switched)
            add_row(switched->label, {switched->value});
        for (const checked_level& level : check->levels)
            if (level.night && !night)
                if (const report_row* limit = row_of(content.inputs, level.limit))
                    add_row(limit->label, {with_unit(*limit)});
    }
    // Pairs each label with the member of checked_level that holds the result's id, so that
    // level->*figure.id gives, for the margin of the railway night, "sp_margin_night".
    const struct {
        const char* label;
        const char* checked_level::*id;
    } figures[] = {{N_("Assessed level"), &checked_level::assessed},
                   {N_("Margin"), &checked_level::margin},
                   {N_("Verdict"), &checked_level::verdict},
                   {N_("Distance at which the limit is met"), &checked_level::distance}};
    if (!content.with_reference)
        for (const auto& figure : figures) {
            // These rows bypass add_row on purpose of their shape: they keep one cell per checked
            // level even when the texts are equal, so two levels with the same margin still show
            // it twice.
            std::vector<std::string> cells;
            for (const checked_level* level : levels) {
                const report_row* row = row_of(content.results, level->*figure.id);
                cells.push_back(row ? with_unit(*row) : "\u2014");
            }
            block.rows.push_back({_(figure.label), cells});
        }
    else
        // The figures with the reference's, in the order of the page's
        // results.
        for (const report_row& row : content.results)
            for (const checked_level* level : levels)
                for (const char* id : {level->assessed, level->margin, level->verdict, level->distance})
                    if (row.id == id)
                        block.compared.push_back(row);
    return block;
}

// The value of an input as the report shows it.
template <class Field, class Inputs> std::string input_text(const Field& field, const Inputs& in)
{
    // A choice is shown by its row's text, any other input as a number with the field's decimals.
    if (field.kind == field_kind::choice)
        return row_text(field.id, in.*field.row);
    // The format is itself formatted first: 1 digit gives "%.1f", which then formats the value.
    // Sixteen bytes hold the result for any int.
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", field.digits);
    return nc_format(format, field.value(in));
}

// Results come from the caller, since the road page computes them with its memory of heavy shares.
// index has to be the page's place in the tab order, as it selects the formulas, while the key
// selects the grid and the check.
template <class Page, class Results>
page_content describe(const Page& page, int index, const calculation& values, const Results& results,
                      const limit_sources& limits)
{
    const auto& in = values.*page.inputs;
    // The reference, computed from a fresh start as a file's page is.
    const auto reference = reference_variant(page, values);
    page_content content;
    content.key = page.key;
    // Titles, labels, units, rows and formulas in the user's language.
    content.title = _(page.title);
    for (const char* formula : page_formulas[index])
        content.formulas.push_back(_(formula));
    // A swatch gives no row of its own: its colour waits here for the next result that does.
    std::string pending_colour; // a swatch's colour, for the level after it
    // The inputs of the page's grid, by id: as shown, and their values.
    std::map<std::string, std::string> in_grid;
    // Numbers are kept beside the texts because grid_table has to test for zero, which a formatted
    // text cannot answer: 0.04 with one decimal reads "0.0".
    std::map<std::string, double> grid_values;
    std::map<std::string, double> input_values; // every input's, by id
    // Creates an empty entry for each id in this page's grid. Being in the map is what later marks
    // a field as a grid cell, so this has to precede the walk over the fields.
    for (const grid_row& row : grid_rows)
        if (std::strcmp(row.page, page.key) == 0)
            for (const char* id : row.ids)
                in_grid[id];
    for (const auto& field : page) {
        report_row row;
        row.id = field.id;
        // Covers choices as well as numbers, inside and outside the grid; check_block reads its
        // limits and switches from here.
        if (field.is_input())
            input_values[field.id] = field.value(in);
        row.label = _(field.label);
        row.unit = *field.unit ? _(field.unit) : "";
        switch (field.kind) {
        case field_kind::spin: {
            char format[16];
            std::snprintf(format, sizeof format, "%%.%df", field.digits);
            row.value = nc_format(format, field.value(in));
            if (reference)
                row.reference = input_text(field, reference->inputs);
            // A grid input is put in the table and in content.inputs as well; in_table lets the
            // report tell the two apart.
            const auto cell = in_grid.find(field.id);
            if (cell != in_grid.end()) {
                cell->second = row.value;
                grid_values[field.id] = field.value(in);
                row.in_table = true;
            }
            content.inputs.push_back(row);
            break;
        }
        case field_kind::choice:
            row.value = row_text(field.id, in.*field.row);
            if (reference)
                row.reference = input_text(field, reference->inputs);
            content.inputs.push_back(row);
            break;
        case field_kind::swatch:
            // Where there is no colour to show, this stores an empty text, which also replaces a
            // colour still waiting.
            if (const auto* format = page.format_of(field.id))
                pending_colour = format->shown(results, false).value_or("");
            break;
        case field_kind::result:
            // The format found by the field's id turns the results into text; where it gives none,
            // a dash is shown. A fixed text leaves the switch early, without using up a waiting
            // colour.
            if (const auto* format = page.format_of(field.id)) {
                // A fixed text marks a group on the page; it is no figure.
                if (format->kind == result_kind::text)
                    break;
                row.value = format->shown(results, false).value_or("\u2014");
                if (reference) {
                    row.reference = format->shown(reference->results, false).value_or("\u2014");
                    // A result that has no difference by nature keeps an empty text, whereas one
                    // whose difference cannot be given here gets a dash.
                    if (has_difference(*format, results))
                        row.difference = result_difference(*format, results, reference->results,
                                                           difference_style::shown)
                                             .value_or("\u2014");
                }
            }
            row.colour = pending_colour;
            // Cleared after use so that the colour belongs to one level and does not spread to the
            // results after it.
            pending_colour.clear();
            content.results.push_back(row);
            break;
        }
    }
    if (!in_grid.empty())
        content.tables.push_back(grid_table(page.key, in_grid, grid_values));
    if (reference) {
        content.with_reference = true;
        // n runs in step with content.inputs, which received one row per spin and choice field in
        // this same order. That holds as long as is_input() is true for exactly these two kinds; a
        // new input kind has to push a row above too.
        std::size_t n = 0;
        for (const auto& field : page) {
            if (!field.is_input())
                continue;
            // The values are compared, not the texts shown: 50.04 and 50.00 both read "50.0" with
            // one decimal, yet the input is listed as differing.
            if (!nc_same_bits(field.value(in), field.value(reference->inputs)))
                content.differing.push_back(content.inputs[n]);
            ++n;
        }
    }
    // Comes last because it looks up and marks the finished rows and reads with_reference to
    // choose between plain figures and compared rows.
    content.check = check_block(page.key, content, input_values, limits);
    return content;
}

} // namespace

std::string plain_label_text(const std::string& label)
{
    char* plain = nullptr;
    // Pango removes the tags and the mnemonic's underline in one go. It fails on text that is not
    // valid markup, such as a bare "&", and then the loop below takes out the underlines itself:
    // "Q__day_x" becomes "Q_dayx".
    if (!pango_parse_markup(label.c_str(), -1, '_', nullptr, &plain, nullptr, nullptr)) {
        // Not markup: the mnemonic's underline alone goes.
        std::string text;
        for (std::size_t n = 0; n < label.size(); ++n) {
            if (label[n] == '_') {
                // "__" is an underline itself.
                if (n + 1 < label.size() && label[n + 1] == '_')
                    text += label[++n];
                continue;
            }
            text += label[n];
        }
        return text;
    }
    std::string text = plain;
    // Pango allocated the text for the caller, so it is freed once the copy has been made.
    g_free(plain);
    return text;
}

int report_page_index(const std::string& key)
{
    // index counts the pages as they are visited, and the visit runs to the end even after a
    // match. The number found is the one describe_page expects.
    int found = -1, index = 0;
    for_each_page([&](const auto& page) {
        if (key == page.key)
            found = index;
        ++index;
    });
    return found;
}

page_content describe_page(int page, const calculation& values, const road_noise::memory& road_memory,
                           const limit_sources& limits)
{
    page_content content;
    int index = 0;
    for_each_page([&](const auto& description) {
        // The counter moves on with every page, and only the match is computed. A number outside
        // the range matches none and leaves the content empty, so page_formulas is never indexed
        // with it.
        if (index++ != page)
            return;
        // Decided at compile time for each page's type, because the road's compute takes a memory
        // as second argument and the others take their inputs alone.
        if constexpr (std::is_same_v<std::decay_t<decltype(values.*description.inputs)>, road_noise::inputs>) {
            // compute works on a copy, so the caller's memory stays as it was.
            road_noise::memory kept = road_memory;
            content = describe(description, page, values, road_noise::compute(values.road, kept), limits);
        } else {
            content =
                describe(description, page, values, description.compute(values.*description.inputs), limits);
        }
    });
    return content;
}

std::string page_as_text(const page_content& page)
{
    std::string text;
    // The heading starts and ends with a tab, leaving the columns of label and unit without a
    // caption and giving it the same five columns as the rows below.
    if (page.with_reference)
        text += std::string("\t") + _("Reference") + "\t" + _("Current") + "\t" + _("Difference") + "\t\n";
    for (const auto* rows : {&page.inputs, &page.results})
        for (const report_row& row : *rows) {
            // An input has no difference, so its text there is empty; the tab is still written,
            // which keeps the unit in the fifth column.
            if (page.with_reference)
                text += row.label + "\t" + row.reference + "\t" + row.value + "\t" + row.difference + "\t" +
                        row.unit + "\n";
            else
                text += row.label + "\t" + row.value + "\t" + row.unit + "\n";
        }
    return text;
}
