// A page's graph in the window: a drawing area of the description that
// draws the page's graph when the toolkit exposes it, from what the page's
// last computation read and gave, with a readout where the pointer is. A
// change of the page only marks the graph for drawing; the curves are
// sampled when it is drawn, and not at all while its page is not shown. A
// drawing draws on the window only what changed, and what the window asks
// for; what stays is kept by the display (see graph_cache).
//
// A change is drawn straight onto the window, just before the toolkit
// paints the rest of the change, rather than through an exposure: the
// toolkit paints all of a window's exposures through one buffer around all
// of them, which a result on the left and the graph on the right would make
// nearly the size of the page.
#pragma once

#include "draw/graph.h"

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

    // Draws the page's graph into a context at a size, with the pointer
    // there or none and the parts kept from the drawing before, and returns
    // the figures written.
    using painter = std::function<std::vector<graph_mark>(cairo_t* cr, double width, double height,
                                                           const graph_pointer* pointer, const graph_look& look,
                                                           graph_cache* cache)>;

    // Draws into the drawing area `id` of the description with `paint`.
    void attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, painter paint);

    // A painter of a page's graph: `draw` given what the page keeps of its
    // last computation (read when the graph is drawn, so they must outlive
    // the area) between the size and the pointer.
    template <class Draw, class... Kept> static painter of_page(Draw draw, const Kept&... kept)
    {
        return [draw, &kept...](cairo_t* cr, double width, double height, const graph_pointer* pointer,
                                const graph_look& look, graph_cache* cache) {
            return draw(cr, width, height, kept..., pointer, look, cache);
        };
    }

    ~graph_area();

    // The page has changed: the graph is drawn again when the window next
    // paints, if it is on screen.
    void changed();

    Gtk::DrawingArea* area() const { return area_; }
    // The figures written by the last drawing, and how many drawings there
    // have been.
    const std::vector<graph_mark>& marks() const { return marks_; }
    unsigned drawings() const { return drawings_; }
    // What stays from one drawing to the next.
    const graph_cache& kept() const { return cache_; }

private:
    bool on_expose(GdkEventExpose* event);
    bool on_screen() const;
    bool on_redraw();
    // Draws what changed, and besides that what the window lost (or nothing
    // when null).
    void draw(const GdkRectangle* lost);
    bool on_motion(GdkEventMotion* event);
    bool on_leave(GdkEventCrossing* event);

    Gtk::DrawingArea* area_ = nullptr;
    painter paint_;
    // The size last drawn at.
    int drawn_width_ = 0;
    int drawn_height_ = 0;
    std::string font_; // of the style, empty until drawn with it
    std::optional<graph_pointer> pointer_;
    std::vector<graph_mark> marks_;
    unsigned drawings_ = 0;
    graph_cache cache_;
    sigc::connection redraw_;
    // The window's own surface, held between drawings: let go, the toolkit
    // makes a new one for each drawing, and the display a new picture of
    // the window with it.
    cairo_surface_t* surface_ = nullptr;
    void let_go_of_surface();
};
