#include "gui_fixture.h"

#include <cstdio>
#include <cstdlib>

void GuiTest::SetUp()
{
    builder = Gtk::Builder::create();
    builder->add_from_file("glade/varkelin.ui");
    ASSERT_EQ(check_interface(builder), "");
    window = std::make_unique<main_window>(builder);
}

void GuiTest::TearDown()
{
    window.reset();
    builder.reset();
    settle();
}

std::string GuiTest::text(const char* id)
{
    GObject* object = gtk_builder_get_object(builder->gobj(), id);
    EXPECT_NE(object, nullptr) << id;
    if (GTK_IS_LABEL(object))
        return gtk_label_get_text(GTK_LABEL(object));
    if (GTK_IS_ENTRY(object))
        return gtk_entry_get_text(GTK_ENTRY(object));
    ADD_FAILURE() << id << " shows no text";
    return {};
}

void GuiTest::set(const char* id, double value) { widget<Gtk::SpinButton>(id)->set_value(value); }

void GuiTest::type(const char* id, const std::string& typed)
{
    widget<Gtk::SpinButton>(id)->set_text(typed);
}

void GuiTest::enter(const char* id) { widget<Gtk::SpinButton>(id)->activate(); }

void GuiTest::choose(const char* id, int row) { widget<Gtk::ComboBox>(id)->set_active(row); }

std::string GuiTest::colour(const char* id) { return colour(widget<Gtk::Widget>(id)); }

std::string GuiTest::colour(Gtk::Widget* widget)
{
    const GdkColor* c = nc_background(widget);
    if (!c)
        return "none";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c->red >> 8, c->green >> 8, c->blue >> 8);
    return buffer;
}

void GuiTest::settle()
{
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
}
