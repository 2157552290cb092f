// The check against a limit through the pages' widgets: the reference
// figures, the verdict in its coloured frame, the presets that write the
// limit, the night check and the road's deduction.
#include "gui_fixture.h"

#include "core/contrast.h"

#include <string>

namespace {

class LimitCheck : public GuiTest {
protected:
    void show_page(int n)
    {
        widget<Gtk::Notebook>("notebook1")->set_current_page(n);
        settle();
    }

    static std::string text_of_row(Gtk::ComboBox* combo, int row)
    {
        GtkTreeModel* model = gtk_combo_box_get_model(combo->gobj());
        GtkTreeIter at;
        if (!gtk_tree_model_iter_nth_child(model, &at, nullptr, row))
            return "(no row)";
        gchar* text = nullptr;
        gtk_tree_model_get(model, &at, 0, &text, -1);
        const std::string found = text ? text : "";
        g_free(text);
        return found;
    }
};

// How well a label's text stands out from the frame it is written on.
double contrast_on_frame(Gtk::Widget* label, Gtk::Widget* frame)
{
    const GdkColor text = gtk_widget_get_style(label->gobj())->fg[GTK_STATE_NORMAL];
    const GdkColor back = gtk_widget_get_style(frame->gobj())->bg[GTK_STATE_NORMAL];
    return contrast_of(text, back);
}

// Section 1 at Lw 105 dB(A): the Lden is 47 dB where
// 20 lg d + 0.005 d = 51.7, at 319.9 m; at 400 m, Lw 107.3 (the field's one
// decimal of 107.34) gives 46.96, rounded 47, which meets 47, and Lw 108
// gives 47.66, rounded 48, which exceeds by 1.
TEST_F(LimitCheck, WindReferenceFiguresInTheWindow)
{
    show_window();
    set("wt_limit", 47);
    choose("wt_rounding", 0);
    set("wt_soundpower_1", 105);
    EXPECT_EQ(text("wt_distance_limit_1"), "319.9");

    choose("wt_rounding", 1);
    set("wt_distance_1", 400);
    const struct {
        double soundpower;
        const char *lden, *assessed, *margin, *verdict, *colour;
    } cases[] = {
        {107.3, "46.96", "47", "+0", "meets", "#7CCF7C"},
        {108, "47.66", "48", "+1", "exceeds by 1 dB", "#E05252"},
    };
    for (const auto& c : cases) {
        set("wt_soundpower_1", c.soundpower);
        EXPECT_EQ(text("wt_lden_1"), c.lden);
        EXPECT_EQ(text("wt_assessed_1"), c.assessed) << c.soundpower;
        EXPECT_EQ(text("wt_margin_1"), c.margin) << c.soundpower;
        EXPECT_EQ(text("wt_verdict_1"), c.verdict) << c.soundpower;
        EXPECT_EQ(colour("wt_verdict_frame_1"), c.colour) << c.soundpower;
        settle();
        EXPECT_GE(contrast_on_frame(widget<Gtk::Widget>("wt_verdict_1"), widget<Gtk::Widget>("wt_verdict_frame_1")),
                  nc_readable_contrast)
            << c.verdict;
    }
    // Unrounded: one decimal.
    choose("wt_rounding", 0);
    EXPECT_EQ(text("wt_assessed_1"), "47.7");
    EXPECT_EQ(text("wt_verdict_1"), "exceeds by 0.7 dB");
}

TEST_F(LimitCheck, EveryDistanceOrNoneWithin10Km)
{
    set("wt_limit", 47);
    set("wt_soundpower_1", 20);
    EXPECT_EQ(text("wt_distance_limit_1"), "met at every distance");
    set("wt_soundpower_1", 200);
    EXPECT_EQ(text("wt_distance_limit_1"), "not met within 10 km");
    EXPECT_EQ(text("wt_verdict_1").rfind("exceeds by ", 0), 0u);
}

// The road's worked example against 45 dB unrounded: within 1 % of the
// distance to a 45 dB background.
TEST_F(LimitCheck, RoadAgainstItsBackgroundDistanceAndWithTheDeduction)
{
    show_page(4);
    set("rt_limit", 45);
    choose("rt_rounding", 0);
    const double background = std::stod(text("rt_back_distance"));
    const double limit = std::stod(text("rt_distance_limit"));
    EXPECT_NEAR(limit, 436.7, 0.01 * 436.7);
    EXPECT_NEAR(limit, background, 0.01 * background);

    choose("rt_rounding", 1);
    set("rt_limit", 48);
    EXPECT_EQ(text("rt_assessed"), "60"); // 59.51
    set("rt_deduction", 5);
    EXPECT_EQ(text("rt_assessed"), "55");
    EXPECT_EQ(text("rt_margin"), "+7");
}

TEST_F(LimitCheck, NightCheckTurnsOnItsLimitAndFigures)
{
    show_page(3);
    EXPECT_FALSE(widget<Gtk::Widget>("sp_limit_night")->is_sensitive());
    EXPECT_EQ(text("sp_verdict_night"), "\u2014");
    choose("sp_check_night", 1);
    EXPECT_TRUE(widget<Gtk::Widget>("sp_limit_night")->is_sensitive());
    set("sp_limit_night", 50);
    EXPECT_EQ(text("sp_assessed_night"), "58"); // 58.44
    EXPECT_EQ(text("sp_margin_night"), "+8");
    EXPECT_EQ(text("sp_verdict_night"), "exceeds by 8 dB");
    EXPECT_EQ(colour("sp_verdict_frame_night"), "#E05252");
    choose("sp_check_night", 0);
    EXPECT_EQ(text("sp_verdict_night"), "\u2014");
}

// Choosing a preset writes its value into the limit; a limit that matches
// no preset shows "Own value".
TEST_F(LimitCheck, PresetsWriteTheLimit)
{
    const struct {
        int page;
        const char *limit, *preset;
        double value;
    } cases[] = {
        {0, "wt_limit", "wt_limit_preset", 47},
        {2, "in_limit", "in_limit_preset", 50},
        {3, "sp_limit", "sp_limit_preset", 55},
        {4, "rt_limit", "rt_limit_preset", 48},
    };
    for (const auto& c : cases) {
        show_page(c.page);
        Gtk::ComboBox* presets = widget<Gtk::ComboBox>(c.preset);
        Gtk::SpinButton* limit = widget<Gtk::SpinButton>(c.limit);
        set(c.limit, 61);
        EXPECT_EQ(presets->get_active_row_number(), 0) << c.preset;
        EXPECT_EQ(text_of_row(presets, 0), "Own value");
        presets->set_active(1);
        settle();
        EXPECT_EQ(limit->get_value(), c.value) << c.preset;
        // Typed, not yet entered: the choice follows what the field shows.
        type(c.limit, "62");
        settle();
        EXPECT_EQ(presets->get_active_row_number(), 0) << c.preset;
        enter(c.limit);
        type(c.limit, std::to_string(static_cast<int>(c.value)));
        settle();
        EXPECT_EQ(presets->get_active_row_number(), 1) << c.preset;
    }
}

} // namespace
