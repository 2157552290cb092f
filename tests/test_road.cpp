#include "core/road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace road_noise;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

using traffic = double[periods][classes];

// Period levels of a road without any correction (surface code 2).
struct period_levels {
    double day, evening, night, etmaal;
};
period_levels uncorrected(const traffic& intensity, const traffic& speed_in)
{
    traffic speed;
    for (int p = 0; p < periods; ++p)
        for (int k = 0; k < classes; ++k)
            speed[p][k] = speed_in[p][k];
    raise_speeds(speed);
    const double day = traffic_level(intensity[0], speed[0]);
    const double evening = traffic_level(intensity[1], speed[1]);
    const double night = traffic_level(intensity[2], speed[2]);
    return {day, evening, night, emission_24h(day, evening, night)};
}

TEST(RoadEmission, ClassEmissionPerClass)
{
    struct emission_case {
        int vehicle;
        double q, v, expected;
    };
    const emission_case cases[] = {
        {car, 1000, 80, 80.3691},
        {motorbike, 100, 50, 67.2805},
        {van, 100, 70, 73.2 - 10 * std::log10(70) + 10 * std::log10(100.001)},
        {truck, 10, 35, 76 + 17.9 * std::log10(0.5) - 10 * std::log10(35) + 10 * std::log10(10.001)},
        // No traffic or no speed still counts as a level of 1.
        {car, 0, 80, 1},
        {car, 1000, 0, 1},
        {truck, -5, 80, 1},
        {van, 50, -30, 1},
    };
    for (const emission_case& c : cases)
        EXPECT_NEAR(class_emission(c.vehicle, c.q, c.v), c.expected, 5e-5) << c.vehicle << " " << c.q << " " << c.v;
}

TEST(RoadEmission, PeriodLevelsAndTwentyFourHourValue)
{
    const traffic none = {};
    const period_levels empty = uncorrected(none, none);
    for (double level : {empty.day, empty.evening, empty.night})
        EXPECT_NEAR(level, 7.0206, 5e-5);
    EXPECT_NEAR(empty.etmaal, 13.4158, 5e-5);

    const traffic cars = {{0, 1000, 0, 0}, {0, 1000, 0, 0}, {0, 1000, 0, 0}};
    const traffic at_80 = {{80, 80, 80, 80}, {80, 80, 80, 80}, {80, 80, 80, 80}};
    const period_levels busy = uncorrected(cars, at_80);
    EXPECT_NEAR(busy.day, 80.3691, 5e-5);
    EXPECT_NEAR(busy.night, 80.3691, 5e-5);
    EXPECT_NEAR(busy.etmaal, 86.7643, 5e-5);

    const traffic bikes = {{100, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 0, 0}};
    const traffic at_50 = {{50, 50, 50, 50}, {50, 50, 50, 50}, {50, 50, 50, 50}};
    EXPECT_NEAR(uncorrected(bikes, at_50).evening, 67.2805, 5e-5);

    const traffic example = {{10, 1000, 50, 50}, {5, 300, 15, 15}, {2, 100, 5, 5}};
    const period_levels road = uncorrected(example, at_50);
    EXPECT_NEAR(road.day, 79.0829, 5e-5);
    EXPECT_NEAR(road.night, 69.1119, 5e-5);
    EXPECT_NEAR(road.etmaal, 79.0584, 5e-5);
}

TEST(RoadEmission, LowSpeedsAreRaisedByDayAndNightOnly)
{
    traffic speed = {{20, 39.9, 40, 0}, {20, 10, 1, 0}, {-5, 0.1, 60, 39}};
    raise_speeds(speed);
    const traffic expected = {{40, 40, 40, 0}, {20, 10, 1, 0}, {-5, 40, 60, 40}};
    for (int p = 0; p < periods; ++p)
        for (int k = 0; k < classes; ++k)
            EXPECT_EQ(speed[p][k], expected[p][k]) << p << " " << k;

    const traffic cars = {{0, 100, 0, 0}, {0, 100, 0, 0}, {0, 100, 0, 0}};
    const traffic at_20 = {{20, 20, 20, 20}, {20, 20, 20, 20}, {20, 20, 20, 20}};
    const period_levels slow = uncorrected(cars, at_20);
    EXPECT_NEAR(slow.day, 65.0710, 5e-5);
    EXPECT_NEAR(slow.evening, 59.7729, 5e-5);
    EXPECT_NEAR(slow.night, 65.0710, 5e-5);
}

