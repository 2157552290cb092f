// A page's graph in the window: a drawing area of the description that
// draws all of the page's graph whenever the toolkit exposes it, from what
// the page's last computation read and gave, with a readout where the
// pointer is. A change of the page asks the toolkit to draw the area again
// (which it does only while the area is on screen); the curves are sampled
// as it is drawn.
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

    // The drawing of the page's graph as the page is now: into a context at
    // a size, with the pointer there or none, in a look, with the picture of
    // its background kept or none; the figures written.
    using painter =
        std::function<std::vector<graph_mark>(cairo_t* cr, double width, double height, const graph_pointer* pointer,
                                              const graph_look& look, graph_background* background)>;

    // What the graph shows in words, as the page is now.
    using describer = std::function<std::string()>;

    // Draws into the drawing area `id` of the description with `paint`. A
    // screen reader reads the area by `name` (translated) and, as its
    // description, by what `describe` says, anew at every change.
    void attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* id, painter paint, const std::string& name,
                describer describe);

    // A painter of a page's graph: `draw` given what the page keeps of its
    // last computation (read when drawn, so the page's members must outlive
    // the area) between the size and the pointer.
    template <class Draw, class... Kept> static painter of_page(Draw draw, const Kept&... kept)
    {
        return [draw, &kept...](cairo_t* cr, double width, double height, const graph_pointer* pointer,
                                const graph_look& look, graph_background* background) {
            return draw(cr, width, height, kept..., pointer, look, background);
        };
    }

    // The page has changed: the graph is drawn again when the window next
    // paints, if it is on screen, and described again.
    void changed();

    Gtk::DrawingArea* area() const { return area_; }

    // Draws the graph as the area shows it (its size, the pointer, the
    // window's text) into a context, with the picture of its background
    // kept when given (see graph_background); what each exposure of the
    // area does. Returns the figures written.
    std::vector<graph_mark> draw(cairo_t* cr, graph_background* background = nullptr);
    // The look of the window's text: its font, resolution, antialiasing and
    // hinting.
    graph_look look() const;

private:
    // Sets the least size: that of the description at the scale of the
    // window's text.
    void fit_least_size();
    bool on_expose(GdkEventExpose* event);
    bool on_motion(GdkEventMotion* event);
    bool on_leave(GdkEventCrossing* event);

    Gtk::DrawingArea* area_ = nullptr;
    painter paint_;
    describer describe_;
    // The least size that the description gives the area.
    int least_width_ = 0, least_height_ = 0;
    // The area's accessible object when a screen reader can read it, else
    // null (and the graph is not described).
    AtkObject* accessible_ = nullptr;
    std::optional<graph_pointer> pointer_;
    // The picture of the graph's background, on the display.
    graph_background background_;
};
