// The pages as the core computes them: from a page's inputs to the texts and
// colours the window shows, what carries over between computations, and
// the formatting of results in the user's locale and in the C locale.
#include "core/calculation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

// Every result of a page as the window shows it ("keep" where the page
// leaves the widget as it was), by widget.
template <class Results, std::size_t N>
std::map<std::string, std::string> shown(const Results& results, const result_format<Results> (&table)[N])
{
    std::map<std::string, std::string> texts;
    for (const result_format<Results>& field : table)
        texts[field.id] = field.shown(results, false).value_or("keep");
    return texts;
}

// The expected texts of some results; the others are not compared.
using expected_texts = std::map<std::string, std::string>;

template <class Results, std::size_t N>
void expect_shown(const Results& results, const result_format<Results> (&table)[N], const expected_texts& expected,
                  const char* what)
{
    const std::map<std::string, std::string> all = shown(results, table);
    for (const auto& [id, text] : expected) {
        ASSERT_EQ(all.count(id), 1u) << what << ": no result " << id;
        EXPECT_EQ(all.at(id), text) << what << ": " << id;
    }
}

// The example figures each page opens with, as the interface tests and the
// guide give them.
wind::inputs wind_example()
{
    wind::inputs in;
    for (const auto& field : wind::fields)
        if (field.kind == field_kind::spin)
            field.set(in, 0);
    in.wt_soundpower_1 = 105;
    in.wt_distance_1 = 500;
    in.wt_distance_2 = 400;
    in.wt_lden_2 = 47;
    in.wt_electricalpower = 2000;
    in.wt_distance_3 = 500;
    in.wt_rotordiameter = 80;
    in.wt_distance_4 = 500;
    in.wt_limit = 47;
    return in;
}

cum::inputs cumulation_example() { return {60, 55, 50, 45, 40, 35}; }

industrial::inputs industry_example() { return {0, 65, 100, 5, 100, 0.5, 1.5, 24, 24, 0}; }

// Every input of a page, by id.
template <class Inputs, std::size_t N>
std::map<std::string, double> input_values(const Inputs& in, const page_field<Inputs> (&fields)[N])
{
    std::map<std::string, double> values;
    for (const auto& field : fields)
        if (field.is_input())
            values[field.id] = field.value(in);
    return values;
}


// Every spin value of the railway at 0, rail type 2.
rail::inputs zero_railway()
{
    rail::inputs in;
    for (const auto& field : rail::fields)
        if (field.kind == field_kind::spin)
            field.set(in, 0);
    in.sp_rail_type = 1;
    return in;
}

rail::inputs railway_example()
{
    rail::inputs in = zero_railway();
    in.sp_qins_day_1 = 8, in.sp_qins_evening_1 = 4, in.sp_qins_night_1 = 2;
    in.sp_speed_train_1 = 120, in.sp_speed_break_1 = 80;
    in.sp_bf_day_1 = in.sp_bf_evening_1 = in.sp_bf_night_1 = 0.1;
    in.sp_qins_day_2 = 4, in.sp_qins_evening_2 = 2, in.sp_qins_night_2 = 1;
    in.sp_speed_train_2 = 140, in.sp_speed_break_2 = 90;
    in.sp_bf_day_2 = in.sp_bf_evening_2 = in.sp_bf_night_2 = 0.1;
    in.sp_qins_day_3 = 2, in.sp_qins_evening_3 = 1, in.sp_qins_night_3 = 2;
    in.sp_speed_train_3 = 80, in.sp_speed_break_3 = 60;
    in.sp_bf_day_3 = in.sp_bf_evening_3 = in.sp_bf_night_3 = 0.2;
    for (double* speed : {&in.sp_speed_train_4, &in.sp_speed_train_5, &in.sp_speed_train_6, &in.sp_speed_train_7})
        *speed = 100;
    for (double* speed : {&in.sp_speed_break_4, &in.sp_speed_break_5, &in.sp_speed_break_6, &in.sp_speed_break_7})
        *speed = 80;
    in.sp_rail_type = 1;
    in.sp_abs_soil_fraction = 0.5;
    in.sp_dist_obs = 25;
    in.sp_height_track = 0.5;
    in.sp_height_obs = 5;
    in.sp_reflection = 0;
    in.sp_limit = 55;
    in.sp_limit_night = 40;
    return in;
}

