// Variants: the difference of a result from its reference, written as the
// window and as --results write it, the road against a reference with its
// traffic scaled, and a reference as part of what a calculation holds.
#include "core/variants.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(Variants, DifferenceIsRoundedAfterSubtractingWithItsSign)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* format;
        double current, reference;
        const char* shown;
        const char* number;
    } cases[] = {
        {"%.1f", 62.54, 59.53, "+3.0", "3.0"},
        {"%.1f", 59.5, 62.5, "\u22123.0", "-3.0"},
        {"%.1f", 45.0, 45.0, "\u00b10.0", "0.0"},
        // Rounds to zero from either side: equal in the decimals shown.
        {"%.1f", 45.04, 45.0, "\u00b10.0", "0.0"},
        {"%.1f", 45.0, 45.04, "\u00b10.0", "0.0"},
        {"%.2f", 42.22, 42.22, "\u00b10.00", "0.00"},
        {"%.2f", 40.53, 42.22, "\u22121.69", "-1.69"},
        // The levels 55.4 and 56.6 differ by 1.2, not by 57 - 55.
        {"%.0f", 56.6, 55.4, "+1", "1"},
        {"%.1f%%", 12.5, 10.0, "+2.5%", "2.5%"},
        {"%.1f", nan, 45.0, "nan", "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(difference_text(c.format, c.current, c.reference, difference_style::shown), c.shown)
            << c.format << " " << c.current << " - " << c.reference;
        EXPECT_EQ(difference_text(c.format, c.current, c.reference, difference_style::number), c.number)
            << c.format << " " << c.current << " - " << c.reference;
    }
}

