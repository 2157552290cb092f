#include "io/field_value.h"

#include <cmath>

field_value field_value_of(const number_reading& read, bool choice, double lower, double upper)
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
    return {field_value::as_given, read.value};
}
