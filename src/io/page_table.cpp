/*
 * Computes one page's results for a table of rows. page_table::open() matches the header against
 * the page's fields once and keeps the outcome as a role and field index per column, so that
 * reading a row needs no key lookups. read_row() then starts from the base calculation, puts the
 * cells into it and notes problems, and the write methods compute the page and print inputs and
 * results. table_computation drives this on two stdio streams: start() handles the header and must
 * come before step(), which takes a limited number of records per call. Numbers in the output use
 * the dialect found in the input.
 */
#include "io/page_table.h"

#include "io/calculation_file.h"

#include "io/field_value.h"
#include "io/number_text.h"

#include <glib.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/translation.h"

namespace {

// Shares that add up to 100 within this (in percent) are taken as adding
// up: a spreadsheet's shares written with four decimals do, one decimal
// less may not.
constexpr double share_tolerance = 0.01;

// The road's vehicle classes and periods as the page's keys name them, and
// the hours of each period.
constexpr const char* class_keys[] = {"mb", "car", "vans", "truck"};
// The position here is the period index used throughout: it selects the entry of period_hours, the
// second index of intensity_field_ and speed_field_, and the message in read_row_on(). A change of
// order has to be made in those places together.
constexpr const char* period_keys[] = {"day", "evening", "night"};
constexpr double period_hours[] = {12, 4, 8};
constexpr const char* road_page = "road";

// Calls visit(page) for the page at this index in the window's order.
template <class Visit> void visit_page(int index, Visit&& visit)
{
    // The visitor is instantiated for every page type although it runs for one page at most, so
    // code passed here has to compile for all of them. An index that matches no page calls
    // nothing.
    int n = 0;
    for_each_page([&](const auto& page) {
        if (n++ == index)
            visit(page);
    });
}

// A text from a table as it may be quoted in a message: UTF-8, with any
// byte that is not shown as U+FFFD.
std::string cited(const std::string& text)
{
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    // GLib returns a newly allocated copy, which is taken over into a std::string before it is
    // freed.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string shown = valid;
    g_free(valid);
    return shown;
}

// A spin value as the window shows it, at the field's decimals, in the C
// locale.
std::string spin_text(double value, int digits)
{
    // The format is itself built at run time: 2 digits give "%.2f", which prints 2.5 as "2.50".
    // Sixteen bytes hold the longest int with the other characters and the final zero.
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", digits);
    return nc_format_c(format, value);
}

std::string row_problem(long row, const std::string& what)
{
    // TRANSLATORS: a problem with a row of a table as a whole: the row's
    // number and what is wrong.
    return format_text(_("row %s: %s"), std::to_string(row), what);
}

std::string cell_problem(long row, const std::string& column, const std::string& what)
{
    // TRANSLATORS: a problem with a cell of a table: the row's number, the
    // column's key and what is wrong with the cell.
    return format_text(_("row %s, column %s: %s"), std::to_string(row), column, what);
}

} // namespace

// The order is that of for_each_page(), so a key's position equals the index that visit_page()
// takes.
std::vector<std::string> page_table::page_keys()
{
    std::vector<std::string> keys;
    for_each_page([&](const auto& page) { keys.push_back(page.key); });
    return keys;
}

