// Help > User Guide: the user guide as HTML, made from docs/guide.md by the
// build and installed with the program, shown by the desktop's browser.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

// The guide of a program in the given folder: doc/guide.html beside it (a
// build), else the installed guide found from that folder, else the one
// under the configured prefix; empty when none of them exists.
std::string user_guide_file(const std::string& program_folder);

// The folder of the running program; empty when it cannot be told.
std::string running_program_folder();

// Asks the desktop to show an address on a screen; returns why it could not,
// or an empty string. The desktop's own opener (gtk_show_uri) unless
// replaced, as the tests do.
using uri_opener = std::function<std::string(GdkScreen* screen, const std::string& uri)>;
extern uri_opener open_uri;

// Shows the guide at file through open_uri. A missing guide, or an opener
// that fails, is said in a message dialog over parent. Returns whether the
// desktop took the guide.
bool show_user_guide(Gtk::Window& parent, const std::string& file);
