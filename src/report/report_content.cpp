#include "report/report_content.h"

#include "core/variants.h"

#include <pango/pango.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "core/translation.h"

namespace {

std::string row_text(const char* id, int row)
{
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

struct grid_column {
    const char* page;
    const char* corner;
    const char* group;
    const char* caption;
};
struct grid_row {
    const char* page;
    const char* label;
    std::vector<const char*> ids;
};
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
        table.left_out = format_text(nc_plural("Left out, without traffic in any period: category %s",
                                               "Left out, without traffic in any period: categories %s",
                                               left_out.size()),
                                     names);
    }
    return table;
}

// The value of an input as the report shows it.
template <class Field, class Inputs> std::string input_text(const Field& field, const Inputs& in)
{
    if (field.kind == field_kind::choice)
        return row_text(field.id, in.*field.row);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", field.digits);
    return nc_format(format, field.value(in));
}

template <class Page, class Results>
page_content describe(const Page& page, int index, const calculation& values, const Results& results)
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
    std::string pending_colour; // a swatch's colour, for the level after it
    // The inputs of the page's grid, by id: as shown, and their values.
    std::map<std::string, std::string> in_grid;
    std::map<std::string, double> grid_values;
    for (const grid_row& row : grid_rows)
        if (std::strcmp(row.page, page.key) == 0)
            for (const char* id : row.ids)
                in_grid[id];
    for (const auto& field : page) {
        report_row row;
        row.label = _(field.label);
        row.unit = *field.unit ? _(field.unit) : "";
        switch (field.kind) {
        case field_kind::spin: {
            char format[16];
            std::snprintf(format, sizeof format, "%%.%df", field.digits);
            row.value = nc_format(format, field.value(in));
            if (reference)
                row.reference = input_text(field, reference->inputs);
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
            if (const auto* format = page.format_of(field.id))
                pending_colour = format->shown(results, false).value_or("");
            break;
        case field_kind::result:
            if (const auto* format = page.format_of(field.id)) {
                // A fixed text marks a group on the page; it is no figure.
                if (format->kind == result_kind::text)
                    break;
                row.value = format->shown(results, false).value_or("\u2014");
                if (reference) {
                    row.reference = format->shown(reference->results, false).value_or("\u2014");
                    if (has_difference(*format, results))
                        row.difference = result_difference(*format, results, reference->results,
                                                           difference_style::shown)
                                             .value_or("\u2014");
                }
            }
            row.colour = pending_colour;
            pending_colour.clear();
            content.results.push_back(row);
            break;
        }
    }
    if (!in_grid.empty())
        content.tables.push_back(grid_table(page.key, in_grid, grid_values));
    if (reference) {
        content.with_reference = true;
        std::size_t n = 0;
        for (const auto& field : page) {
            if (!field.is_input())
                continue;
            if (!nc_same_bits(field.value(in), field.value(reference->inputs)))
                content.differing.push_back(content.inputs[n]);
            ++n;
        }
    }
    return content;
}

} // namespace

std::string plain_label_text(const std::string& label)
{
    char* plain = nullptr;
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
    g_free(plain);
    return text;
}

int report_page_index(const std::string& key)
{
    int found = -1, index = 0;
    for_each_page([&](const auto& page) {
        if (key == page.key)
            found = index;
        ++index;
    });
    return found;
}

page_content describe_page(int page, const calculation& values, const road_noise::memory& road_memory)
{
    page_content content;
    int index = 0;
    for_each_page([&](const auto& description) {
        if (index++ != page)
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(values.*description.inputs)>, road_noise::inputs>) {
            road_noise::memory kept = road_memory;
            content = describe(description, page, values, road_noise::compute(values.road, kept));
        } else {
            content = describe(description, page, values, description.compute(values.*description.inputs));
        }
    });
    return content;
}

std::string page_as_text(const page_content& page)
{
    std::string text;
    if (page.with_reference)
        text += std::string("\t") + _("Reference") + "\t" + _("Current") + "\t" + _("Difference") + "\t\n";
    for (const auto* rows : {&page.inputs, &page.results})
        for (const report_row& row : *rows) {
            if (page.with_reference)
                text += row.label + "\t" + row.reference + "\t" + row.value + "\t" + row.difference + "\t" +
                        row.unit + "\n";
            else
                text += row.label + "\t" + row.value + "\t" + row.unit + "\n";
        }
    return text;
}
