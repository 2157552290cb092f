// The value that an input field takes from a number read for it: a spin
// value held to its range, a choice a whole row within its rows. Calculation
// files and tables take values alike.
#pragma once

#include "io/number_text.h"

#include <string>

struct field_value {
    enum outcome {
        as_given,   // within the range, used as written
        below,      // below the range: the lowest value (row) is used
        above,      // above the range (or beyond the doubles): the highest is used
        not_number, // not a number at all
        not_row,    // a choice given a number that is not a whole row
        rounded,    // more decimals than the field shows: computed as shown
    } kind;
    // The value used: as given, held at the nearest end of the range or
    // rounded to the field's decimals; 0 when the text gives none.
    double value;
};

// What a field with this range (a choice: rows lower to upper) and this
// many decimals (negative: any) takes from a number read for it. The window
// computes with the value it shows, so a number with more decimals is
// rounded to them.
field_value field_value_of(const number_reading& read, bool choice, double lower, double upper, int digits);

// A value as a field with `digits` decimals shows it.
double as_shown(double value, int digits);

// What is said of a number that a field with a range of values takes other
// than as written: held to the end of its range (below, above) or rounded to
// the field's decimals. `written` is the number as given, `used` the value
// used as the caller writes numbers, `unit` the field's (may be empty).
// Empty for any other outcome.
std::string value_change_text(field_value::outcome kind, const std::string& written, const std::string& used,
                              const char* unit);
