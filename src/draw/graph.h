// Graphs drawn with Cairo and Pango, without the toolkit: levels against a
// logarithmic distance, and horizontal bars of levels. The window draws them
// into its drawing areas; the same calls draw into any Cairo surface (an
// image, a PDF page).
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where the pointer is over a graph, in the graph's units from its top left
// corner.
struct graph_pointer {
    double x = 0;
    double y = 0;
};

struct graph_colour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// A colour from "#RRGGBB" text; black for any other text.
graph_colour graph_colour_of(const std::string& hex);
// A colour moved toward white: share 0 leaves it, 1 makes it white.
graph_colour lighter(const graph_colour& c, double share);

// How a graph is drawn besides what it shows.
struct graph_look {
    std::string font = "Sans 9"; // every text, as a Pango font description
    double resolution = 96;      // of the text, in dots per inch (72 on a PDF page)
    // Antialiasing and hinting of the text as the window's own text has
    // them; null for Cairo's defaults.
    const cairo_font_options_t* font_options = nullptr;
    // The Pango context of the window drawn in, whose font, resolution and
    // options these are, to lay the texts out in; null for one made for the
    // drawing.
    PangoContext* context = nullptr;
    // The widths of the lines and the sizes of the points, as a multiple of
    // those for a text of the usual size (10 points at 96 dpi): a larger
    // font or a finer screen draws them as much larger as its text.
    double scale = 1;
};

// The scale of a graph's lines and points for a text of `points` at
// `resolution` dots per inch: never below 1.
double graph_scale(double points, double resolution);

// A rectangle of a graph in whole pixels.
struct graph_rectangle {
    int x, y, width, height;
};

// A figure that a graph wrote: the level of a curve where it meets a marked
// distance, a marked distance on a level line, or a bar's level or share.
struct graph_mark {
    std::string result; // the page's result that shows the same figure
    double distance = 0; // where it was marked (m); 0 for a bar
    double value = 0;    // the figure itself
    std::string text;    // the figure as written, in the format of its result
    bool on_axes = false; // placed where it belongs; otherwise written at the edge
    graph_rectangle label{}; // on a distance graph, where its label was written
    std::string words;       // its label as written, with an arrow toward a place off the axes
};

// The one picture that a graph shown in a window keeps from one drawing to
// the next: its background (the page's colour, the plot with its level
// bands and grid, the axes with their figures and titles, the legend),
// which does not follow the figures. Made again, on a surface like the one
// drawn on, when the size, the axes' ranges, the names or the look change;
// every drawing lays it down and draws the rest over it.
class graph_background {
public:
    graph_background() = default;
    ~graph_background();
    graph_background(const graph_background&) = delete;
    graph_background& operator=(const graph_background&) = delete;

    // Lays the picture on `cr` when it was made for `key`; otherwise makes
    // it with `draw` (given a context on a new picture) and lays it. The
    // first drawing draws straight onto `cr` (most graphs of a start-up are
    // drawn once, or not again before a change).
    template <class Draw> void lay(cairo_t* cr, double width, double height, const std::string& key, Draw draw)
    {
        if (!used_) {
            used_ = true;
            draw(cr);
            return;
        }
        if (!picture_ || key != key_) {
            cairo_t* on = begin(cr, width, height);
            draw(on);
            end(on, key);
        }
        if (picture_)
            paint(cr);
    }

    // Lets go of the picture (its surface going away).
    void forget();

private:
    cairo_t* begin(cairo_t* cr, double width, double height);
    void end(cairo_t* on, const std::string& key);
    void paint(cairo_t* cr);

    cairo_surface_t* picture_ = nullptr;
    std::string key_;
    bool used_ = false;
};

// ---- Levels against distance -----------------------------------------------

struct distance_curve {
    std::string name; // in the legend
    graph_colour colour;
    const char* format; // of its levels, as the page's results write them
    std::function<double(double)> level_at; // the level at a distance in metres
    bool reference = false; // a reference's curve: drawn thinner and dashed
};

// A horizontal line at a level (a background level, a wanted level).
struct level_line {
    std::string name; // in the legend
    graph_colour colour;
    double level;
};

// A curve whose level a marker writes, with the result that shows the same
// figure on the page.
struct marked_level {
    std::size_t curve;
    std::string result;
};

