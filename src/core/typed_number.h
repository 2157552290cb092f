// Numbers as people type them: in the notation of their own language
// settings, with the digit grouping of that notation, and with a decimal
// point also where the notation writes a comma, when that cannot be read as
// a grouping.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct number_notation {
    std::string decimal_point = ".";
    std::string group_separator; // empty: the notation groups no digits
};

// The notation of the current numeric locale (LC_NUMERIC).
number_notation current_number_notation();

// The number a text stands for, or nothing when it is not a number: empty,
// a sign alone, letters, two decimal separators, a grouping with groups
// other than three digits. Spaces around the number are allowed; "inf" and
// "nan" are not numbers. A number too large for a double is returned as an
// infinity of its sign, one too small as zero.
std::optional<double> read_typed_number(std::string_view text, const number_notation& notation);
