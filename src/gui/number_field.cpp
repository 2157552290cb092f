#include "gui/number_field.h"

#include "core/format.h"
#include "core/typed_number.h"
#include "gui/page_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/translation.h"

namespace {

// A number typed, as the field keeps it, and how that differs from what was
// typed.
struct kept_number {
    enum class change { none, above, below, rounded };
    double value = 0;
    change how = change::none;
    // Typed above 1 in a fraction field, and so read as a percentage.
    bool as_percentage = false;
};

// A number as the note names a bound: the field's digits without trailing
// zeros, a real minus sign.
std::string bound_text(double value, int digits)
{
    std::string text = nc_format(("%." + std::to_string(digits) + "f").c_str(), value);
    const std::string point = current_number_notation().decimal_point;
    const auto at = text.find(point);
    if (at != std::string::npos) {
        std::size_t end = text.size();
        while (end > at + point.size() && text[end - 1] == '0')
            --end;
        if (end == at + point.size())
            end = at;
        text.resize(end);
    }
    if (text == "-0")
        text = "0";
    if (!text.empty() && text[0] == '-')
        text.replace(0, 1, "\u2212");
    return text;
}

struct screen_box {
    int x, y, width, height;
};

long overlap(const screen_box& a, const screen_box& b)
{
    const long across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return across > 0 && down > 0 ? across * down : 0;
}

// Where a widget lies on the screen; nothing when it is not on screen.
std::optional<screen_box> box_on_screen(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    // The widgets of a notebook page not shown stay mapped; their windows
    // are not on the screen.
    if (!gtk_widget_get_mapped(widget) || !gdk_window_is_viewable(gtk_widget_get_window(widget)) ||
        !GTK_IS_WINDOW(top) || !gtk_widget_get_window(top))
        return std::nullopt;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y))
        return std::nullopt;
    int left = 0, upper = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &left, &upper);
    GtkAllocation area{};
    gtk_widget_get_allocation(widget, &area);
    return screen_box{left + x, upper + y, area.width, area.height};
}

// The fields on screen within a widget, but `except`.
void fields_on_screen(GtkWidget* widget, GtkWidget* except, std::vector<screen_box>& boxes)
{
    if (widget == except || !gtk_widget_get_mapped(widget))
        return;
    if (GTK_IS_SPIN_BUTTON(widget) || GTK_IS_COMBO_BOX(widget)) {
        if (const auto box = box_on_screen(widget))
            boxes.push_back(*box);
        return;
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it; it = it->next)
            fields_on_screen(GTK_WIDGET(it->data), except, boxes);
        g_list_free(children);
    }
}

// The state of one spin button, owned by the button: it lives as long as
// the widget, and whatever waits on it (the end of a mark) goes with it.
class number_field : public sigc::trackable {
public:
    number_field(Gtk::SpinButton* spin, std::function<void(double)> compute, number_field_options options)
        : spin_(spin), compute_(std::move(compute)), options_(std::move(options)),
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
        // Before the entry's own keys, which do nothing with Escape.
        const auto key = +[](GtkWidget*, GdkEventKey* event, gpointer field) -> gboolean {
            if (event->keyval != GDK_KEY_Escape || (event->state & gtk_accelerator_get_default_mod_mask()) != 0)
                return FALSE;
            return static_cast<number_field*>(field)->restore_before_editing();
        };
        g_signal_connect(button, "key-press-event", G_CALLBACK(key), this);
    }

    // Puts the text of the value committed last back, and computes with
    // that value; false when the text shows it already.
    bool restore_before_editing()
    {
        const double before = committed_;
        const std::string text = text_of(before);
        if (spin_->get_text().raw() == text)
            return false;
        unmark();
        spin_->set_text(text);
        spin_->set_position(-1);
        if (spin_->get_value() != before) {
            hold_silently(before);
            compute_if_changed();
        }
        return true;
    }

    ~number_field() { unmark_.disconnect(); }

