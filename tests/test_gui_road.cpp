// The road traffic page through its widgets.
#include "gui_fixture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const road_texts[] = {
    "road_surface_C", "intersection_C", "object_fraction_C", "height_object_C", "distance_object_C",
    "angle_C", "surface_factor_C", "distance_observer_C", "height_road_C", "height_observer_C",
    "rt_total_C", "label_screen_effect", "rt_back_distance", "rt_total_night", "rt_total_etmaal",
    "rt_emission_day", "rt_emission_evening", "rt_emission_night", "rt_emission_24h",
};
const char* const road_swatches[] = {"eventbox10", "eventbox11"};

using shown = std::vector<std::pair<const char*, const char*>>;

const char* const intensities[] = {
    "mb_day", "car_day", "vans_day", "truck_day", "mb_evening", "car_evening",
    "vans_evening", "truck_evening", "mb_night", "car_night", "vans_night", "truck_night",
};

// The example road: traffic per period, every speed 50, the reference
// surface, observer 50 m away and 4 m up, ground factor 0.50, angle 180.
const std::vector<std::pair<const char*, double>> example_road = {
    {"mb_day", 10},        {"car_day", 1000},      {"vans_day", 50},        {"truck_day", 50},
    {"mb_evening", 5},     {"car_evening", 300},   {"vans_evening", 15},    {"truck_evening", 15},
    {"mb_night", 2},       {"car_night", 100},     {"vans_night", 5},       {"truck_night", 5},
    {"mb_speed_day", 50},  {"car_speed_day", 50},  {"vans_speed_day", 50},  {"truck_speed_day", 50},
    {"mb_speed_evening", 50}, {"car_speed_evening", 50}, {"vans_speed_evening", 50},
    {"truck_speed_evening", 50}, {"mb_speed_night", 50}, {"car_speed_night", 50},
    {"vans_speed_night", 50}, {"truck_speed_night", 50},
    {"rt_intersection", 0}, {"rt_object_fraction", 0}, {"rt_height_object", 0},
    {"rt_distance_object", 0}, {"rt_angle", 180}, {"rt_surface_factor", 0.5},
    {"rt_distance_observer", 50}, {"rt_height_road", 0}, {"rt_height_observer", 4},
    {"screen_height", 2}, {"rt_back_lden", 45},
};

const shown example_results = {
    {"intersection_C", "0.0"}, {"height_object_C", "++++"}, {"road_surface_C", "0.0"},
    {"object_fraction_C", "0.0"}, {"distance_object_C", "0.0"},
    {"rt_emission_day", "79.1"}, {"rt_emission_evening", "73.9"}, {"rt_emission_night", "69.1"},
    {"rt_emission_24h", "79.1"},
    {"angle_C", "-1.5"}, {"surface_factor_C", "2.2"}, {"distance_observer_C", "17.0"},
    {"height_road_C", "0.7"}, {"height_observer_C", "1.2"}, {"rt_total_C", "19.5"},
    {"rt_total_etmaal", "59.5"}, {"rt_total_night", "49.6"},
    {"label_screen_effect", "3.7"}, {"rt_back_distance", "436.7"},
};

class RoadForm : public GuiTest {
protected:
    void enter_all(const std::vector<std::pair<const char*, double>>& values)
    {
        for (const auto& [id, value] : values)
            set(id, value);
    }

    void expect_shown(const shown& expected)
    {
        for (const auto& [id, value] : expected)
            EXPECT_EQ(text(id), value) << id;
    }

    std::map<std::string, std::string> outputs()
    {
        std::map<std::string, std::string> all;
        for (const char* id : road_texts)
            all[id] = text(id);
        for (const char* id : road_swatches)
            all[id] = colour(id);
        return all;
    }
};

TEST_F(RoadForm, StartUpComputesTheExampleRoad)
{
    expect_shown(example_results);
    EXPECT_EQ(colour("eventbox10"), "#FFCF00");
    EXPECT_EQ(colour("eventbox11"), "#FDFF00");
}

TEST_F(RoadForm, ExampleRoadEnteredThroughTheWidgets)
{
    // An empty road with the observer on it: no attenuation.
    for (const char* id : intensities)
        set(id, 0);
    enter_all({{"rt_angle", 0}, {"rt_surface_factor", 0}, {"rt_distance_observer", 0},
               {"rt_height_road", 0}, {"rt_height_observer", 0}, {"rt_back_lden", 0}});
    expect_shown({{"rt_total_C", "0.0"}, {"rt_total_night", "7.0"}, {"rt_total_etmaal", "13.4"},
                  {"rt_back_distance", "999.0"}});
    EXPECT_EQ(colour("eventbox10"), "#44FF00");
    EXPECT_EQ(colour("eventbox11"), "#23FF00");

    enter_all(example_road);
    expect_shown(example_results);
    EXPECT_EQ(colour("eventbox10"), "#FFCF00");
    EXPECT_EQ(colour("eventbox11"), "#FDFF00");
}

