/*
 * Gives widgets their accessible names and descriptions through ATK. nc_name_field looks a widget
 * up, names it by its translated label and picks the description by the field's kind. A swatch
 * instead gets a callback that runs describe_swatch whenever its style or the held result's text
 * changes, so the description is composed from what the two widgets show at that moment.
 */
#include "gui/accessible.h"

#include "gui/page_view.h"

#include <string>

#include "core/translation.h"

bool nc_accessible(Gtk::Widget* widget) { return GTK_IS_ACCESSIBLE(gtk_widget_get_accessible(widget->gobj())); }

namespace {

std::string tooltip_of(GtkWidget* widget)
{
    gchar* tip = gtk_widget_get_tooltip_text(widget);
    // GTK gives null for a widget without a tooltip, and a std::string must not be built from
    // null.
    std::string text = tip ? tip : "";
    g_free(tip);
    return text;
}

std::string shown_text(GtkWidget* widget)
{
    if (GTK_IS_ENTRY(widget))
        return gtk_entry_get_text(GTK_ENTRY(widget));
    if (GTK_IS_LABEL(widget))
        return gtk_label_get_text(GTK_LABEL(widget));
    return {};
}

// The swatch's description: the level it frames and its colour.
void describe_swatch(GtkWidget* swatch, GtkWidget* held, const char* unit)
{
    const std::string level = shown_text(held);
    const GdkColor* colour = nc_background(Glib::wrap(swatch));
    const char* word = colour ? nc_colour_word(*colour) : nullptr;
    // Stays empty when the swatch has no background or no colour word, which clears an earlier
    // description.
    std::string text;
    if (word)
        text = format_text(_("%s %s, colour %s"), level, *unit ? _(unit) : "", _(word));
    atk_object_set_description(gtk_widget_get_accessible(swatch), text.c_str());
}

} // namespace

void nc_name_field(const Glib::RefPtr<Gtk::Builder>& builder, field_kind kind, const char* id, const char* label,
                   const char* unit, const char* held_id, const char* held_unit)
{
    Gtk::Widget* widget = nullptr;
    builder->get_widget(id, widget);
    if (!widget)
        return;
    AtkObject* accessible = gtk_widget_get_accessible(widget->gobj());
    atk_object_set_name(accessible, _(label));
    const std::string tip = tooltip_of(widget->gobj());
    switch (kind) {
    case field_kind::spin:
    case field_kind::choice:
        atk_object_set_description(accessible, tip.c_str());
        break;
    case field_kind::result:
        atk_object_set_description(accessible,
                                   *unit ? format_text(_("%s; in %s"), tip, _(unit)).c_str() : tip.c_str());
        break;
    case field_kind::swatch: {
        Gtk::Widget* held = nullptr;
        if (held_id)
            builder->get_widget(held_id, held);
        // Without a held result the swatch keeps its name but gets no description.
        if (!held)
            break;
        GtkWidget* swatch = widget->gobj();
        GtkWidget* shown = held->gobj();
        const std::string held_unit_text = held_unit;
        // The signals call this after the function has returned, so it captures by value and holds
        // its own copy of the unit.
        const auto update = [swatch, shown, held_unit_text] {
            describe_swatch(swatch, shown, held_unit_text.c_str());
        };
        // Its colour is set as a style; its level is the text of its result.
        widget->signal_style_changed().connect([update](const Glib::RefPtr<Gtk::Style>&) { update(); });
        if (auto* entry = dynamic_cast<Gtk::Entry*>(held))
            entry->signal_changed().connect(update);
        else
            held->connect_property_changed("label", update);
        // Describes the state at the start, before either signal has fired.
        update();
        break;
    }
    }
}

const char* nc_colour_word(const GdkColor& colour)
{
    // The level colours run from green through yellow to red, without blue.
    const double red = colour.red / 65535.0, green = colour.green / 65535.0;
    if (red <= 0 && green <= 0)
        return nullptr;
    // The larger channel is the divisor, and it is above zero because the case of both being zero
    // has returned. For example, red 65535 with green 39321 gives a share of 0.6, orange.
    if (green >= red) {
        const double share = red / green;
        return share < 0.35 ? N_("green") : (share < 0.85 ? N_("yellow-green") : N_("yellow"));
    }
    const double share = green / red;
    if (share >= 0.85)
        return N_("yellow");
    return share >= 0.5 ? N_("orange") : (share >= 0.15 ? N_("orange-red") : N_("red"));
}
