// The railway page through its widgets.
#include "gui_fixture.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every input of the page, from the page's own widget list.
#define TRAIN_INPUT_ID(Type, id) #id,
#define TRAIN_NO_ID(Type, id)
const char* const page_inputs[] = {TRAIN_WIDGETS(TRAIN_INPUT_ID, TRAIN_NO_ID)};
#undef TRAIN_INPUT_ID
#undef TRAIN_NO_ID

// The six results, each with its swatch.
const std::pair<const char*, const char*> results[] = {
    {"sp_e_day", "eventbox12"},     {"sp_e_evening", "eventbox13"}, {"sp_e_night", "eventbox14"},
    {"sp_e_etmaal", "eventbox15"},  {"sp_night_dba", "eventbox16"}, {"sp_lden_dba", "eventbox17"},
};

bool is_number(const std::string& text)
{
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

class RailPage : public GuiTest {
protected:
    // Every spin button of the page at 0, rail type 2 and the path of the
    // worked examples: no ground absorption, 25 m, track 0.5 m, observer 5 m.
    void plain_page()
    {
        for (const char* id : page_inputs)
            if (dynamic_cast<Gtk::SpinButton*>(widget<Gtk::Widget>(id)))
                set(id, 0);
        choose("sp_rail_type", 1);
        set("sp_dist_obs", 25);
        set("sp_height_track", 0.5);
        set("sp_height_obs", 5);
    }

    // Types a value and presses Enter, as a user does.
    void enter_value(const char* id, const char* typed)
    {
        type(id, typed);
        enter(id);
    }

    // What the page's formulas give for the values its widgets show: each
    // result's text or swatch colour, by ID.
    std::map<std::string, std::string> computed()
    {
        const rail::results computed = rail::compute(window->railway.read_inputs());
        std::map<std::string, std::string> shown;
        for (const auto& format : rail::result_formats)
            if (const std::optional<std::string> text = format.shown(computed, false))
                shown[format.id] = *text;
        return shown;
    }
};

TEST_F(RailPage, ComputedAtStartUp)
{
    EXPECT_EQ(widget<Gtk::ComboBox>("sp_rail_type")->get_active_row_number(), 1);
    for (const auto& [entry, swatch] : results) {
        EXPECT_TRUE(is_number(text(entry))) << entry << ": " << text(entry);
        EXPECT_NE(colour(swatch), "none") << swatch;
    }
}

TEST_F(RailPage, WorkedExampleShowsSixResultsAndSwatches)
{
    plain_page();
    enter_value("sp_qins_day_1", "10");
    enter_value("sp_speed_train_1", "100");
    // Swatches follow the unrounded levels (71.09 and 58.76).
    const std::pair<const char*, const char*> expected[] = {
        {"74.1", "#FF8400"}, {"0.0", "#10FF00"},   {"0.0", "#10FF00"},
        {"71.1", "#FF9400"}, {"-12.3", "#10FF00"}, {"58.8", "#FFD300"},
    };
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(text(results[n].first), expected[n].first) << results[n].first;
        EXPECT_EQ(colour(results[n].second), expected[n].second) << results[n].second;
    }
}