// Returns either a table or a refusal. The checks run in header order and end at the first
// conflict; what concerns the header as a whole, such as an incomplete traffic-model layout or
// inputs without a column, is judged after the last column. Inputs without a column do not refuse
// the table: they keep the value of `base`, or of the default calculation, and are listed in
// `missing`.
page_table_opening page_table::open(const std::string& page_key, const std::vector<std::string>& header,
                                    const table_dialect& dialect, const calculation* base,
                                    const std::string& base_name)
{
    page_table_opening opening;
    // Drops whatever was gathered, so that a refusal never comes with a table or notes. The
    // opening is moved out, so the result must be returned at once and the opening not used again.
    const auto refuse = [&](std::string why) {
        opening.table.reset();
        opening.missing.clear();
        opening.refusal = std::move(why);
        return std::move(opening);
    };

    page_table table;
    int index = 0;
    for_each_page([&](const auto& page) {
        if (page_key == page.key)
            table.page_index_ = index;
        ++index;
    });
    // The index is still negative when no page had the key.
    if (table.page_index_ < 0) {
        std::string known;
        for (const std::string& key : page_keys())
            known += (known.empty() ? "" : ", ") + key;
        return refuse(format_text(_("unknown page \u201c%s\u201d: the pages are %s"), cited(page_key), known));
    }
    table.page_key_ = page_key;
    table.dialect_ = dialect;
    if (base)
        table.base_ = *base;
    // The traffic-model columns and the shared class speeds are recognised on this page alone;
    // elsewhere such a key is unknown.
    const bool road = page_key == road_page;

    // The page's inputs and results by key.
    std::map<std::string, int> inputs;
    // Result keys are kept to tell a column that names a result from one that names nothing, as
    // the two get different messages.
    std::map<std::string, int> results;
    std::string title;
    // These three lists are indexed by field like page.fields, so that code outside visit_page()
    // can use them without knowing the page's type. Results get a 0 in `values` to keep the
    // positions aligned.
    std::vector<const char*> labels;
    std::vector<bool> choices;
    std::vector<double> values;
    visit_page(table.page_index_, [&](const auto& page) {
        title = _(page.title);
        table.field_count_ = page.field_count;
        const auto& in = table.base_.*page.inputs;
        for (std::size_t k = 0; k < page.field_count; ++k) {
            const auto& field = page.fields[k];
            (field.is_input() ? inputs : results)[field.id] = static_cast<int>(k);
            labels.push_back(field.label);
            choices.push_back(field.kind == field_kind::choice);
            values.push_back(field.is_input() ? field.value(in) : 0);
        }
    });
    if (road)
        for (int c = 0; c < road_noise::classes; ++c)
            for (int p = 0; p < road_noise::periods; ++p) {
                // Builds keys such as "mb_day" and, below, "car_speed_night". at() throws when the
                // road page has no input of that name, so a renamed field must be renamed in
                // class_keys or period_keys too.
                table.intensity_field_[c][p] = inputs.at(std::string(class_keys[c]) + "_" + period_keys[p]);
                table.speed_field_[c][p] = inputs.at(std::string(class_keys[c]) + "_speed_" + period_keys[p]);
            }

    // Trailing columns without a name are the empty cells that some
    // spreadsheets write after the last column; they are left out.
    std::size_t named = header.size();
    while (named > 0 && header[named - 1].empty())
        --named;
    // Kept for read_row_on(), which compares the number of cells in a record with it.
    table.named_columns_ = named;

    // Which column gives each input, and each class share of each period.
    std::vector<std::string> given(table.field_count_);
    std::string share_given[road_noise::classes][road_noise::periods];
    // Notes which column gives a field and returns a message when another already does. This
    // catches overlaps that a repeated name does not show, such as "speed_car" beside
    // "car_speed_day". An empty entry means not given, which works because columns without a name
    // are refused before they get here.
    const auto give = [&](int field, const std::string& key) -> std::optional<std::string> {
        if (!given[field].empty())
            return format_text(_("columns %s and %s both give %s"), given[field], key, _(labels[field]));
        given[field] = key;
        return std::nullopt;
    };
    // Positions are stored from 0 and shown from 1.
    std::map<std::string, std::size_t> seen;
    bool has_daily = false;
    bool has_hour[road_noise::periods] = {};

    for (std::size_t j = 0; j < named; ++j) {
        const std::string& key = header[j];
        column col;
        col.key = key;
        // This comes before the other checks because their messages quote the key as it stands,
        // without cited().
        if (!g_utf8_validate(key.data(), static_cast<gssize>(key.size()), nullptr))
            return refuse(format_text(_("column %s of the header is not UTF-8 text: \u201c%s\u201d"),
                                      std::to_string(j + 1), cited(key)));
        // Trailing empty names are already cut off, so an empty one here has a named column
        // somewhere after it.
        if (key.empty())
            return refuse(format_text(_("column %s of the header has no name"), std::to_string(j + 1)));
        if (seen.count(key))
            return refuse(format_text(_("column %s is given twice (columns %s and %s)"), key,
                                      std::to_string(seen[key] + 1), std::to_string(j + 1)));
        seen[key] = j;

        if (key == "name") {
            col.kind = role::name;
        } else if (const auto input = inputs.find(key); input != inputs.end()) {
            col.kind = role::field;
            col.field = input->second;
            if (auto conflict = give(col.field, key))
                return refuse(*conflict);
        } else if (road && key == "daily_vehicles") {
            col.kind = role::daily;
            has_daily = true;
        } else if (road) {
            // The kind doubles as the loop condition here and below: once a key is matched, the
            // remaining comparisons are skipped.
            for (int p = 0; p < road_noise::periods && col.kind == role::none; ++p)
                if (key == std::string("hour_share_") + period_keys[p]) {
                    col.kind = role::hour_share;
                    col.period = p;
                    has_hour[p] = true;
                }
            for (int c = 0; c < road_noise::classes && col.kind == role::none; ++c) {
                const std::string share = std::string("share_") + class_keys[c];
                if (key == std::string("speed_") + class_keys[c]) {
                    col.kind = role::class_speed;
                    col.vehicle = c;
                    // One column gives the class's speed for three periods, so it is noted as the
                    // giver of each of the three fields.
                    for (int k : table.speed_field_[c])
                        if (auto conflict = give(k, key))
                            return refuse(*conflict);
                    // Continues the loop over classes, which then ends because the kind is set;
                    // the column is still added to columns_ below.
                    continue;
                }
                // Period -1 stands for a share without a period: "share_car" is kept with period
                // -1 and applies to day, evening and night, while "share_car_night" is kept with
                // period 2 and applies to the night.
                for (int p = -1; p < road_noise::periods && col.kind == role::none; ++p)
                    if (key == (p < 0 ? share : share + "_" + period_keys[p])) {
                        col.kind = role::class_share;
                        col.vehicle = c;
                        col.period = p;
                    }
                if (col.kind != role::class_share)
                    continue;
                // A share for all periods claims three entries, so "share_car" together with
                // "share_car_night" is refused, whereas three separate period columns are
                // accepted.
                for (int p = 0; p < road_noise::periods; ++p) {
                    if (col.period >= 0 && col.period != p)
                        continue;
                    if (!share_given[c][p].empty())
                        return refuse(format_text(_("columns %s and %s both give %s"), share_given[c][p], key,
                                                  share + "_" + period_keys[p]));
                    share_given[c][p] = key;
                }
            }
        }
        if (col.kind == role::none) {
            if (results.count(key))
                return refuse(format_text(_("column %s is a result of the %s page, not an input"), key, title));
            return refuse(format_text(_("unknown column \u201c%s\u201d: the %s page has no input with that key"),
                                      key, title));
        }
        // Every named column reaches this point or refuses the table, so columns_[j] describes
        // cell j of a record. Skipping a column here would shift the cells after it.
        table.columns_.push_back(col);
    }

    // The traffic-model layout: recognised by any of its columns, and then
    // complete, without the page's vehicles per hour beside it.
    bool any_share = false;
    for (const column& col : table.columns_)
        any_share = any_share || col.kind == role::class_share;
    table.model_ = has_daily || has_hour[0] || has_hour[1] || has_hour[2] || any_share;
    if (table.model_) {
        // Names the first column found lacking; the others come up once that one is added.
        const auto need = [&](const std::string& key) {
            return refuse(format_text(_("the traffic-model columns need a column %s as well"), key));
        };
        if (!has_daily)
            return need("daily_vehicles");
        for (int p = 0; p < road_noise::periods; ++p)
            if (!has_hour[p])
                return need(std::string("hour_share_") + period_keys[p]);
        // Each class needs a share in each period, from one column or from several. The message
        // asks for the form without a period, even when only one period lacks its share.
        for (int c = 0; c < road_noise::classes; ++c)
            for (int p = 0; p < road_noise::periods; ++p)
                if (share_given[c][p].empty())
                    return need(std::string("share_") + class_keys[c]);
        for (int c = 0; c < road_noise::classes; ++c)
            for (int p = 0; p < road_noise::periods; ++p) {
                const int field = table.intensity_field_[c][p];
                if (!given[field].empty())
                    return refuse(format_text(_("column %s gives vehicles per hour, which the traffic-model "
                                                "columns give as well"),
                                              given[field]));
                // Marks the field as given, so that it is not reported as missing below. Each
                // field is visited once, so the mark does not trigger the refusal above. The
                // speeds get no such mark and are still reported when no column gives them.
                given[field] = "daily_vehicles";
            }
    }

    // Said once for each input that no column gives, but for the inputs of
    // the check against a limit, which came with version 2 of the
    // calculation file: a table made before them keeps their values unsaid,
    // as a file of version 1 does.
    visit_page(table.page_index_, [&](const auto& page) {
        for (std::size_t k = 0; k < page.field_count; ++k) {
            const auto& field = page.fields[k];
            if (!field.is_input() || !given[k].empty() || calculation_key_version(field.id) > 1)
                continue;
            const std::string value = shortest_number_text(values[k]);
            std::string what;
            if (base)
                what = format_text(choices[k] ? _("column %s is missing: the row %s of %s is used")
                                              : _("column %s is missing: the value %s of %s is used"),
                                   field.id, value, base_name);
            else
                what = format_text(choices[k] ? _("column %s is missing: the example row %s is used")
                                              : _("column %s is missing: the example value %s is used"),
                                   field.id, value);
            opening.missing.push_back(what);
        }
    });
    if (table.dialect_.decimal_mark != '.')
        for (std::string& line : opening.missing)
            for (char& c : line)
                if (c == '.')
                    c = table.dialect_.decimal_mark;
    opening.table = std::move(table);
    return opening;
}

