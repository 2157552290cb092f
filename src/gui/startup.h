// Start-up of the window: loading and checking the interface description,
// the fixed colours, the icon and the font of the results.
#pragma once

#include "gui/cumulation_page.h"
#include "gui/industry_page.h"
#include "gui/railway_page.h"
#include "gui/road_page.h"
#include "gui/wind_page.h"

#include <string>

// Every widget the program needs, checked without touching the toolkit's
// log: an empty string when all are present with a fitting class,
// otherwise one line naming each widget that is missing or wrong.
std::string check_interface(const Glib::RefPtr<Gtk::Builder>& builder);

// Loads ./glade/varkelin.ui into the builder and checks it. On failure
// writes one line on standard error ("FileError: ", "BuilderError: ",
// "MarkupError: " or "WidgetError: " and what is wrong) and returns 1.
int load_description(Glib::RefPtr<Gtk::Builder>& builder);

// Raises Glib::MarkupError when the text of a description read by the
// builder was cut short.
void check_markup(const std::string& path);

// The fixed colours of the notebook's pages and of a few boxes.
void paint_fixed_colours(const Glib::RefPtr<Gtk::Builder>& builder);

// Shows results (the entries in coloured boxes) in bold in the user's font
// and size; before the description is loaded.
void show_results_bold();

// The program's icon on a window: from the icon theme, else the installed
// picture.
void set_window_icon(Gtk::Window& window);
