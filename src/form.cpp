/*
 * Formats numbers with printf-style formats for the calculator pages and puts text and background
 * colours into their widgets, the label and entry writers going through nc_format.
 */
#include "form.h"

#include <cstdio>

std::string nc_format(const char* format, double value)
{
    // Text that does not fit is cut to nc_text_size - 1 characters.
    char buffer[nc_text_size];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void nc_show_text(Gtk::Label* label, const char* text)
{
    if (label->get_text() != text)
        label->set_text(text);
}

void nc_show(Gtk::Label* label, const char* format, double value)
{
    nc_show_text(label, nc_format(format, value).c_str());
}

void nc_show(Gtk::Entry* entry, const char* format, double value)
{
    const std::string text = nc_format(format, value);
    if (entry->get_text() != text)
        entry->set_text(text);
}

void nc_paint(Gtk::Widget* widget, const Gdk::Color& colour)
{
    widget->modify_bg(Gtk::STATE_NORMAL, colour);
}
