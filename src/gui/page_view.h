// Helpers shared by every calculator page: the widget-list convention, the
// reading of inputs and writing of results, and the toolkit includes.
#pragma once

#include "core/common.h"
#include "core/format.h"
#include "core/variants.h"
#include "gui/variant_marks.h"

#include <gtkmm.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

// A page's widgets are named once, in one list macro taking two macros:
//   IN(Type, id)   an input widget
//   OUT(Type, id)  an output widget
// The view's fields, the lookups, the start-up checks, the reading and
// setting of inputs and the connections are all expanded from that list.
#define NC_SPIN(IN, id) IN(Gtk::SpinButton, id)
#define NC_COMBO(IN, id) IN(Gtk::ComboBox, id)
#define NC_CHECK_BUTTON(IN, id) IN(Gtk::CheckButton, id)
#define NC_LABEL(OUT, id) OUT(Gtk::Label, id)
#define NC_ENTRY(OUT, id) OUT(Gtk::Entry, id)
#define NC_EVENTBOX(OUT, id) OUT(Gtk::EventBox, id)

// Expansions that declare one pointer field per widget.
#define NC_FIELD_IN(Type, id) Type* id = nullptr;
#define NC_FIELD_OUT(Type, id) Type* id = nullptr;

// Expansions that look every widget up by its ID from `builder`.
#define NC_LOOK_UP_IN(Type, id) builder->get_widget(#id, id);
#define NC_LOOK_UP_OUT(Type, id) builder->get_widget(#id, id);

