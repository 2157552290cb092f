// Numbers typed in the user's notation.
#include "core/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace {

const number_notation english{".", ","};
const number_notation dutch{",", "."};
const number_notation plain{".", ""};
const number_notation spaced{",", "\u202f"}; // a narrow no-break space between groups

struct typed_case {
    const char* text;
    const number_notation* notation;
    std::optional<double> value; // nothing: not a number
};

void PrintTo(const typed_case& c, std::ostream* out) { *out << "\"" << c.text << "\""; }

class TypedNumber : public ::testing::TestWithParam<typed_case> {};

TEST_P(TypedNumber, ReadsAsPeopleMeanIt)
{
    const typed_case& c = GetParam();
    const std::optional<double> read = read_typed_number(c.text, *c.notation);
    ASSERT_EQ(read.has_value(), c.value.has_value()) << "\"" << c.text << "\"";
    if (read) {
        EXPECT_DOUBLE_EQ(*read, *c.value) << "\"" << c.text << "\"";
    }
}

const double infinity = HUGE_VAL;

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumber,
    ::testing::Values(
        // Plain numbers, signs and spaces.
        typed_case{"110", &english, 110.0}, typed_case{" -2.5 ", &english, -2.5},
        typed_case{"+3", &english, 3.0}, typed_case{"\u22124", &english, -4.0},
        typed_case{".5", &english, 0.5}, typed_case{"5.", &english, 5.0},
        typed_case{"1e3", &english, 1000.0}, typed_case{"2.5E-1", &english, 0.25},
        // Not numbers.
        typed_case{"", &english, std::nullopt}, typed_case{"   ", &english, std::nullopt},
        typed_case{"-", &english, std::nullopt}, typed_case{".", &english, std::nullopt},
        typed_case{"abc", &english, std::nullopt}, typed_case{"12abc", &english, std::nullopt},
        typed_case{"1.2.3", &english, std::nullopt}, typed_case{"nan", &english, std::nullopt},
        typed_case{"inf", &english, std::nullopt}, typed_case{"1e", &english, std::nullopt},
        typed_case{"--1", &english, std::nullopt}, typed_case{"12,5,3", &english, std::nullopt},
        // Beyond a double: an infinity of its sign, or zero.
        typed_case{"1e999", &english, infinity}, typed_case{"-1e999", &english, -infinity},
        typed_case{"1e-999", &english, 0.0}, typed_case{"1e99999999999", &english, infinity},
        // Digit grouping of the notation.
        typed_case{"1,500", &english, 1500.0}, typed_case{"1,500.25", &english, 1500.25},
        typed_case{"12,34", &english, std::nullopt}, typed_case{"1,5", &english, std::nullopt},
        typed_case{"1.500", &dutch, 1500.0}, typed_case{"1.500,5", &dutch, 1500.5},
        typed_case{"1.000.000", &dutch, 1e6}, typed_case{"1,5", &dutch, 1.5},
        typed_case{"1,5,0", &dutch, std::nullopt}, typed_case{"1.500.00", &dutch, std::nullopt},
        // A decimal point where the notation writes a comma, when it cannot
        // be a grouping.
        typed_case{"1.5", &dutch, 1.5}, typed_case{"0.500", &dutch, 0.5},
        typed_case{"12.75", &dutch, 12.75}, typed_case{"1.5,2", &dutch, std::nullopt},
        // No grouping in the notation.
        typed_case{"1,500", &plain, std::nullopt}, typed_case{"1500.5", &plain, 1500.5},
        // A separator longer than one byte.
        typed_case{"1\u202f500,5", &spaced, 1500.5}, typed_case{"1.5", &spaced, 1.5}),
    [](const ::testing::TestParamInfo<typed_case>& info) { return "text_" + std::to_string(info.index); });

} // namespace
