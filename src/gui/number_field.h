// Spin buttons that compute from what is being typed and refuse what is
// not a number.
#pragma once

#include <gtkmm.h>

#include <functional>

// Connects a spin button to the computation of its page:
// - while typing, as soon as the text is a number in the user's notation,
//   the page computes with that number (within the button's range, at its
//   digits) without the text under the cursor being touched;
// - Enter, Tab or a click elsewhere commits the number as the text shows
//   it; a text that is not a number is refused on commit: the button goes
//   back to its last value, beeps, is marked for a moment and says why
//   beside the field;
// - a change of value by the arrows or by the program computes too.
// A percentage field takes a number typed above 1 as a percentage and
// holds its fraction (50 becomes 0.50).
// The page computes only when the button's value differs from the one it
// last computed with.
void connect_number_field(Gtk::SpinButton* spin, std::function<void(double)> compute, bool percentage_field);

// How long a refused entry stays marked, in milliseconds.
constexpr unsigned refused_mark_ms = 2500;