// Fills `row` afresh, so that one object can serve for record after record; what is not reset here
// would carry over from the previous row. A record whose cells are all empty is marked blank and
// gets no problem, not even `record_problem`.
void page_table::read_row(const std::vector<std::string>& cells, long number, table_row& row,
                          const std::string& record_problem) const
{
    row.number = number;
    row.blank = false;
    row.usable = true;
    row.name.clear();
    row.problems.clear();
    // Starting from the base is what gives an input without a column its value.
    row.values = base_;
    row.unused.assign(field_count_, false);
    bool blank = true;
    for (const std::string& cell : cells)
        blank = blank && cell.empty();
    if (blank) {
        row.blank = true;
        return;
    }
    // The row can no longer be used, but its cells are still read so that their problems are
    // reported along with this one.
    if (!record_problem.empty()) {
        row.problems.push_back(row_problem(number, record_problem));
        row.usable = false;
    }
    visit_page(page_index_, [&](const auto& page) { read_row_on(page, cells, row); });
}

// Works in two passes. The first goes through the columns and sets the fields that a cell gives
// directly, while the traffic-model numbers are only collected. The second turns those into
// vehicles per hour, which has to wait because the columns may stand in any order. A cell that
// cannot be read marks the fields depending on it as unused, and one unused field makes the row
// unusable.
template <class Page>
void page_table::read_row_on(const Page& page, const std::vector<std::string>& cells, table_row& row) const
{
    auto& inputs = row.values.*page.inputs;
    // For messages only: numbers are quoted with the table's own decimal mark, 12.5 as "12,5"
    // where that is a comma.
    const auto shown = [this](double value) {
        std::string text = shortest_number_text(value);
        for (char& c : text)
            if (c == '.')
                c = dialect_.decimal_mark;
        return text;
    };

    // A record with more or fewer cells than the header names has its cells
    // under other columns than meant: none of them is used.
    for (std::size_t j = 0; j < columns_.size() && j < cells.size(); ++j)
        if (columns_[j].kind == role::name)
            row.name = cited(cells[j]);
    // Empty cells beyond the header do no harm: with 3 named columns, a record of 5 cells whose
    // last two are empty counts as 3 and is read. If the fourth is filled, the row is refused as
    // having 4.
    std::size_t filled = cells.size();
    while (filled > named_columns_ && cells[filled - 1].empty())
        --filled;
    // Past this check there are at least as many cells as columns, which the loop over columns_
    // relies on when it takes cells[j].
    if (cells.size() < named_columns_ || filled > named_columns_) {
        row.problems.push_back(row_problem(
            row.number, format_text(_("%s cells where the header names %s: the row is not used"),
                                    std::to_string(cells.size() < named_columns_ ? cells.size() : filled),
                                    std::to_string(named_columns_))));
        row.usable = false;
        // Marking the inputs makes write_cells_on() leave them empty instead of printing the base
        // values as if the row had given them. The name was taken before, so the row can still be
        // recognised in the output.
        for (std::size_t k = 0; k < field_count_; ++k)
            row.unused[k] = page.fields[k].is_input();
        return;
    }

    // Reads a cell as a value within a range (of numbers in `unit`, which
    // may be empty); false when it cannot be used.
    const auto read = [&](const column& col, const std::string& cell, bool choice, double lower, double upper,
                          int digits, const char* unit, double& value) {
        const auto problem = [&](const std::string& what) {
            row.problems.push_back(cell_problem(row.number, col.key, what));
        };
        const table_number number = read_table_number(cell, dialect_);
        switch (number.kind) {
        case table_number::empty:
            problem(_("the cell is empty"));
            return false;
        case table_number::other_mark:
            problem(format_text(dialect_.decimal_mark == ','
                                    ? _("\u201c%s\u201d has a decimal point; this table writes numbers with a "
                                        "decimal comma")
                                    : _("\u201c%s\u201d has a decimal comma; this table writes numbers with a "
                                        "decimal point"),
                                cited(cell)));
            return false;
        case table_number::not_number:
            problem(format_text(_("\u201c%s\u201d is not a number"), cited(cell)));
            return false;
        // A number that is too large is not turned down here; it goes on to field_value_of() like
        // any other.
        case table_number::number:
        case table_number::too_large:
            break;
        }
        const field_value taken = field_value_of(as_number_reading(number), choice, lower, upper, digits);
        switch (taken.kind) {
        case field_value::not_number:
        case field_value::not_row:
            problem(format_text(_("\u201c%s\u201d is not a row number"), cited(cell)));
            return false;
        case field_value::below:
        case field_value::above:
            // A row number outside the list has no nearest meaning, so it is refused, while a
            // plain number outside its range falls through and is replaced by the value taken.
            if (choice) {
                problem(format_text(_("\u201c%s\u201d is not one of the rows %s to %s"), cited(cell), shown(lower),
                                    shown(upper)));
                return false;
            }
            [[fallthrough]];
        case field_value::rounded:
            // The problem is noted, yet the value is used and the function returns true: the row
            // stays usable.
            problem(value_change_text(taken.kind, cited(cell), shown(taken.value), unit));
            break;
        case field_value::as_given:
            break;
        }
        // Assigned on success only, so after a failure the caller's variable keeps the 0 it was
        // set to.
        value = taken.value;
        return true;
    };

    double daily = 0;
    double hour[road_noise::periods] = {};
    double share[road_noise::classes][road_noise::periods] = {};
    // Marks the class and period pairs whose vehicles per hour cannot be worked out because one of
    // the factors was not read.
    bool bad[road_noise::classes][road_noise::periods] = {};
    for (std::size_t j = 0; j < columns_.size(); ++j) {
        const column& col = columns_[j];
        const std::string& cell = cells[j];
        double value = 0;
        switch (col.kind) {
        case role::none:
            break;
        case role::name:
            row.name = cited(cell);
            // The name takes no part in the computation, so this is reported without making the
            // row unusable.
            if (row.name != cell)
                row.problems.push_back(cell_problem(
                    row.number, col.key,
                    format_text(_("\u201c%s\u201d is not UTF-8 text; it is written with \u201c\uFFFD\u201d for what "
                                  "is not"),
                                row.name)));
            break;
        case role::field: {
            // The setter writes through `inputs` into row.values. When the cell cannot be read,
            // the base value stays there, and the mark in `unused` keeps it from being printed.
            const auto& field = page.fields[col.field];
            if (read(col, cell, field.kind == field_kind::choice, field.lower, field.upper, field.digits, field.unit,
                     value))
                field.set(inputs, value);
            else
                row.unused[col.field] = true;
            break;
        }
        case role::class_speed: {
            // One speed for every period, within the range that the three
            // periods' speeds share.
            const auto& speed = page.fields[speed_field_[col.vehicle][0]];
            if (read(col, cell, false, speed.lower, speed.upper, speed.digits, speed.unit, value))
                for (int k : speed_field_[col.vehicle])
                    page.fields[k].set(inputs, value);
            else
                for (int k : speed_field_[col.vehicle])
                    row.unused[k] = true;
            break;
        }
        case role::daily:
            // The daily number is a factor of every class and period, so a failure here spoils all
            // of them; a failed hour share below spoils one period for every class.
            if (!read(col, cell, false, 0, DBL_MAX, -1, "", daily))
                for (auto& period : bad)
                    for (bool& b : period)
                        b = true;
            break;
        case role::hour_share:
            if (!read(col, cell, false, 0, 100, -1, "%", hour[col.period]))
                for (auto& period : bad)
                    period[col.period] = true;
            break;
        case role::class_share: {
            const bool taken = read(col, cell, false, 0, 100, -1, "%", value);
            for (int p = 0; p < road_noise::periods; ++p)
                if (col.period < 0 || col.period == p) {
                    share[col.vehicle][p] = value;
                    // Keeps a mark that is already set: the daily or hour column may have failed
                    // before this one was reached, and a readable share must not undo that.
                    bad[col.vehicle][p] = bad[col.vehicle][p] || !taken;
                }
            break;
        }
        }
    }
    // Covers the fields set directly from cells; the traffic-model fields are marked further down
    // and clear `usable` themselves.
    for (std::size_t k = 0; k < field_count_; ++k)
        if (row.unused[k])
            row.usable = false;

    if (!model_)
        return;
    bool shares_read = true;
    for (int p = 0; p < road_noise::periods; ++p) {
        bool period_read = true;
        double sum = 0;
        for (int c = 0; c < road_noise::classes; ++c) {
            const int k = intensity_field_[c][p];
            if (bad[c][p]) {
                row.unused[k] = true;
                row.usable = false;
                period_read = false;
                continue;
            }
            sum += share[c][p];
            const auto& field = page.fields[k];
            // Both shares are percentages, hence the two divisions by 100: 10000 vehicles a day
            // with an hour share of 6.5 % give 650 an hour, and a class share of 80 % makes that
            // 520.
            double q = daily * hour[p] / 100 * share[c][p] / 100;
            if (q > field.upper) {
                // The value comes from several columns, so the message names the page's input
                // rather than a column of the header.
                row.problems.push_back(cell_problem(
                    row.number, field.id,
                    format_text(_("%s vehicles per hour from the daily vehicles and the shares is above the "
                                  "highest value %s, which is used"),
                                shown(q), shown(field.upper))));
                q = field.upper;
            }
            field.set(inputs, q);
        }
        // Indexed by period. N_ only marks the texts for translation, and _() looks them up where
        // they are used; a full sentence per period spares translators a text put together from
        // parts.
        static const char* const sums[] = {
            N_("the class shares of the day add up to %s %%, not 100 %%"),
            N_("the class shares of the evening add up to %s %%, not 100 %%"),
            N_("the class shares of the night add up to %s %%, not 100 %%"),
        };
        // A period with an unread share is not checked, since its sum would lack that share. A sum
        // of 99.995 passes and one of 99.9 is reported; either way the shares are used as given,
        // not scaled to 100.
        if (period_read && std::fabs(sum - 100) > share_tolerance)
            row.problems.push_back(row_problem(row.number, format_text(_(sums[p]), shown(sum))));
        shares_read = shares_read && period_read;
    }
    // An hour share is the percentage of the daily vehicles in one hour of the period, so it is
    // weighted by the period's hours: shares of 6.5, 3 and 1.25 give 12 × 6.5 + 4 × 3 + 8 × 1.25 =
    // 78 + 12 + 10 = 100.
    double hours = 0;
    for (int p = 0; p < road_noise::periods; ++p)
        hours += period_hours[p] * hour[p];
    // Left out when any share of the row was not read, a class share included.
    if (shares_read && std::fabs(hours - 100) > share_tolerance)
        row.problems.push_back(row_problem(
            row.number, format_text(_("the hour shares give %s %% of the daily vehicles (12 day, 4 evening and 8 "
                                      "night hours), not 100 %%"),
                                    shown(hours))));
}

