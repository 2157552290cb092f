// The railway formulas: emission per period, 24-hour value, transfer and
// swatch colours.
#include "core/railway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// One period of the page with a single category in use.
struct one_category {
    // Counted from 1, as it indexes arrays of rail::categories + 1 elements whose element 0 stays
    // unused.
    int category;
    int rail_type;
    double traffic;
    // The sign selects the coefficient column: positive uses column 1, negative column 2. Zero
    // drops the non-braking part; braking_speed works the same way for the braking part.
    double speed;
    double braking_speed;
    // Splits the traffic: this share runs at braking_speed, the remainder at speed. It is not
    // limited to 0..1, so 1.5 of 10 trains counts 15 as braking and the remaining -5 add nothing.
    double braking_fraction;
    double expected;
    const char* what;
};

// Only the inputs are read; expected and what serve the caller's check, so other tests may fill
// them with 0 and an empty text.
double period_of(const one_category& k)
{
    // Zeroed arrays leave the other categories without traffic, so the period's level comes from
    // k.category alone.
    double traffic[rail::categories + 1] = {};
    double speed[rail::categories + 1] = {};
    double braking_speed[rail::categories + 1] = {};
    double braking_fraction[rail::categories + 1] = {};
    traffic[k.category] = k.traffic;
    speed[k.category] = k.speed;
    braking_speed[k.category] = k.braking_speed;
    braking_fraction[k.category] = k.braking_fraction;
    return rail::period_emission(traffic, speed, braking_speed, braking_fraction,
                                 rail::corrections(k.rail_type));
}

TEST(RailEmission, PeriodOfOneCategory)
{
    // Levels grow with 10 log10 of the number of trains. In the fifth row 2.5 of the 10 trains
    // brake at 100, giving 74.1 - 10 log10(4) = 68.08, the first row's level less 6.02 dB. The
    // category 3 row shows the whole sum: 20.5 + 19.6 log10(100) + 10 log10(10) = 69.7.
    const one_category cases[] = {
        {1, 2, 10, 100, 80, 0, 74.1, "non-braking only, column 1, correction 2"},
        {1, 1, 10, -100, 80, 0, 77.0, "negative speed uses column 2"},
        {1, 2, 10, 100, 80, 1, 71.81, "braking fraction 1: only the braking part"},
        {2, 4, 20, 120, -60, 0.3, 84.46, "both parts, braking part in column 2, correction 7"},
        {1, 2, 10, 0, 100, 0.25, 68.08, "speed 0: a quarter of the trains braking"},
        {1, 2, 10, 100, 80, 1.5, 73.57, "braking fraction above 1 counts 15 braking trains"},
        {1, 2, 10, 100, 80, -0.2, 74.89, "negative braking fraction counts 12 non-braking trains"},
        {1, 2, 10, 0, 0, 0.5, 0.0, "both speeds 0: nothing"},
        {1, 2, 0, 100, 80, 0.5, 0.0, "no traffic: nothing"},
        {1, 2, -5, 100, 80, 0.5, 0.0, "negative traffic: nothing"},
        {3, 0, 10, 100, 80, 0, 20.5 + 19.6 * 2 + 10, "no rail type: no correction"},
        {7, 9, 10, 100, 80, 0, 18.0 + 22.0 * 2 + 10, "rail type beyond the rows: no correction"},
    };
    for (const one_category& k : cases)
        EXPECT_NEAR(period_of(k), k.expected, 0.005) << k.what;
}

TEST(RailEmission, EmptyPeriodIsExactlyZero)
{
    // Compared exactly, not within a tolerance: the logarithm of a zero sum would be minus
    // infinity, so a period without any contribution has to come out as plain 0. The second call
    // has trains but no speed in either part.
    EXPECT_EQ(period_of({1, 2, 0, 100, 80, 0, 0, ""}), 0.0);
    EXPECT_EQ(period_of({1, 2, 10, 0, 0, 0, 0, ""}), 0.0);
}

// Categories 3 and 6 share their coefficients and corrections.
TEST(RailEmission, TwoIdenticalCategoriesAddThreeDecibels)
{
    // With 0.3 braking and speeds of opposite sign, both parts and both coefficient columns take
    // part in the sum.
    const one_category third = {3, 4, 12, 90, -40, 0.3, 0, ""};
    const double alone = period_of(third);
    double traffic[rail::categories + 1] = {};
    double speed[rail::categories + 1] = {};
    double braking_speed[rail::categories + 1] = {};
    double braking_fraction[rail::categories + 1] = {};
    // Both categories need the same four inputs; then the energy doubles exactly and the level
    // rises by 3.01 dB, whatever the coefficients are.
    for (int c : {3, 6}) {
        traffic[c] = third.traffic;
        speed[c] = third.speed;
        braking_speed[c] = third.braking_speed;
        braking_fraction[c] = third.braking_fraction;
    }
    const double both = rail::period_emission(traffic, speed, braking_speed, braking_fraction,
                                              rail::corrections(third.rail_type));
    EXPECT_NEAR(both - alone, 10.0 * std::log10(2.0), 1e-9);
}

