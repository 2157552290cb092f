/*
 * Marks inputs that differ from a reference and shows texts of differences beside them. add_input
 * records a widget with its original tooltip; mark_input and show_difference then address entries
 * by index and skip toolkit calls when nothing has changed.
 */
#include "gui/variant_marks.h"

#include "core/translation.h"

std::string variant_marks::row_text(const char* id, int row)
{
    if (const char* text = choice_row_text(id, row))
        return _(text);
    return "\u2014"; // none chosen
}

// An empty unit leaves the number bare and a degree sign follows it directly, as in "30°"; other
// units are translated and set off by a space.
std::string variant_marks::with_unit(const std::string& number, const char* unit)
{
    if (!*unit)
        return number;
    if (std::string(unit) == "\u00b0")
        return number + unit;
    return number + " " + _(unit);
}

void variant_marks::add_input(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, bool choice)
{
    Gtk::Widget* widget = nullptr;
    builder->get_widget(id, widget);
    Gtk::CellRendererText* cell = nullptr;
    if (choice)
        cell = dynamic_cast<Gtk::CellRendererText*>(builder->get_object(std::string("cell_") + id).get());
    // An entry is added even when the widget is missing, so that indexes keep matching the order
    // of the calls.
    inputs_.push_back({widget, cell, widget ? widget->get_tooltip_text() : Glib::ustring(), false, {}});
}

void variant_marks::show_difference(std::size_t index, const std::optional<std::string>& text)
{
    difference& shown = differences_[index];
    if (!shown.label)
        return;
    if (!text) {
        if (shown.shown)
            shown.label->hide();
        shown.shown = false;
        return;
    }
    // The label's text is compared without markup, and escaping keeps a "<" in it from being read
    // as a tag.
    if (shown.label->get_text() != *text)
        shown.label->set_markup("<small>" + Glib::Markup::escape_text(*text) + "</small>");
    if (!shown.shown)
        shown.label->show();
    shown.shown = true;
}

void variant_marks::mark_input(std::size_t index, bool differs, const std::string& reference_value)
{
    marked_input& input = inputs_[index];
    if (!input.widget || (differs == input.marked && reference_value == input.reference_value))
        return;
    if (differs != input.marked) {
        // A choice is made bold through its cell renderer, where weight_set switches the weight on
        // or off; other inputs change the widget's own font.
        if (input.cell) {
            input.cell->property_weight() = Pango::WEIGHT_BOLD;
            input.cell->property_weight_set() = differs;
            input.widget->queue_resize();
        } else if (differs) {
            Pango::FontDescription bold;
            bold.set_weight(Pango::WEIGHT_BOLD);
            input.widget->modify_font(bold);
        } else {
            input.widget->unset_font();
        }
    }
    input.marked = differs;
    input.reference_value = reference_value;
    // Built from the stored tooltip each time, so reference lines do not pile up.
    if (differs)
        // TRANSLATORS: added to the tooltip of an input that differs from
        // the page's reference: the reference's value.
        input.widget->set_tooltip_text(input.tooltip + "\n" + format_text(_("Reference: %s"), reference_value));
    else
        input.widget->set_tooltip_text(input.tooltip);
}