// The name column comes first even if the table read has none, because write_row() begins with the
// name as well.
bool page_table::write_header(table_writer& out, bool labels) const
{
    out.text(labels ? _("Name") : "name");
    write_header_cells(out, labels);
    return out.end_record();
}

// Writes the inputs in field order, then the results that have a format other than text.
// write_cells_on() goes through the fields with the same order and conditions; a change to one
// needs the same change in the other, or the headings no longer stand over their values.
void page_table::write_header_cells(table_writer& out, bool labels) const
{
    visit_page(page_index_, [&](const auto& page) {
        const auto heading = [&](const auto& field) {
            if (!labels)
                return std::string(field.id);
            std::string text = _(field.label);
            if (*field.unit)
                text += std::string(" (") + _(field.unit) + ")";
            return text;
        };
        for (const auto& field : page)
            if (field.is_input())
                out.text(heading(field));
        for (const auto& field : page) {
            const auto* format = field.is_input() ? nullptr : page.format_of(field.id);
            if (format && format->kind != result_kind::text)
                out.text(heading(field));
        }
    });
}

bool page_table::write_row(table_writer& out, const table_row& row) const
{
    out.text(row.name);
    write_cells(out, row);
    return out.end_record();
}

void page_table::write_cells(table_writer& out, const table_row& row) const
{
    visit_page(page_index_, [&](const auto& page) { write_cells_on(page, out, row); });
}