private:
    // The number a text stands for in this button: within its range and
    // rounded to its digits, so that what the text shows once committed is
    // what was computed with.
    std::optional<kept_number> read(const Glib::ustring& text) const
    {
        std::optional<double> typed = read_typed_number(text.raw(), current_number_notation());
        if (!typed)
            return std::nullopt;
        kept_number kept;
        double value = *typed;
        if (options_.percentage && value > 1) {
            value /= 100;
            kept.as_percentage = true;
        }
        double lower = 0, upper = 0;
        spin_->get_range(lower, upper);
        if (value < lower) {
            kept.value = lower;
            kept.how = kept_number::change::below;
        } else if (value > upper) {
            kept.value = upper;
            kept.how = kept_number::change::above;
        } else {
            const double scale = std::pow(10.0, spin_->get_digits());
            // Plus 0: a number rounded to nought is 0, not -0.
            if (std::fabs(value) * scale < 1e15 && std::round(value * scale) / scale != value) {
                value = std::round(value * scale) / scale + 0.0;
                kept.how = kept_number::change::rounded;
            }
            kept.value = value;
        }
        return kept;
    }

    // The text the button writes for a value, and for the value it holds.
    std::string text_of(double value) const
    {
        return nc_format(("%." + std::to_string(spin_->get_digits()) + "f").c_str(), value);
    }
    std::string own_text() const { return text_of(spin_->get_value()); }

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
        const Glib::ustring text = spin_->get_text();
        const std::optional<kept_number> typed = read(text);
        const double value = typed ? typed->value : committed_;
        if (value != spin_->get_value())
            hold_silently(value);
        if (readable_ != typed.has_value()) {
            readable_ = typed.has_value();
            if (options_.readable)
                options_.readable(readable_);
        }
        // A note goes with the next edit: a refusal's once the text is a
        // number, any other's at once. The button's own writing of its value
        // (after a refusal, or at the bound) is no edit.
        if (note_ != note::none && text.raw() != own_text() && (typed || note_ != note::refused))
            unmark();
        compute_if_changed();
    }

    void on_value_changed()
    {
        committed_ = spin_->get_value();
        compute_if_changed();
        if (options_.committed)
            options_.committed();
    }

    int on_input(double* value)
    {
        const Glib::ustring text = spin_->get_text();
        const std::optional<kept_number> typed = read(text);
        if (typed) {
            committed_ = typed->value;
            if (typed->how != kept_number::change::none)
                say_kept(text, *typed);
        } else {
            refuse(text);
        }
        *value = committed_;
        // A value that differs from the one held is committed as the
        // button changes to it.
        if (committed_ == spin_->get_value() && options_.committed)
            options_.committed();
        return TRUE;
    }

    void refuse(const Glib::ustring& text)
    {
        gtk_widget_error_bell(GTK_WIDGET(spin_->gobj()));
        const Gdk::Color mark("#FFC8C8");
        spin_->modify_base(Gtk::STATE_NORMAL, mark);
        // The theme's text colour may be a light one.
        const GdkColor text_colour = nc_text_on(*mark.gobj());
        gtk_widget_modify_text(GTK_WIDGET(spin_->gobj()), GTK_STATE_NORMAL, &text_colour);
        Glib::ustring why = text.empty() ? _("The field was empty. The field keeps its value.")
                                         : format_text(_("\u201c%s\u201d is not a number. The field keeps "
                                                         "its value."),
                                                       text.raw());
        const Glib::ustring tip = spin_->get_tooltip_text();
        if (!tip.empty())
            why += "\n" + tip;
        show_note(why, note::refused);
    }

    // Says how a number typed is kept: at a bound of the range, or rounded
    // to the digits the field shows.
    void say_kept(const Glib::ustring& text, const kept_number& kept)
    {
        std::string typed = text.raw();
        const auto first = typed.find_first_not_of(" \t");
        typed = typed.substr(first == std::string::npos ? 0 : first);
        typed = typed.substr(0, typed.find_last_not_of(" \t") + 1);
        if (kept.as_percentage)
            typed += " %";
        const int digits = static_cast<int>(spin_->get_digits());
        std::string said;
        if (kept.how == kept_number::change::rounded) {
            said = format_text(_("%s is shown as %s."), typed, nc_format(("%." + std::to_string(digits) + "f").c_str(),
                                                                         kept.value));
        } else {
            const std::string bound = bound_text(kept.value, digits);
            std::string with_unit = bound;
            if (!options_.unit.empty())
                with_unit += (options_.unit == "\u00b0" ? "" : " ") + options_.unit;
            said = format_text(kept.how == kept_number::change::above ? _("%s is above %s; %s is used.")
                                                                      : _("%s is below %s; %s is used."),
                               typed, with_unit, bound);
        }
        show_note(said, note::kept);
    }

    enum class note { none, refused, kept };

    // A tooltip-like note beside the field, also for a keyboard user whose
    // pointer is elsewhere, for a moment at most.
    void show_note(const Glib::ustring& text, note kind)
    {
        if (!tip_) {
            tip_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
            tip_->set_name("gtk-tooltip");
            tip_->set_border_width(4);
            tip_label_ = Gtk::manage(new Gtk::Label);
            tip_label_->show();
            tip_->add(*tip_label_);
            // A note is for the field where it was made: leaving the field
            // (before the button commits what it holds) or its page takes
            // it away.
            const auto leave = +[](GtkWidget*, GdkEvent*, gpointer field) {
                static_cast<number_field*>(field)->unmark();
                return FALSE;
            };
            const auto hidden = +[](GtkWidget*, gpointer field) { static_cast<number_field*>(field)->unmark(); };
            g_signal_connect(spin_->gobj(), "focus-out-event", G_CALLBACK(leave), this);
            g_signal_connect(spin_->gobj(), "unmap", G_CALLBACK(hidden), this);
        }
        note_ = kind;
        fit_note(text);
        place_note();
        unmark_.disconnect();
        unmark_ = Glib::signal_timeout().connect(
            [this] {
                // The timer ends as it returns, not from within.
                unmark_ = sigc::connection();
                unmark();
                return false;
            },
            refused_mark_ms);
    }

    // Sets the note's text, in lines of 60 characters at most, and the
    // note's size to the text: a label that wraps asks for the height of
    // narrower lines than it is given, and a window shown before keeps its
    // size.
    void fit_note(const Glib::ustring& text)
    {
        GtkWidget* label = GTK_WIDGET(tip_label_->gobj());
        PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(layout),
                                                              gtk_widget_get_style(label)->font_desc, nullptr);
        const int widest = 60 * pango_font_metrics_get_approximate_char_width(metrics) / PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        g_object_unref(layout);
        tip_label_->set_text(text);
        tip_label_->set_line_wrap(width > widest);
        tip_label_->set_size_request(width > widest ? widest : -1, -1);
        tip_->resize(1, 1);
    }

    // Below the field, or else above, right or left of it: the first place
    // where the note covers no other field and stays on the screen; where
    // every place covers one, the place that covers least.
    void place_note()
    {
        GtkWidget* field = GTK_WIDGET(spin_->gobj());
        const std::optional<screen_box> own = box_on_screen(field);
        if (!own)
            return;
        GtkRequisition size{};
        gtk_widget_size_request(GTK_WIDGET(tip_->gobj()), &size);
        std::vector<screen_box> others;
        fields_on_screen(gtk_widget_get_toplevel(field), field, others);
        GdkScreen* screen = gtk_widget_get_screen(field);
        GdkRectangle monitor{};
        gdk_screen_get_monitor_geometry(screen, gdk_screen_get_monitor_at_point(screen, own->x, own->y), &monitor);

        const int gap = 2;
        const screen_box places[] = {
            {own->x, own->y + own->height + gap, size.width, size.height},
            {own->x, own->y - size.height - gap, size.width, size.height},
            {own->x + own->width + gap, own->y, size.width, size.height},
            {own->x - size.width - gap, own->y, size.width, size.height},
        };
        const screen_box* best = nullptr;
        long least = std::numeric_limits<long>::max();
        for (const screen_box& place : places) {
            if (place.x < monitor.x || place.y < monitor.y || place.x + place.width > monitor.x + monitor.width ||
                place.y + place.height > monitor.y + monitor.height)
                continue;
            long covered = 0;
            for (const screen_box& other : others)
                covered += overlap(place, other);
            if (covered < least) {
                least = covered;
                best = &place;
            }
            if (covered == 0)
                break;
        }
        if (!best)
            best = &places[0];
        tip_->move(best->x, best->y);
        tip_->show();
    }

    void unmark()
    {
        if (note_ == note::none)
            return;
        note_ = note::none;
        unmark_.disconnect();
        spin_->unset_base(Gtk::STATE_NORMAL);
        spin_->unset_text(Gtk::STATE_NORMAL);
        tip_->hide();
    }

    Gtk::SpinButton* spin_;
    std::function<void(double)> compute_;
    number_field_options options_;
    double committed_;
    double computed_ = std::numeric_limits<double>::quiet_NaN();
    // Whether the text was a number when it last changed.
    bool readable_ = true;
    note note_ = note::none;
    sigc::connection unmark_;
    // Made at the first note, not for every field at start-up.
    std::unique_ptr<Gtk::Window> tip_;
    Gtk::Label* tip_label_ = nullptr; // inside tip_
};