// Expansions that connect every input to `changed`, called on each change
// of the input (each keystroke of a number included), after the input's new
// value is kept in `held_inputs`, and to `committed`, called when the input
// commits its value (a number as Enter or leaving the field does, a row as
// it is chosen); a number field with the unit of its field in
// `page_fields`, telling `readable` whether its text is a number.
#define NC_CONNECT_IN(Type, id)                                                \
    nc_connect(id, #id, nc_unit_of(page_fields, #id), held_inputs.id, changed, committed, readable);
#define NC_NO_OUTPUT(Type, id)

// Expansions that show every output as current or greyed.
#define NC_SENSITIVE_OUT(Type, id) id->set_sensitive(current);

// Expansions that set every input from `shown`, an inputs struct.
#define NC_SET_IN(Type, id) nc_set(id, shown.id);

// The members that every page view has, expanded from its widget list LIST
// and the namespace NS of its formulas: a pointer per widget, their lookup,
// the connection of every input, the reading and setting of the inputs, and
// what the inputs hold, kept from their connection on by each input's
// change as it comes (whether the page computes then or not), so that a
// change is computed without reading every input of the page again.
// While any number field of the page holds a text that is not a number, the
// page's results are greyed: they are not the results of what it shows.
#define NC_PAGE_VIEW(LIST, NS)                                                 \
    LIST(NC_FIELD_IN, NC_FIELD_OUT)                                            \
    NS::inputs held_inputs;                                                    \
    /* The page's reference with its results, or none. */                    \
    std::optional<page_variant<NS::inputs, NS::results>> reference;           \
    /* The results of the last computation, as the page shows them. */        \
    const NS::results& shown_results() const { return graphed_results_; }     \
    variant_marks marks;                                                       \
    /* Shows the marks of the reference: the inputs as held (a preset the */  \
    /* page wrote included), the results of the last computation. */         \
    void show_reference_marks()                                                \
    {                                                                          \
        marks.show(NS::fields, NS::result_formats, held_inputs, graphed_results_, reference);     \
    }                                                                          \
    int unreadable_inputs = 0;                                                 \
    void look_up(const Glib::RefPtr<Gtk::Builder>& builder)                   \
    {                                                                          \
        LIST(NC_LOOK_UP_IN, NC_LOOK_UP_OUT)                                    \
        marks.look_up(builder, NS::fields);                                    \
    }                                                                          \
    void connect(const std::function<void()>& changed, const std::function<void()>& committed) \
    {                                                                          \
        const std::function<void(bool)> readable = [this](bool now) {          \
            const bool were_current = unreadable_inputs == 0;                  \
            unreadable_inputs += now ? -1 : 1;                                 \
            if (were_current != (unreadable_inputs == 0))                      \
                show_results_current(unreadable_inputs == 0);                  \
        };                                                                     \
        const auto& page_fields = NS::fields;                                  \
        LIST(NC_CONNECT_IN, NC_NO_OUTPUT)                                      \
    }                                                                          \
    void show_results_current(bool current) { LIST(NC_NO_OUTPUT, NC_SENSITIVE_OUT) } \
    NS::inputs read_inputs() const                                             \
    {                                                                          \
        NS::inputs read;                                                       \
        LIST(NC_READ_IN, NC_NO_OUTPUT)                                         \
        return read;                                                           \
    }                                                                          \
    void show_inputs(const NS::inputs& shown) { LIST(NC_SET_IN, NC_NO_OUTPUT) }

// The fields that hold a fraction from 0 to 1 and take a number typed
// above 1 as a percentage.
bool nc_is_fraction_field(const char* id);

// Connects an input to `changed`, keeping its value (a spin button's) or
// row (a combo box's) in `held` from now on, and to `committed`, called
// after `changed` once the change is complete. A spin button says a number
// not kept as typed with its unit (untranslated, may be empty) and tells
// `readable` whether its text is a number. The wheel changes either only
// while it has the keyboard focus.
void nc_connect(Gtk::SpinButton* spin, const char* id, const char* unit, double& held,
                const std::function<void()>& changed, const std::function<void()>& committed,
                const std::function<void(bool)>& readable);
void nc_connect(Gtk::ComboBox* combo, const char* id, const char* unit, int& held,
                const std::function<void()>& changed, const std::function<void()>& committed,
                const std::function<void(bool)>& readable);
// A check button's state is held as 1 (on) or 0 (off).
void nc_connect(Gtk::CheckButton* check, const char* id, const char* unit, int& held,
                const std::function<void()>& changed, const std::function<void()>& committed,
                const std::function<void(bool)>& readable);

// The unit of a field by its id in a page's table of fields; empty when
// the field has none.
template <class Field, std::size_t N> const char* nc_unit_of(const Field (&fields)[N], const char* id)
{
    for (const Field& field : fields)
        if (std::strcmp(field.id, id) == 0)
            return field.unit;
    return "";
}

inline void nc_set(Gtk::SpinButton* spin, double value) { spin->set_value(value); }
inline void nc_set(Gtk::ComboBox* combo, int row) { combo->set_active(row); }
inline void nc_set(Gtk::CheckButton* check, int on) { check->set_active(on != 0); }

// Writes a number into a label or an entry. The text is only replaced when
// it differs, so an unchanged result costs no new layout.
void nc_show(Gtk::Label* label, const char* format, double value);
void nc_show(Gtk::Entry* entry, const char* format, double value);
void nc_show_text(Gtk::Label* label, const char* text);

// The normal-state background set on a widget, or null when none is set.
const GdkColor* nc_background(Gtk::Widget* widget);

// The text colour that reads best on a background: black or white.
GdkColor nc_text_on(const GdkColor& background);

// Sets a colour as the normal-state background of a widget, and keeps the
// labels written on it readable: a label whose theme colour stands out less
// than 4.5:1 from it is written in the colour of nc_text_on, now and after
// any change of theme. Entries, spin buttons, buttons, combo boxes and boxes
// with a background of their own keep their colours. A colour that is
// already set is left alone: setting one restyles the widget and all it
// holds.
void nc_paint(Gtk::Widget* widget, const Gdk::Color& colour);
// The same with the colour as its text (#RRGGBB), as a page's swatch result
// gives it.
void nc_paint(Gtk::Widget* widget, const std::string& colour);

// A page reads its inputs into the core's inputs struct, whose members are
// named after the widgets: a spin button's value, a combo box's row (-1
// when none is chosen).
inline void nc_read(double& value, Gtk::SpinButton* spin) { value = spin->get_value(); }
inline void nc_read(int& row, Gtk::ComboBox* combo) { row = combo->get_active_row_number(); }
inline void nc_read(int& on, Gtk::CheckButton* check) { on = check->get_active() ? 1 : 0; }

// Expansions of a page's widget list into the reading of every input into
// `read`, an inputs struct.
#define NC_READ_IN(Type, id) nc_read(read.id, id);

// The widgets of a check against a limit, by the page's prefix: its inputs
// (the limit and the rounding), and per level checked (by the suffix of its
// results, which may be empty) the four figures and the frame of the
// verdict, which shows the verdict's colour.
#define NC_LIMIT_CHECK_INPUTS(IN, prefix)                                      \
    NC_SPIN(IN, prefix##_limit) NC_CHECK_BUTTON(IN, prefix##_rounding)
#define NC_LIMIT_CHECK_FIGURES(OUT, prefix, suffix)                            \
    NC_LABEL(OUT, prefix##_assessed##suffix) NC_LABEL(OUT, prefix##_margin##suffix) \
    NC_LABEL(OUT, prefix##_verdict##suffix) NC_LABEL(OUT, prefix##_distance_limit##suffix) \
    NC_EVENTBOX(OUT, prefix##_verdict_frame##suffix)

// Paints the frame of the verdict of a level checked, where the verdict
// changed since the results written before (see NC_WRITE_RESULTS).
#define NC_PAINT_VERDICT(prefix, suffix)                                       \
    if (!NC_UNCHANGED(prefix##_verdict##suffix))                              \
        nc_paint_verdict(prefix##_verdict_frame##suffix, shown.prefix##_verdict##suffix);

// Keeps room for two lines of text in a label that wraps its text (a
// verdict, a distance at which a limit is met), whatever it shows, so that
// the page's layout stays as it is when the text changes; again after any
// change of font.
void nc_keep_two_lines(Gtk::Label* label);

// Paints the frame of a verdict: green where the limit is met, red where it
// is exceeded, grey without a verdict; its text is kept readable on it.
void nc_paint_verdict(Gtk::EventBox* frame, const limit_check::figure& verdict);

// Whether a result differs from the one written before it: numbers bit
// for bit (-0.0 and 0.0 are written differently, and a NaN is the NaN it
// was).
inline bool nc_differs(double a, double b) { return !nc_same_bits(a, b); }
inline bool nc_differs(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() != b.has_value() || (a && nc_differs(*a, *b));
}
inline bool nc_differs(const std::string& a, const std::string& b) { return a != b; }
inline bool nc_differs(const limit_check::figure& a, const limit_check::figure& b) { return a != b; }

// Expansions of a page's results list into writes of the widgets of the
// same names from `shown`, a results struct: a number in its format, a kept
// number or a swatch colour only when there is one, a fixed text. A result
// the same as in `written`, the results struct written before (null when
// none was), is left alone without a look at its widget: most changes
// leave most results as they were.
#define NC_UNCHANGED(id) (written && !nc_differs(shown.id, written->id))
#define NC_WRITE_NUMBER(id, format)                                            \
    if (!NC_UNCHANGED(id))                                                     \
        nc_show(id, format, shown.id);
#define NC_WRITE_KEPT(id, format)                                              \
    if (shown.id && !NC_UNCHANGED(id))                                         \
        nc_show(id, format, *shown.id);
#define NC_WRITE_SWATCH(id)                                                    \
    if (!shown.id.empty() && !NC_UNCHANGED(id))                                \
        nc_paint(id, shown.id);
#define NC_WRITE_TEXT(id)                                                      \
    if (!NC_UNCHANGED(id))                                                     \
        nc_show_text(id, shown.id.c_str());
#define NC_WRITE_CHECK(id)                                                     \
    if (!NC_UNCHANGED(id))                                                     \
        nc_show_text(id, limit_check::figure_text(shown.id, false).c_str());
#define NC_WRITE_RESULTS(LIST) LIST(NC_WRITE_NUMBER, NC_WRITE_KEPT, NC_WRITE_SWATCH, NC_WRITE_TEXT, NC_WRITE_CHECK)
