// Start-up wiring and the fixed colour scheme, through the real description.
#include "gui_fixture.h"

#include <set>

namespace {

using Shell = GuiTest;

TEST_F(Shell, PagesCarryTheirColours)
{
    const char* ids[] = {"page_0", "page_1", "page_2", "page_3", "page_4"};
    const char* expected[] = {"#929FD6", "#C5C214", "#D9AF9D", "#E8C891", "#BDE4A3"};
    // The two arrays are parallel: a new page needs its ID and colour at the same index, and the
    // bound 5 raised.
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ(colour(ids[page]), expected[page]) << "page " << page;
}

TEST_F(Shell, BoxesCarryTheirColours)
{
    for (const char* id : {"cum_annoyed", "cum_eb_annoyed_rt", "cum_eb_annoyed_wt"})
        EXPECT_EQ(colour(id), "#E93333") << id;
    for (const char* id : {"cum_highly_annoyed", "cum_eb_highly_annoyed_in", "cum_eb_highly_annoyed_imp"})
        EXPECT_EQ(colour(id), "#A93333") << id;
    for (const char* id : {"cum_eb_result0", "cum_eb_result1", "cum_eb_result2"})
        EXPECT_EQ(colour(id), "#33E9E9") << id;
    EXPECT_EQ(colour("eventbox6"), "#2296B0");
    EXPECT_EQ(colour("eventbox7"), "#F395BC");
    EXPECT_EQ(colour("eventbox8"), "#A2F395");
    EXPECT_EQ(colour("eventbox9"), "#A2F395");
}

TEST_F(Shell, EveryPageComputesAtStartUp)
{
    // A dash is what a result shows until its page has computed, so this proves that the five
    // pages ran, not that their numbers are right.
    for (const char* id : {"wt_laeq_1", "wt_soundpower_2", "wt_lden_4", "cum_result", "cum_highly_road",
                           "industry_output", "sp_lden_dba", "rt_total_etmaal"})
        EXPECT_NE(text(id), "\u2014") << id;
}

// Before the window is first drawn only the page it shows is computed; a
// page shown before the others computed computes as it is shown, and the
// rest once the program is idle, without the calculation counting as
// changed.
TEST_F(Shell, PagesNotShownComputeOnceTheWindowIsIdle)
{
    // The fixture's window has already computed its pages, so the state before idle time needs a
    // second window on its own builder.
    Glib::RefPtr<Gtk::Builder> fresh = Gtk::Builder::create();
    fresh->add_from_file("glade/varkelin.ui");
    main_window starting(fresh);
    // Looks in the new builder, not the fixture's. A result can be an entry or a label, so its
    // type picks the getter, and the text is copied because GTK keeps ownership of it.
    const auto shown = [&fresh](const char* id) {
        GObject* object = gtk_builder_get_object(fresh->gobj(), id);
        return std::string(GTK_IS_ENTRY(object) ? gtk_entry_get_text(GTK_ENTRY(object))
                                                : gtk_label_get_text(GTK_LABEL(object)));
    };
    EXPECT_NE(shown("wt_lden_4"), "\u2014") << "the page on screen";
    for (const char* id : {"cum_result", "industry_output", "sp_lden_dba", "rt_total_etmaal"})
        EXPECT_EQ(shown(id), "\u2014") << id << " computed before the window was drawn";

    Gtk::Notebook* notebook = nullptr;
    fresh->get_widget("notebook1", notebook);
    // The main loop does not turn between this switch and the two checks, so page 3 has to compute
    // within the page change itself.
    notebook->set_current_page(3);
    EXPECT_NE(shown("sp_lden_dba"), "\u2014") << "a page computes as it is shown";
    EXPECT_EQ(shown("rt_total_etmaal"), "\u2014");

    settle();
    for (const char* id : {"cum_result", "industry_output", "rt_total_etmaal"})
        EXPECT_NE(shown(id), "\u2014") << id;
    EXPECT_FALSE(starting.modified());
}

TEST_F(Shell, StartupSelectsTheFirstRows)
{
    // Rows count from 0, so the rail type and the road surface start on their second row.
    EXPECT_EQ(widget<Gtk::ComboBox>("in_soundpower")->get_active_row_number(), 0);
    EXPECT_EQ(widget<Gtk::ComboBox>("sp_rail_type")->get_active_row_number(), 1);
    EXPECT_EQ(widget<Gtk::ComboBox>("rt_road_surface")->get_active_row_number(), 1);
}

// Spin buttons hold their ranges from their own adjustments with page size 0.
TEST_F(Shell, SpinButtonsHaveOwnAdjustments)
{
    std::set<GtkAdjustment*> seen;
    GSList* objects = gtk_builder_get_objects(builder->gobj());
    int spins = 0;
    for (GSList* it = objects; it; it = it->next) {
        if (!GTK_IS_SPIN_BUTTON(it->data))
            continue;
        ++spins;
        GtkAdjustment* adjustment = gtk_spin_button_get_adjustment(GTK_SPIN_BUTTON(it->data));
        EXPECT_EQ(gtk_adjustment_get_page_size(adjustment), 0.0);
        EXPECT_TRUE(seen.insert(adjustment).second) << "shared adjustment";
    }
    g_slist_free(objects);
    // With the limits: one each on wind and industry, two on railway, and
    // two with the deduction on road.
    EXPECT_EQ(spins, 8 + 6 + 9 + 61 + 35 + 1 + 1 + 2 + 3);
}

} // namespace
