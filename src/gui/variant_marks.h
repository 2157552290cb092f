// The marks of a page's reference in the window: beside each numeric
// result its difference from the reference, and each input that differs
// from the reference in bold, with the reference's value in its tooltip. A
// page without a reference shows none of them.
#pragma once

#include "core/field_list.h"
#include "core/format.h"
#include "core/variants.h"

#include <gtkmm.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class variant_marks {
public:
    // Looks up the difference label of every result (<id>_difference) and
    // every input of a page's table of fields.
    template <class Inputs, std::size_t N>
    void look_up(const Glib::RefPtr<Gtk::Builder>& builder, const page_field<Inputs> (&fields)[N])
    {
        for (const page_field<Inputs>& field : fields) {
            if (field.kind == field_kind::result) {
                Gtk::Label* label = nullptr;
                builder->get_widget(std::string(field.id) + "_difference", label);
                differences_.push_back({label, false});
            } else if (field.is_input()) {
                add_input(builder, field.id, field.kind == field_kind::choice);
            }
        }
    }

    // Shows the marks of the page's inputs and results as computed against
    // its reference, or hides them all when it has none.
    template <class Inputs, class Results, std::size_t N, std::size_t M>
    void show(const page_field<Inputs> (&fields)[N], const result_format<Results> (&formats)[M],
              const Inputs& current, const Results& results,
              const std::optional<page_variant<Inputs, Results>>& reference)
    {
        std::size_t result = 0, input = 0;
        for (const page_field<Inputs>& field : fields) {
            if (field.kind == field_kind::result) {
                std::optional<std::string> difference;
                if (reference)
                    for (const result_format<Results>& format : formats)
                        if (std::string(format.id) == field.id && has_difference(format, results))
                            difference = result_difference(format, results, reference->results,
                                                           difference_style::shown)
                                             .value_or("\u2014");
                show_difference(result++, difference);
            } else if (field.is_input()) {
                const bool differs = reference && !nc_same_bits(field.value(current), field.value(reference->inputs));
                mark_input(input++, differs, differs ? value_text(field, reference->inputs) : std::string());
            }
        }
    }

private:
    // An input's value as the window shows it, with its unit.
    template <class Inputs> static std::string value_text(const page_field<Inputs>& field, const Inputs& in)
    {
        if (field.kind == field_kind::choice)
            return row_text(field.id, in.*field.row);
        char format[16];
        std::snprintf(format, sizeof format, "%%.%df", field.digits);
        return with_unit(nc_format(format, field.value(in)), field.unit);
    }
    static std::string row_text(const char* id, int row);
    static std::string with_unit(const std::string& number, const char* unit);

    void add_input(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, bool choice);
    // Shows a result's difference, or hides it (none: the page has no
    // reference, or the result is no number).
    void show_difference(std::size_t index, const std::optional<std::string>& text);
    // Marks an input that differs from the reference, with the reference's
    // value; or takes its mark away.
    void mark_input(std::size_t index, bool differs, const std::string& reference_value);

    struct difference {
        Gtk::Label* label;
        bool shown;
    };
    struct marked_input {
        Gtk::Widget* widget;
        Gtk::CellRendererText* cell; // a choice's text
        Glib::ustring tooltip;       // without the reference's value
        bool marked;
        std::string reference_value;
    };
    std::vector<difference> differences_;
    std::vector<marked_input> inputs_;
};
