#include "io/results_csv.h"

#include "io/calculation_file.h"
#include "io/csv.h"

#include <cstdio>

#include "core/translation.h"

std::string results_csv_header() { return csv_record({"file", "page", "id", "label", "value", "unit"}); }

namespace {

// A spin value as the window shows it, at the field's decimals.
std::string spin_text(double value, int digits)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", digits);
    return nc_format_c(format, value);
}

} // namespace

std::string results_csv_rows(const std::string& file, const calculation& values)
{
    std::string rows;
    for_each_page([&](const auto& page) {
        auto inputs = values.*page.inputs;
        const auto results = page.compute(inputs);
        // An input that the computation writes (the industry's preset) holds
        // the written value, as the window shows it.
        take_written_inputs(inputs, results);
        for (const auto& field : page) {
            std::string value;
            switch (field.kind) {
            case field_kind::spin:
                value = spin_text(field.value(inputs), field.digits);
                break;
            case field_kind::choice:
                value = std::to_string(static_cast<int>(field.value(inputs)));
                break;
            case field_kind::result:
            case field_kind::swatch:
                // A result that keeps what is shown has nothing shown yet
                // after a fresh start: its value is empty.
                if (const auto* format = page.format_of(field.id))
                    value = format->shown(results, true).value_or("");
                break;
            }
            // Labels and units in the user's language; the page and the id
            // are names for programs, the same in every language.
            rows += csv_record({file, page.key, field.id, _(field.label), value, *field.unit ? _(field.unit) : ""});
        }
    });
    return rows;
}

results_csv_reading results_csv_rows(const std::string& path, const std::string& name)
{
    file_reading reading = read_calculation_file(path);
    results_csv_reading csv;
    csv.changes = std::move(reading.changes);
    if (!reading.file)
        csv.refusal = std::move(reading.refusal);
    else
        csv.rows = results_csv_rows(name.empty() ? path : name, reading.file->values);
    return csv;
}