// Each transfer input, changed from the example road on its own.
TEST_F(RoadForm, TransferInputsReachTheAttenuation)
{
    struct transfer_case {
        const char* input;
        double value;
        const char* total, *night, *etmaal;
    };
    const transfer_case cases[] = {
        {"rt_distance_observer", 100, "23.9", "45.2", "55.1"},
        {"rt_height_road", 1, "18.9", "50.3", "60.2"},
        {"rt_height_observer", 1.5, "20.9", "48.2", "58.1"},
        {"rt_angle", 90, "22.6", "46.6", "56.5"},
        {"rt_surface_factor", 0, "17.4", "51.8", "61.7"},
    };
    for (const transfer_case& c : cases) {
        enter_all(example_road);
        set(c.input, c.value);
        expect_shown({{"rt_total_C", c.total}, {"rt_total_night", c.night}, {"rt_total_etmaal", c.etmaal}});
    }
}

TEST_F(RoadForm, AttenuationAboveTheEmissionGivesZero)
{
    for (const char* id : intensities)
        set(id, 0);
    expect_shown({{"rt_total_C", "19.5"}, {"rt_total_night", "0.0"}, {"rt_total_etmaal", "0.0"}});
    EXPECT_EQ(colour("eventbox10"), "#10FF00");
    EXPECT_EQ(colour("eventbox11"), "#10FF00");
}

// The screen height and the background level each change one output only.
TEST_F(RoadForm, ScreenAndBackgroundChangeOnlyTheirOwnOutput)
{
    struct one_output {
        const char* input;
        double value;
        const char* output;
        const char* expected;
    };
    const one_output cases[] = {
        {"screen_height", 3, "label_screen_effect", "7.0"},
        {"screen_height", 0, "label_screen_effect", "0.0"},
        {"rt_back_lden", 55, "rt_back_distance", "103.2"},
        {"rt_back_lden", 60, "rt_back_distance", "47.5"},
        {"rt_back_lden", 10, "rt_back_distance", "999.0"},
        {"rt_back_lden", 85, "rt_back_distance", "8.0"},
        {"rt_back_lden", 0, "rt_back_distance", "999.0"},
    };
    for (const one_output& c : cases) {
        std::map<std::string, std::string> expected = outputs();
        set(c.input, c.value);
        expected[c.output] = c.expected;
        EXPECT_EQ(outputs(), expected) << c.input << " " << c.value;
    }
}

TEST_F(RoadForm, SurfaceRows)
{
    struct surface_case {
        int row;
        shown expected;
    };
    const surface_case cases[] = {
        {3, {{"road_surface_C", "3.7"}, {"distance_object_C", "3.7"}, {"rt_total_night", "53.3"},
             {"rt_total_etmaal", "63.2"}}},
        {2, {{"road_surface_C", "2.3"}, {"rt_total_night", "51.9"}, {"rt_total_etmaal", "61.8"}}},
        // Code 1 needs car speeds of 70 and more; the example's are 50.
        {0, {{"road_surface_C", "0.0"}, {"rt_total_night", "49.6"}, {"rt_total_etmaal", "59.5"}}},
        {-1, {{"road_surface_C", "0.0"}, {"rt_total_night", "49.6"}, {"rt_total_etmaal", "59.5"}}},
    };
    for (const surface_case& c : cases) {
        choose("rt_road_surface", c.row);
        expect_shown(c.expected);
    }
    choose("rt_road_surface", 0);
    for (const char* id : {"car_speed_day", "car_speed_evening", "car_speed_night"})
        set(id, 70);
    EXPECT_EQ(text("road_surface_C"), "-3.0");
}

TEST_F(RoadForm, IntersectionAndReflectingObjects)
{
    enter_all({{"rt_intersection", 50}, {"rt_object_fraction", 40}, {"rt_height_object", 10},
               {"rt_distance_object", 20}});
    expect_shown({{"intersection_C", "1.6"}, {"object_fraction_C", "0.6"}, {"distance_object_C", "2.2"},
                  {"rt_total_C", "19.5"}});
    // Objects no higher than the observer reflect nothing.
    set("rt_height_object", 4);
    expect_shown({{"intersection_C", "1.6"}, {"object_fraction_C", "0.0"}, {"distance_object_C", "1.6"}});
}

