#include "io/results_csv.h"

#include "io/calculation_file.h"
#include "io/csv.h"

#include <glib.h>

#include "core/variants.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "core/translation.h"

char csv_style::separator() const
{
    if (!user_locale)
        return ',';
    const char* mark = std::localeconv()->decimal_point;
    return mark && std::strcmp(mark, ",") == 0 ? ';' : ',';
}

std::string results_csv_header(const csv_style& style)
{
    return csv_record({"file", "page", "id", "label", "value", "unit", "row"}, style.separator());
}

namespace {

// A spin value as the window shows it, at the field's decimals.
std::string spin_text(double value, int digits, bool c_locale)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", digits);
    return nc_format_for(c_locale, format, value);
}

// A result's figure as a number: without the percent sign that the window
// writes after it.
std::string as_number(std::string text)
{
    if (!text.empty() && text.back() == '%')
        text.pop_back();
    return text;
}

// Whether a figure of a check is a number written in the C locale (a
// level, a signed margin, a distance), not a text (a verdict, "met at
// every distance", nothing).
bool is_number(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    g_ascii_strtod(text.c_str(), &end);
    return end && *end == '\0';
}

} // namespace

namespace {

// The rows of one page's inputs and results under a page name: the page's
// own or its reference's.
template <class Page, class Inputs, class Results>
std::string page_rows(const std::string& file, const std::string& name, const Page& page, const Inputs& inputs,
                      const Results& results, const csv_style& style)
{
    const bool c_locale = !style.user_locale;
    const char separator = style.separator();
    std::string rows;
    for (const auto& field : page) {
        csv_cell value("");
        std::string row;
        switch (field.kind) {
        case field_kind::spin:
            value = csv_cell(spin_text(field.value(inputs), field.digits, c_locale), true);
            break;
        case field_kind::choice: {
            const int chosen = inputs.*field.row;
            const char* text = choice_row_text(field.id, chosen);
            value = csv_cell(text ? _(text) : "");
            row = std::to_string(chosen);
            break;
        }
        case field_kind::result:
        case field_kind::swatch:
            // A result that keeps what is shown has nothing shown yet
            // after a fresh start: its value is empty.
            if (const auto* format = page.format_of(field.id)) {
                const std::string shown = format->shown(results, c_locale).value_or("");
                const bool number = format->kind == result_kind::number ||
                                    format->kind == result_kind::kept_number ||
                                    (format->kind == result_kind::check &&
                                     is_number(format->shown(results, true).value_or("")));
                value = number ? csv_cell(as_number(shown), true) : csv_cell(shown);
            }
            break;
        }
        // Labels and units in the user's language; the page and the id
        // are names for programs, the same in every language.
        rows += csv_record({file, name, field.id, _(field.label), value, *field.unit ? _(field.unit) : "",
                            csv_cell(row, true)},
                           separator);
    }
    return rows;
}

// The difference current − reference of every numeric result, as a number
// in the result's decimals; empty where either has none.
template <class Page, class Results>
std::string difference_rows(const std::string& file, const Page& page, const Results& current,
                            const Results& reference, const csv_style& style)
{
    const std::string name = std::string(page.key) + ".difference";
    std::string rows;
    for (const auto& field : page) {
        if (field.kind != field_kind::result)
            continue;
        const auto* format = page.format_of(field.id);
        if (!format || !has_difference(*format, current))
            continue;
        const std::string text =
            result_difference(*format, current, reference,
                              style.user_locale ? difference_style::local_number : difference_style::number)
                .value_or("");
        rows += csv_record({file, name, field.id, _(field.label), csv_cell(as_number(text), true),
                            *field.unit ? _(field.unit) : "", csv_cell("", true)},
                           style.separator());
    }
    return rows;
}

} // namespace

std::string results_csv_rows(const std::string& file, const calculation& values, const csv_style& style)
{
    std::string rows;
    int index = 0;
    for_each_page([&](const auto& page) {
        if (style.page >= 0 && index++ != style.page)
            return;
        auto inputs = values.*page.inputs;
        const auto results = page.compute(inputs);
        // An input that the computation writes (the industry's preset) holds
        // the written value, as the window shows it.
        take_written_inputs(inputs, results);
        rows += page_rows(file, page.key, page, inputs, results, style);
        // The reference's rows, then the differences, after the page's own.
        if (const auto& kept = values.*page.reference) {
            auto reference = *kept;
            const auto reference_results = page.compute(reference);
            take_written_inputs(reference, reference_results);
            rows += page_rows(file, std::string(page.key) + ".reference", page, reference, reference_results, style);
            rows += difference_rows(file, page, results, reference_results, style);
        }
    });
    return rows;
}

std::string results_csv_rows(const std::string& file, const calculation& values, const project_details& project,
                             const csv_style& style)
{
    std::string rows;
    if (style.page < 0)
        for (const project_item& item : project_items)
            rows += csv_record({file, "project", item.key, _(item.label), csv_cell(project.*item.text), "", ""},
                               style.separator());
    return rows + results_csv_rows(file, values, style);
}

results_csv_reading results_csv_rows(const std::string& path, const std::string& name, const csv_style& style)
{
    file_reading reading = read_calculation_file(path);
    results_csv_reading csv;
    csv.changes = std::move(reading.changes);
    csv.substituted = reading.substituted;
    if (!reading.file)
        csv.refusal = std::move(reading.refusal);
    else
        csv.rows = results_csv_rows(name.empty() ? path : name, reading.file->values, reading.file->project, style);
    return csv;
}
