// A page's graph in the window: a drawing area of the description that
// draws the page's graph when the toolkit exposes it, from what the page's
// last computation read and gave, with a readout where the pointer is. A
// change of the page only marks the graph for drawing; the curves are
// sampled when it is drawn, and not at all while its page is not shown. A
// drawing draws on the window only what changed, and what the window asks
// for; what stays is kept by the display (see graph_cache).
//
// From the first change of its page on, the graph is drawn by the display's
// graph_drawer, on a thread of its own, while the toolkit lays out and
// paints the rest of the change. Before that (the window's first painting),
// where the program has one processor and where the display takes no second
// connection, it is drawn in the toolkit's thread: a change straight onto the window, just before the
// toolkit paints the rest of the change, rather than through an exposure
// (the toolkit paints all of a window's exposures through one buffer around
// all of them, which a result on the left and the graph on the right would
// make nearly the size of the page).
#pragma once

#include "draw/graph.h"
#include "gui/graph_drawer.h"

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The drawing areas of the pages' graphs in the description, by ID.
#define NC_PAGE_GRAPHS(GRAPH)                                                  \
    GRAPH(graph_wind) GRAPH(graph_cumulation) GRAPH(graph_industry)            \
    GRAPH(graph_railway) GRAPH(graph_road)

class graph_area {
public:
    graph_area() = default;
    graph_area(const graph_area&) = delete;
    graph_area& operator=(const graph_area&) = delete;

    // A drawing of the page's graph as the page is now: it draws into a
    // context at a size, with the pointer there or none and the parts kept
    // from the drawing before, and returns the figures written.
    using painter = std::function<graph_drawer::drawing()>;

    // Draws into the drawing area `id` of the description with `paint`.
    void attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, painter paint);

    // A painter of a page's graph: `draw` given a copy of what the page
    // keeps of its last computation (taken when a drawing is asked for, so
    // the page's members must outlive the area) between the size and the
    // pointer.
    template <class Draw, class... Kept> static painter of_page(Draw draw, const Kept&... kept)
    {
        return [draw, &kept...]() -> graph_drawer::drawing {
            return [draw, kept...](cairo_t* cr, double width, double height, const graph_pointer* pointer,
                                   const graph_look& look, graph_cache* cache) {
                return draw(cr, width, height, kept..., pointer, look, cache);
            };
        };
    }

    ~graph_area();

    // The page has changed: the graph is drawn again when the window next
    // paints, if it is on screen.
    void changed();

    Gtk::DrawingArea* area() const { return area_; }
    // The figures written by the last drawing, and how many drawings there
    // have been; each waits for the drawings asked for.
    const std::vector<graph_mark>& marks() const { return finished().marks; }
    unsigned drawings() const { return finished().count; }
    // What stays from one drawing to the next.
    const graph_cache& kept() const
    {
        finished();
        return *cache_;
    }

private:
    bool on_expose(GdkEventExpose* event);
    bool on_screen() const;
    bool on_redraw();
    // Draws what changed, and besides that what the window lost (or nothing
    // when null).
    void draw(const GdkRectangle* lost);
    // The look of the window's text.
    graph_look look();
    // From now on drawn by the display's drawer, if it has one.
    void use_drawer();
    // Asks the drawer to draw, as draw().
    void ask_drawer(const GdkRectangle* lost);
    const graph_drawer::drawn& finished() const;
    bool on_motion(GdkEventMotion* event);
    bool on_leave(GdkEventCrossing* event);

    Gtk::DrawingArea* area_ = nullptr;
    painter paint_;
    // The size last drawn at.
    int drawn_width_ = 0;
    int drawn_height_ = 0;
    std::string font_; // of the style, empty until drawn with it
    std::optional<graph_pointer> pointer_;
    graph_drawer::drawn drawn_;
    std::unique_ptr<graph_cache> cache_ = std::make_unique<graph_cache>();
    std::shared_ptr<graph_drawer> drawer_;
    bool drawer_tried_ = false;
    sigc::connection redraw_;
    // The window's own surface, held between drawings: let go, the toolkit
    // makes a new one for each drawing, and the display a new picture of
    // the window with it.
    cairo_surface_t* surface_ = nullptr;
    void let_go_of_surface();
};
