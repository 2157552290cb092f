// File > Properties: the project details of the calculation, edited in a
// dialog of their own.
#pragma once

#include "io/project_details.h"

#include <gtkmm.h>

class project_dialog : public Gtk::Dialog {
public:
    // A dialog over parent that shows the details given; Cancel and OK.
    project_dialog(Gtk::Window& parent, const project_details& details);

    // The details as the dialog holds them.
    project_details details() const;

    Gtk::Entry name, location, client, author;
    Gtk::TextView notes;

private:
    Gtk::Table table_;
    Gtk::ScrolledWindow notes_scroll_;
};
