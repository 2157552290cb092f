// The wind turbine page through its widgets.
#include "gui_fixture.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using WindPage = GuiTest;

// One section's two inputs and the results they must give; shown may leave out results that the
// case does not pin down.
struct section_case {
    const char* first;   // first input and its value
    double first_value;
    const char* second;  // second input and its value
    double second_value;
    std::vector<std::pair<const char*, const char*>> shown;
};

TEST_F(WindPage, SectionsShowTheWorkedValues)
{
    // Section 2 runs the other way round from section 1: from an Lden of 47 it finds the Laeq,
    // 42.30, and then the sound power. Wherever both levels are listed they differ by 4.70, as in
    // 42.22 - 37.52.
    const section_case cases[] = {
        {"wt_soundpower_1", 105, "wt_distance_1", 500, {{"wt_laeq_1", "37.52"}, {"wt_lden_1", "42.22"}}},
        {"wt_lden_2", 47, "wt_distance_2", 400, {{"wt_laeq_2", "42.30"}, {"wt_soundpower_2", "107.34"}}},
        {"wt_electricalpower", 2000, "wt_distance_3", 500,
         {{"wt_soundpower_3", "108.01"}, {"wt_laeq_3", "40.53"}, {"wt_lden_3", "45.23"}}},
        {"wt_rotordiameter", 80, "wt_distance_4", 500,
         {{"wt_soundpower_4", "108.01"}, {"wt_laeq_4", "40.53"}, {"wt_lden_4", "45.23"}}},
        {"wt_rotordiameter", 2, "wt_distance_4", 1, {{"wt_soundpower_4", "75.97"}}},
    };
    for (const section_case& c : cases) {
        // Move away first so that each value is a change.
        set(c.first, c.first_value + 1);
        set(c.second, c.second_value + 1);
        set(c.first, c.first_value);
        set(c.second, c.second_value);
        for (const auto& [id, expected] : c.shown)
            EXPECT_EQ(text(id), expected) << id;
    }
}

TEST_F(WindPage, ASectionLeavesTheOthersAlone)
{
    // wt_lden_1 is left out because it belongs to the section being changed.
    const char* const others[] = {"wt_laeq_2", "wt_soundpower_2", "wt_soundpower_3", "wt_laeq_3",
                                  "wt_lden_3", "wt_soundpower_4", "wt_laeq_4", "wt_lden_4"};
    std::vector<std::string> before;
    for (const char* id : others)
        before.push_back(text(id));
    const std::string laeq = text("wt_laeq_1");
    set("wt_distance_1", 300);
    // Without this check the loop below would also pass if the new distance had no effect at all.
    EXPECT_NE(text("wt_laeq_1"), laeq);
    for (std::size_t n = 0; n < before.size(); ++n)
        EXPECT_EQ(text(others[n]), before[n]) << others[n];
}

TEST_F(WindPage, ZeroDistanceShowsInfinity)
{
    set("wt_distance_1", 0);
    EXPECT_EQ(text("wt_laeq_1"), "inf");
    set("wt_distance_2", 0);
    // Section 2 solves for the source instead of the received level, so the infinite distance term
    // comes out with the opposite sign.
    EXPECT_EQ(text("wt_soundpower_2"), "-inf");
}

// Typing recomputes with the number typed; committing a text that is
// already in the button's format keeps the same results.
TEST_F(WindPage, TypingThenEnterShowsTheTypedValue)
{
    set("wt_distance_1", 500);
    type("wt_soundpower_1", "150.0");
    // At the same 500 m, 105 gives 37.52 in the worked values; 150 is 45 higher, hence 82.52, and
    // likewise 42.22 becomes 87.22.
    EXPECT_EQ(text("wt_laeq_1"), "82.52") << "before Enter";
    enter("wt_soundpower_1");
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("wt_soundpower_1")->get_value(), 150.0);
    EXPECT_EQ(text("wt_laeq_1"), "82.52");
    EXPECT_EQ(text("wt_lden_1"), "87.22");
}

} // namespace
