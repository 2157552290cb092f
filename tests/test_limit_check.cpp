/*
 * Checks how a noise level is assessed against a limit and how the distance is found from which
 * that limit is met. Plain numbers and small lambdas with crossings worked out by hand go to
 * round_as_rules, assess and distance_to_limit. The page tests set limit and rounding in a page's
 * inputs, call its check_limit, and hold the assessed level against known figures and the distance
 * against the page's own level function. expect_crossing_at holds the conditions a found distance
 * has to satisfy. The template helpers compare check_limit with a scan of the same level, for
 * inputs moved singly or drawn at random.
 */
#include "core/limit_check.h"
#include "core/limit_check_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

using limit_check::distance_outcome;
using limit_check::verdict;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Gives the figure as a reader sees it, for comparison with a text: 46.9988 and 47 both become
// "47.00". snprintf cuts off a text that is longer than the buffer.
std::string two_decimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The distance found is where the limit is met, and within 0.1 m inward
// of it the limit is exceeded: the crossing lies within the resolution.
void expect_crossing_at(const std::function<double(double)>& level, double deduction, double limit,
                        bool rounding, const limit_check::limit_distance& found)
{
    // ASSERT_EQ leaves only this helper; the calling test goes on with its next line.
    ASSERT_EQ(found.outcome, distance_outcome::at_distance);
    EXPECT_EQ(limit_check::assess(level(found.distance), deduction, limit, rounding).outcome, verdict::meets);
    // One resolution step inward the limit has to be exceeded, which pins the crossing from the
    // other side. The loop after it samples outward in steps of 1 %: from 5000 m that is 70
    // distances up to 10 km.
    EXPECT_EQ(limit_check::assess(level(found.distance - limit_check::distance_resolution), deduction, limit,
                                  rounding)
                  .outcome,
              verdict::exceeds);
    // Met from there outward, up to 10 km.
    for (double d = found.distance; d <= limit_check::farthest_distance; d *= 1.01)
        EXPECT_EQ(limit_check::assess(level(d), deduction, limit, rounding).outcome, verdict::meets) << d;
}

