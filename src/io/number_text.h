// Numbers as the calculation file writes and reads them: in the C locale,
// with a decimal point, whatever the user's language.
#pragma once

#include <optional>
#include <string>

// The shortest text that reads back to exactly this double ("0.1", "1e-300",
// "-0", "0.33333333333333331"). Infinities and NaN, which no field holds,
// come out as "inf", "-inf" and "nan".
std::string shortest_number_text(double value);

// What a text in a calculation file stands for.
struct number_reading {
    enum outcome {
        number,     // a finite number
        too_large,  // a number beyond the doubles; value is an infinity of its sign
        not_number, // anything else: empty, letters, "nan", "inf", a decimal comma
    } kind;
    double value;
};

// Reads a number written with a decimal point and an optional exponent, with
// spaces around it allowed. Hexadecimal numbers, "inf", "nan" and a decimal
// comma are not numbers here.
number_reading read_number_text(const std::string& text);