// Over a field without the keyboard focus, the wheel goes past the field to
// the page around it.
gboolean on_wheel(GtkWidget* field, GdkEventScroll*, gpointer)
{
    GtkWidget* top = gtk_widget_get_toplevel(field);
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    if (focus && (focus == field || gtk_widget_is_ancestor(focus, field)))
        return FALSE;
    // The field's own handling stops here; the event goes on to its parents.
    g_signal_stop_emission_by_name(field, "scroll-event");
    return FALSE;
}

} // namespace

void connect_number_field(Gtk::SpinButton* spin, std::function<void(double)> compute,
                          number_field_options options)
{
    auto* field = new number_field(spin, std::move(compute), std::move(options));
    g_object_set_data_full(G_OBJECT(spin->gobj()), "noisecalc-number-field", field,
                           [](gpointer data) { delete static_cast<number_field*>(data); });
    wheel_changes_only_focused_field(spin);
}

bool restore_before_editing(Gtk::SpinButton* spin)
{
    auto* field = static_cast<number_field*>(g_object_get_data(G_OBJECT(spin->gobj()), "noisecalc-number-field"));
    return field && field->restore_before_editing();
}

void wheel_changes_only_focused_field(Gtk::Widget* field)
{
    g_signal_connect(field->gobj(), "scroll-event", G_CALLBACK(on_wheel), nullptr);
}