TEST(Variants, AssessedDifferenceIsRoundedAfterSubtracting)
{
    const struct {
        double current, current_deduction, reference, reference_deduction;
        bool rounding;
        double difference;
    } cases[] = {
        // Rounded first the two would differ by 57 - 55 = 2.
        {56.6, 0, 55.4, 0, true, 1},
        {56.6, 0, 55.4, 0, false, 56.6 - 55.4},
        // A half goes to the even number: 1.5 gives 2, 2.5 gives 2.
        {57.0, 0, 55.5, 0, true, 2},
        {58.0, 0, 55.5, 0, true, 2},
        // Each level less its own deduction.
        {60.3, 5, 56.6, 2, true, 1},
        {55.4, 0, 56.6, 0, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(assessed_difference(c.current, c.current_deduction, c.reference, c.reference_deduction,
                                             c.rounding),
                         c.difference)
            << c.current << " - " << c.current_deduction << " against " << c.reference << " - "
            << c.reference_deduction;
}

// The figures of a check of a level against a limit of 48 dB.
limit_check::figures checked(double level, bool rounding, limit_check::limit_distance distance = {})
{
    return limit_check::figures_of({limit_check::assess(level, 0, 48, rounding), distance}, rounding);
}

TEST(Variants, CheckDifferencesAreOfTheUnroundedFigures)
{
    using limit_check::distance_outcome;
    const auto shown = difference_style::shown;
    // 56.6 and 55.4 are assessed 57 and 55, yet differ by 1.
    const limit_check::figures now = checked(56.6, true), then = checked(55.4, true);
    ASSERT_EQ(now.assessed.value - then.assessed.value, 2);
    EXPECT_EQ(check_difference(now.assessed, then.assessed, shown), "+1");
    EXPECT_EQ(check_difference(now.margin, then.margin, shown), "+1");
    EXPECT_EQ(check_difference(then.assessed, now.assessed, difference_style::number), "-1");
    // Unrounded: one decimal.
    EXPECT_EQ(check_difference(checked(56.6, false).assessed, checked(55.4, false).assessed, shown), "+1.2");
    // No difference of verdicts, nor of a distance that is a text.
    EXPECT_FALSE(check_difference(now.verdict, then.verdict, shown));
    const limit_check::figures far = checked(50, true, {distance_outcome::at_distance, 120.0});
    const limit_check::figures near = checked(49, true, {distance_outcome::at_distance, 80.0});
    const limit_check::figures never = checked(90, true, {distance_outcome::not_met});
    EXPECT_EQ(check_difference(far.distance, near.distance, shown), "+40.0");
    EXPECT_FALSE(check_difference(far.distance, never.distance, shown));
}

TEST(Variants, TheRoadsAssessedDifferenceIsRoundedAfterSubtracting)
{
    const auto& road = std::get<4>(calculation_pages);
    calculation values;
    values.road.rt_deduction = 2.9;
    values.road_reference = road_noise::inputs{};
    values.road_reference->rt_deduction = 4.1;
    const road_noise::results current = road.compute(values.road);
    const road_noise::results reference = road.compute(*values.road_reference);
    // The example's Lden less the deductions, each rounded as the rules do,
    // differ by 2; unrounded by 1.2.
    ASSERT_EQ(current.rt_assessed.value - reference.rt_assessed.value, 2)
        << current.rt_total_etmaal << " less 2.9 and 4.1";
    EXPECT_EQ(result_difference(*road.format_of("rt_assessed"), current, reference, difference_style::shown), "+1");
    EXPECT_EQ(result_difference(*road.format_of("rt_margin"), current, reference, difference_style::shown), "+1");
    EXPECT_FALSE(result_difference(*road.format_of("rt_verdict"), current, reference, difference_style::shown));
}

TEST(Variants, DifferenceWritesTheDecimalMarkAsAsked)
{
    const char* comma = std::setlocale(LC_NUMERIC, "nl_NL.UTF-8");
    if (!comma)
        GTEST_SKIP() << "no Dutch locale";
    EXPECT_EQ(difference_text("%.1f", 62.54, 59.53, difference_style::shown), "+3,0");
    EXPECT_EQ(difference_text("%.1f", 62.54, 59.53, difference_style::local_number), "3,0");
    EXPECT_EQ(difference_text("%.1f", 62.54, 59.53, difference_style::number), "3.0");
    std::setlocale(LC_NUMERIC, "C");
}

// The road with every intensity of every class and period multiplied.
road_noise::inputs scaled_traffic(double factor)
{
    road_noise::inputs in;
    for (double* q : {&in.mb_day, &in.mb_evening, &in.mb_night, &in.car_day, &in.car_evening, &in.car_night,
                      &in.vans_day, &in.vans_evening, &in.vans_night, &in.truck_day, &in.truck_evening,
                      &in.truck_night})
        *q *= factor;
    return in;
}

TEST(Variants, ScaledTrafficRaisesEveryRoadLevelBy10LgOfTheFactor)
{
    const auto& road = std::get<4>(calculation_pages);
    const struct {
        double factor;
        const char* shown;
    } cases[] = {{2, "+3.0"}, {1.25, "+1.0"}, {0.5, "\u22123.0"}};
    const char* levels[] = {"rt_emission_day", "rt_emission_evening", "rt_emission_night", "rt_emission_24h",
                            "rt_total_etmaal", "rt_total_night"};
    calculation values;
    for (const auto& c : cases) {
        values.road = scaled_traffic(c.factor);
        values.road_reference = road_noise::inputs{};
        const auto reference = reference_variant(road, values);
        ASSERT_TRUE(reference);
        const road_noise::results current = road.compute(values.road);
        for (const char* id : levels) {
            const auto* format = road.format_of(id);
            ASSERT_NE(format, nullptr) << id;
            EXPECT_EQ(result_difference(*format, current, reference->results, difference_style::shown), c.shown)
                << id << " x " << c.factor;
            EXPECT_NEAR(*format->number(current) - *format->number(reference->results), 10 * std::log10(c.factor),
                        0.001)
                << id << " x " << c.factor;
        }
        // The transfer does not change with the traffic.
        EXPECT_EQ(result_difference(*road.format_of("rt_total_C"), current, reference->results,
                                    difference_style::shown),
                  "\u00b10.0");
        // A swatch and the fixed mark have no difference.
        EXPECT_FALSE(result_difference(*road.format_of("eventbox10"), current, reference->results,
                                       difference_style::shown));
        EXPECT_FALSE(result_difference(*road.format_of("height_object_C"), current, reference->results,
                                       difference_style::shown));
    }
}

TEST(Variants, AReferenceIsPartOfWhatACalculationHolds)
{
    const calculation plain;
    calculation kept = plain;
    kept.road_reference = plain.road;
    // Keeping a reference changes the road page only, even where the
    // reference holds what the page shows.
    EXPECT_EQ(changed_pages(plain, kept), 1u << 4);
    EXPECT_NE(plain, kept);
    calculation other = kept;
    other.road_reference->car_day = 2000;
    EXPECT_EQ(changed_pages(kept, other), 1u << 4);
    other.road_reference->car_day = plain.road.car_day;
    EXPECT_EQ(kept, other);
    // The references' differences go with their pages.
    other.wind_reference = plain.wind;
    other.railway_reference = plain.railway;
    EXPECT_EQ(changed_pages(kept, other), (1u << 0) | (1u << 3));
}

TEST(Variants, DifferingInputsAreListedInFieldOrder)
{
    const auto& road = std::get<4>(calculation_pages);
    road_noise::inputs current;
    current.rt_distance_observer = 100;
    current.car_day = 1200;
    current.rt_road_surface = 0;
    const std::vector<differing_input> found = differing_inputs(road, current, road_noise::inputs{});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_STREQ(found[0].id, "car_day");
    EXPECT_EQ(found[0].current, 1200);
    EXPECT_EQ(found[0].reference, road_noise::inputs{}.car_day);
    EXPECT_STREQ(found[1].id, "rt_road_surface");
    EXPECT_STREQ(found[2].id, "rt_distance_observer");
    EXPECT_TRUE(differing_inputs(road, current, current).empty());
}

} // namespace
