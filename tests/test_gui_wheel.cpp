// The mouse wheel over the fields: it scrolls the page over a field that
// does not have the keyboard focus, and changes the field that has it.
#include "gui_fixture.h"

#include <string>

namespace {

class Wheel : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        show_window();
        // Small enough for the road page to scroll.
        resize(GTK_WIDGET(window->window().gobj()), 1000, 420);
        GtkNotebook* notebook = GTK_NOTEBOOK(gtk_builder_get_object(builder->gobj(), "notebook1"));
        gtk_notebook_set_current_page(notebook, 4);
        settle();
        page = gtk_viewport_get_vadjustment(GTK_VIEWPORT(gtk_builder_get_object(builder->gobj(), "page_view_4")));
        ASSERT_GT(gtk_adjustment_get_upper(page), gtk_adjustment_get_page_size(page)) << "the page scrolls";
    }

    // What a field holds: a spin button's value, a combo box's row.
    double held(const char* id)
    {
        GObject* field = gtk_builder_get_object(builder->gobj(), id);
        if (GTK_IS_SPIN_BUTTON(field))
            return gtk_spin_button_get_value(GTK_SPIN_BUTTON(field));
        return gtk_combo_box_get_active(GTK_COMBO_BOX(field));
    }

    // One turn of the wheel towards the user with the pointer over the
    // middle of a field, as the display sends it.
    void turn_wheel_over(const char* id)
    {
        GtkWidget* field = GTK_WIDGET(widget<Gtk::Widget>(id)->gobj());
        GtkWidget* top = gtk_widget_get_toplevel(field);
        GtkAllocation area{};
        gtk_widget_get_allocation(field, &area);
        int x = 0, y = 0;
        ASSERT_TRUE(gtk_widget_translate_coordinates(field, top, area.width / 2, area.height / 2, &x, &y));
        GdkWindow* window = gtk_widget_get_window(top);
        ASSERT_TRUE(gdk_test_simulate_button(window, x, y, 5, GdkModifierType(0), GDK_BUTTON_PRESS));
        ASSERT_TRUE(gdk_test_simulate_button(window, x, y, 5, GdkModifierType(0), GDK_BUTTON_RELEASE));
        // Until the display's events have come in.
        const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC / 5;
        while (g_get_monotonic_time() < until) {
            settle();
            g_usleep(2000);
        }
    }

    GtkAdjustment* page = nullptr;
};

struct wheel_case {
    const char* id;
    const char* focused_elsewhere; // a field near it that has the focus first
};

TEST_F(Wheel, ScrollsThePageOverAFieldWithoutTheFocusAndChangesTheFieldWithIt)
{
    const wheel_case cases[] = {
        {"vans_evening", "car_day"},
        {"rt_road_surface", "rt_intersection"},
        {"rt_height_observer", "rt_angle"},
    };
    for (const wheel_case& c : cases) {
        gtk_adjustment_set_value(page, 0);
        widget<Gtk::Widget>(c.focused_elsewhere)->grab_focus();
        settle();
        const double before = held(c.id);
        const double scrolled = gtk_adjustment_get_value(page);
        turn_wheel_over(c.id);
        EXPECT_EQ(held(c.id), before) << c.id << " without the focus";
        EXPECT_GT(gtk_adjustment_get_value(page), scrolled) << c.id << ": the page scrolls";

        widget<Gtk::Widget>(c.id)->grab_focus();
        settle();
        const double at_focus = gtk_adjustment_get_value(page);
        turn_wheel_over(c.id);
        EXPECT_NE(held(c.id), before) << c.id << " with the focus";
        EXPECT_EQ(gtk_adjustment_get_value(page), at_focus) << c.id << ": the page stays";
    }
}

} // namespace
