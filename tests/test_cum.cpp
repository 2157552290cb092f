/*
 * Checks the cumulation formulas in two stages: a source's level becomes an equivalent level, and
 * the equivalents are summed on an energy scale into one cumulative level. Both kinds of level go
 * through the same function for the percentage highly annoyed. Most expectations are texts rounded
 * as on the page, so they need a numeric locale with a decimal point.
 */
#include "core/cumulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cum::source;

struct source_case {
    source kind;
    double level;
    const char* equivalent; // as the page shows it, "%.1f"
    const char* annoyed;    // "%.1f%%"
};

TEST(CumulationFormulas, EquivalentLevelAndAnnoyanceOfEachSource)
{
    // Rows come in pairs about a threshold: industry gives 0.0 at 10 but 13.1 at 10.1. Above it
    // nothing is clamped, so wind at 10.1 gives -12.9.
    const source_case cases[] = {
        {cum::road, 60, "60.0", "10.3%"},
        {cum::road, 0, "0.0", "0.0%"},
        {cum::road, -5, "-5.0", "0.0%"}, // road passes unchanged, whatever its sign
        {cum::train, 60, "55.4", "6.6%"},
        {cum::train, 1, "-0.5", "0.0%"}, // above the threshold, below 0 dB
        {cum::train, 0, "0.0", "0.0%"},
        {cum::air, 60, "75.7", "38.6%"},
        {cum::air, 0, "0.0", "0.0%"},
        {cum::industry, 60, "63.0", "13.6%"},
        {cum::industry, 10, "0.0", "0.0%"},
        {cum::industry, 10.1, "13.1", "0.0%"},
        {cum::impulse, 50, "62.0", "12.4%"},
        {cum::impulse, 0, "0.0", "0.0%"},
        {cum::wind, 40, "42.3", "0.2%"},
        {cum::wind, 10, "0.0", "0.0%"},
        {cum::wind, 10.1, "-12.9", "0.0%"},
    };
    for (const source_case& c : cases) {
        const double e = cum::equivalent_level(c.kind, c.level);
        EXPECT_EQ(nc_format("%.1f", e), c.equivalent) << "source " << c.kind << " at " << c.level;
        // The percentage is taken from the unrounded equivalent, not from the input: aircraft at
        // 60 becomes 75.7, hence 38.6%.
        EXPECT_EQ(nc_format("%.1f%%", cum::highly_annoyed(e)), c.annoyed) << "source " << c.kind << " at " << c.level;
    }
}

// The inputs of the six sources, in page order, as they enter the sum.
cum::levels equivalents(const cum::levels& inputs)
{
    cum::levels e;
    // The index doubles as the source, so the enumerators must follow the order of the levels:
    // index 3 is industry, where 60 becomes 63.
    for (int s = 0; s < cum::source_count; ++s)
        e[s] = cum::equivalent_level(source(s), inputs[s]);
    return e;
}

TEST(CumulationFormulas, CumulativeLevelCountsEverySource)
{
    struct {
        cum::levels inputs;
        const char* level;   // "%.1f"
        const char* annoyed; // "%.1f%%"
    } const cases[] = {
        {{0, 0, 0, 0, 0, 0}, "7.8", "0.0%"}, // a silent source still adds 10^0
        {{60, 0, 0, 0, 0, 0}, "60.0", "10.3%"},
        {{0, 0, 0, 60, 0, 0}, "63.0", "13.6%"},
        {{0, 0, 0, 0, 50, 0}, "62.0", "12.4%"},
        {{55, 0, 0, 0, 55, 0}, "67.3", "19.7%"},
        {{60, 55, 50, 45, 40, 35}, "67.6", "20.2%"},
    };
    for (const auto& c : cases) {
        const double total = cum::cumulative_level(equivalents(c.inputs));
        EXPECT_EQ(nc_format("%.1f", total), c.level) << c.level;
        EXPECT_EQ(nc_format("%.1f%%", cum::highly_annoyed(total)), c.annoyed) << c.level;
    }
    // Six silent sources add 1 each; this pins the sum more tightly than the rounded 7.8.
    EXPECT_DOUBLE_EQ(cum::cumulative_level({0, 0, 0, 0, 0, 0}), 10 * std::log10(6.0));
}

TEST(CumulationFormulas, HighlyAnnoyedIsZeroUpTo42AndCappedAt75)
{
    struct {
        double level;
        double expected;
    } const cases[] = {
        {-10, 0}, {0, 0}, {42, 0}, {43, 0.4984268}, {60, 10.3147776},
        {85, 73.9132676}, {85.2, 74.8679169}, {85.3, 75}, {120, 75},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(cum::highly_annoyed(c.level), c.expected, 5e-5) << c.level;
    // Exact equality, since the tolerance above would also accept a value just short of the cap.
    EXPECT_EQ(cum::highly_annoyed(85.3), 75.0);
    // The page takes the same percentage, capped: aircraft at 85 dB is an
    // equivalent level of 98.8.
    cum::inputs loud;
    loud.cum_air = 85;
    EXPECT_EQ(cum::compute(loud).cum_highly_air, 75.0);
}

} // namespace
