// What a screen reader says of the pages: every field's name in words that
// need no look at the layout, what it is with its unit and range, and for
// a swatch the level and the colour it shows. Set from the pages' tables of
// fields (src/core/fields.inc), so that every field has them.
#pragma once

#include "core/field_list.h"

#include <gtkmm.h>

#include <cstddef>

// Whether the widgets have accessible objects that a screen reader reads
// (an accessibility module is loaded); without, nothing reads them.
bool nc_accessible(Gtk::Widget* widget);

// Gives the field `id` of the description its accessible name (its label,
// translated) and description: an input's tooltip, which says its unit and
// range; a result's tooltip with its unit. A swatch, which holds the result
// `held_id` (with `held_unit`) that it colours, is described by that
// result's level and the colour it shows, kept current.
void nc_name_field(const Glib::RefPtr<Gtk::Builder>& builder, field_kind kind, const char* id, const char* label,
                   const char* unit, const char* held_id, const char* held_unit);

// The same for every field of a page's table; a swatch holds the result
// listed after it.
template <class Field, std::size_t N>
void nc_name_fields(const Glib::RefPtr<Gtk::Builder>& builder, const Field (&fields)[N])
{
    for (std::size_t n = 0; n < N; ++n) {
        const Field& f = fields[n];
        const Field* held = f.kind == field_kind::swatch && n + 1 < N && fields[n + 1].kind == field_kind::result
                                ? &fields[n + 1]
                                : nullptr;
        nc_name_field(builder, f.kind, f.id, f.label, f.unit, held ? held->id : nullptr, held ? held->unit : "");
    }
}

// The colour of a swatch in a word: green, yellow-green, yellow, orange,
// orange-red or red (untranslated); null for a colour of no such hue.
const char* nc_colour_word(const GdkColor& colour);