// Makes a table without a header, for writing rows that come from row_of() rather than from cells.
// No column is matched to a field here; the writers find the fields through the page index.
page_table page_table::whole_page(int page_index, const table_dialect& dialect)
{
    page_table table;
    table.page_index_ = page_index;
    table.dialect_ = dialect;
    visit_page(page_index, [&](const auto& page) {
        table.page_key_ = page.key;
        table.field_count_ = page.field_count;
    });
    return table;
}

// Turns a finished calculation into a row that write_cells() can print. `field_count` has to be
// the page's number of fields, because `unused` is looked up by field index. The row's number and
// name are left as they were.
void page_table::row_of(const calculation& values, std::size_t field_count, table_row& row)
{
    row.blank = false;
    row.usable = true;
    row.values = values;
    row.unused.assign(field_count, false);
    row.problems.clear();
}

template <class Page> void page_table::write_cells_on(const Page& page, table_writer& out, const table_row& row) const
{
    // A copy, because the computation's written inputs are put into it below while the row itself
    // stays unchanged.
    auto inputs = row.values.*page.inputs;
    using results_type = decltype(page.compute(inputs));
    // Stays empty for an unusable row, whose result cells are then left empty while the inputs
    // that could be read are still printed.
    std::optional<results_type> results;
    if (row.usable) {
        results = page.compute(inputs);
        // An input that the computation writes (the industry's preset) holds
        // the written value, as the window shows it.
        take_written_inputs(inputs, *results);
    }
    for (std::size_t k = 0; k < page.field_count; ++k) {
        const auto& field = page.fields[k];
        if (!field.is_input())
            continue;
        if (row.unused[k])
            out.empty();
        else if (field.kind == field_kind::choice)
            out.number(std::to_string(static_cast<int>(field.value(inputs))));
        else
            out.number(spin_text(field.value(inputs), field.digits));
    }
    for (const auto& field : page) {
        const auto* format = field.is_input() ? nullptr : page.format_of(field.id);
        // The fixed mark heading the road's corrections is no result.
        if (!format || format->kind == result_kind::text)
            continue;
        // There is no text when the row was not computed or when the format shows none. An empty
        // cell is written in both cases, so that the columns after it keep their place.
        const std::optional<std::string> text = results ? format->shown(*results, true) : std::nullopt;
        if (!text) {
            out.empty();
        } else if (format->kind == result_kind::swatch) {
            out.text(*text);
        } else {
            // A percentage is its number: the unit is the field's.
            std::string_view number = *text;
            // Cuts the sign from the view alone, "12.5%" becoming "12.5"; `text` still owns the
            // characters and outlives the view.
            if (!number.empty() && number.back() == '%')
                number.remove_suffix(1);
            out.number(number);
        }
    }
}