TEST(RoadEmission, HeavyShareKeepsTheLastShareWithoutTraffic)
{
    EXPECT_DOUBLE_EQ(heavy_share({0, 160, 30, 10}, 0), 20);
    EXPECT_DOUBLE_EQ(heavy_share({0, 80, 10, 10}, 55), 20);
    EXPECT_DOUBLE_EQ(heavy_share({0, 0, 0, 0}, 0), 0);
    EXPECT_DOUBLE_EQ(heavy_share({0, 0, 0, 0}, 37.5), 37.5);
    EXPECT_DOUBLE_EQ(heavy_share({5, -5, 0, 0}, 12), 12);
}

TEST(RoadEmission, SurfaceCorrectionPerCode)
{
    struct surface_case {
        int code;
        double p, car_speed, expected;
    };
    const surface_case cases[] = {
        {4, 20, 80, 2.75}, {3, 20, 80, 1.5}, {1, 20, 80, -3}, {1, 20, 60, 0},
        {1, 20, 70, -3},   {1, 30, 80, 0},   {2, 20, 80, 0},  {2, 0, 0, 0},
        {3, 0, 0, 3},      {3, 40, 80, 0},   {4, 0, 80, 4.5}, {4, 40, 80, 1},
        {4, 60, 80, 1},    {0, 0, 80, 0},    {5, 0, 80, 0},   {9, 20, 80, 0},
    };
    for (const surface_case& c : cases)
        EXPECT_DOUBLE_EQ(surface_correction(c.code, c.p, c.car_speed), c.expected)
            << "code " << c.code << " share " << c.p << " speed " << c.car_speed;
}

TEST(RoadEmission, IntersectionAndReflectionCorrections)
{
    EXPECT_DOUBLE_EQ(intersection_correction(0), 0);
    EXPECT_NEAR(intersection_correction(50), 1.6, 1e-12);
    EXPECT_NEAR(intersection_correction(1e-9), 2.4, 1e-9);
    EXPECT_NEAR(intersection_correction(149), 0.016, 1e-12);
    EXPECT_DOUBLE_EQ(intersection_correction(150), 0);
    EXPECT_DOUBLE_EQ(intersection_correction(-10), 0);

    struct reflection_case {
        double fraction, height_object, height_observer, distance_object, distance_observer, expected;
    };
    const reflection_case cases[] = {
        {50, 10, 4, 20, 10, 0.75},
        {50, 10, 4, 50, 10, 0},    // objects beyond four times the observer distance
        {50, 10, 4, 40, 10, 0.75}, // exactly four times
        {1, 10, 4, 20, 10, 0},     // up to 1.01 counts as no objects
        {1.01, 10, 4, 20, 10, 0},
        {100, 10, 4, 100, 30, 1.5},
        {100, 10, 4, 101, 30, 0},  // too far
        {50, 4, 4, 20, 10, 0},     // objects not above the observer
    };
    for (const reflection_case& c : cases)
        EXPECT_DOUBLE_EQ(reflection_correction(c.fraction, c.height_object, c.height_observer,
                                               c.distance_object, c.distance_observer),
                         c.expected)
            << c.fraction << " " << c.distance_object << " " << c.distance_observer;
}