road_noise::inputs road_example()
{
    road_noise::inputs in;
    for (const auto& field : road_noise::fields)
        if (field.kind == field_kind::spin)
            field.set(in, 0);
    in.mb_day = 10, in.car_day = 1000, in.vans_day = 50, in.truck_day = 50;
    in.mb_evening = 5, in.car_evening = 300, in.vans_evening = 15, in.truck_evening = 15;
    in.mb_night = 2, in.car_night = 100, in.vans_night = 5, in.truck_night = 5;
    for (double* speed : {&in.mb_speed_day, &in.car_speed_day, &in.vans_speed_day, &in.truck_speed_day,
                          &in.mb_speed_evening, &in.car_speed_evening, &in.vans_speed_evening,
                          &in.truck_speed_evening, &in.mb_speed_night, &in.car_speed_night,
                          &in.vans_speed_night, &in.truck_speed_night})
        *speed = 50;
    in.rt_road_surface = 1;
    in.rt_angle = 180;
    in.rt_surface_factor = 0.5;
    in.rt_distance_observer = 50;
    in.rt_height_observer = 4;
    in.screen_height = 2;
    in.rt_back_lden = 45;
    in.rt_limit = 48;
    in.rt_limit_night = 40;
    return in;
}

// A fresh page holds the figures the window opens with.
TEST(PageExamples, FreshInputsHoldTheExampleFigures)
{
    EXPECT_EQ(input_values(wind::inputs{}, wind::fields), input_values(wind_example(), wind::fields));
    EXPECT_EQ(input_values(cum::inputs{}, cum::fields), input_values(cumulation_example(), cum::fields));
    EXPECT_EQ(input_values(industrial::inputs{}, industrial::fields),
              input_values(industry_example(), industrial::fields));
    EXPECT_EQ(input_values(rail::inputs{}, rail::fields), input_values(railway_example(), rail::fields));
    EXPECT_EQ(input_values(road_noise::inputs{}, road_noise::fields), input_values(road_example(), road_noise::fields));
}

// What the window shows for the example figures: at start-up for industry,
// railway and road; for wind and cumulation once each input is entered
// (tests/test_gui_*.cpp, and the guide for the railway's start-up).
TEST(PageExamples, ComputeWhatTheWindowShows)
{
    expect_shown(wind::compute(wind_example()), wind::result_formats,
                 {{"wt_laeq_1", "37.52"}, {"wt_lden_1", "42.22"}, {"wt_laeq_2", "42.30"},
                  {"wt_soundpower_2", "107.34"}, {"wt_soundpower_3", "108.01"}, {"wt_laeq_3", "40.53"},
                  {"wt_lden_3", "45.23"}, {"wt_soundpower_4", "108.01"}, {"wt_laeq_4", "40.53"},
                  {"wt_lden_4", "45.23"}, {"wt_assessed_1", "42"}, {"wt_margin_1", "-5"}, {"wt_verdict_1", "meets"},
                  {"wt_distance_limit_1", "304.7"}, {"wt_assessed_3", "45"}, {"wt_margin_3", "-2"}},
                 "wind");
    expect_shown(cum::compute(cumulation_example()), cum::result_formats,
                 {{"cum_annoyed_rt", "60.0"}, {"cum_annoyed_tn", "50.6"}, {"cum_annoyed_an", "66.4"},
                  {"cum_annoyed_in", "48.0"}, {"cum_annoyed_imp", "52.0"}, {"cum_annoyed_wt", "33.1"},
                  {"cum_result", "67.6"}, {"cum_highly_road", "10.3%"}, {"cum_highly_train", "4.0%"},
                  {"cum_highly_air", "18.3%"}, {"cum_highly_industry", "2.8%"}, {"cum_highly_impuls", "4.7%"},
                  {"cum_highly_wind", "0.0%"}, {"cum_result2", "20.2%"}},
                 "cumulation");
    expect_shown(industrial::compute(industry_example()), industrial::result_formats,
                 {{"industry_output", "32.61"}, {"in_assessed", "33"}, {"in_margin", "-17"}, {"in_verdict", "meets"},
                  {"in_distance_limit", "16.4"}},
                 "industry");
    expect_shown(rail::compute(railway_example()), rail::result_formats,
                 {{"sp_e_day", "78.2"}, {"sp_e_evening", "75.2"}, {"sp_e_night", "72.4"}, {"sp_e_etmaal", "80.4"},
                  {"sp_night_dba", "58.4"}, {"sp_lden_dba", "66.4"}, {"sp_assessed", "66"}, {"sp_margin", "+11"},
                  {"sp_verdict", "exceeds by 11 dB"}, {"sp_distance_limit", "140.1"},
                  {"sp_assessed_night", "\u2014"}, {"sp_verdict_night", "\u2014"}},
                 "railway");
    road_noise::memory fresh;
    expect_shown(road_noise::compute(road_example(), fresh), road_noise::result_formats,
                 {{"intersection_C", "0.0"}, {"height_object_C", "++++"}, {"road_surface_C", "0.0"},
                  {"object_fraction_C", "0.0"}, {"distance_object_C", "0.0"}, {"angle_C", "-1.5"},
                  {"surface_factor_C", "2.2"}, {"distance_observer_C", "17.0"}, {"height_road_C", "0.7"},
                  {"height_observer_C", "1.2"}, {"rt_total_C", "19.5"}, {"rt_total_etmaal", "59.5"},
                  {"rt_total_night", "49.6"}, {"label_screen_effect", "3.7"}, {"rt_back_distance", "436.7"},
                  {"eventbox10", "#FFCF00"}, {"eventbox11", "#FDFF00"}, {"rt_assessed", "60"}, {"rt_margin", "+12"},
                  {"rt_verdict", "exceeds by 12 dB"}, {"rt_distance_limit", "266.5"},
                  {"rt_distance_limit_night", "\u2014"}},
                 "road");
}

