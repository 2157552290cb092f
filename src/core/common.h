// Constants and small helpers shared by the formulas of several pages.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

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

// The last value made from a key of numbers: given again while the key is
// the same, bit for bit (a NaN included), made afresh and kept for any other.
template <class Value> class nc_kept_by_key {
public:
    template <class Make> const Value& get(std::vector<double> key, Make&& make)
    {
        const bool same = made_ && key.size() == key_.size() &&
                          std::memcmp(key.data(), key_.data(), key.size() * sizeof(double)) == 0;
        if (!same) {
            value_ = make();
            key_ = std::move(key);
            made_ = true;
        }
        return value_;
    }

private:
    std::vector<double> key_;
    Value value_{};
    bool made_ = false;
};