TEST(RoadEmission, ReceivedLevelIsNeverNegative)
{
    EXPECT_DOUBLE_EQ(received_level(60, 55), 5);
    EXPECT_DOUBLE_EQ(received_level(70, 55), 15);
    EXPECT_DOUBLE_EQ(received_level(50, 55), 0);
    EXPECT_DOUBLE_EQ(received_level(50, -3), 53);
}

TEST(RoadTransfer, TermsOfTheWorkedCases)
{
    struct transfer_case {
        double distance, height_road, height_observer, fraction, angle;
        double spreading, distance_term, ground, height_ratio, angle_term, total;
    };
    const transfer_case cases[] = {
        {50, 0, 4, 0.5, 180, 17.0036, 0.6597, 2.1917, 1.2058, -1.5147, 19.5461},
        {100, 0, 1.5, 0, 0, 20.0005, 1.1069, 0, 2.9086, 0, 24.0160},
        {0, 2, 2, 1, 0, 0, 0, 2, 0, 0, 2},
        {0, 2, 2, 0.02, 0, 0, 0, 0, 0, 0, 0}, // ground term 0.04 is dropped
        {0, 2, 2, 0, 127, 0, 0, 0, 0, 0, 0},
        {0, 2, 2, 0, 90, 0, 0, 0, 0, 1.4956, 1.4956},
        // Heights adding up to -0.75 at the road itself: 0/0 in the height ratio.
        {0, -0.375, -0.375, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const transfer_case& c : cases) {
        const transfer_terms t = transfer(c.distance, c.height_road, c.height_observer, c.fraction, c.angle);
        EXPECT_NEAR(t.spreading, c.spreading, 5e-5) << c.distance;
        EXPECT_NEAR(t.distance, c.distance_term, 5e-5) << c.distance;
        EXPECT_NEAR(t.ground, c.ground, 5e-5) << c.distance;
        EXPECT_NEAR(t.height_ratio, c.height_ratio, 5e-5) << c.distance;
        EXPECT_NEAR(t.angle, c.angle_term, 5e-5) << c.angle;
        EXPECT_NEAR(t.total(), c.total, 5e-5) << c.distance;
    }
    // A very near observer with a wide angle gets a negative attenuation.
    EXPECT_LT(transfer(0.5, 0, 0, 0, 360).total(), 0);
}

TEST(RoadTransfer, GroundFactorAsPercentageOrFraction)
{
    EXPECT_DOUBLE_EQ(ground_fraction(50), 0.5);
    EXPECT_DOUBLE_EQ(ground_fraction(2), 0.02);
    EXPECT_DOUBLE_EQ(ground_fraction(1.01), 1.01);
    EXPECT_DOUBLE_EQ(ground_fraction(1), 1);
    EXPECT_DOUBLE_EQ(ground_fraction(0.5), 0.5);
    // Converting twice leaves the fraction alone.
    EXPECT_DOUBLE_EQ(ground_fraction(ground_fraction(100)), 1);

    for (double accepted : {0.0, 0.5, 100.0})
        EXPECT_TRUE(ground_factor_accepted(accepted)) << accepted;
    for (double refused : {-1.0, -1e-9, 100.5, 101.0})
        EXPECT_FALSE(ground_factor_accepted(refused)) << refused;
}

struct screen_case {
    double observer, road, distance, screen, expected;
};

TEST(RoadScreen, WorkedValues)
{
    const screen_case cases[] = {
        {5, 4, 30, 1, 14 - 3 * std::log(30)},
        {5, 4, 70, 1, 2},
        {1.5, 0, 10, 1, 5.0128},
        {4.5, 0, 30, 3, 5.8084},
        {4.5, 0, 40, 3, 7},
        {10.5, 0, 30, 5, 1.2096},
        {10.5, 0, 20, 5, 0}, // the expression falls below 0
        {12.5, 0, 150, 2, 4},
        {12.5, 0, 100, 2, 1.5919},
        {12.5, 0, 100, 1, 0},
        {12.5, 0, 120, 1, 1},
        {3, 0, 30, 2.7, 3},
        {-0.5, 0, 30, 1, 3.7964},
        {-1.5, 0, 30, 1, -1},
        {-6.5, 0, 30, 0, -1},
        {-7.5, 0, 30, 1, 0},
        {21.5, 0, 30, 1, 0},
        {5, 4, 30, 0, 0},
        {5, 4, 30, 6, 0},
        {20.9, 0, 60, 5, 3.3 * std::log(60) - 11.5},
        {20.9, 0, 150, 5, 4 * std::log(150) - 13.5},
    };
    for (const screen_case& c : cases)
        EXPECT_NEAR(screen_estimate(c.observer, c.road, c.distance, c.screen), c.expected, 5e-5)
            << c.observer << " " << c.road << " " << c.distance << " " << c.screen;
}

TEST(RoadScreen, ThresholdsAreStrictExceptFour)
{
    // At the threshold itself an inclusive cell still gives its near value.
    const screen_case cases[] = {
        {1, 0, 60, 1, 14 - 3 * std::log(60)},   {1, 0, 60.01, 1, 2},
        {0, 0, 60, 1, 14 - 3 * std::log(60)},
        {4, 0, 50, 2, 3 * std::log(50) - 8},    {4, 0, 50.01, 2, 4},
        {5, 0, 50, 3, 5 * std::log(50) - 13.4}, {5, 0, 50.01, 3, 6},
        {6, 0, 100, 3, 2.3 * std::log(100) - 4.5}, {6, 0, 100.01, 3, 6},
        {4, 0, 40, 1, 0},                      {4, 0, 40.01, 1, 1},
        // Strict ones switch at the threshold.
        {0, 0, 80, 2, 6},                      {0, 0, 79.99, 2, 19 - 3 * std::log(79.99)},
        {5, 0, 50, 1, 1},                      {5, 0, 49.99, 1, 0},
        {3, 0, 50, 2, 4},                      {3, 0, 49.99, 2, 3},
    };
    for (const screen_case& c : cases)
        EXPECT_NEAR(screen_estimate(c.observer, c.road, c.distance, c.screen), c.expected, 1e-9)
            << "step " << c.observer << " screen " << c.screen << " at " << c.distance;
}

// Checks of the table's make-up as the road's screen method describes it,
// independent of how the cells are written down.
TEST(RoadScreen, TableStructure)
{
    // Screen step 1 from height step 6 on: 0 below 10 times the step, 1 from there.
    for (int step = 6; step <= 20; ++step) {
        EXPECT_EQ(screen_estimate(step, 0, 10 * step - 0.5, 1), 0) << step;
        EXPECT_EQ(screen_estimate(step, 0, 10 * step, 1), 1) << step;
    }
    const std::vector<double> distances = {5, 20, 35, 40, 45, 50, 55, 60, 65, 70, 80, 90,
                                           100, 110, 120, 130, 140, 150, 200, 300, 1000};
    // Rows that share their cells.
    for (auto [a, b] : {std::pair{0, 1}, {15, 16}, {17, 18}, {19, 20}})
        for (int screen = 2; screen <= 5; ++screen)
            for (double d : distances)
                EXPECT_EQ(screen_estimate(a, 0, d, screen), screen_estimate(b, 0, d, screen))
                    << a << "/" << b << " screen " << screen << " at " << d;
    // Rows 10 and 11 differ at screen step 4 by b = 1 - step; rows 12 and 13
    // only in screen step 1.
    for (double d : distances) {
        for (int screen = 2; screen <= 5; ++screen) {
            if (screen != 4) {
                EXPECT_EQ(screen_estimate(10, 0, d, screen), screen_estimate(11, 0, d, screen)) << d;
            }
            EXPECT_EQ(screen_estimate(12, 0, d, screen), screen_estimate(13, 0, d, screen)) << d;
        }
        const double near = d < 20 ? 20 : d;
        EXPECT_NEAR(screen_estimate(10, 0, d, 4), std::max(0.0, 3.3 * std::log(near) - 9), 1e-9) << d;
        EXPECT_NEAR(screen_estimate(11, 0, d, 4), std::max(0.0, 3.3 * std::log(near) - 10), 1e-9) << d;
    }
}

TEST(RoadScreen, NumbersOutsideTheTableGiveNoEstimate)
{
    const double huge = 1e300;
    const screen_case cases[] = {
        {nan, 0, 30, 1, 0},   {5, nan, 30, 1, 0},     {huge, 0, 30, 1, 0},
        {-huge, 0, 30, 1, 0}, {5, 4, 30, nan, 0},     {5, 4, 30, huge, 0},
        {5, 4, 30, -huge, 0}, {5, 4, 30, inf, 0},     {inf, 0, 30, 1, 0},
        // Below the road the estimate is -1 whatever the screen.
        {-2, 0, 30, huge, -1}, {-2, 0, 30, nan, -1},
    };
    for (const screen_case& c : cases)
        EXPECT_EQ(screen_estimate(c.observer, c.road, c.distance, c.screen), c.expected)
            << c.observer << " " << c.road << " " << c.screen;
}

// The example road: 24-hour emission value and transfer at a trial distance.
class BackgroundSearch : public ::testing::Test {
protected:
    double emission = 10 * std::log10(1.0 / 3 * std::pow(10, (69.11187734862287 + 10) / 10)
                                      + 1.0 / 6 * std::pow(10, (73.873314296397 + 5) / 10)
                                      + 0.5 * std::pow(10, 79.08293128835047 / 10));
    std::vector<double> trials;

    double search(double background)
    {
        trials.clear();
        return background_distance(background, emission, [this](double d) {
            trials.push_back(d);
            return transfer(d, 0, 4, 0.5, 180).total();
        });
    }
};

TEST_F(BackgroundSearch, ExampleRoad)
{
    ASSERT_NEAR(emission, 79.0584, 5e-5);
    struct search_case {
        double background, distance;
        std::size_t iterations;
    };
    const search_case cases[] = {
        {45, 436.69, 25}, // converges
        {55, 103.17, 29}, // runs out of iterations
        {60, 47.46, 29},
        {10, 999, 15},    // passes the upper bound
        {85, 8, 29},      // start distance below 0
    };
    for (const search_case& c : cases) {
        EXPECT_NEAR(search(c.background), c.distance, 0.005) << c.background;
        EXPECT_EQ(trials.size(), c.iterations) << c.background;
        EXPECT_NEAR(trials.front(), (emission - c.background) * 10, 1e-9) << c.background;
    }
    EXPECT_EQ(search(30), 999);
    EXPECT_NEAR(trials.front(), 490.584, 5e-3);
    // The background equal to the emission: start distance 0 stays 0.
    EXPECT_EQ(search(emission), 8);
    EXPECT_EQ(trials.back(), 0);
}

TEST(BackgroundSearchWithoutTransfer, EveryStepMultipliesByTheSameFactor)
{
    auto none = [](double) { return 0.0; };
    EXPECT_NEAR(background_distance(59, 60, none), 10 * std::pow(1.02, 29), 1e-9);
    EXPECT_EQ(background_distance(30, 80, none), 999);
    int calls = 0;
    EXPECT_EQ(background_distance(59.97, 60, [&](double) { ++calls; return 0.0; }), 8);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(background_given(45));
    EXPECT_FALSE(background_given(0));
}

// A value of an input other than its example, within its range: the next
// row of a choice, a number three tenths up its range.
template <class Field> double other_value(const Field& field)
{
    if (field.kind == field_kind::choice)
        return field.example < field.upper ? field.example + 1 : field.lower;
    return field.lower + (field.upper - field.lower) * 0.3;
}

// For each input: the page computed with the examples, then that input set
// to another value; `check` gets the field, the inputs and the memory that
// the first computation left.
template <class Check> void after_each_input_changed(Check check)
{
    for (const auto& field : fields) {
        if (!field.is_input())
            continue;
        inputs in;
        memory kept;
        compute(in, kept);
        field.set(in, other_value(field));
        check(field, in, kept);
    }
}

// The page's computation does not search again while the search's inputs
// stay as they were; after a change of any input, its distance is the one
// a search of its own finds.
TEST(RoadComputation, BackgroundSearchFollowsEveryInput)
{
    after_each_input_changed([](const auto& field, const inputs& in, memory& kept) {
        memory fresh;
        const double expected = background_given(in.rt_back_lden)
                                    ? background_distance(in.rt_back_lden, compute_emission(in, fresh).emission_24h,
                                                          [&in](double d) { return attenuation_at(in, d); })
                                    : far_limit;
        EXPECT_EQ(compute(in, kept).rt_back_distance, expected) << field.id;
    });
}

// Every result as the page shows it, in the C locale; a result left as shown
// is "kept".
std::vector<std::string> shown_texts(const results& out)
{
    std::vector<std::string> texts;
    for (const auto& r : result_formats)
        texts.push_back(r.shown(out, true).value_or("kept"));
    return texts;
}

// The page's computation keeps its emission while the emission's inputs stay
// as they were; after a change of any input, every result and the heavy
// shares are those of a computation from a fresh memory.
TEST(RoadComputation, KeptEmissionFollowsEveryInput)
{
    after_each_input_changed([](const auto& field, const inputs& in, memory& kept) {
        const results out = compute(in, kept);
        memory fresh;
        EXPECT_EQ(shown_texts(out), shown_texts(compute(in, fresh))) << field.id;
        for (int p = 0; p < periods; ++p)
            EXPECT_EQ(kept.heavy_share[p], fresh.heavy_share[p]) << field.id << " period " << p;
    });
}

// A period without traffic takes its heavy share from the memory: the same
// inputs with another share kept give that share's surface correction, and
// keep the share.
TEST(RoadComputation, KeptEmissionFollowsTheHeavyShares)
{
    inputs in;
    in.rt_road_surface = 3; // code 4, whose correction falls with the heavy share
    in.mb_night = in.car_night = in.vans_night = in.truck_night = 0;
    memory kept;
    const results none = compute(in, kept);
    EXPECT_EQ(none.road_surface_C, surface_correction(4, 0, in.car_speed_night));
    for (double share : {100.0, 20.0, 0.0}) {
        kept.heavy_share[night_period] = share;
        EXPECT_EQ(compute(in, kept).road_surface_C, surface_correction(4, share, in.car_speed_night)) << share;
        EXPECT_EQ(kept.heavy_share[night_period], share);
    }
}

TEST(RoadColour, LevelColours)
{
    struct colour_case {
        double level;
        const char* colour;
    };
    const colour_case cases[] = {
        {0, "#10FF00"},     {3.3, "#10FF00"},  {13.4158, "#44FF00"}, {7.0206, "#23FF00"},
        {25, "#80FF00"},    {49.5658, "#FDFF00"}, {49.9, "#FFFF00"}, {50, "#FFFF00"},
        {59.5123, "#FFCF00"}, {60, "#FFCC00"}, {75, "#FF8000"},      {95.9, "#FF1400"},
        {200, "#FF1400"},   {nan, "#FF1400"},  {inf, "#FF1400"},     {1e300, "#FF1400"},
        {-1, "#10FF00"},    {-1e300, "#10FF00"}, {-inf, "#10FF00"},
        {std::nextafter(50.0, 0.0), "#FFFF00"},
    };
    for (const colour_case& c : cases)
        EXPECT_EQ(level_colour(c.level), c.colour) << c.level;
}

TEST(RoadColour, AlwaysSevenCharacters)
{
    for (double level = -10; level <= 110; level += 0.01)
        ASSERT_EQ(level_colour(level).size(), 7u) << level;
}

} // namespace