// A number has a format, nothing else has; the table says every result
// once.
template <class Results, std::size_t N> void expect_well_formed(const result_format<Results> (&table)[N])
{
    std::map<std::string, int> seen;
    for (const result_format<Results>& field : table) {
        ++seen[field.id];
        const bool number = field.kind == result_kind::number || field.kind == result_kind::kept_number;
        EXPECT_EQ(field.format != nullptr, number) << field.id;
    }
    for (const auto& [id, count] : seen)
        EXPECT_EQ(count, 1) << id;
}

TEST(PageExamples, ResultTablesAreWellFormed)
{
    expect_well_formed(wind::result_formats);
    expect_well_formed(cum::result_formats);
    expect_well_formed(industrial::result_formats);
    expect_well_formed(rail::result_formats);
    expect_well_formed(road_noise::result_formats);
    // With four figures of the check per level checked.
    EXPECT_EQ(std::size(wind::result_formats), 10u + 3 * 4);
    EXPECT_EQ(std::size(cum::result_formats), 14u);
    EXPECT_EQ(std::size(industrial::result_formats), 1u + 4);
    EXPECT_EQ(std::size(rail::result_formats), 12u + 2 * 4);
    EXPECT_EQ(std::size(road_noise::result_formats), 21u + 2 * 4);
}

// The field lists and the result formats name the same results: every
// result and swatch of a page has a format of its kind, and every format a
// field.
TEST(PageExamples, FieldListsAndResultFormatsAgree)
{
    for_each_page([](const auto& page) {
        std::size_t outputs = 0;
        for (const auto& field : page) {
            if (field.is_input())
                continue;
            ++outputs;
            const auto* format = page.format_of(field.id);
            ASSERT_NE(format, nullptr) << page.key << ": " << field.id;
            EXPECT_EQ(format->kind == result_kind::swatch, field.kind == field_kind::swatch) << field.id;
        }
        EXPECT_EQ(outputs, page.format_count) << page.key;
    });
}

// The railway's worked example of the guide and tests/test_gui_train.cpp:
// only category 1 in the day, no ground absorption.
TEST(RailwayPage, WorkedExampleWithSwatches)
{
    rail::inputs in = zero_railway();
    in.sp_qins_day_1 = 10;
    in.sp_speed_train_1 = 100;
    in.sp_dist_obs = 25;
    in.sp_height_track = 0.5;
    in.sp_height_obs = 5;
    expect_shown(rail::compute(in), rail::result_formats,
                 {{"sp_e_day", "74.1"}, {"eventbox12", "#FF8400"}, {"sp_e_evening", "0.0"},
                  {"eventbox13", "#10FF00"}, {"sp_e_night", "0.0"}, {"eventbox14", "#10FF00"},
                  {"sp_e_etmaal", "71.1"}, {"eventbox15", "#FF9400"}, {"sp_night_dba", "-12.3"},
                  {"eventbox16", "#10FF00"}, {"sp_lden_dba", "58.8"}, {"eventbox17", "#FFD300"}},
                 "worked example");
    // No rail type chosen: no correction.
    in.sp_rail_type = -1;
    expect_shown(rail::compute(in), rail::result_formats, {{"sp_e_day", "72.1"}}, "no rail type");
}

