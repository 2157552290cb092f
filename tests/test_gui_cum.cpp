// The cumulation page through its widgets.
#include "gui_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Sets the six level inputs of the page and compares the texts of its fourteen results with worked
// values. The tables of widget IDs and the arrays of a page_case run in the same order, and
// position alone ties a number to its widget, so they must be changed together. The fixture enters
// a whole set of levels and checks a whole set of results; the tests use it for start-up, worked
// cases, single changes and typing.
const char* const inputs[] = {"cum_road", "cum_train", "cum_air", "cum_industry", "cum_impuls", "cum_wind"};

// The fourteen results: six equivalent levels, the cumulative level, six
// percentages and the percentage of the cumulative level.
const char* const results[] = {
    "cum_annoyed_rt",  "cum_annoyed_tn",   "cum_annoyed_an",      "cum_annoyed_in",   "cum_annoyed_imp",
    "cum_annoyed_wt",  "cum_result",       "cum_highly_road",     "cum_highly_train", "cum_highly_air",
    "cum_highly_industry", "cum_highly_impuls", "cum_highly_wind", "cum_result2",
};

// The expected results are texts, so the rounding, the decimals and the percent sign are checked
// along with the value.
struct page_case {
    std::array<double, 6> levels;
    std::array<const char*, 14> shown;
};

// The page's initial example, and what it shows.
const page_case example = {
    {60, 55, 50, 45, 40, 35},
    {"60.0", "50.6", "66.4", "48.0", "52.0", "33.1", "67.6", "10.3%", "4.0%", "18.3%", "2.8%", "4.7%", "0.0%",
     "20.2%"}};

class CumulationPage : public GuiTest {
protected:
    // Sets the inputs one after another, so the page passes through mixtures of old and new
    // levels; only the state after the last one counts.
    void enter_levels(const std::array<double, 6>& levels)
    {
        for (int n = 0; n < 6; ++n)
            set(inputs[n], levels[n]);
    }
    void expect_shown(const std::array<const char*, 14>& shown, const char* after)
    {
        for (int n = 0; n < 14; ++n)
            EXPECT_EQ(text(results[n]), shown[n]) << results[n] << " after " << after;
    }
};

TEST_F(CumulationPage, StartUpComputesTheExampleLevels)
{
    std::vector<std::string> at_start;
    for (const char* id : results)
        at_start.push_back(text(id));
    Gtk::SpinButton* road = widget<Gtk::SpinButton>("cum_road");
    // Read from the widget, so the test holds for whatever level the page starts with; this local
    // hides the page_case of the same name. Going 5 up and back makes the page compute anew, and
    // the texts must match those of start-up.
    const double example = road->get_value();
    set("cum_road", example + 5);
    set("cum_road", example);
    for (std::size_t n = 0; n < at_start.size(); ++n) {
        // The dash stands for a result not computed yet, so this fails if the page waits for a
        // first change.
        EXPECT_NE(at_start[n], "\u2014") << results[n];
        EXPECT_EQ(text(results[n]), at_start[n]) << results[n];
    }
}

TEST_F(CumulationPage, WorkedValues)
{
    // The cumulative level adds energies, so six levels of 0.0 give 10 lg 6 = 7.78, shown as 7.8.
    // In the case with road and impulse at 55, the equivalents 55.0 and 67.0 add up to 67.3.
    const page_case cases[] = {
        {{0, 0, 0, 0, 0, 0},
         {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "7.8", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%"}},
        {{60, 0, 0, 0, 0, 0},
         {"60.0", "0.0", "0.0", "0.0", "0.0", "0.0", "60.0", "10.3%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%",
          "10.3%"}},
        {{0, 60, 0, 0, 0, 0},
         {"0.0", "55.4", "0.0", "0.0", "0.0", "0.0", "55.4", "0.0%", "6.6%", "0.0%", "0.0%", "0.0%", "0.0%", "6.6%"}},
        {{0, 1, 0, 0, 0, 0},
         {"0.0", "-0.5", "0.0", "0.0", "0.0", "0.0", "7.7", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%"}},
        {{0, 0, 60, 0, 0, 0},
         {"0.0", "0.0", "75.7", "0.0", "0.0", "0.0", "75.7", "0.0%", "0.0%", "38.6%", "0.0%", "0.0%", "0.0%",
          "38.6%"}},
        {{0, 0, 0, 60, 0, 0},
         {"0.0", "0.0", "0.0", "63.0", "0.0", "0.0", "63.0", "0.0%", "0.0%", "0.0%", "13.6%", "0.0%", "0.0%",
          "13.6%"}},
        {{0, 0, 0, 10, 0, 0},
         {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "7.8", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%"}},
        {{0, 0, 0, 0, 50, 0},
         {"0.0", "0.0", "0.0", "0.0", "62.0", "0.0", "62.0", "0.0%", "0.0%", "0.0%", "0.0%", "12.4%", "0.0%",
          "12.4%"}},
        {{0, 0, 0, 0, 0, 40},
         {"0.0", "0.0", "0.0", "0.0", "0.0", "42.3", "42.3", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.2%", "0.2%"}},
        {{0, 0, 0, 0, 0, 10},
         {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "7.8", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%"}},
        {{55, 0, 0, 0, 55, 0},
         {"55.0", "0.0", "0.0", "0.0", "67.0", "0.0", "67.3", "6.4%", "0.0%", "0.0%", "0.0%", "19.2%", "0.0%",
          "19.7%"}},
        example,
    };
    for (const page_case& c : cases) {
        // Away from the case first, so that the last input is a change.
        set("cum_wind", c.levels[5] + 1);
        // The wind level is the last one entered, so it steps back from one too high to the case's
        // own value after the other five are in place.
        enter_levels(c.levels);
        expect_shown(c.shown, "a worked case");
    }
}

// Whichever input changes, the results follow it, there and back.
TEST_F(CumulationPage, EveryInputUpdatesTheResults)
{
    enter_levels(example.levels);
    for (int n = 0; n < 6; ++n) {
        set(inputs[n], example.levels[n] + 1);
        // The first six results are in the order of the inputs, so results[n] is the equivalent
        // level of inputs[n]. Road from 60 to 61, for instance, may no longer show 60.0.
        EXPECT_NE(text(results[n]), example.shown[n]) << inputs[n];
        set(inputs[n], example.levels[n]);
        // Compares all fourteen results, so a percentage or total left behind by the step up shows
        // as well.
        expect_shown(example.shown, inputs[n]);
    }
}

TEST_F(CumulationPage, TypingComputesWithTheTypedLevel)
{
    set("cum_road", 0);
    type("cum_road", "60.0");
    // The results must follow the text while it is being typed, before the number is committed.
    EXPECT_EQ(text("cum_annoyed_rt"), "60.0") << "before Enter";
    EXPECT_EQ(text("cum_highly_road"), "10.3%");
    enter("cum_road");
    // Committing the same number must leave the results as they were.
    EXPECT_EQ(text("cum_annoyed_rt"), "60.0");
    EXPECT_EQ(text("cum_highly_road"), "10.3%");
}

} // namespace
