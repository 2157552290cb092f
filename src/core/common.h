// Constants and small helpers shared by the formulas of several pages.
#pragma once

#include <cstring>

// Pi as the formulas take it, with eight decimals.
constexpr double nc_pi_8 = 3.14159265;

// A colour channel of a level colour: the value truncated toward zero and
// kept from lowest to 255, so that "%X" writes two digits; a value that is
// not a number gives lowest. The bounds are compared as doubles before the
// conversion, so no value outside the int range is ever converted.
unsigned nc_colour_channel(double value, unsigned lowest);

// Whether two numbers are the same bit for bit: -0.0 and 0.0 differ, and a
// NaN is the same as itself.
inline bool nc_same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
