#include "gui/page_view.h"

#include "gui/number_field.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/translation.h"

namespace {

// The text that each output's number was last formatted to: most results of
// a change are the numbers they were, and formatting one costs more than the
// rest of its write. Kept by the widget's address: the text depends on the
// number and the format alone, so an entry left by a destroyed widget is
// right for any widget that later has its address.
struct formatted_number {
    const char* format = nullptr;
    double value = 0;
    std::string text;
};

std::unordered_map<const void*, formatted_number> last_formatted;

const std::string& formatted(const void* widget, const char* format, double value)
{
    formatted_number& last = last_formatted[widget];
    // Compared bit for bit: -0.0 and 0.0 format differently, and a NaN
    // formats as the NaN it was.
    if (last.format != format || !nc_same_bits(last.value, value)) {
        last.format = format;
        last.value = value;
        last.text = nc_format(format, value);
    }
    return last.text;
}

} // namespace

// Texts are compared byte for byte: a collating comparison would cost more
// than the write it saves.
void nc_show_text(Gtk::Label* label, const char* text)
{
    if (std::strcmp(gtk_label_get_text(label->gobj()), text) != 0)
        label->set_text(text);
}

void nc_show(Gtk::Label* label, const char* format, double value)
{
    nc_show_text(label, formatted(label, format, value).c_str());
}

void nc_show(Gtk::Entry* entry, const char* format, double value)
{
    const std::string& text = formatted(entry, format, value);
    if (std::strcmp(gtk_entry_get_text(entry->gobj()), text.c_str()) != 0)
        entry->set_text(text);
}

const GdkColor* nc_background(Gtk::Widget* widget)
{
    const GtkRcStyle* style = gtk_widget_get_modifier_style(widget->gobj());
    if (!(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BG))
        return nullptr;
    return &style->bg[GTK_STATE_NORMAL];
}

namespace {

void paint(Gtk::Widget* widget, const GdkColor& colour)
{
    const GdkColor* set = nc_background(widget);
    if (set && set->red == colour.red && set->green == colour.green && set->blue == colour.blue)
        return;
    gtk_widget_modify_bg(widget->gobj(), GTK_STATE_NORMAL, &colour);
}

// The colour text that each swatch was last painted from, and its colour:
// a swatch's text is mostly the one it was, and reading it costs more than
// the rest of the write. Kept by the widget's address, as the formatted
// numbers are, for the same reason: the colour depends on the text alone.
struct parsed_colour {
    std::string text;
    GdkColor colour{};
};

std::unordered_map<const void*, parsed_colour> last_parsed;

} // namespace

void nc_paint(Gtk::Widget* widget, const Gdk::Color& colour) { paint(widget, *colour.gobj()); }

void nc_paint(Gtk::Widget* widget, const std::string& colour)
{
    parsed_colour& last = last_parsed[widget];
    if (last.text != colour) {
        last.colour = *Gdk::Color(colour).gobj();
        last.text = colour;
    }
    paint(widget, last.colour);
}

bool nc_is_fraction_field(const char* id)
{
    return std::strcmp(id, "rt_surface_factor") == 0 || std::strcmp(id, "in_fraction") == 0;
}

void nc_connect(Gtk::SpinButton* spin, const char* id, const char* unit, double& held,
                const std::function<void()>& changed, const std::function<void(bool)>& readable)
{
    nc_read(held, spin);
    number_field_options options;
    options.percentage = nc_is_fraction_field(id);
    if (*unit)
        options.unit = _(unit);
    options.readable = readable;
    connect_number_field(
        spin,
        [&held, changed](double now) {
            held = now;
            changed();
        },
        std::move(options));
}

void nc_connect(Gtk::ComboBox* combo, const char*, const char*, int& held, const std::function<void()>& changed,
                const std::function<void(bool)>&)
{
    nc_read(held, combo);
    combo->signal_changed().connect([combo, &held, changed] {
        nc_read(held, combo);
        changed();
    });
    wheel_changes_only_focused_field(combo);
}
