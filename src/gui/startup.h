// Start-up of the window: loading and checking the interface description,
// the fixed colours and the icon.
#pragma once

#include "gui/cumulation_page.h"
#include "gui/industry_page.h"
#include "gui/railway_page.h"
#include "gui/road_page.h"
#include "gui/wind_page.h"

#include <string>

// The menu items that the window connects, each with its command.
#define NC_MENU_ITEMS(ITEM)                                                    \
    ITEM(menu_new, on_new) ITEM(menu_open, on_open)                            \
    ITEM(menu_open_recent, fill_recent_menu) ITEM(menu_save, on_save)          \
    ITEM(menu_save_as, on_save_as) ITEM(menu_page_setup, on_page_setup)        \
    ITEM(menu_print, on_print) ITEM(menu_export_pdf, on_export_pdf)            \
    ITEM(menu_properties, on_properties)                                       \
    ITEM(menu_quit, on_quit) ITEM(menu_undo, on_undo) ITEM(menu_redo, on_redo) \
    ITEM(menu_copy, on_copy) ITEM(menu_guide, on_guide)                        \
    ITEM(menu_about, on_about) ITEM(menu_compute_table, on_compute_table)     \
    ITEM(menu_keep_reference, on_keep_reference)                               \
    ITEM(menu_forget_reference, on_forget_reference)                           \
    ITEM(menu_swap_reference, on_swap_reference)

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

// The ID of a widget of each page: prefix and the page's number.
std::string page_widget_id(const char* prefix, int page);

// The fixed colours of the notebook's pages and of a few boxes.
void paint_fixed_colours(const Glib::RefPtr<Gtk::Builder>& builder);

// The program's icon on a window: from the icon theme, else the installed
// picture.
void set_window_icon(Gtk::Window& window);
