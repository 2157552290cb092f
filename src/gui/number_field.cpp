#include "gui/number_field.h"

#include "core/typed_number.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/translation.h"

namespace {

// The state of one spin button, owned by the button: it lives as long as
// the widget, and whatever waits on it (the end of a mark) goes with it.
class number_field : public sigc::trackable {
public:
    number_field(Gtk::SpinButton* spin, std::function<void(double)> compute, bool percentage)
        : spin_(spin), compute_(std::move(compute)), percentage_(percentage),
          committed_(spin->get_value())
    {
        // Connected to the toolkit's signals directly: a connection through
        // the signal proxies costs several times as much, and a window
        // connects three for each of its many fields as it starts. The
        // handlers go with the button, before the field it owns.
        GObject* button = G_OBJECT(spin->gobj());
        const auto changed = +[](GtkEditable*, gpointer field) {
            static_cast<number_field*>(field)->on_text_changed();
        };
        const auto value_changed = +[](GtkSpinButton*, gpointer field) {
            static_cast<number_field*>(field)->on_value_changed();
        };
        const auto input = +[](GtkSpinButton*, gdouble* value, gpointer field) {
            return static_cast<number_field*>(field)->on_input(value);
        };
        g_signal_connect_after(button, "changed", G_CALLBACK(changed), this);
        g_signal_connect_after(button, "value-changed", G_CALLBACK(value_changed), this);
        g_signal_connect_after(button, "input", G_CALLBACK(input), this);
    }

    ~number_field() { unmark_.disconnect(); }

private:
    // The value a text stands for in this button: within its range and
    // rounded to its digits, so that what the text shows once committed is
    // what was computed with.
    std::optional<double> value_of(const Glib::ustring& text) const
    {
        std::optional<double> typed = read_typed_number(text.raw(), current_number_notation());
        if (!typed)
            return std::nullopt;
        double value = *typed;
        if (percentage_ && value > 1)
            value /= 100;
        const double scale = std::pow(10.0, spin_->get_digits());
        if (std::fabs(value) * scale < 1e15)
            value = std::round(value * scale) / scale;
        double lower = 0, upper = 0;
        spin_->get_range(lower, upper);
        if (value < lower)
            value = lower;
        if (value > upper)
            value = upper;
        return value;
    }

    // Sets the value without the button writing it back into its text.
    void hold_silently(double value)
    {
        GtkAdjustment* adjustment = gtk_spin_button_get_adjustment(spin_->gobj());
        const auto matching = GSignalMatchType(G_SIGNAL_MATCH_DATA);
        g_signal_handlers_block_matched(adjustment, matching, 0, 0, nullptr, nullptr, spin_->gobj());
        gtk_adjustment_set_value(adjustment, value);
        g_signal_handlers_unblock_matched(adjustment, matching, 0, 0, nullptr, nullptr, spin_->gobj());
    }

    void compute_if_changed()
    {
        const double value = spin_->get_value();
        if (value == computed_)
            return;
        computed_ = value;
        compute_(value);
    }

    void on_text_changed()
    {
        const std::optional<double> typed = value_of(spin_->get_text());
        const double value = typed ? *typed : committed_;
        if (value != spin_->get_value())
            hold_silently(value);
        compute_if_changed();
    }

    void on_value_changed()
    {
        committed_ = spin_->get_value();
        compute_if_changed();
    }

    int on_input(double* value)
    {
        const Glib::ustring text = spin_->get_text();
        const std::optional<double> typed = value_of(text);
        if (typed) {
            committed_ = *typed;
            if (unmark_.connected()) {
                unmark_.disconnect();
                unmark();
            }
        } else {
            refuse(text);
        }
        *value = committed_;
        return TRUE;
    }

    void refuse(const Glib::ustring& text)
    {
        gtk_widget_error_bell(GTK_WIDGET(spin_->gobj()));
        spin_->modify_base(Gtk::STATE_NORMAL, Gdk::Color("#FFC8C8"));
        Glib::ustring why = text.empty() ? _("The field was empty. The field keeps its value.")
                                         : format_text(_("\u201c%s\u201d is not a number. The field keeps "
                                                         "its value."),
                                                       text.raw());
        const Glib::ustring tip = spin_->get_tooltip_text();
        if (!tip.empty())
            why += "\n" + tip;
        show_tip(why);
        unmark_.disconnect();
        unmark_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &number_field::unmark),
                                                 refused_mark_ms);
    }

    // A tooltip-like note under the field, also for a keyboard user whose
    // pointer is elsewhere.
    void show_tip(const Glib::ustring& text)
    {
        if (!tip_) {
            tip_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
            tip_->set_name("gtk-tooltip");
            tip_->set_border_width(4);
            tip_label_ = Gtk::manage(new Gtk::Label);
            tip_label_->set_line_wrap(true);
            tip_label_->set_max_width_chars(60);
            tip_label_->show();
            tip_->add(*tip_label_);
        }
        tip_label_->set_text(text);
        Glib::RefPtr<Gdk::Window> window = spin_->get_window();
        if (!window)
            return;
        int x = 0, y = 0;
        window->get_origin(x, y);
        const Gtk::Allocation area = spin_->get_allocation();
        if (!spin_->get_has_window()) {
            x += area.get_x();
            y += area.get_y();
        }
        tip_->move(x, y + area.get_height() + 2);
        tip_->show();
    }

    bool unmark()
    {
        spin_->unset_base(Gtk::STATE_NORMAL);
        if (tip_)
            tip_->hide();
        return false;
    }

    Gtk::SpinButton* spin_;
    std::function<void(double)> compute_;
    bool percentage_;
    double committed_;
    double computed_ = std::numeric_limits<double>::quiet_NaN();
    sigc::connection unmark_;
    // Made at the first refusal, not for every field at start-up.
    std::unique_ptr<Gtk::Window> tip_;
    Gtk::Label* tip_label_ = nullptr; // inside tip_
};

} // namespace

void connect_number_field(Gtk::SpinButton* spin, std::function<void(double)> compute, bool percentage_field)
{
    auto* field = new number_field(spin, std::move(compute), percentage_field);
    g_object_set_data_full(G_OBJECT(spin->gobj()), "noisecalc-number-field", field,
                           [](gpointer data) { delete static_cast<number_field*>(data); });
}