// A tie goes to the even neighbour, so 47.5 and 48.5 both become 48. The tie is judged on the
// double itself: 47.4999999999 would show as 47.50 but becomes 47, and the nextafter cases lie a
// single representable step away from a tie.
TEST(LimitRounding, HalfToTheEvenNumberOnTheComputedValue)
{
    // The expected values are compared exactly. Negative zero equals 0 for EXPECT_EQ, so either
    // may come back for -0.5. 1e300 is far beyond the range of long long, so rounding by way of an
    // integer would not give it back.
    const struct {
        double level, rounded;
    } cases[] = {
        {47.49, 47},
        {47.5, 48},
        {48.5, 48},
        {46.5, 46},
        {47.4999999999, 47},
        {std::nextafter(47.5, 0.0), 47},
        {std::nextafter(47.5, 100.0), 48},
        {std::nextafter(48.5, 100.0), 49},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {47.0, 47},
        {1e300, 1e300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limit_check::round_as_rules(c.level), c.rounded) << c.level;
    EXPECT_EQ(limit_check::round_as_rules(inf), inf);
    EXPECT_EQ(limit_check::round_as_rules(-inf), -inf);
    EXPECT_TRUE(std::isnan(limit_check::round_as_rules(nan)));
}

// The assessed level is the level less the deduction, rounded if asked for; the margin is the
// assessed level minus the limit. For 53.6 with 5 off, 48.6 becomes 49 and lies 1 over the limit
// of 48. A margin of 0 still meets the limit.
TEST(LimitAssessment, AssessedLevelMarginAndVerdict)
{
    // The limit itself is not rounded: 47.3 against 47.3 is assessed as 47 and leaves a margin of
    // -0.3. Margins such as 47.04 - 47 are written as subtractions because EXPECT_EQ wants the
    // same double, rounding error included.
    const struct {
        double level, deduction, limit;
        bool rounding;
        double assessed, margin;
        verdict outcome;
    } cases[] = {
        {47.49, 0, 47, true, 47, 0, verdict::meets},
        {47.5, 0, 47, true, 48, 1, verdict::exceeds},
        {48.5, 0, 48, true, 48, 0, verdict::meets},
        {44.2, 0, 47, true, 44, -3, verdict::meets},
        {50.4, 2, 48, true, 48, 0, verdict::meets},   // road, 2 dB off
        {53.6, 5, 48, true, 49, 1, verdict::exceeds}, // road, 5 dB off
        {47.3, 0, 47.3, true, 47, 47 - 47.3, verdict::meets},
        {47.04, 0, 47, false, 47.04, 47.04 - 47, verdict::exceeds},
        {46.96, 0, 47, false, 46.96, 46.96 - 47, verdict::meets},
        {inf, 0, 47, true, inf, inf, verdict::exceeds},
        {-inf, 0, 47, false, -inf, -inf, verdict::meets},
    };
    for (const auto& c : cases) {
        const limit_check::assessment a = limit_check::assess(c.level, c.deduction, c.limit, c.rounding);
        EXPECT_EQ(a.assessed, c.assessed) << c.level;
        EXPECT_EQ(a.margin, c.margin) << c.level;
        EXPECT_EQ(a.outcome, c.outcome) << c.level;
    }
    // Two infinities belong with the NaN cases, since inf - inf is NaN and leaves no margin to
    // judge.
    for (const auto& [level, limit] : {std::pair{nan, 47.0}, std::pair{47.0, nan}, std::pair{inf, inf}})
        EXPECT_EQ(limit_check::assess(level, 0, limit, true).outcome, verdict::no_verdict) << level << " " << limit;
    EXPECT_STREQ(limit_check::verdict_word(verdict::meets), "meets");
    EXPECT_STREQ(limit_check::verdict_word(verdict::exceeds), "exceeds");
    EXPECT_STREQ(limit_check::verdict_word(verdict::no_verdict), "");
}

TEST(LimitDistance, CrossingOfAFallingLevelToTheResolution)
{
    // Falls 1 dB per 100 m: 50 dB at 5000 m, 50.5 at 4950 m, 47.5 at 5250 m.
    const auto level = [](double d) { return 100 - d / 100; };
    const struct {
        double deduction, limit;
        bool rounding;
        double crossing;
    } cases[] = {
        {0, 50, false, 5000}, {0, 50, true, 4950},  {0, 47, true, 5250},
        {0, 47.3, true, 5250}, {2, 48, true, 4950}, {2, 48, false, 5000},
    };
    // Scanned as any level, and halved directly as one known to fall.
    for (bool falls : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(falls ? "falls" : "scanned");
            // The last argument says what is known of the level: whether it falls with distance,
            // and the distances at which it steps up, here none.
            const auto found =
                limit_check::distance_to_limit(level, c.deduction, c.limit, c.rounding, {falls, {}});
            ASSERT_EQ(found.outcome, distance_outcome::at_distance) << c.limit;
            // The outer end of the last interval: at or just beyond the crossing.
            EXPECT_GE(found.distance, c.crossing) << c.limit;
            // The distance may lie at most distance_precision beyond the crossing, while
            // expect_crossing_at goes distance_resolution inward and wants the limit exceeded
            // there. For both to hold at any crossing, the precision has to be the smaller of the
            // two.
            EXPECT_LE(found.distance, c.crossing + limit_check::distance_precision) << c.limit;
            expect_crossing_at(level, c.deduction, c.limit, c.rounding, found);
        }
}

TEST(LimitDistance, OutermostCrossingOfALevelThatRisesBeforeItFalls)
{
    // Rises from the source to 67 dB at 5 m, as near a raised track, then
    // falls 6 dB per doubling: 65 dB at 3.16 m on the way up and at 6.29 m
    // on the way down.
    const auto peaked = [](double d) {
        return d < 5 ? 60 + 10 * std::log10(d) : 60 + 10 * std::log10(5.0) - 20 * std::log10(d / 5);
    };
    // No course is given, because this level does not fall below 5 m.
    const auto found = limit_check::distance_to_limit(peaked, 0, 65, false);
    expect_crossing_at(peaked, 0, 65, false, found);
    // The falling branch solved for 65 dB: the peak lies 10 lg 5 - 5 = 1.99 dB above the limit,
    // and 5 m times 10^(1.99 / 20) is 6.29 m.
    EXPECT_NEAR(found.distance, 5 * std::pow(10, (10 * std::log10(5.0) - 5) / 20), 0.05);
    EXPECT_LT(peaked(1), 65); // met close to the source as well

    // A second, farther rise above the limit: its outer edge is the answer,
    // although the limit is met between the two.
    const auto two_rises = [&](double d) { return peaked(d) + 60 * std::exp(-std::pow((d - 2000) / 100, 2)); };
    // Makes sure of the shape the test relies on: 27 dB at 500 m, where the second rise adds next
    // to nothing, and 75 dB at 2000 m. The sum drops through 65 dB at about 2042 m.
    ASSERT_LT(two_rises(500), 65);
    ASSERT_GT(two_rises(2000), 65);
    const auto outer = limit_check::distance_to_limit(two_rises, 0, 65, false);
    expect_crossing_at(two_rises, 0, 65, false, outer);
    EXPECT_GT(outer.distance, 2000);
    EXPECT_LT(outer.distance, 2300);
}

// The search runs from 0.1 m to 10 km, and the first limits lie close to the level at one of these
// ends. Against 79.9 dB the crossing is at about 0.101 m, just inside the range; against 80.5 dB
// the limit is met at 0.1 m already.
TEST(LimitDistance, MetEverywhereNotMetAndNoLevel)
{
    const auto falling = [](double d) { return 60 - 20 * std::log10(d); }; // 80 dB at 0.1 m, -20 at 10 km
    for (bool falls : {false, true}) {
        SCOPED_TRACE(falls ? "falls" : "scanned");
        const auto outcome = [&](const std::function<double(double)>& level, double limit, bool rounding) {
            return limit_check::distance_to_limit(level, 0, limit, rounding, {falls, {}}).outcome;
        };
        EXPECT_EQ(outcome(falling, 80.5, false), distance_outcome::met_everywhere);
        EXPECT_EQ(outcome(falling, 80, true), distance_outcome::met_everywhere);
        EXPECT_EQ(outcome(falling, 79.9, false), distance_outcome::at_distance);
        EXPECT_EQ(outcome(falling, -20.1, false), distance_outcome::not_met);
        EXPECT_EQ(outcome(falling, -21, true), distance_outcome::not_met);
        // Exactly at the limit at 10 km, above it just inward.
        const auto edge = limit_check::distance_to_limit(falling, 0, -20, false, {falls, {}});
        ASSERT_EQ(edge.outcome, distance_outcome::at_distance);
        EXPECT_GT(edge.distance, limit_check::farthest_distance - limit_check::distance_resolution);

        EXPECT_EQ(outcome([](double) { return nan; }, 47, true), distance_outcome::no_level);
        EXPECT_EQ(outcome(falling, nan, true), distance_outcome::no_level);
        // Not a number at 0.1 m only: a level that falls meets or exceeds
        // there, or has no verdict.
        EXPECT_EQ(outcome([&](double d) { return d < 0.2 ? nan : falling(d); }, 30, false),
                  falls ? distance_outcome::no_level : distance_outcome::at_distance);
    }
    // Not a number from 90 to 110 m: between 10 km and a crossing at
    // 31.6 m, but inward of one at 178 m, where the search has its answer
    // before it gets there.
    const auto hole = [&](double d) { return d > 90 && d < 110 ? nan : falling(d); };
    // Coming inward from 10 km, the search reaches the gap before it has seen the limit exceeded:
    // the level at 110 m is 19.2 dB, below 30. No distance is given across a stretch without a
    // level.
    EXPECT_EQ(limit_check::distance_to_limit(hole, 0, 30, false).outcome, distance_outcome::no_level);
    EXPECT_EQ(limit_check::distance_to_limit(hole, 0, 15, false).outcome, distance_outcome::at_distance);
}

// A page's inputs with the check's inputs set.
wind::inputs wind_checked(wind::inputs in, double limit, int rounding)
{
    // The inputs come by value, so the caller's own stay as they were and can be checked again
    // with another limit. A rounding of 0 leaves it off.
    in.wt_limit = limit;
    in.wt_rounding = rounding;
    return in;
}

industrial::inputs industry_checked(industrial::inputs in, double limit, int rounding)
{
    in.in_limit = limit;
    in.in_rounding = rounding;
    return in;
}

rail::inputs railway_checked(rail::inputs in, double limit, int rounding, double night, int check_night)
{
    in.sp_limit = limit;
    in.sp_rounding = rounding;
    in.sp_limit_night = night;
    in.sp_check_night = check_night;
    return in;
}

TEST(WindLimitCheck, ReferenceFiguresOfSectionOne)
{
    wind::inputs in;
    in.wt_soundpower_1 = 105;
    // Lden 47 where 20 lg d + 0.005 d = 105 - 11 + 4.7 - 47 = 51.7.
    const auto found = wind::check_limit(wind_checked(in, 47, 0)).section_1.distance;
    const auto lden = [&](double d) { return wind::section_lden_at(in, 1, d); };
    expect_crossing_at(lden, 0, 47, false, found);
    EXPECT_NEAR(found.distance, 319.9, 0.1);
    // Near 320 m the sum grows by 0.032 dB per metre, so 0.002 dB leaves the distance about 0.06 m
    // of play, less than the 0.1 m above.
    EXPECT_NEAR(20 * std::log10(found.distance) + 0.005 * found.distance, 51.7, 0.002);

    in.wt_distance_1 = 400;
    // At 400 m the distance terms take 52.04 + 2 = 54.04 dB. A sound power of 107.34 then gives
    // 46.9988 dB, shown as 47.00, which meets the limit even unrounded; 108 gives 47.66 dB, over
    // the limit either way.
    const struct {
        double soundpower;
        const char* shown;
        double assessed_rounded;
        verdict rounded, unrounded;
    } cases[] = {
        {107.34, "47.00", 47, verdict::meets, verdict::meets},
        {108, "47.66", 48, verdict::exceeds, verdict::exceeds},
    };
    for (const auto& c : cases) {
        in.wt_soundpower_1 = c.soundpower;
        EXPECT_EQ(two_decimals(wind::compute(in).wt_lden_1), c.shown);
        const auto rounded = wind::check_limit(wind_checked(in, 47, 1)).section_1.at_observer;
        EXPECT_EQ(rounded.assessed, c.assessed_rounded);
        EXPECT_EQ(rounded.margin, c.assessed_rounded - 47);
        EXPECT_EQ(rounded.outcome, c.rounded);
        const auto unrounded = wind::check_limit(wind_checked(in, 47, 0)).section_1.at_observer;
        // Exactly equal, not nearly: otherwise a verdict could differ from the figure the page
        // shows.
        EXPECT_EQ(unrounded.assessed, wind::compute(in).wt_lden_1);
        EXPECT_EQ(unrounded.outcome, c.unrounded);
    }
}

TEST(WindLimitCheck, EachSectionAtItsOwnDistance)
{
    wind::inputs in; // sections 3 and 4: 108.01 dB(A) from 2000 kW and 80 m
    in.wt_distance_1 = 250;
    in.wt_distance_3 = 400;
    in.wt_distance_4 = 500;
    const wind::results shown = wind::compute(in);
    for (int section : wind::observer_sections) {
        // Anything but 1 or 3 falls through to section 4, so observer_sections may hold just these
        // three numbers.
        const double distance = section == 1 ? in.wt_distance_1 : section == 3 ? in.wt_distance_3 : in.wt_distance_4;
        const double lden = section == 1 ? shown.wt_lden_1 : section == 3 ? shown.wt_lden_3 : shown.wt_lden_4;
        EXPECT_EQ(wind::section_lden_at(in, section, distance), lden) << section;
    }
    EXPECT_TRUE(std::isnan(wind::section_lden_at(in, 2, 400)));

    const auto checked = wind::check_limit(wind_checked(in, 47, 1));
    EXPECT_EQ(checked.section_3.at_observer.assessed, 48); // 47.67
    EXPECT_EQ(checked.section_3.at_observer.outcome, verdict::exceeds);
    EXPECT_EQ(checked.section_4.at_observer.assessed, 45); // 45.23
    EXPECT_EQ(checked.section_4.at_observer.margin, -2);
    expect_crossing_at([&](double d) { return wind::section_lden_at(in, 3, d); }, 0, 47, true,
                       checked.section_3.distance);
    expect_crossing_at([&](double d) { return wind::section_lden_at(in, 4, d); }, 0, 47, true,
                       checked.section_4.distance);
    // 108.01 dB(A) each, from the power and from the diameter: Lden 47.5 at
    // about 406 m.
    EXPECT_NEAR(checked.section_3.distance.distance, 406.4, 0.2);
    // With rounding, the limit of 47 is met once the level drops below 47.5. From 108.01 dB(A)
    // that takes 108.01 - 11 + 4.7 - 47.5 = 54.21 dB, and 20 lg 406.4 + 0.005 * 406.4 = 52.18 +
    // 2.03 gives just that.
    EXPECT_NEAR(checked.section_4.distance.distance, 406.4, 0.2);

    // Very quiet and very loud turbines.
    in.wt_soundpower_1 = 20;
    EXPECT_EQ(wind::check_limit(wind_checked(in, 47, 1)).section_1.distance.outcome, distance_outcome::met_everywhere);
    in.wt_soundpower_1 = 200;
    // By the relation used for section 1, 200 dB(A) still leaves 63.7 dB at 10 km, whereas 20
    // dB(A) gives 33.7 dB at 0.1 m.
    EXPECT_EQ(wind::check_limit(wind_checked(in, 47, 1)).section_1.distance.outcome, distance_outcome::not_met);
}

TEST(IndustryLimitCheck, LevelAtTheObserverAndDistance)
{
    industrial::inputs in;
    EXPECT_EQ(industrial::observer_level_at(in, in.in_distance), industrial::compute(in).industry_output);
    EXPECT_EQ(industrial::observer_level_at(in, 250), industrial::level_at(in, 250));

    const auto checked = industrial::check_limit(industry_checked(in, 50, 1));
    EXPECT_EQ(checked.level.at_observer.assessed, 33); // 32.61
    EXPECT_EQ(checked.level.at_observer.margin, -17);
    expect_crossing_at([&](double d) { return industrial::observer_level_at(in, d); }, 0, 50, true,
                       checked.level.distance);

    in.in_soundpower = 4; // stone crushing plant, 105 dB(A)
    const auto loud = industrial::check_limit(industry_checked(in, 50, 1));
    EXPECT_EQ(loud.level.at_observer.outcome, verdict::exceeds);
    // The limit is exceeded at the observer, so the distance from which it is met has to lie
    // farther out.
    EXPECT_GT(loud.level.distance.distance, in.in_distance);
}

TEST(RailwayLimitCheck, LdenAndNightAgainstTheirLimits)
{
    rail::inputs in;
    const rail::results shown = rail::compute(in);
    const rail::observer_levels here = rail::observer_levels_at(in, in.sp_dist_obs);
    EXPECT_EQ(here.lden, shown.sp_lden_dba);
    EXPECT_EQ(here.night, shown.sp_night_dba);

    // A night limit is given here too, but with the night check off there is no night outcome at
    // all.
    const auto lden_only = rail::check_limit(railway_checked(in, 55, 1, 50, 0));
    EXPECT_FALSE(lden_only.night.has_value());
    EXPECT_EQ(lden_only.lden.at_observer.assessed, 66); // 66.37
    EXPECT_EQ(lden_only.lden.at_observer.margin, 11);
    expect_crossing_at([&](double d) { return rail::observer_levels_at(in, d).lden; }, 0, 55, true,
                       lden_only.lden.distance);

    const auto both = rail::check_limit(railway_checked(in, 55, 1, 50, 1));
    // An ASSERT, because the lines below reach into the optional with ->, which is undefined on an
    // empty one.
    ASSERT_TRUE(both.night.has_value());
    EXPECT_EQ(both.night->at_observer.assessed, 58); // 58.44
    EXPECT_EQ(both.night->at_observer.margin, 8);
    expect_crossing_at([&](double d) { return rail::observer_levels_at(in, d).night; }, 0, 50, true,
                       both.night->distance);
    // At the observer the night level is 7.93 dB below the Lden, but its limit only 5 dB lower. It
    // has less to lose with distance and so meets its limit nearer by.
    EXPECT_LT(both.night->distance.distance, both.lden.distance.distance);
}

// GoogleTest builds a new object for each test and calls SetUp before its body, so a test starts
// from the worked example with kept and shown passed through compute. Changes to the inputs stay
// within one test.
class RoadLimitCheck : public ::testing::Test {
protected:
    road_noise::inputs in; // the guide's worked example
    road_noise::memory kept;
    road_noise::results shown;
    void SetUp() override { shown = road_noise::compute(in, kept); }
    std::function<double(double)> lden()
    {
        // Captures this and not a copy of the inputs, so the level follows whatever they hold at
        // the time of the call.
        return [this](double d) { return road_noise::observer_levels_at(in, kept, d).lden; };
    }
};

TEST_F(RoadLimitCheck, GuideExampleAgainstItsBackgroundDistance)
{
    const road_noise::received_levels here = road_noise::observer_levels_at(in, kept, in.rt_distance_observer);
    EXPECT_EQ(here.lden, shown.rt_total_etmaal);
    EXPECT_EQ(here.night, shown.rt_total_night);

    in.rt_limit = 45;
    in.rt_rounding = 0;
    const auto checked = road_noise::check_limit(in, kept);
    // 1 % allows about 4.4 m either way. Rounding is off, so the crossing lies at 45 dB; with
    // rounding it would lie just below 45.5 dB.
    EXPECT_NEAR(checked.lden.distance.distance, 436.7, 0.01 * 436.7);
    EXPECT_NEAR(checked.lden.distance.distance, shown.rt_back_distance, 0.01 * shown.rt_back_distance);
    expect_crossing_at(lden(), 0, 45, false, checked.lden.distance);
    EXPECT_FALSE(checked.night.has_value());
}

TEST_F(RoadLimitCheck, DeductionComesOffBeforeTheLimit)
{
    road_noise::inputs check = in; // 48 dB, rounding on
    check.rt_deduction = 5;
    check.rt_check_night = 1;
    check.rt_limit_night = 40;
    const auto deducted = road_noise::check_limit(check, kept);
    EXPECT_EQ(deducted.lden.at_observer.assessed, 55); // 59.51 - 5
    EXPECT_EQ(deducted.lden.at_observer.margin, 7);
    ASSERT_TRUE(deducted.night.has_value());
    EXPECT_EQ(deducted.night->at_observer.assessed, 45); // 49.57 - 5
    EXPECT_EQ(deducted.night->at_observer.margin, 5);

    // 5 dB off against 48 is the same distance as nothing off against 53.
    road_noise::inputs plain = in;
    plain.rt_limit = 53;
    const auto same = road_noise::check_limit(plain, kept);
    // Both searches head for a level of 53.5 dB. At that very level they differ, as 48.5 goes to
    // 48 and meets while 53.5 goes to 54 and exceeds, so the distances are compared to the
    // resolution and not for equality.
    EXPECT_NEAR(same.lden.distance.distance, deducted.lden.distance.distance, limit_check::distance_resolution);
    expect_crossing_at(lden(), 5, 48, true, deducted.lden.distance);
}

TEST_F(RoadLimitCheck, OutermostCrossingWhereReflectionsRaiseTheLevelFartherOut)
{
    // Reflecting objects 100 m across count from an observer 25 m away on:
    // the level falls, steps up 1.5 dB there and falls again.
    in.rt_object_fraction = 100;
    in.rt_height_object = 10;
    in.rt_distance_object = 100;
    shown = road_noise::compute(in, kept);
    const auto level = lden();
    const double limit = 64.5;
    // The limit lies within the step, so it is crossed once inside 25 m and once outside. If these
    // three did not hold, the test would not tell the outer crossing from the inner one.
    ASSERT_GT(level(20), limit);
    ASSERT_LT(level(24.9), limit);
    ASSERT_GT(level(25), limit);

    in.rt_limit = limit;
    in.rt_rounding = 0;
    const auto checked = road_noise::check_limit(in, kept);
    expect_crossing_at(level, 0, limit, false, checked.lden.distance);
    EXPECT_GT(checked.lden.distance.distance, 25);
}


// Each input of a page moved to another value of its range, one at a time,
// after a check of the unchanged inputs: the distance found is that of a
// scan made afresh for the moved inputs, whatever a check made before.
template <class Inputs, std::size_t N, class Found, class Fresh>
void expect_every_input_reaches_the_distance(const page_field<Inputs> (&fields)[N], const Inputs& base, Found found,
                                             Fresh fresh)
{
    for (const auto& field : fields) {
        if (!field.is_input())
            continue;
        SCOPED_TRACE(field.id);
        const double was = field.value(base);
        // A number moves up by 37 % of its range, or down if that leaves the range: 70 in a range
        // from 0 to 100 would become 107 and so becomes 33. A choice moves to the next row, and
        // from the last row back to the first.
        double moved = field.number ? was + 0.37 * (field.upper - field.lower) : was + 1;
        if (moved > field.upper)
            moved = field.number ? was - 0.37 * (field.upper - field.lower) : field.lower;
        if (moved == was)
            continue; // a choice of one row
        Inputs changed = base;
        field.set(changed, moved);
        // The result is thrown away. The call leaves behind whatever a check keeps between calls,
        // so a distance held over from the old inputs would turn up in the next result.
        found(base); // the check of the inputs before
        const limit_check::limit_distance after = found(changed);
        const limit_check::limit_distance expected = fresh(changed);
        EXPECT_EQ(after.outcome, expected.outcome);
        EXPECT_NEAR(after.distance, expected.distance, limit_check::distance_precision);
    }
}

TEST(LimitDistance, FollowsEveryInputThatTheLevelReads)
{
    const wind::inputs wind_in = wind_checked(wind::inputs{}, 40, 0);
    for (int s = 0; s < 3; ++s) {
        const int section = wind::observer_sections[s];
        SCOPED_TRACE(section);
        expect_every_input_reaches_the_distance(
            wind::fields, wind_in,
            [s](const wind::inputs& in) {
                const auto checked = wind::check_limit(in);
                // The order 1, 3, 4 has to match observer_sections, or one section's distance
                // would be compared with another's. The pointers lead into checked, which ends
                // with the lambda; the distance is returned as a copy.
                const limit_check::outcome* sections[] = {&checked.section_1, &checked.section_3,
                                                          &checked.section_4};
                return sections[s]->distance;
            },
            [section](const wind::inputs& in) {
                // Gives no course, so the expected distance does not rest on what the page knows
                // of its level. Limit and rounding are read from the inputs passed in, as they are
                // moved too.
                return limit_check::distance_to_limit(
                    [&](double d) { return wind::section_lden_at(in, section, d); }, 0, in.wt_limit,
                    in.wt_rounding != 0);
            });
    }

    expect_every_input_reaches_the_distance(
        industrial::fields, industry_checked(industrial::inputs{}, 30, 0),
        [](const industrial::inputs& in) { return industrial::check_limit(in).level.distance; },
        [](const industrial::inputs& in) {
            return limit_check::distance_to_limit([&](double d) { return industrial::observer_level_at(in, d); },
                                                  0, in.in_limit, in.in_rounding != 0);
        });

    road_noise::inputs road_in;
    road_in.rt_limit = 50;
    road_in.rt_limit_night = 42;
    road_in.rt_check_night = 1;
    // One memory serves all road checks here, so what it holds from one set of inputs is still
    // there when the next is checked.
    road_noise::memory kept;
    road_noise::compute(road_in, kept);
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "Lden");
        expect_every_input_reaches_the_distance(
            road_noise::fields, road_in,
            [&](const road_noise::inputs& in) {
                const auto checked = road_noise::check_limit(in, kept);
                if (!night)
                    return checked.lden.distance;
                // Once the helper moves rt_check_night to 0 there is no night outcome. Both
                // lambdas then answer no_level with the same default distance, and the comparison
                // still works.
                return checked.night ? checked.night->distance
                                     : limit_check::limit_distance{distance_outcome::no_level};
            },
            [&](const road_noise::inputs& in) {
                if (night && in.rt_check_night == 0)
                    return limit_check::limit_distance{distance_outcome::no_level};
                return limit_check::distance_to_limit(
                    [&](double d) {
                        const auto levels = road_noise::observer_levels_at(in, kept, d);
                        return night ? levels.night : levels.lden;
                    },
                    in.rt_deduction, night ? in.rt_limit_night : in.rt_limit, in.rt_rounding != 0);
            });
    }
}

