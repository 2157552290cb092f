#include "gui/graph_area.h"

#include <pango/pangocairo.h>

void graph_area::attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, painter paint)
{
    builder->get_widget(id, area_);
    if (!area_)
        return;
    paint_ = std::move(paint);
    area_->add_events(Gdk::POINTER_MOTION_MASK | Gdk::POINTER_MOTION_HINT_MASK | Gdk::LEAVE_NOTIFY_MASK);
    // The graph draws on the window only what changed, each part drawn
    // apart first: neither the toolkit's buffer nor a cleared window is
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
    if (width != drawn_width_ || height != drawn_height_) {
        cache_.forget();
        drawn_width_ = width;
        drawn_height_ = height;
    }
    // What the window asks for is drawn again besides what changed.
    cache_.lost({event->area.x, event->area.y, event->area.width, event->area.height});
    // The text in the window's font, at the resolution and with the
    // antialiasing and hinting of the window's own text.
    graph_look look;
    look.font = area_->get_style()->get_font().to_string();
    PangoContext* context = area_->get_pango_context()->gobj();
    look.resolution = pango_cairo_context_get_resolution(context);
    look.font_options = pango_cairo_context_get_font_options(context);
    Cairo::RefPtr<Cairo::Context> cr = area_->get_window()->create_cairo_context();
    marks_ = paint_(cr->cobj(), width, height, pointer_ ? &*pointer_ : nullptr, look, &cache_);
    ++drawings_;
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