// Nothing is read or written until start(). The writer cannot be made here, because the dialect is
// known only after the header has been read.
table_computation::table_computation(std::FILE* in, std::FILE* out, options chosen)
    : reader_(in), out_(out), options_(std::move(chosen))
{
}

// Records how and why the run ended and returns the state, so that callers can leave in one
// statement. `refused` is used for a table that cannot be taken, `failed` for reading or writing
// that went wrong, and `stopped` for a problem under the strict option. No such state is left
// again by step().
table_computation::state table_computation::fail(state how, std::string why)
{
    refusal_ = std::move(why);
    return state_ = how;
}

table_computation::state table_computation::start()
{
    switch (reader_.read_header(cells_)) {
    case table_reader::outcome::end:
        return fail(state::refused, _("the table is empty: it has no header"));
    case table_reader::outcome::failed:
        return fail(state::failed, reader_.problem());
    case table_reader::outcome::record:
        break;
    }
    page_table_opening opening =
        page_table::open(options_.page_key, cells_, reader_.dialect(), options_.base, options_.base_name);
    if (!opening.table)
        return fail(state::refused, opening.refusal);
    table_.emplace(std::move(*opening.table));
    said_ = std::move(opening.missing);
    // With a base calculation, inputs without a column are taken from it and do not stop a strict
    // run; without one they would be example values, and the first of them ends the run before any
    // output is written.
    if (options_.strict && !options_.base && !said_.empty())
        return fail(state::stopped, said_.front());
    writer_.emplace(out_, reader_.dialect());
    if (!table_->write_header(*writer_, options_.labels))
        return fail(state::failed, format_text(_("the results cannot be written: %s"), g_strerror(errno)));
    return state_ = state::running;
}

