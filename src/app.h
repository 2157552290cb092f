// The application shell: start-up, the calculator objects, the wiring of
// each page's widgets to its handlers, and the fixed colours.
#pragma once

#include "cum.h"
#include "industry.h"
#include "road.h"
#include "train.h"
#include "wind.h"

#include <string>

extern Gtk::Window* pWindow;
extern wind_turbine w;
extern cumulation c;
extern industry i;
extern train t;
extern road r;

// One handler per input widget, named after it.
#define NC_DECLARE_HANDLER(Type, id, handler) void handler();
#define NC_NO_DECLARATION(Type, id)
WIND_TURBINE_WIDGETS(NC_DECLARE_HANDLER, NC_NO_DECLARATION)
CUMULATION_WIDGETS(NC_DECLARE_HANDLER, NC_NO_DECLARATION)
INDUSTRY_WIDGETS(NC_DECLARE_HANDLER, NC_NO_DECLARATION)
TRAIN_WIDGETS(NC_DECLARE_HANDLER, NC_NO_DECLARATION)
ROAD_WIDGETS(NC_DECLARE_HANDLER, NC_NO_DECLARATION)
#undef NC_DECLARE_HANDLER
#undef NC_NO_DECLARATION

void connect_wind_turbine(Glib::RefPtr<Gtk::Builder>& builder);
void connect_cum(Glib::RefPtr<Gtk::Builder>& builder);
void connect_ind(Glib::RefPtr<Gtk::Builder>& builder);
void connect_train(Glib::RefPtr<Gtk::Builder>& builder);
void connect_road(Glib::RefPtr<Gtk::Builder>& builder);
void zet_kleuren(Glib::RefPtr<Gtk::Builder>& builder);
void zet_kleuren_road(Glib::RefPtr<Gtk::Builder>& builder);

// Every widget the program needs, checked without touching the toolkit's
// log: an empty string when all are present with a fitting class,
// otherwise one line naming each widget that is missing or wrong.
std::string check_interface(const Glib::RefPtr<Gtk::Builder>& builder);

// Loads ./glade/varkelin.ui into the builder and checks it. On failure
// writes one line on standard error ("FileError: ", "BuilderError: ",
// "MarkupError: " or "WidgetError: " and what is wrong) and returns 1.
int load_description(Glib::RefPtr<Gtk::Builder>& builder);

// Refuses a description file that the builder has read but that is cut
// short (or empty), raising Glib::MarkupError: its root must be closed by
// </interface>, with only blanks, comments and processing instructions
// after it. Reads the file once more without parsing it.
void check_markup(const std::string& path);

// Shows results (the entries in coloured boxes) in bold in the user's font
// and size; before the description is loaded.
void show_results_bold();

// The program's icon on a window: from the icon theme, else the installed
// picture.
void set_window_icon(Gtk::Window& window);

// The start-up after the main window was found: fixed colours, the wiring
// of the five pages and the first computations of industry, railway and
// road, in that order.
void start_forms(Glib::RefPtr<Gtk::Builder>& builder);