// A step up in a falling level: the outermost crossing, on either side of
// the step.
TEST(LimitDistance, FallingLevelWithAStepUpFartherOut)
{
    // 60 - 20 lg d, 3 dB more from 50 m out: 26.02 dB just inside 50 m,
    // 29.02 dB at it.
    const auto stepped = [](double d) { return 60 - 20 * std::log10(d) + (d >= 50 ? 3 : 0); };
    // Tells the search that the level falls except for a step up at 50 m. Without that distance,
    // halving between the ends could settle on the inner crossing: a limit of 28.5 dB is met from
    // 37.6 m to just before 50 m, then exceeded again up to 53.09 m.
    const limit_check::level_course course{true, {50}};
    const struct {
        double limit, crossing;
    } cases[] = {
        {20, 141.25},  // outside the step: 63 - 20 lg d = 20
        {28.5, 53.09}, // just outside the step, exceeded at it
        {29.5, 33.50}, // met at the step, so inside it: 60 - 20 lg d = 29.5
        {30, 31.62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto found = limit_check::distance_to_limit(stepped, 0, c.limit, false, course);
        ASSERT_EQ(found.outcome, distance_outcome::at_distance);
        EXPECT_NEAR(found.distance, c.crossing, 0.1);
        const auto scanned = limit_check::distance_to_limit(stepped, 0, c.limit, false);
        EXPECT_NEAR(found.distance, scanned.distance, limit_check::distance_precision);
    }
}

// What the pages know of their levels' course, against a scan of every
// level: for inputs drawn at random within the fields' ranges, the same
// outcome and, to the resolution, the same distance.
template <class Inputs, std::size_t N, class Prepare, class Found, class Scanned>
void expect_course_as_scanned(const page_field<Inputs> (&fields)[N], Prepare prepare, Found found,
                              Scanned scanned)
{
    // The fixed seed gives the same numbers on every run, so a draw named in a failure can be
    // repeated. How the distributions use them is up to the standard library, and another one may
    // draw other inputs.
    std::mt19937 draw(2027);
    for (int n = 0; n < 300; ++n) {
        Inputs in;
        for (const auto& field : fields)
            if (field.is_input())
                field.set(in, field.number ? std::uniform_real_distribution<double>(field.lower, field.upper)(draw)
                                           : std::uniform_int_distribution<int>(static_cast<int>(field.lower),
                                                                                static_cast<int>(field.upper))(draw));
        // Runs after the fields are drawn, so what it sets replaces their values.
        prepare(in, draw);
        const limit_check::limit_distance quick = found(in);
        const limit_check::limit_distance full = scanned(in);
        ASSERT_EQ(quick.outcome, full.outcome) << "draw " << n;
        EXPECT_NEAR(quick.distance, full.distance, limit_check::distance_precision) << "draw " << n;
    }
}

TEST(LimitDistance, PagesCourseGivesTheScannedDistance)
{
    const auto limit_in = [](std::mt19937& draw) { return std::uniform_real_distribution<double>(25, 75)(draw); };
    expect_course_as_scanned(
        industrial::fields,
        [&](industrial::inputs& in, std::mt19937& draw) {
            in.in_limit = limit_in(draw);
            in.in_rounding = draw() % 2;
        },
        [](const industrial::inputs& in) { return industrial::check_limit(in).level.distance; },
        [](const industrial::inputs& in) {
            return limit_check::distance_to_limit([&](double d) { return industrial::observer_level_at(in, d); },
                                                  0, in.in_limit, in.in_rounding != 0);
        });
    expect_course_as_scanned(
        road_noise::fields,
        [&](road_noise::inputs& in, std::mt19937& draw) {
            in.rt_limit = limit_in(draw);
            in.rt_rounding = draw() % 2;
            // Reflecting objects within reach half of the time.
            if (draw() % 2)
                in.rt_distance_object = std::uniform_real_distribution<double>(0, 100)(draw);
        },
        [](const road_noise::inputs& in) {
            // A new memory for each call keeps the two ways apart: nothing the quick search stores
            // can reach the scan it is compared with.
            road_noise::memory kept;
            return road_noise::check_limit(in, kept).lden.distance;
        },
        [](const road_noise::inputs& in) {
            road_noise::memory kept;
            return limit_check::distance_to_limit(
                [&](double d) { return road_noise::observer_levels_at(in, kept, d).lden; }, in.rt_deduction,
                in.rt_limit, in.rt_rounding != 0);
        });
}

} // namespace