// A ground fraction below 0 makes the observer levels not a number: their
// swatches keep the colour they have, the emission swatches still follow.
TEST(RailwayPage, LevelsThatAreNotANumberKeepTheirSwatch)
{
    rail::inputs in = railway_example();
    in.sp_abs_soil_fraction = -0.5;
    const rail::results out = rail::compute(in);
    EXPECT_TRUE(std::isnan(out.sp_night_dba));
    EXPECT_TRUE(std::isnan(out.sp_lden_dba));
    expect_shown(out, rail::result_formats,
                 {{"eventbox16", "keep"}, {"eventbox17", "keep"}, {"sp_e_night", "72.4"}, {"eventbox14", "#FF8D00"}},
                 "negative ground fraction");
}

TEST(IndustryPage, PresetIsWrittenIntoTheFreeEntry)
{
    struct preset_case {
        int row;
        double typed;
        std::optional<double> written;
        const char* shown;
    };
    const preset_case cases[] = {
        {0, 80, 65, "32.61"},   // the preset counts, not what the field holds
        {15, 65, 110, "77.61"},
        {22, 50, 50, "17.61"},  // the preset already there is written all the same
        {23, 80, std::nullopt, "47.61"}, // the free entry is the user's
        {-1, 80, std::nullopt, "-32.39"}, // no row: no source
        {24, 80, std::nullopt, "-32.39"},
    };
    for (const preset_case& c : cases) {
        industrial::inputs in = industry_example();
        in.in_soundpower = c.row;
        in.in_soundpower_other = c.typed;
        const industrial::results out = industrial::compute(in);
        EXPECT_EQ(out.in_soundpower_other, c.written) << "row " << c.row;
        expect_shown(out, industrial::result_formats, {{"industry_output", c.shown}}, "preset");
    }
}

// A ground factor outside 0 to 100 leaves the five terms as shown, with no
// attenuation at all, also in the background search.
TEST(RoadPage, RefusedGroundFactorKeepsTheTerms)
{
    for (double factor : {-1.0, 100.5, 101.0}) {
        road_noise::inputs in = road_example();
        in.rt_surface_factor = factor;
        road_noise::memory fresh;
        expect_shown(road_noise::compute(in, fresh), road_noise::result_formats,
                     {{"angle_C", "keep"}, {"surface_factor_C", "keep"}, {"distance_observer_C", "keep"},
                      {"height_road_C", "keep"}, {"height_observer_C", "keep"}, {"rt_total_C", "0.0"},
                      {"rt_total_etmaal", "79.1"}, {"rt_total_night", "69.1"}, {"rt_back_distance", "999.0"},
                      {"label_screen_effect", "3.7"}},
                     "refused ground factor");
    }
}

// The night's heavy share carries over a night without traffic: here trucks
// only (100 %), where the share of a fresh start (0) gives block paving its
// full 4.5 (tests/test_gui_road.cpp drives the same through the window).
TEST(RoadPage, NightWithoutTrafficKeepsTheLastHeavyShare)
{
    road_noise::inputs in = road_example();
    in.rt_road_surface = 3;
    road_noise::memory kept;
    const auto night_surface = [&] { return road_noise::compute(in, kept).road_surface_C; };

    in.mb_night = 0, in.car_night = 80, in.vans_night = 10, in.truck_night = 10;
    EXPECT_EQ(nc_format("%.1f", night_surface()), "2.8");
    in.car_night = 0, in.vans_night = 0;
    EXPECT_EQ(nc_format("%.1f", night_surface()), "1.0");
    in.truck_night = 0;
    EXPECT_EQ(nc_format("%.1f", night_surface()), "1.0");
    EXPECT_EQ(kept.heavy_share[road_noise::night_period], 100);
    EXPECT_EQ(nc_format("%.1f", night_surface()), "1.0") << "computing again changes nothing";

    road_noise::memory fresh;
    EXPECT_EQ(nc_format("%.1f", road_noise::compute(in, fresh).road_surface_C), "4.5");
    EXPECT_EQ(fresh.heavy_share[road_noise::night_period], 0);
    EXPECT_DOUBLE_EQ(fresh.heavy_share[road_noise::day_period], 100.0 * 100 / 1110);
}

// The background search as the page did it before its emission was computed
// once: the emission computed a second time after the first computation
// (with the heavy shares that one left), and the ground factor converted to
// a fraction again at every trial distance.
double background_distance_computed_twice(const road_noise::inputs& in, road_noise::memory kept)
{
    using namespace road_noise;
    (void)compute_emission(in, kept);
    if (!background_given(in.rt_back_lden))
        return far_limit;
    const emission again = compute_emission(in, kept);
    double factor = in.rt_surface_factor;
    return background_distance(in.rt_back_lden, again.emission_24h, [&](double trial) {
        if (!ground_factor_accepted(factor))
            return 0.0;
        factor = ground_fraction(factor);
        return transfer(trial, in.rt_height_road, in.rt_height_observer, factor, in.rt_angle).total();
    });
}

