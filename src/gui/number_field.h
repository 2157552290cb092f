// Spin buttons that compute from what is being typed, refuse what is not a
// number and say when a number is not kept as typed.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

// What a spin button says and tells of its text, beside its computation.
struct number_field_options {
    // A fraction field takes a number typed above 1 as a percentage and
    // holds its fraction (50 becomes 0.50).
    bool percentage = false;
    // The unit of the number, in the user's language; may be empty.
    std::string unit;
    // Called with false when the text becomes one that is not a number, and
    // with true when it is a number again; may be empty.
    std::function<void(bool)> readable;
    // Called when the button commits its value: Enter, Tab or a click
    // elsewhere, the arrows, the wheel, or a value set by the program; may
    // be empty.
    std::function<void()> committed;
};

// Connects a spin button to the computation of its page:
// - while typing, as soon as the text is a number in the user's notation,
//   the page computes with that number (within the button's range, at its
//   digits) without the text under the cursor being touched; while the text
//   is not a number, the page keeps what it computed last and the button
//   tells so through `readable`;
// - Enter, Tab or a click elsewhere commits the number as the text shows
//   it; a text that is not a number is refused on commit: the button goes
//   back to its last value, beeps, is marked and says why beside the field;
//   a number beyond the range or with more decimals than the button shows
//   is taken at the bound or rounded, and the button says so beside the
//   field. The mark and the note go after a moment, as soon as the text is
//   a number again, or when the field is left; the note is placed where it
//   covers no other field;
// - Escape, while the text is being edited, puts back the value the button
//   had before, and the page computes with it again;
// - a change of value by the arrows or by the program computes too.
// The page computes only when the button's value differs from the one it
// last computed with.
void connect_number_field(Gtk::SpinButton* spin, std::function<void(double)> compute,
                          number_field_options options);

// Puts back the value that a field connected by connect_number_field had
// before its text was edited, as Escape does; false when its text is not
// being edited (it shows the value the field holds).
bool restore_before_editing(Gtk::SpinButton* spin);

// The mouse wheel over a field changes it only while the field has the
// keyboard focus; over any other field it scrolls the page around it.
void wheel_changes_only_focused_field(Gtk::Widget* field);

// How long a note beside a field stays at most, in milliseconds.
constexpr unsigned refused_mark_ms = 2500;
