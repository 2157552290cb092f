// The industrial noise page through its widgets.
#include "gui_fixture.h"

#include <utility>
#include <vector>

namespace {

using setting = std::pair<const char*, double>;

// The base case of the page: row 0 (65 dB), 100 m², source 5 m high, 100 m
// away, fraction 0.5, observer 1.5 m high, 24 of 24 h, none at night.
const std::vector<setting> base = {
    {"in_number_m2", 100},  {"in_height", 5},           {"in_distance", 100},
    {"in_fraction", 0.5},   {"in_height_obs", 1.5},     {"in_operational_time", 24},
    {"in_operational_time_total", 24}, {"in_operational_time_night", 0},
};

class IndustryPage : public GuiTest {
protected:
    void apply(const std::vector<setting>& settings)
    {
        for (const auto& [id, value] : settings)
            set(id, value);
    }
    double free_entry() { return widget<Gtk::SpinButton>("in_soundpower_other")->get_value(); }
    // Counts the text changes of the free-entry field: each one runs the
    // page's handler, that is one nested recomputation.
    void count_free_entry_changes()
    {
        widget<Gtk::SpinButton>("in_soundpower_other")->signal_changed().connect([this] { ++free_entry_changes; });
    }
    int free_entry_changes = 0;
};

TEST_F(IndustryPage, ComputedAtStartUp)
{
    EXPECT_EQ(widget<Gtk::ComboBox>("in_soundpower")->get_active_row_number(), 0);
    EXPECT_DOUBLE_EQ(free_entry(), 65);
    EXPECT_EQ(text("industry_output"), "32.61");
}

TEST_F(IndustryPage, BaseCaseEnteredThroughTheWidgets)
{
    choose("in_soundpower", 4);
    apply({{"in_number_m2", 1},  {"in_height", 1},      {"in_distance", 10},
           {"in_fraction", 1},   {"in_height_obs", 4},   {"in_operational_time", 6},
           {"in_operational_time_total", 12}, {"in_operational_time_night", 2}});
    ASSERT_NE(text("industry_output"), "32.61");
    choose("in_soundpower", 0);
    apply(base);
    EXPECT_EQ(text("industry_output"), "32.61");
}

struct page_case {
    const char* what;
    int row;
    std::vector<setting> changes; // from the base case, after choosing the row
    const char* shown;
};

TEST_F(IndustryPage, WorkedValues)
{
    const page_case cases[] = {
        {"fraction 1", 0, {{"in_fraction", 1}}, "30.79"},
        {"fraction 0.02", 0, {{"in_fraction", 0.02}}, "34.35"},
        {"night 8", 0, {{"in_operational_time_night", 8}}, "42.61"},
        {"night 9", 0, {{"in_operational_time_night", 9}}, "32.61"},
        {"night 0.8", 0, {{"in_operational_time_night", 0.8}}, "32.61"},
        {"night 8.9", 0, {{"in_operational_time_night", 8.9}}, "43.07"},
        {"12 of 24 h", 0, {{"in_operational_time", 12}}, "29.60"},
        {"no period", 0, {{"in_operational_time", 0}, {"in_operational_time_total", 0}}, "32.61"},
        {"0 of 24 h", 0, {{"in_operational_time", 0}}, "-inf"},
        {"area 0", 0, {{"in_number_m2", 0}}, "12.61"},
        {"no active row", -1, {}, "-32.39"},
        {"row 5",
         5,
         {{"in_number_m2", 1000}, {"in_height", 10}, {"in_distance", 200}, {"in_fraction", 0.5},
          {"in_height_obs", 5}, {"in_operational_time", 12}, {"in_operational_time_night", 8}},
         "23.65"},
        {"free entry 80",
         23,
         {{"in_soundpower_other", 80}, {"in_number_m2", 1}, {"in_distance", 50}, {"in_fraction", 0},
          {"in_operational_time_total", 0}},
         "36.51"},
        {"row 4", 4, {{"in_number_m2", 1}, {"in_fraction", 0}, {"in_operational_time_total", 0}}, "54.42"},
        {"at the source",
         0,
         {{"in_number_m2", 0}, {"in_distance", 0}, {"in_height", 2}, {"in_height_obs", 2}, {"in_fraction", 0},
          {"in_operational_time_total", 0}},
         "65.00"},
        {"at the source, fraction 1",
         0,
         {{"in_number_m2", 0}, {"in_distance", 0}, {"in_height", 2}, {"in_height_obs", 2}, {"in_fraction", 1},
          {"in_operational_time_total", 0}},
         "63.00"},
    };
    for (const page_case& c : cases) {
        choose("in_soundpower", 0);
        apply(base);
        choose("in_soundpower", c.row);
        apply(c.changes);
        EXPECT_EQ(text("industry_output"), c.shown) << c.what;
    }
}

// The fraction field holds a fraction, nothing beyond 0 to 1.
TEST_F(IndustryPage, FractionBeyondItsRangeIsHeldAtTheBound)
{
    set("in_fraction", 1.5);
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("in_fraction")->get_value(), 1);
    EXPECT_EQ(text("industry_output"), "30.79");
    set("in_fraction", -1);
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("in_fraction")->get_value(), 0);
    EXPECT_EQ(text("industry_output"), "34.42");
}

// A preset writes its sound power into the free-entry field, which runs the
// page once more from inside the computation. That nested pass writes the
// same value again, which changes nothing, so the nesting ends after one.
TEST_F(IndustryPage, PresetWriteRecomputesOnceAndEnds)
{
    count_free_entry_changes();
    choose("in_soundpower", 15);
    EXPECT_DOUBLE_EQ(free_entry(), 110);
    EXPECT_EQ(free_entry_changes, 1);
    EXPECT_EQ(text("industry_output"), "77.61"); // 110 + 20 - 52.39

    // Another preset with the value already shown changes nothing.
    choose("in_soundpower", 4);
    free_entry_changes = 0;
    choose("in_soundpower", 15);
    choose("in_soundpower", 15);
    EXPECT_EQ(free_entry_changes, 1);
    free_entry_changes = 0;
    set("in_distance", 200);
    EXPECT_EQ(free_entry_changes, 0) << "the preset is already shown";
}

TEST_F(IndustryPage, FreeEntryStartsFromTheLastPreset)
{
    choose("in_soundpower", 15);
    choose("in_soundpower", 23);
    EXPECT_DOUBLE_EQ(free_entry(), 110);
    EXPECT_EQ(text("industry_output"), "77.61");

    type("in_soundpower_other", "80");
    enter("in_soundpower_other");
    EXPECT_DOUBLE_EQ(free_entry(), 80);
    EXPECT_EQ(text("industry_output"), "47.61");

    choose("in_soundpower", 15);
    EXPECT_DOUBLE_EQ(free_entry(), 110);
    EXPECT_EQ(text("industry_output"), "77.61");
}

// While a preset is chosen the field only shows it: what is typed is lost.
TEST_F(IndustryPage, TypingOverAPresetIsUndone)
{
    type("in_soundpower_other", "80");
    EXPECT_EQ(widget<Gtk::SpinButton>("in_soundpower_other")->get_text(), "65.0");
    enter("in_soundpower_other");
    EXPECT_DOUBLE_EQ(free_entry(), 65);
    EXPECT_EQ(text("industry_output"), "32.61");
}

} // namespace
