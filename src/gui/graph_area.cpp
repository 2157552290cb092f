#include "gui/graph_area.h"

#include <gdk/gdkx.h>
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
    // The drawer (see use_drawer) draws on the area's own window at the
    // display. Made so at once, the window stays the one the pointer is in
    // when the drawer takes over; made so then, the toolkit would see the
    // pointer leave the area and come back.
    area_->signal_realize().connect(
        [this] {
            GdkWindow* window = area_->get_window()->gobj();
            gdk_window_set_back_pixmap(window, nullptr, FALSE);
            gdk_window_ensure_native(window);
        },
        true);
    area_->signal_unrealize().connect(
        [this] {
            if (drawer_)
                drawer_->let_go_of_window(this);
            let_go_of_surface();
        },
        false);
    // The font of the style, as text, is looked up at the first drawing
    // after each change of style.
    area_->signal_style_changed().connect([this](const Glib::RefPtr<Gtk::Style>&) { font_.clear(); });
    // Drawn in the toolkit's thread, a change's drawing goes to the display
    // in two parts: what lies below the markers as soon as it is laid, so
    // that the display draws it while the markers are drawn, and the rest
    // with the toolkit's painting.
    cache_->when_laid([this] { gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(area_->gobj()))); });
    area_->signal_expose_event().connect(sigc::mem_fun(*this, &graph_area::on_expose));
    area_->signal_motion_notify_event().connect(sigc::mem_fun(*this, &graph_area::on_motion));
    area_->signal_leave_notify_event().connect(sigc::mem_fun(*this, &graph_area::on_leave));
}

graph_area::~graph_area()
{
    redraw_.disconnect();
    if (drawer_)
        drawer_->let_go(this, std::move(cache_));
    let_go_of_surface();
}

void graph_area::let_go_of_surface()
{
    if (surface_)
        cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

void graph_area::changed()
{
    // Nothing to draw while the area is not on screen: showing it exposes
    // all of it. Otherwise drawn in an idle of the main loop, so that all
    // of a change is drawn once. The drawer is asked before the toolkit's
    // layout, and draws while the toolkit lays out and paints the rest of
    // the change. Drawn here, the graph waits until the window is laid out
    // and comes before the toolkit paints what else changed, at the
    // priority of an entry's redisplay of its text: a change typed or
    // stepped into a field is drawn in the same pass of the main loop as
    // the field itself, not in a pass of its own.
    if (!on_screen() || redraw_.connected())
        return;
    // The window's first painting draws the graph here, as the rest of the
    // window; the drawer takes over from the changes after it.
    if (drawn_.count > 0)
        use_drawer();
    redraw_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &graph_area::on_redraw),
                                          drawer_ ? G_PRIORITY_HIGH_IDLE + 5 : G_PRIORITY_HIGH_IDLE + 15);
}

void graph_area::use_drawer()
{
    if (drawer_tried_)
        return;
    drawer_tried_ = true;
    // On one processor the drawer could only take turns with the toolkit,
    // at the cost of a switch between threads each time.
    if (g_get_num_processors() < 2)
        return;
    drawer_ = graph_drawer::of(gtk_widget_get_display(GTK_WIDGET(area_->gobj())));
    if (!drawer_)
        return;
    // What was kept was drawn through the toolkit's connection, its texts
    // laid out with the fonts of the toolkit's thread: the drawer begins
    // afresh, and draws all of the graph first.
    let_go_of_surface();
    cache_ = std::make_unique<graph_cache>();
}

const graph_drawer::drawn& graph_area::finished() const
{
    if (drawer_)
        drawer_->finish(this);
    return drawn_;
}

bool graph_area::on_screen() const
{
    // A page that the notebook does not show keeps its widgets mapped, in a
    // window that is not.
    return area_ && area_->is_drawable() && area_->get_window()->is_viewable();
}

bool graph_area::on_redraw()
{
    // Drawn here, what lies below the markers goes to the display as soon
    // as it is drawn (see attach); the rest with the next pass of the main
    // loop, which asks the display for events, or with the toolkit's
    // painting.
    if (on_screen()) {
        if (drawer_)
            ask_drawer(nullptr);
        else
            draw(nullptr);
    }
    return false;
}

bool graph_area::on_expose(GdkEventExpose* event)
{
    // This drawing shows any change waiting to be drawn.
    redraw_.disconnect();
    if (drawer_)
        ask_drawer(&event->area);
    else
        draw(&event->area);
    return true;
}

graph_look graph_area::look()
{
    // The text in the window's font, at the resolution and with the
    // antialiasing and hinting of the window's own text.
    graph_look look;
    if (font_.empty())
        font_ = area_->get_style()->get_font().to_string();
    look.font = font_;
    PangoContext* context = area_->get_pango_context()->gobj();
    look.resolution = pango_cairo_context_get_resolution(context);
    look.font_options = pango_cairo_context_get_font_options(context);
    return look;
}

void graph_area::ask_drawer(const GdkRectangle* lost)
{
    const Gtk::Allocation size = area_->get_allocation();
    if (size.get_width() <= 0 || size.get_height() <= 0)
        return;
    GdkWindow* window = area_->get_window()->gobj();
    graph_drawer::request what;
    what.look = look();
    what.draw = paint_();
    what.window = GDK_WINDOW_XID(window);
    what.visual = gdk_x11_visual_get_xvisual(gdk_drawable_get_visual(window))->visualid;
    what.width = size.get_width();
    what.height = size.get_height();
    if (what.look.font_options)
        what.font_options.reset(cairo_font_options_copy(what.look.font_options), cairo_font_options_destroy);
    what.pointer = pointer_;
    if (lost)
        what.lost.push_back({lost->x, lost->y, lost->width, lost->height});
    what.cache = cache_.get();
    what.out = &drawn_;
    drawer_->ask(this, std::move(what));
}

void graph_area::draw(const GdkRectangle* lost)
{
    const Gtk::Allocation size = area_->get_allocation();
    const int width = size.get_width(), height = size.get_height();
    if (width <= 0 || height <= 0)
        return;
    if (width != drawn_width_ || height != drawn_height_) {
        cache_->forget();
        drawn_width_ = width;
        drawn_height_ = height;
    }
    if (lost)
        cache_->lost({lost->x, lost->y, lost->width, lost->height});
    const graph_look now = look();
    Cairo::RefPtr<Cairo::Context> cr = area_->get_window()->create_cairo_context();
    cairo_surface_t* target = cairo_get_target(cr->cobj());
    if (target != surface_) {
        let_go_of_surface();
        surface_ = cairo_surface_reference(target);
    }
    drawn_.marks = paint_()(cr->cobj(), width, height, pointer_ ? &*pointer_ : nullptr, now, cache_.get());
    ++drawn_.count;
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
