/*
 * Settles what a field takes from a number already read, and words the change for the user.
 * field_value_of first turns away what gives no value, then holds the number to the range, and
 * rounds only what lies within it. value_change_text makes a sentence of the outcomes that
 * replaced a number.
 */
#include "io/field_value.h"

#include "core/format.h"

#include <glib.h>

#include <cmath>
#include <cstdio>

#include "core/translation.h"

double as_shown(double value, int digits)
{
    // Digits 2 gives the format "%.2f".
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", digits);
    return g_ascii_strtod(nc_format_c(format, value).c_str(), nullptr);
}

field_value field_value_of(const number_reading& read, bool choice, double lower, double upper, int digits)
{
    if (read.kind == number_reading::not_number)
        return {field_value::not_number, 0};
    // A number beyond the doubles is an infinity of its sign: below or
    // above any range.
    if (choice && read.kind == number_reading::number && std::trunc(read.value) != read.value)
        return {field_value::not_row, 0};
    if (read.value < lower)
        return {field_value::below, lower};
    if (read.value > upper)
        return {field_value::above, upper};
    if (!choice && digits >= 0) {
        const double shown = as_shown(read.value, digits);
        // An exact comparison works here because the shown value is itself parsed from decimal
        // text: 0.5 with two decimals is shown as 0.50, the same double, while 0.126 becomes 0.13
        // and counts as rounded.
        if (shown != read.value)
            return {field_value::rounded, shown};
    }
    return {field_value::as_given, read.value};
}

std::string value_change_text(field_value::outcome kind, const std::string& written, const std::string& used,
                              const char* unit)
{
    // The end of the range, which is the value used.
    const std::string end = *unit ? used + " " + _(unit) : used;
    switch (kind) {
    case field_value::below:
        return format_text(_("\u201c%s\u201d is below %s; %s is used"), written, end, used);
    case field_value::above:
        return format_text(_("\u201c%s\u201d is above %s; %s is used"), written, end, used);
    case field_value::rounded:
        return format_text(_("\u201c%s\u201d has more decimals than the field shows; %s is used"), written, used);
    case field_value::as_given:
    case field_value::not_number:
    case field_value::not_row:
        break;
    }
    return {};
}