// Each input of the emission, changed through its widget, changes what the
// page shows, to what the page shows when computed from a fresh memory (all
// periods have traffic, so the kept heavy shares do not matter): nothing of
// the emission before the change is left over.
TEST_F(RoadForm, EmissionInputsReachTheResults)
{
    struct emission_change {
        const char* input;
        double value;
        bool row; // the road surface's row rather than a number
    };
    const emission_change changes[] = {
        {"rt_height_object", 10, false},  // objects now reflect
        {"rt_object_fraction", 80, false},
        {"rt_distance_object", 150, false}, // too far to reflect
        {"rt_distance_object", 20, false},
        {"rt_height_observer", 12, false}, // above the objects
        {"rt_height_observer", 4, false},
        {"rt_distance_observer", 4, false}, // the objects more than four times as far
        {"rt_distance_observer", 50, false},
        {"rt_intersection", 50, false},
        {"rt_road_surface", 3, true},
        {"mb_day", 500, false},
        {"car_evening", 900, false},
        {"vans_night", 40, false},
        {"truck_day", 300, false},
        {"mb_speed_day", 120, false},
        {"car_speed_night", 100, false},
        {"vans_speed_day", 80, false},
        {"car_speed_evening", 20, false}, // evening speeds are not raised
    };
    set("rt_object_fraction", 50);
    for (const emission_change& c : changes) {
        const std::map<std::string, std::string> before = outputs();
        if (c.row)
            choose(c.input, static_cast<int>(c.value));
        else
            set(c.input, c.value);
        const std::map<std::string, std::string> after = outputs();
        EXPECT_NE(after, before) << c.input << " " << c.value;
        window->road.kept = road_noise::memory{};
        window->road.compute();
        EXPECT_EQ(outputs(), after) << c.input << " " << c.value;
    }
}

// A night without traffic keeps the heavy share of the last computation that
// had night traffic: here trucks only (100 %), where a share of 0 would give
// the fourth surface its full 4.5.
TEST_F(RoadForm, NightWithoutTrafficKeepsTheLastHeavyShare)
{
    choose("rt_road_surface", 3);
    enter_all({{"mb_night", 0}, {"car_night", 80}, {"vans_night", 10}, {"truck_night", 10}});
    EXPECT_EQ(text("road_surface_C"), "2.8");
    enter_all({{"car_night", 0}, {"vans_night", 0}});
    EXPECT_EQ(text("road_surface_C"), "1.0");
    set("truck_night", 0);
    EXPECT_EQ(text("road_surface_C"), "1.0");
    set("rt_intersection", 100);
    EXPECT_EQ(text("road_surface_C"), "1.0");
}

// A ground factor outside 0 to 100 gives no attenuation and leaves the five
// term labels as they were. The field itself keeps to its range and reads
// what is typed as a fraction, so the value is placed in what the page holds
// of its inputs and the page computed as a change of it does.
TEST_F(RoadForm, GroundFactorOutOfRangeLeavesTheTermLabels)
{
    const char* const terms[] = {"angle_C", "surface_factor_C", "distance_observer_C", "height_road_C",
                                 "height_observer_C"};
    const auto hold = [&](double factor) {
        window->road.held_inputs.rt_surface_factor = factor;
        window->road.compute();
    };
    for (double factor : {101.0, -1.0}) {
        std::vector<std::string> before;
        for (const char* id : terms)
            before.push_back(text(id));
        hold(factor);
        expect_shown({{"rt_total_C", "0.0"}, {"rt_total_etmaal", "79.1"}, {"rt_total_night", "69.1"},
                      {"rt_back_distance", "999.0"}});
        for (std::size_t n = 0; n < before.size(); ++n)
            EXPECT_EQ(text(terms[n]), before[n]) << terms[n] << " at " << factor;
    }
    hold(50);
    expect_shown(example_results);
}

// The background search tries other distances to the observer; whatever it
// tried, the next change computes from the page as entered.
TEST_F(RoadForm, SearchLeavesTheNextComputationAlone)
{
    set("rt_back_lden", 55);
    set("rt_back_lden", 45);
    expect_shown(example_results);
    EXPECT_EQ(colour("eventbox10"), "#FFCF00");
    EXPECT_EQ(colour("eventbox11"), "#FDFF00");
}

} // namespace
