#include "gui/page_view.h"

#include "core/contrast.h"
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

namespace {

const GdkColor* background_set_on(GtkWidget* widget)
{
    const GtkRcStyle* style = gtk_widget_get_modifier_style(widget);
    if (!(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BG))
        return nullptr;
    return &style->bg[GTK_STATE_NORMAL];
}

} // namespace

const GdkColor* nc_background(Gtk::Widget* widget) { return background_set_on(widget->gobj()); }

namespace {

bool same_colour(const GdkColor& a, const GdkColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

nc_rgb rgb_of(const GdkColor& colour)
{
    return {colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0};
}

GdkColor colour_of(const nc_rgb& rgb)
{
    GdkColor colour{};
    colour.red = static_cast<guint16>(rgb.red * 65535.0 + 0.5);
    colour.green = static_cast<guint16>(rgb.green * 65535.0 + 0.5);
    colour.blue = static_cast<guint16>(rgb.blue * 65535.0 + 0.5);
    return colour;
}

// The states in which a label shows its text on the background around it.
// An insensitive label keeps the theme's greyed-out look.
constexpr GtkStateType text_states[] = {GTK_STATE_NORMAL, GTK_STATE_ACTIVE, GTK_STATE_PRELIGHT};

void write_in(GtkWidget* label, const GdkColor& text)
{
    GtkRcStyle* style = gtk_widget_get_modifier_style(label);
    for (GtkStateType state : text_states) {
        style->fg[state] = text;
        style->color_flags[state] = GtkRcFlags(style->color_flags[state] | GTK_RC_FG);
    }
    // One restyle for all the states.
    gtk_widget_modify_style(label, style);
}

// Leaves a label the theme's text colour where it reads on the background
// (most themes' dark text on the light pages), and otherwise writes it in
// black or white, whichever reads. Only the labels that need it are
// restyled: each restyle costs a style of its own.
void keep_readable(GtkWidget* label, const GdkColor& background)
{
    const GtkStyle* style = gtk_widget_get_style(label);
    const nc_rgb behind = rgb_of(background);
    const GdkColor* checked = nullptr;
    for (GtkStateType state : text_states) {
        // Most themes give the states one text colour, measured once.
        if (checked && same_colour(*checked, style->fg[state]))
            continue;
        checked = &style->fg[state];
        if (nc_contrast(rgb_of(*checked), behind) < nc_readable_contrast) {
            write_in(label, nc_text_on(background));
            return;
        }
    }
}

// Keeps readable every label drawn on the background of `widget`: the
// labels among its children and within the boxes, tables, frames (their
// titles included) and alignments among them, which have no background of
// their own. It stops at the widgets that paint one (entries and spin
// buttons, which keep the theme's colours, event boxes, which have colours
// of their own, drawing areas), and at buttons and combo boxes, which draw
// the theme's.
void keep_children_readable(GtkWidget* widget, const GdkColor& background);

void keep_readable_on(GtkWidget* widget, gpointer background)
{
    const GdkColor& colour = *static_cast<const GdkColor*>(background);
    if (gtk_widget_get_has_window(widget))
        return;
    // A label not yet styled (not yet on screen) is kept readable when its
    // style is first set.
    if (GTK_IS_LABEL(widget)) {
        if (gtk_widget_has_rc_style(widget))
            keep_readable(widget, colour);
    } else if (GTK_IS_CONTAINER(widget) && !GTK_IS_BUTTON(widget) && !GTK_IS_COMBO_BOX(widget))
        keep_children_readable(widget, colour);
}

void keep_children_readable(GtkWidget* widget, const GdkColor& background)
{
    if (GTK_IS_CONTAINER(widget))
        gtk_container_foreach(GTK_CONTAINER(widget), keep_readable_on, const_cast<GdkColor*>(&background));
}

// The background set by the program that a label is drawn on: that of the
// nearest widget around it with a window of its own. Null when the program
// set none there, or when the label lies in a button or combo box.
const GdkColor* background_under(GtkWidget* label)
{
    for (GtkWidget* it = gtk_widget_get_parent(label); it; it = gtk_widget_get_parent(it)) {
        if (GTK_IS_BUTTON(it) || GTK_IS_COMBO_BOX(it))
            return nullptr;
        if (gtk_widget_get_has_window(it))
            return background_set_on(it);
    }
    return nullptr;
}

// A label styled (as it first comes on screen, or when the user's theme or
// font changes while the program runs) takes the theme's text colour; it
// is kept readable on the program's background there.
gboolean on_style_set(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    if (GTK_IS_LABEL(widget)) {
        if (const GdkColor* background = background_under(widget))
            keep_readable(widget, *background);
    }
    return TRUE;
}

void paint(Gtk::Widget* widget, const GdkColor& colour)
{
    const GdkColor* set = nc_background(widget);
    if (set && same_colour(*set, colour))
        return;
    static const gulong restyles_watched =
        g_signal_add_emission_hook(g_signal_lookup("style-set", GTK_TYPE_WIDGET), 0, on_style_set, nullptr, nullptr);
    static_cast<void>(restyles_watched);
    gtk_widget_modify_bg(widget->gobj(), GTK_STATE_NORMAL, &colour);
    keep_children_readable(widget->gobj(), colour);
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

GdkColor nc_text_on(const GdkColor& background) { return colour_of(nc_text_colour_on(rgb_of(background))); }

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
                const std::function<void()>& changed, const std::function<void()>& committed,
                const std::function<void(bool)>& readable)
{
    nc_read(held, spin);
    number_field_options options;
    options.percentage = nc_is_fraction_field(id);
    if (*unit)
        options.unit = _(unit);
    options.readable = readable;
    options.committed = committed;
    connect_number_field(
        spin,
        [&held, changed](double now) {
            held = now;
            changed();
        },
        std::move(options));
}

void nc_connect(Gtk::ComboBox* combo, const char*, const char*, int& held, const std::function<void()>& changed,
                const std::function<void()>& committed, const std::function<void(bool)>&)
{
    nc_read(held, combo);
    combo->signal_changed().connect([combo, &held, changed, committed] {
        nc_read(held, combo);
        changed();
        committed();
    });
    wheel_changes_only_focused_field(combo);
}

void nc_connect(Gtk::CheckButton* check, const char*, const char*, int& held, const std::function<void()>& changed,
                const std::function<void()>& committed, const std::function<void(bool)>&)
{
    nc_read(held, check);
    check->signal_toggled().connect([check, &held, changed, committed] {
        nc_read(held, check);
        changed();
        committed();
    });
}

void nc_paint_verdict(Gtk::EventBox* frame, const limit_check::figure& verdict)
{
    switch (verdict.outcome) {
    case limit_check::verdict::meets:
        nc_paint(frame, std::string("#7ccf7c"));
        break;
    case limit_check::verdict::exceeds:
        nc_paint(frame, std::string("#e05252"));
        break;
    case limit_check::verdict::no_verdict:
        nc_paint(frame, std::string("#c8c8c8"));
        break;
    }
}

namespace {

void reserve_two_lines(Gtk::Label* label)
{
    Glib::RefPtr<Pango::Layout> layout = label->create_pango_layout("0\n0");
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    label->set_size_request(-1, height + 2 * label->property_ypad());
}

} // namespace

void nc_keep_two_lines(Gtk::Label* label)
{
    reserve_two_lines(label);
    label->signal_style_changed().connect([label](const Glib::RefPtr<Gtk::Style>&) { reserve_two_lines(label); });
}