TEST_F(RailPage, WorkedEmissionsThroughTheWidgets)
{
    const struct {
        const char* what;
        int rail_row;
        std::vector<std::pair<const char*, const char*>> typed;
        std::vector<std::pair<const char*, const char*>> shown;
    } cases[] = {
        {"no traffic: empty periods enter the 24-hour value as 0 dB", 1, {},
         {{"sp_e_day", "0.0"}, {"sp_e_evening", "0.0"}, {"sp_e_night", "0.0"}, {"sp_e_etmaal", "6.4"},
          {"sp_night_dba", "-12.3"}, {"sp_lden_dba", "-5.9"}}},
        {"a negative speed keeps its sign and uses column 2", 0,
         {{"sp_qins_day_1", "10"}, {"sp_speed_train_1", "-100"}}, {{"sp_e_day", "77.0"}}},
        {"braking fraction 1: only the braking part", 1,
         {{"sp_qins_day_1", "10"}, {"sp_speed_train_1", "100"}, {"sp_speed_break_1", "80"},
          {"sp_bf_day_1", "1"}},
         {{"sp_e_day", "71.8"}}},
        {"a braking fraction of 0.25 is a quarter of the trains", 1,
         {{"sp_qins_day_1", "10"}, {"sp_speed_break_1", "100"}, {"sp_bf_day_1", "0.25"}},
         {{"sp_e_day", "68.1"}}},
        {"evening traffic alone", 3,
         {{"sp_qins_evening_2", "20"}, {"sp_speed_train_2", "120"}, {"sp_speed_break_2", "-60"},
          {"sp_bf_evening_2", "0.3"}},
         {{"sp_e_day", "0.0"}, {"sp_e_evening", "84.5"}, {"sp_e_night", "0.0"}}},
        {"night traffic of category 7", 1,
         {{"sp_qins_night_7", "10"}, {"sp_speed_train_7", "100"}},
         {{"sp_e_day", "0.0"}, {"sp_e_night", "73.0"}}},
        {"no active rail type: no correction", -1,
         {{"sp_qins_day_1", "10"}, {"sp_speed_train_1", "100"}}, {{"sp_e_day", "72.1"}}},
    };
    for (const auto& k : cases) {
        plain_page();
        choose("sp_rail_type", k.rail_row);
        for (const auto& [id, typed] : k.typed)
            enter_value(id, typed);
        for (const auto& [id, expected] : k.shown)
            EXPECT_EQ(text(id), expected) << k.what << ": " << id;
    }
}

// After a change of any input, the six results and their swatches show
// what the formulas give for what the page's widgets show.
TEST_F(RailPage, EveryInputUpdatesAllSixResults)
{
    // 56 of the categories, 6 of the track and path, 4 of the check.
    ASSERT_EQ(sizeof page_inputs / sizeof page_inputs[0], 62u + 4);
    for (const char* id : page_inputs) {
        Gtk::Widget* input = widget<Gtk::Widget>(id);
        if (auto* spin = dynamic_cast<Gtk::SpinButton*>(input)) {
            double lower, upper, step, page;
            spin->get_range(lower, upper);
            spin->get_increments(step, page);
            const double value = spin->get_value();
            set(id, value + step <= upper ? value + step : value - step);
        } else if (auto* check = dynamic_cast<Gtk::CheckButton*>(input)) {
            choose(id, check->get_active() ? 0 : 1);
        } else {
            auto* combo = dynamic_cast<Gtk::ComboBox*>(input);
            ASSERT_NE(combo, nullptr) << id;
            choose(id, (combo->get_active_row_number() + 1) % train_rail_type_rows);
        }
        std::map<std::string, std::string> wanted = computed();
        for (const auto& [entry, swatch] : results) {
            EXPECT_EQ(text(entry), wanted[entry]) << "after " << id;
            EXPECT_EQ(colour(swatch), wanted[swatch]) << "after " << id;
        }
    }
}

// Only a ground fraction outside 0 to 1 can make the observer levels not a
// number; the swatches keep their colour then.
TEST_F(RailPage, ObserverLevelsThatAreNotANumberKeepTheirSwatch)
{
    plain_page();
    enter_value("sp_qins_night_1", "10");
    enter_value("sp_speed_train_1", "100");
    const std::string night = colour("eventbox16");
    const std::string lden = colour("eventbox17");
    widget<Gtk::SpinButton>("sp_abs_soil_fraction")->get_adjustment()->set_lower(-1);
    set("sp_abs_soil_fraction", -0.5);
    for (const char* id : {"sp_night_dba", "sp_lden_dba"})
        EXPECT_NE(text(id).find("nan"), std::string::npos) << id << ": " << text(id);
    EXPECT_EQ(colour("eventbox16"), night);
    EXPECT_EQ(colour("eventbox17"), lden);
    EXPECT_EQ(text("sp_e_night"), "74.1");
}

} // namespace