// Handles up to `rows` records and returns `running` while there may be more, so a caller can do
// other work between calls. Blank records count towards `rows` but not towards rows_. The messages
// in said_ belong to the latest call, so those of start() have to be fetched before the first
// step().
table_computation::state table_computation::step(long rows)
{
    said_.clear();
    if (state_ != state::running || !table_)
        return state_;
    for (long n = 0; n < rows; ++n) {
        switch (reader_.read_record(cells_)) {
        case table_reader::outcome::end:
            // The output counts as done only when the writer has finished without an error; errno
            // is read straight after the failure, before another call can change it.
            if (!writer_->finish())
                return fail(state::failed, format_text(_("the results cannot be written: %s"), g_strerror(errno)));
            return state_ = state::done;
        case table_reader::outcome::failed:
            return fail(state::failed, row_problem(reader_.record_number(), reader_.problem()));
        case table_reader::outcome::record:
            break;
        }
        table_->read_row(cells_, reader_.record_number(), row_, reader_.problem());
        if (row_.blank)
            continue;
        ++rows_;
        if (!row_.problems.empty()) {
            ++problem_rows_;
            // All problems of the row are passed on, and under the strict option the first also
            // becomes the reason for stopping. That row is not written, but the rows before it
            // already are.
            said_.insert(said_.end(), row_.problems.begin(), row_.problems.end());
            if (options_.strict)
                return fail(state::stopped, row_.problems.front());
        }
        // An unusable row is counted and still written, so that the output keeps one record for
        // each row that is not blank.
        if (!row_.usable)
            ++unusable_rows_;
        if (!table_->write_row(*writer_, row_))
            return fail(state::failed, format_text(_("the results cannot be written: %s"), g_strerror(errno)));
    }
    return state_;
}
