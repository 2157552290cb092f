// Helpers shared by every calculator page: the widget-list convention, the
// reading of inputs and writing of results, and the toolkit includes.
#pragma once

#include "core/common.h"
#include "core/format.h"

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

// A page reads its inputs into the core's inputs struct, whose members are
// named after the widgets: a spin button's value, a combo box's row (-1
// when none is chosen).
inline void nc_read(double& value, Gtk::SpinButton* spin) { value = spin->get_value(); }
inline void nc_read(int& row, Gtk::ComboBox* combo) { row = combo->get_active_row_number(); }

// Expansions of a page's widget list into the reading of every input into
// `read`, an inputs struct.
#define NC_READ_IN(Type, id, handler) nc_read(read.id, id);
#define NC_READ_NONE(Type, id)

// Expansions of a page's results list into writes of the widgets of the
// same names from `shown`, a results struct: a number in its format, a kept
// number or a swatch colour only when there is one, a fixed text.
#define NC_WRITE_NUMBER(id, format) nc_show(id, format, shown.id);
#define NC_WRITE_KEPT(id, format)                                              \
    if (shown.id)                                                              \
        nc_show(id, format, *shown.id);
#define NC_WRITE_SWATCH(id)                                                    \
    if (!shown.id.empty())                                                     \
        nc_paint(id, Gdk::Color(shown.id));
#define NC_WRITE_TEXT(id) nc_show_text(id, shown.id.c_str());
#define NC_WRITE_RESULTS(LIST) LIST(NC_WRITE_NUMBER, NC_WRITE_KEPT, NC_WRITE_SWATCH, NC_WRITE_TEXT)