TEST(RailEmission, RailTypesShareFourCorrectionSets)
{
    // Element 0 of each expected row is a filler that keeps the categories at their own numbers;
    // the loop below starts at 1 and never compares it.
    const struct {
        int rail_type;
        double expected[rail::categories + 1];
    } cases[] = {
        {1, {0, 0, 0, 0, 0, 0, 0, 0}}, {5, {0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {0, 2, 3, 1, 2, 1, 1, 1}}, {6, {0, 2, 3, 1, 2, 1, 1, 1}},
        {3, {0, 4, 5, 3, 5, 2, 3, 3}}, {7, {0, 4, 5, 3, 5, 2, 3, 3}}, {8, {0, 4, 5, 3, 5, 2, 3, 3}},
        {4, {0, 6, 7, 5, 7, 4, 5, 5}},
        // Outside the eight rows (none active, or more rows than types).
        {0, {0, 0, 0, 0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0, 0, 0, 0}}, {9, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& k : cases) {
        // The result is read for every category even when the rail type is out of range, so those
        // types must also yield a full row of zeros, not a null pointer.
        const double* correction = rail::corrections(k.rail_type);
        for (int c = 1; c <= rail::categories; ++c)
            EXPECT_EQ(correction[c], k.expected[c]) << "rail type " << k.rail_type << ", category " << c;
    }
}

TEST(RailEmission, TwentyFourHourValue)
{
    // Empty periods enter as 0 dB each.
    EXPECT_NEAR(rail::emission_24h(0, 0, 0), 6.395, 0.0005);
    // The day covers 12 of the 24 hours, so its level drops by 10 log10(2): 74.1 - 3.01 = 71.09.
    // The two periods at 0 dB are too weak to show.
    EXPECT_NEAR(rail::emission_24h(74.1, 0, 0), 71.09, 0.005);
    // Equal levels: 12 h, 4 h at +5 dB and 8 h at +10 dB.
    EXPECT_NEAR(rail::emission_24h(60, 60, 60),
                60 + 10 * std::log10((12 + 4 * std::pow(10, 0.5) + 8 * 10) / 24.0), 1e-9);
    // The night gets 10 dB extra but lasts a third of the day: 70 + 10 - 4.77 = 75.23.
    EXPECT_NEAR(rail::emission_24h(0, 0, 70), 70 + 10 - 10 * std::log10(3.0), 0.001);
}

TEST(RailTransfer, WorkedPaths)
{
    // The result is added to an emission level, so attenuation is negative. The third to fifth
    // rows differ only in a: 1 adds 1 dB to -22.47, while values outside 0..1 add nothing.
    const struct {
        double s, r, ht, ho, a, expected;
    } cases[] = {
        {0, 25, 0.5, 5, 0, -12.33},
        {1, 25, 0.5, 5, 0, -15.17},
        {0.5, 100, 1, 4, 1, -21.47},
        {0.5, 100, 1, 4, 1.5, -22.47}, // reflection above 1 is not added
        {0.5, 100, 1, 4, -0.5, -22.47}, // nor below 0
        {0, 0, 1, 2, 0, 2.51},          // close to the track the height term raises it
        {0, 300, 0, 1.5, 0, -26.79},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(rail::transfer(k.s, k.r, k.ht, k.ho, k.a), k.expected, 0.005)
            << k.s << " " << k.r << " " << k.ht << " " << k.ho << " " << k.a;
}

TEST(RailTransfer, NoPathGivesExactlyZero)
{
    // Zero distance and equal heights leave a path of length 0, whose logarithm has no finite
    // value. The answer is then exactly 0, and even a reflection of 1, which adds 1 dB on a real
    // path, is left out.
    for (double a : {0.0, 0.5, 1.0, 3.0})
        EXPECT_EQ(rail::transfer(0.5, 0, 2, 2, a), 0.0) << a;
}

TEST(RailTransfer, UnguardedInputs)
{
    // Both heights at 0 must still give a finite number once there is some distance.
    EXPECT_TRUE(std::isfinite(rail::transfer(0.3, 50, 0, 0, 0)));
    // A negative ground fraction has no square root.
    EXPECT_TRUE(std::isnan(rail::transfer(-0.1, 25, 0.5, 5, 0)));
}

TEST(RailColour, BandsAndLimits)
{
    // Red rises to FF at 50, then green falls to 00 at 100: level 10 gives red 33 (51 of 255, a
    // fifth), and 60 gives green CC (204, four fifths). Neither changing part goes below 10 until
    // 100 is reached, hence the same colour for -20 and 3.3, and for 96.9 and 99.9.
    const struct {
        double level;
        const char* expected;
    } cases[] = {
        {-inf, "#10FF00"}, {-20, "#10FF00"}, {0, "#10FF00"}, {3.3, "#10FF00"}, {3.4, "#11FF00"},
        {10, "#33FF00"},   {25, "#80FF00"},  {49.99, "#FFFF00"},
        {50, "#FFFF00"},   {50.01, "#FFFF00"}, {60, "#FFCC00"}, {75, "#FF8000"}, {90, "#FF3300"},
        {96.9, "#FF1000"}, {99.9, "#FF1000"},
        {100, "#FF0000"},  {140, "#FF0000"}, {inf, "#FF0000"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(rail::level_colour(k.level), k.expected) << k.level;
}

TEST(RailColour, NotANumberHasNoColour)
{
    // NaN fails every ordered comparison, so it belongs to no band; the empty text keeps it apart
    // from the infinities, which take the end colours. Its sign makes no difference.
    EXPECT_EQ(rail::level_colour(nan), "");
    EXPECT_EQ(rail::level_colour(-nan), "");
}

} // namespace
