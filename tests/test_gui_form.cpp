// The shared writers of results: a number is written as its text whatever
// was shown before, and a colour is set whatever was set before.
#include "gui/page_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Gives "none" when nc_background returns null, so an unset colour can't be mistaken for black.
std::string bg(Gtk::Widget& widget)
{
    const GdkColor* set = nc_background(&widget);
    if (!set)
        return "none";
    // The constructor takes a non-const pointer but copies the colour by default, so the widget's
    // own stays untouched.
    return Gdk::Color(const_cast<GdkColor*>(set)).to_string();
}

TEST(FormWriters, NumberFollowsEveryChangeOfValueAndFormat)
{
    Gtk::Label label;
    Gtk::Entry entry;
    // Order matters, as each step starts from the text the last one left. 0.0 and -0.0 compare
    // equal yet print differently, and 12.35 is stored slightly below its decimal value, hence
    // "12.3".
    const struct {
        const char* format;
        double value;
        const char* text;
    } steps[] = {
        {"%.1f", 0.0, "0.0"},   {"%.1f", -0.0, "-0.0"}, {"%.1f", 0.0, "0.0"},
        {"%.2f", 0.0, "0.00"},  {"%.1f%%", 0.0, "0.0%"}, {"%.1f", 12.25, "12.2"},
        {"%.1f", 12.35, "12.3"}, {"%.1f", 12.35, "12.3"}, {"%.1f", -INFINITY, "-inf"},
    };
    for (const auto& step : steps) {
        nc_show(&label, step.format, step.value);
        nc_show(&entry, step.format, step.value);
        EXPECT_EQ(label.get_text(), step.text) << step.format << " " << step.value;
        EXPECT_EQ(entry.get_text(), step.text) << step.format << " " << step.value;
    }
}

TEST(FormWriters, SameNumberRestoresATextChangedElsewhere)
{
    Gtk::Label label;
    Gtk::Entry entry;
    nc_show(&label, "%.1f", 45.0);
    nc_show(&entry, "%.1f", 45.0);
    // Changes the text without nc_show, so remembering only the last number and format would
    // wrongly leave "x".
    label.set_text("x");
    entry.set_text("x");
    nc_show(&label, "%.1f", 45.0);
    nc_show(&entry, "%.1f", 45.0);
    EXPECT_EQ(label.get_text(), "45.0");
    EXPECT_EQ(entry.get_text(), "45.0");
}

TEST(FormWriters, ColourFollowsEveryChange)
{
    Gtk::EventBox box;
    EXPECT_EQ(bg(box), "none");
    nc_paint(&box, Gdk::Color("#FF0000"));
    EXPECT_EQ(bg(box), "#ffff00000000");
    nc_paint(&box, Gdk::Color("#FF0000"));
    EXPECT_EQ(bg(box), "#ffff00000000");
    // One 8-bit step of green: 01 widens to 0101 in the 16-bit text.
    nc_paint(&box, Gdk::Color("#FF0100"));
    EXPECT_EQ(bg(box), "#ffff01010000");
    // Bypasses nc_paint, so repeating its previous colour must still replace the blue.
    box.modify_bg(Gtk::STATE_NORMAL, Gdk::Color("#0000FF"));
    nc_paint(&box, Gdk::Color("#FF0100"));
    EXPECT_EQ(bg(box), "#ffff01010000");
    // Another state's colour is not the normal state's.
    box.unset_bg(Gtk::STATE_NORMAL);
    box.modify_bg(Gtk::STATE_PRELIGHT, Gdk::Color("#FF0100"));
    nc_paint(&box, Gdk::Color("#FF0100"));
    EXPECT_EQ(bg(box), "#ffff01010000");
}

} // namespace
