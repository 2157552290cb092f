#include "gui/graph_area.h"

#include <pango/pangocairo.h>

graph_area::~graph_area()
{
    if (picture_)
        cairo_surface_destroy(picture_);
}

void graph_area::attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, painter paint)
{
    builder->get_widget(id, area_);
    if (!area_)
        return;
    paint_ = std::move(paint);
    area_->add_events(Gdk::POINTER_MOTION_MASK | Gdk::POINTER_MOTION_HINT_MASK | Gdk::LEAVE_NOTIFY_MASK);
    // The area keeps its own picture of the graph and gives the window only
    // what changed: neither the toolkit's buffer nor a cleared window is
    // needed.
    area_->set_double_buffered(false);
    area_->signal_realize().connect(
        [this] { gdk_window_set_back_pixmap(area_->get_window()->gobj(), nullptr, FALSE); }, true);
    area_->signal_expose_event().connect(sigc::mem_fun(*this, &graph_area::on_expose));
    area_->signal_motion_notify_event().connect(sigc::mem_fun(*this, &graph_area::on_motion));
    area_->signal_leave_notify_event().connect(sigc::mem_fun(*this, &graph_area::on_leave));
}

void graph_area::changed()
{
    if (!area_)
        return;
    stale_ = true;
    // Any exposure will do: the drawing finds out itself what changed. The
    // toolkit sends none while the area is not on screen.
    area_->queue_draw_area(0, 0, 1, 1);
}

bool graph_area::on_expose(GdkEventExpose* event)
{
    const Gtk::Allocation size = area_->get_allocation();
    const int width = size.get_width(), height = size.get_height();
    if (width <= 0 || height <= 0)
        return true;
    if (!picture_ || cairo_image_surface_get_width(picture_) != width ||
        cairo_image_surface_get_height(picture_) != height) {
        if (picture_)
            cairo_surface_destroy(picture_);
        picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cache_.forget();
        stale_ = true;
    }
    std::vector<graph_rectangle> shown{{event->area.x, event->area.y, event->area.width, event->area.height}};
    if (stale_) {
        // The text in the window's font, at the resolution and with the
        // antialiasing and hinting of the window's own text.
        graph_look look;
        look.font = area_->get_style()->get_font().to_string();
        PangoContext* context = area_->get_pango_context()->gobj();
        look.resolution = pango_cairo_context_get_resolution(context);
        look.font_options = pango_cairo_context_get_font_options(context);
        cairo_t* cr = cairo_create(picture_);
        marks_ = paint_(cr, width, height, pointer_ ? &*pointer_ : nullptr, look, &cache_);
        cairo_destroy(cr);
        ++drawings_;
        stale_ = false;
        shown.insert(shown.end(), cache_.changed().begin(), cache_.changed().end());
    }
    // The picture where it changed or the window asks for it, each
    // rectangle copied as it is.
    cairo_surface_flush(picture_);
    Cairo::RefPtr<Cairo::Context> cr = area_->get_window()->create_cairo_context();
    cairo_t* window = cr->cobj();
    for (const graph_rectangle& r : shown)
        cairo_rectangle(window, r.x, r.y, r.width, r.height);
    cairo_clip(window);
    cairo_set_operator(window, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(window, picture_, 0, 0);
    cairo_paint(window);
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