// A marked distance. Off any line it is a vertical line across the graph
// with its name and distance at the top, and the level of each of its
// curves written where the curve meets it; on a level line it is a point
// on that line with its distance written beside it.
struct distance_marker {
    std::string name; // may be empty
    graph_colour colour;
    double distance;
    std::string distance_format = "%.1f"; // as the page writes the distance
    std::vector<marked_level> levels;
    int on_line = -1;            // index of the level line it sits on, or -1
    std::string distance_result; // on a line: the result that shows the distance
};

struct distance_graph {
    std::string distance_title; // "Distance to the road (m)"
    std::string level_title;    // "Level (dB)"
    graph_colour page;          // around the axes: the page's background
    graph_colour plot;          // behind the curves
    // The level bands behind the curves: the page's colour of a level as
    // "#RRGGBB" text, drawn lighter; none when empty.
    std::function<std::string(double)> band_colour;
    std::vector<distance_curve> curves;
    std::vector<level_line> lines;
    std::vector<distance_marker> markers;
};

// Draws the graph into the rectangle from (0, 0) to (width, height) of the
// context's user space, and with a pointer over its axes a readout of the
// distance there and each curve's level. Returns the figures written at
// the markers. Nothing outside the rectangle is touched; any level or
// distance, infinite or not a number included, draws what can be drawn.
// The curves are drawn in the order listed, the last on top. With a
// background, its picture is laid rather than drawn when it was made for
// this size, these axes and this look.
std::vector<graph_mark> draw_distance_graph(cairo_t* cr, double width, double height,
                                            const distance_graph& graph, const graph_look& look,
                                            const graph_pointer* pointer, graph_background* background = nullptr);

// ---- Bars of levels ---------------------------------------------------------

struct level_bar {
    std::string name;
    graph_colour colour;
    double level;
    const char* level_format;
    std::string level_result;
    double share; // the percentage written beside the bar
    const char* share_format;
    std::string share_result;
};

struct bar_graph {
    std::string level_title; // "Equivalent level (dB)"
    std::string share_title; // heading of the shares beside the bars
    graph_colour page;
    graph_colour plot;
    graph_colour share_colour; // of the shares' text
    std::vector<level_bar> bars;
    // With a reference: its level and share of each bar, in the order of
    // the bars (the level drawn as a thin dashed outline of the bar), and
    // its name in the readout; empty without.
    std::vector<double> reference_levels;
    std::vector<double> reference_shares;
    std::string reference_name;
};

// Draws the bars from top to bottom with a linear level axis, each bar's
// level at its end and its share beside it; with a pointer over the axes, a
// readout of the level there and of the bar it points at. Returns the
// figures written. With a background, as draw_distance_graph.
std::vector<graph_mark> draw_bar_graph(cairo_t* cr, double width, double height, const bar_graph& graph,
                                       const graph_look& look, const graph_pointer* pointer,
                                       graph_background* background = nullptr);

// ---- Pieces, for the tests --------------------------------------------------

// The part of the segment from (x0, y0) to (x1, y1) inside the rectangle
// from (left, top) to (right, bottom); false when none is, or when an end is
// not a number. Infinite ends are taken as far beyond the rectangle.
bool clip_segment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                  double bottom);

// The distance axis (m): from 1 to 2,000 m, widened to take in the given
// distances (those from 1 mm to 10,000 km; others stay off the axis).
struct distance_range {
    double lower;
    double upper;
};
distance_range distance_axis(const std::vector<double>& marked);

// ---- In words ---------------------------------------------------------------

// What a graph shows, in words, for those who do not see it (a screen
// reader reads it as the graph's description): each curve's level at each
// marked distance and at both ends of the distance axis, then where each
// level line is reached, in the user's language and numbers:
// "Lden: 59.5 dB at 50.0 m (Observer), 73.1 dB at 1 m, 31.2 dB at 2000 m;
// Background level 45.0 dB reached at 437.0 m".
std::string describe_distance_graph(const distance_graph& graph);
// Each bar's level and share, top to bottom:
// "Road traffic: 60.0 dB, 7.1% highly annoyed; ...".
std::string describe_bar_graph(const bar_graph& graph);
