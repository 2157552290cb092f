// Helpers shared by every calculator page: the widget-list convention, the
// text formatting of results and the toolkit includes.
#pragma once

#include <gtkmm.h>

#include <string>

// A page's widgets are named once, in one list macro taking two macros:
//   IN(Type, id, handler)  an input widget and the name of its change handler
//   OUT(Type, id)          an output widget (looked up, never connected)
// The class fields, the lookups, the start-up checks, the handler
// declarations, definitions and connections are all expanded from that list.
#define NC_SPIN(IN, id) IN(Gtk::SpinButton, id, on_##id##_value_changed)
#define NC_COMBO(IN, id) IN(Gtk::ComboBox, id, on_##id##_changed)
#define NC_LABEL(OUT, id) OUT(Gtk::Label, id)
#define NC_ENTRY(OUT, id) OUT(Gtk::Entry, id)
#define NC_EVENTBOX(OUT, id) OUT(Gtk::EventBox, id)

// Expansions that declare one pointer field per widget.
#define NC_FIELD_IN(Type, id, handler) Type* id;
#define NC_FIELD_OUT(Type, id) Type* id;

// Large enough for any double in any of the formats used ("%.2f" of the
// largest finite double takes 313 characters).
constexpr std::size_t nc_text_size = 400;

// Pi as the formulas take it, with eight decimals.
constexpr double nc_pi_8 = 3.14159265;

// A colour channel of a level colour: the value truncated toward zero and
// kept from lowest to 255, so that "%X" writes two digits; a value that is
// not a number gives lowest. The bounds are compared as doubles before the
// conversion, so no value outside the int range is ever converted.
unsigned nc_colour_channel(double value, unsigned lowest);

// A number as text with a printf-style format (one double argument).
std::string nc_format(const char* format, double value);

// Writes a number into a label or an entry. The text is only replaced when
// it differs, so an unchanged result costs no new layout.
void nc_show(Gtk::Label* label, const char* format, double value);
void nc_show(Gtk::Entry* entry, const char* format, double value);
void nc_show_text(Gtk::Label* label, const char* text);

// The normal-state background set on a widget, or null when none is set.
const GdkColor* nc_background(Gtk::Widget* widget);

// Sets a colour as the normal-state background of a widget. A colour that
// is already set is left alone: setting one restyles the widget and all it
// holds.
void nc_paint(Gtk::Widget* widget, const Gdk::Color& colour);
