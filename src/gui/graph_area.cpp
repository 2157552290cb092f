#include "gui/graph_area.h"

#include "gui/accessible.h"

#include <pango/pangocairo.h>

#include <cmath>

void graph_area::attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, painter paint,
                        const std::string& name, describer describe)
{
    builder->get_widget(id, area_);
    if (!area_)
        return;
    paint_ = std::move(paint);
    describe_ = std::move(describe);
    // The least size of the description is for the usual text; the graph's
    // texts and lines grow with the user's font and resolution, and so does
    // its least size, which keeps room for its curves.
    area_->get_size_request(least_width_, least_height_);
    gtk_widget_ensure_style(GTK_WIDGET(area_->gobj()));
    fit_least_size();
    area_->signal_style_changed().connect([this](const Glib::RefPtr<Gtk::Style>&) { fit_least_size(); });
    if (nc_accessible(area_)) {
        accessible_ = gtk_widget_get_accessible(GTK_WIDGET(area_->gobj()));
        atk_object_set_name(accessible_, name.c_str());
        atk_object_set_role(accessible_, ATK_ROLE_IMAGE);
    }
    area_->add_events(Gdk::POINTER_MOTION_MASK | Gdk::POINTER_MOTION_HINT_MASK | Gdk::LEAVE_NOTIFY_MASK);
    // Each drawing covers all of the area, its background first: neither a
    // cleared window nor the toolkit's buffer for the exposure is needed.
    area_->set_double_buffered(false);
    // The area has a window of its own at the display from its realisation
    // on, so that the first move of the pointer over it is reported in the
    // area's own coordinates, as every move after it.
    area_->signal_realize().connect(
        [this] {
            GdkWindow* window = area_->get_window()->gobj();
            gdk_window_set_back_pixmap(window, nullptr, FALSE);
            gdk_window_ensure_native(window);
        },
        true);
    // The picture of the background lies on the display of the area's window.
    area_->signal_unrealize().connect([this] { background_.forget(); }, false);
    area_->signal_expose_event().connect(sigc::mem_fun(*this, &graph_area::on_expose));
    area_->signal_motion_notify_event().connect(sigc::mem_fun(*this, &graph_area::on_motion));
    area_->signal_leave_notify_event().connect(sigc::mem_fun(*this, &graph_area::on_leave));
}

void graph_area::fit_least_size()
{
    const double scale = look().scale;
    area_->set_size_request(static_cast<int>(std::lround(least_width_ * scale)),
                            static_cast<int>(std::lround(least_height_ * scale)));
}

void graph_area::changed()
{
    if (!area_)
        return;
    area_->queue_draw();
    if (accessible_ && describe_)
        atk_object_set_description(accessible_, describe_().c_str());
}

graph_look graph_area::look() const
{
    graph_look look;
    const Pango::FontDescription font = area_->get_style()->get_font();
    look.font = font.to_string();
    PangoContext* context = area_->get_pango_context()->gobj();
    look.resolution = pango_cairo_context_get_resolution(context);
    // A size in device units is one in pixels at the resolution.
    const double size = static_cast<double>(font.get_size()) / PANGO_SCALE;
    const double resolution = look.resolution > 0 ? look.resolution : 96;
    look.scale = graph_scale(font.get_size_is_absolute() ? size * 72 / resolution : size, resolution);
    look.font_options = pango_cairo_context_get_font_options(context);
    look.context = context;
    return look;
}

std::vector<graph_mark> graph_area::draw(cairo_t* cr, graph_background* background)
{
    const Gtk::Allocation size = area_->get_allocation();
    return paint_(cr, size.get_width(), size.get_height(), pointer_ ? &*pointer_ : nullptr, look(), background);
}

bool graph_area::on_expose(GdkEventExpose* event)
{
    Cairo::RefPtr<Cairo::Context> cr = area_->get_window()->create_cairo_context();
    cr->rectangle(event->area.x, event->area.y, event->area.width, event->area.height);
    cr->clip();
    draw(cr->cobj(), &background_);
    return true;
}

bool graph_area::on_motion(GdkEventMotion* event)
{
    pointer_ = graph_pointer{event->x, event->y};
    changed();
    // With motion hints, the next motion comes once this one is answered.
    // The answer asks the display where the pointer is; a window that the
    // display has already taken away (the window closing) is no error.
    if (event->is_hint) {
        gdk_error_trap_push();
        gdk_event_request_motions(event);
        gdk_error_trap_pop();
    }
    return true;
}

bool graph_area::on_leave(GdkEventCrossing*)
{
    pointer_.reset();
    changed();
    return true;
}
