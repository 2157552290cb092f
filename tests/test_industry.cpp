/*
 * Checks the industry noise figures against tables of worked values, first the parts on their own
 * and then the whole level. The parts are the attenuation, the ground fraction, the operating-time
 * term and the sound power of a row. The cases for the whole start from base() and change its
 * members through a small function. No state is shared between the tests, so their order does not
 * matter.
 */
#include "core/industry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(IndustryTransfer, WorkedValues)
{
    struct {
        double distance, height_obs, height_source, fraction, expected;
    } const cases[] = {
        {100, 1.5, 5, 0.5, 52.3924},
        {10, 0, 0, 0, 29.6254},
        {0, 2, 2, 1, 2.0},     // r = 0: only the fraction term, 2 * fraction
        {0, 2, 2, 0.02, 0.0},  // fraction term 0.04 is below 0.05 and dropped
        {1000, 1.5, 10, 1, 81.0871},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(industrial::attenuation(c.distance, c.height_obs, c.height_source, c.fraction), c.expected, 5e-5)
            << c.distance << " " << c.height_obs << " " << c.height_source << " " << c.fraction;
    // At distance 0 the result has to be exact; the tolerance above would let 2.00004 pass.
    EXPECT_EQ(industrial::attenuation(0, 2, 2, 1), 2.0);
    EXPECT_EQ(industrial::attenuation(0, 2, 2, 0.02), 0.0);
}

TEST(IndustryInputs, FractionAsFractionOrPercent)
{
    // An entry out of range becomes 0, not the nearest bound: 10000.5 / 100 = 100.005 exceeds 100
    // and gives 0, as -1 does.
    struct {
        double entry, fraction;
    } const cases[] = {
        {-1, 0}, {0, 0}, {0.5, 0.5}, {1, 1}, {1.01, 1.01}, // up to 1.01: a fraction
        {1.02, 0.0102}, {2, 0.02}, {50, 0.5}, {100, 1},    // above: a percentage
        {150, 1.5}, {10000, 100},                          // bound 100 applies after the division
        {10000.5, 0}, {20000, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(industrial::normalised_fraction(c.entry), c.fraction) << c.entry;
}

TEST(IndustryInputs, TimeCorrection)
{
    const double inf = std::numeric_limits<double>::infinity();
    // k adds 10 lg(t / t_total) and the night term: 12 of 24 h gives 10 lg 0.5 = -3.0103, 0.8
    // night hours give 10 + 10 lg 0.1 = 0, and 12 of 24 h with 8 night hours gives -3.0103 + 10 =
    // 6.9897.
    struct {
        double t, t_total, t_night, k;
    } const cases[] = {
        {24, 24, 0, 0},
        {12, 24, 0, -3.0103},
        {0, 0, 0, 0},          // no period: no operating-time term
        {5, -1, 0, 0},
        {24, 24, 8, 10},       // night term: 10 + 10 lg(Tn / 8)
        {24, 24, 0.8, 0},
        {24, 24, 0.4, -3.0103},
        {24, 24, 8.9, 10.4630},
        {24, 24, 9, 0},        // from 9 h on no night term
        {24, 24, 12, 0},
        {24, 24, -1, 0},
        {12, 24, 8, 6.9897},   // both terms add
    };
    for (const auto& c : cases)
        EXPECT_NEAR(industrial::time_correction(c.t, c.t_total, c.t_night), c.k, 5e-5)
            << c.t << " of " << c.t_total << ", night " << c.t_night;
    // Two equal infinities differ by NaN, so this case is compared for equality instead of within
    // a tolerance.
    EXPECT_EQ(industrial::time_correction(0, 24, 0), -inf);
}

TEST(IndustryInputs, SoundPowerByRow)
{
    // The preset of each row, 0 to 22.
    const double presets[] = {65, 70, 68, 65, 105, 45, 58, 65, 65, 65, 55, 60,
                              70, 65, 70, 110, 61, 65, 53, 60, 65, 55, 50};
    // No preset is 80, so a row that handed on the free entry would fail here.
    for (int row = 0; row < 23; ++row) {
        EXPECT_TRUE(industrial::is_preset(row)) << row;
        EXPECT_EQ(industrial::soundpower(row, 80), presets[row]) << row;
    }
    EXPECT_EQ(industrial::free_entry_row, 23);
    EXPECT_FALSE(industrial::is_preset(23));
    EXPECT_EQ(industrial::soundpower(23, 80), 80);
    for (int row : {-1, 24, 100}) {
        EXPECT_FALSE(industrial::is_preset(row)) << row;
        EXPECT_EQ(industrial::soundpower(row, 80), 0) << row;
    }
}

// The base case: a 65 dB preset over 100 m², 100 m away, fraction 0.5,
// source 5 m and observer 1.5 m high, operating all 24 of 24 hours.
industrial::level_inputs base()
{
    // Filled by position: this list and the full lists in the cases below depend on the member
    // order of level_inputs.
    return {65, 100, 5, 100, 0.5, 1.5, 24, 24, 0};
}

// change is a plain function pointer, so its lambdas cannot capture anything.
struct level_case {
    const char* what;
    void (*change)(industrial::level_inputs&);
    const char* shown; // "%.2f"
};

TEST(IndustryLevel, WorkedValues)
{
    using in_t = industrial::level_inputs;
    // The base case is 65 + 10 lg 100 - 52.39 = 32.61. Area 0 adds no area term (12.61, which is
    // 20 less), a negative sound power counts as 0, and fractions 20000 and -1 both count as 0 and
    // so agree at 34.42.
    const level_case cases[] = {
        {"base case", [](in_t&) {}, "32.61"},
        {"fraction 1", [](in_t& in) { in.fraction = 1; }, "30.79"},
        {"fraction 1.01", [](in_t& in) { in.fraction = 1.01; }, "30.76"},
        {"fraction 2 %", [](in_t& in) { in.fraction = 2; }, "34.35"},
        {"fraction 50 %", [](in_t& in) { in.fraction = 50; }, "32.61"},
        {"fraction 150 %", [](in_t& in) { in.fraction = 150; }, "28.98"},
        {"fraction 20000", [](in_t& in) { in.fraction = 20000; }, "34.42"},
        {"fraction -1", [](in_t& in) { in.fraction = -1; }, "34.42"},
        {"night 8", [](in_t& in) { in.time_night = 8; }, "42.61"},
        {"night 9", [](in_t& in) { in.time_night = 9; }, "32.61"},
        {"night 0.8", [](in_t& in) { in.time_night = 0.8; }, "32.61"},
        {"night 8.9", [](in_t& in) { in.time_night = 8.9; }, "43.07"},
        {"12 of 24 h", [](in_t& in) { in.time = 12; }, "29.60"},
        {"no period", [](in_t& in) { in.time = 0; in.time_total = 0; }, "32.61"},
        {"0 of 24 h", [](in_t& in) { in.time = 0; }, "-inf"},
        {"area 0", [](in_t& in) { in.area = 0; }, "12.61"},
        {"no source", [](in_t& in) { in.soundpower = 0; }, "-32.39"},
        {"negative free entry", [](in_t& in) { in.soundpower = -10; }, "-32.39"},
        {"row 5 case",
         [](in_t& in) { in = {45, 1000, 10, 200, 50, 5, 12, 24, 8}; }, "23.65"},
        {"free entry 80", [](in_t& in) { in = {80, 1, 5, 50, 0, 1.5, 24, 0, 0}; }, "36.51"},
        {"row 4 case", [](in_t& in) { in = {105, 1, 5, 100, 0, 1.5, 24, 0, 0}; }, "54.42"},
        {"at the source", [](in_t& in) { in = {65, 0, 2, 0, 0, 2, 24, 0, 0}; }, "65.00"},
        {"at the source, fraction 1", [](in_t& in) { in = {65, 0, 2, 0, 1, 2, 24, 0, 0}; }, "63.00"},
    };
    // Each case gets its own base(), so changes do not pile up. Comparing text lets "-inf" stand
    // in the same table as the numbers.
    for (const level_case& c : cases) {
        industrial::level_inputs in = base();
        c.change(in);
        EXPECT_EQ(nc_format("%.2f", industrial::level(in)), c.shown) << c.what;
    }
}

} // namespace