TEST(RoadPage, BackgroundSearchWithTheEmissionComputedOnce)
{
    struct search_case {
        const char* what;
        void (*change)(road_noise::inputs&);
        const char* shown;
    };
    using in_t = road_noise::inputs;
    const search_case cases[] = {
        {"example", [](in_t&) {}, "436.7"},
        {"background 55", [](in_t& in) { in.rt_back_lden = 55; }, "103.2"},
        {"background 60", [](in_t& in) { in.rt_back_lden = 60; }, "47.5"},
        {"background 10", [](in_t& in) { in.rt_back_lden = 10; }, "999.0"},
        {"background 85", [](in_t& in) { in.rt_back_lden = 85; }, "8.0"},
        {"no background", [](in_t& in) { in.rt_back_lden = 0; }, "999.0"},
        {"ground factor as a percentage", [](in_t& in) { in.rt_surface_factor = 50; }, "436.7"},
        {"refused ground factor", [](in_t& in) { in.rt_surface_factor = 101; }, "999.0"},
        {"cement, no night traffic",
         [](in_t& in) {
             in.rt_road_surface = 2;
             in.mb_night = in.car_night = in.vans_night = in.truck_night = 0;
             in.rt_back_lden = 50;
         },
         nullptr},
        {"reflections and an intersection",
         [](in_t& in) {
             in.rt_intersection = 50, in.rt_object_fraction = 40, in.rt_height_object = 10;
             in.rt_distance_object = 20, in.rt_height_road = 1, in.rt_angle = 90;
         },
         nullptr},
    };
    for (const search_case& c : cases) {
        road_noise::inputs in = road_example();
        c.change(in);
        for (double share : {0.0, 35.0}) {
            road_noise::memory kept;
            for (double& s : kept.heavy_share)
                s = share;
            const double before = background_distance_computed_twice(in, kept);
            const road_noise::results out = road_noise::compute(in, kept);
            EXPECT_EQ(std::memcmp(&out.rt_back_distance, &before, sizeof before), 0)
                << c.what << ": " << out.rt_back_distance << " against " << before;
            if (c.shown) {
                EXPECT_EQ(nc_format("%.1f", out.rt_back_distance), c.shown) << c.what;
            }
        }
    }
}

// Sets the numeric locale for the life of the object.
class numeric_locale {
public:
    explicit numeric_locale(const char* name)
    {
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        set_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~numeric_locale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    bool set() const { return set_; }

private:
    std::string previous_;
    bool set_;
};

TEST(ResultTexts, WindowUsesTheLocaleFilesTheCLocale)
{
    numeric_locale dutch("nl_NL.UTF-8");
    if (!dutch.set())
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    EXPECT_EQ(nc_format("%.1f", 59.51), "59,5");
    EXPECT_EQ(nc_format_c("%.1f", 59.51), "59.5");
    EXPECT_EQ(nc_format_c("%.1f%%", 20.24), "20.2%");
    // The C locale is only borrowed: the window's formatting is as before.
    EXPECT_EQ(nc_format("%.2f", -32.389), "-32,39");

    road_noise::memory fresh;
    const road_noise::results road = road_noise::compute(road_example(), fresh);
    for (const auto& field : road_noise::result_formats) {
        if (!field.format)
            continue;
        const std::string local = field.shown(road, false).value();
        const std::string c = field.shown(road, true).value();
        EXPECT_NE(local.find(','), std::string::npos) << field.id << ": " << local;
        EXPECT_EQ(c.find(','), std::string::npos) << field.id << ": " << c;
        std::string pointed = local;
        pointed[pointed.find(',')] = '.';
        EXPECT_EQ(c, pointed) << field.id;
    }
}

TEST(ResultTexts, AnyDoubleFitsTheBuffer)
{
    using limits = std::numeric_limits<double>;
    const double values[] = {limits::max(), -limits::max(), limits::denorm_min(), limits::infinity(),
                             -limits::infinity(), limits::quiet_NaN(), -0.0};
    const char* const expected_starts[] = {"17976931348623157", "-17976931348623157", "0.00", "inf", "-inf",
                                           "nan", "-0.00"};
    for (std::size_t n = 0; n < std::size(values); ++n) {
        const std::string text = nc_format_c("%.2f", values[n]);
        EXPECT_EQ(text.rfind(expected_starts[n], 0), 0u) << text;
        EXPECT_LT(text.size(), nc_text_size);
    }
    EXPECT_EQ(nc_format_c("%.2f", limits::max()).size(), 312u);
}

} // namespace
