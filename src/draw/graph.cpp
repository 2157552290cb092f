#include "draw/graph.h"

#include "core/format.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <initializer_list>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

// ---- Numbers and colours ----------------------------------------------------

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The largest graph drawn; a larger one is drawn at this size. Every
// coordinate that reaches Cairo lies within a few times this, far inside
// its fixed-point range.
constexpr double largest_side = 20000;

// Levels are read from -1000 to 1000 dB for the axis; a graph shows at most
// this many decibels below its highest level.
constexpr double level_limit = 1000;
constexpr double widest_level_span = 300;

// Distances from 1 mm to 10,000 km may widen the distance axis.
constexpr double nearest_distance = 1e-3;
constexpr double farthest_distance = 1e7;
constexpr double usual_lower = 1;
constexpr double usual_upper = 2000;

bool is_finite(double v) { return std::isfinite(v); }

double clamp(double v, double lower, double upper) { return v < lower ? lower : (v > upper ? upper : v); }

// A coordinate as it may reach Cairo: kept within reach of the graph.
double safe(double v)
{
    if (!is_finite(v))
        return 0;
    return clamp(v, -4 * largest_side, 4 * largest_side);
}

void set_colour(cairo_t* cr, const graph_colour& c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}


const graph_colour ink = {0.13, 0.13, 0.13};
const graph_colour grid = {0.55, 0.55, 0.55};

// The largest of 1, 2 and 5 times a power of ten not above v, and the
// smallest not below it (v > 0).
double nice_floor(double v)
{
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * decade <= v)
            return m * decade;
    return decade;
}

double nice_ceil(double v)
{
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= v)
            return m * decade;
    return 10 * decade;
}

// A distance as the readout writes it: three figures or whole metres.
std::string distance_text(double d)
{
    const char* format = d < 10 ? "%.2f m" : (d < 100 ? "%.1f m" : "%.0f m");
    return nc_format(format, d);
}

// ---- Text ------------------------------------------------------------------

struct text_size {
    double width;
    double height;
};

// Writes text with Pango in the graph's font, at the look's resolution and
// with its antialiasing and hinting. Each text of a drawing is laid out
// once, into a layout of its own that it is measured and written with
// (most are measured for the layout first, and written after); the layouts
// go with the writer, at the end of the drawing.
class text_writer {
public:
    text_writer(cairo_t* cr, const graph_look& look) : cr_(cr), scale_(look.scale > 1 ? look.scale : 1)
    {
        if (look.context) {
            pango_cairo_update_context(cr, look.context);
            layout_ = pango_layout_new(look.context);
        } else {
            layout_ = pango_cairo_create_layout(cr);
            PangoContext* context = pango_layout_get_context(layout_);
            pango_cairo_context_set_resolution(context, look.resolution > 0 ? look.resolution : 96);
            if (look.font_options)
                pango_cairo_context_set_font_options(context, look.font_options);
            pango_layout_context_changed(layout_);
        }
        font_ = pango_font_description_from_string(look.font.c_str());
        line_height_ = measure("0.9").height;
    }
    ~text_writer()
    {
        for (auto& laid : layouts_)
            g_object_unref(laid.second);
        g_object_unref(layout_);
        pango_font_description_free(font_);
    }
    text_writer(const text_writer&) = delete;
    text_writer& operator=(const text_writer&) = delete;

    double line_height() const { return line_height_; }
    // The scale of the drawing's lines and points (see graph_look).
    double scale() const { return scale_; }

    // Writes from now on on another context (a picture of the graph's
    // background), with the same transformation.
    void draw_on(cairo_t* cr) { cr_ = cr; }

    text_size measure(const std::string& text)
    {
        int width = 0, height = 0;
        pango_layout_get_pixel_size(laid(text), &width, &height);
        return {static_cast<double>(width), static_cast<double>(height)};
    }

    // Writes text so that the point (x, y) is at (xalign, yalign) of its box:
    // (0, 0) its top left corner, (1, 1) its bottom right one.
    text_size write(const std::string& text, double x, double y, double xalign, double yalign)
    {
        const text_size size = measure(text);
        cairo_move_to(cr_, safe(x - xalign * size.width), safe(y - yalign * size.height));
        pango_cairo_show_layout(cr_, laid(text));
        return size;
    }

    // Writes text turned a quarter to the left (reading upward), centred on
    // (x, y). On pixels the text is written level into a mask and the mask
    // laid down turned, pixel for pixel: glyphs turned are glyphs of another
    // size to the font machinery, each rendered anew, at many times the cost
    // of the graph's other text. On a vector surface (a PDF page) the text
    // itself is turned.
    void write_upward(const std::string& text, double x, double y)
    {
        const text_size size = measure(text);
        const double left = std::round(x - size.height / 2), bottom = std::round(y + size.width / 2);
        cairo_matrix_t now;
        cairo_get_matrix(cr_, &now);
        const cairo_surface_type_t target = cairo_surface_get_type(cairo_get_target(cr_));
        const bool on_pixels = (target == CAIRO_SURFACE_TYPE_IMAGE || target == CAIRO_SURFACE_TYPE_XLIB) &&
                               now.xx == 1 && now.yy == 1 && now.xy == 0 && now.yx == 0;
        const int wide = static_cast<int>(size.width), high = static_cast<int>(size.height);
        if (on_pixels && wide > 0 && high > 0 && wide <= 4096 && high <= 4096) {
            cairo_surface_t* mask = cairo_surface_create_similar(cairo_get_target(cr_), CAIRO_CONTENT_ALPHA, wide, high);
            cairo_t* level = cairo_create(mask);
            pango_cairo_show_layout(level, laid(text));
            cairo_destroy(level);
            // The mask's (u, v) to the graph's (left + v, bottom - u).
            cairo_matrix_t turned;
            cairo_matrix_init(&turned, 0, -1, 1, 0, safe(left), safe(bottom));
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            cairo_save(cr_);
            cairo_transform(cr_, &turned);
            cairo_mask(cr_, pattern);
            cairo_restore(cr_);
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(mask);
            return;
        }
        cairo_save(cr_);
        cairo_translate(cr_, safe(left), safe(bottom));
        cairo_rotate(cr_, -M_PI / 2);
        // Laid out apart: the turn changes how the text is laid out.
        PangoLayout* turned = pango_layout_copy(laid(text));
        pango_cairo_update_layout(cr_, turned);
        cairo_move_to(cr_, 0, 0);
        pango_cairo_show_layout(cr_, turned);
        g_object_unref(turned);
        cairo_restore(cr_);
    }

private:
    PangoLayout* laid(const std::string& text)
    {
        const auto found = layouts_.find(text);
        if (found != layouts_.end())
            return found->second;
        PangoLayout* made = pango_layout_new(pango_layout_get_context(layout_));
        pango_layout_set_font_description(made, font_);
        pango_layout_set_text(made, text.data(), static_cast<int>(text.size()));
        layouts_.emplace(text, made);
        return made;
    }

    cairo_t* cr_;
    PangoLayout* layout_ = nullptr; // of the drawing's Pango context
    PangoFontDescription* font_ = nullptr;
    double scale_ = 1;
    double line_height_ = 0;
    std::unordered_map<std::string, PangoLayout*> layouts_;
};

struct box {
    double left, top, width, height;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool contains(double x, double y) const { return x >= left && x <= right() && y >= top && y <= bottom(); }
    bool contains(const box& o) const
    {
        return left <= o.left && top <= o.top && right() >= o.right() && bottom() >= o.bottom();
    }
    bool empty() const { return !(width > 0 && height > 0); }
    bool overlaps(const box& o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
    // What this box and another both cover; empty (no width or height)
    // where they do not overlap.
    box shared_with(const box& o) const
    {
        const double l = std::max(left, o.left), t = std::max(top, o.top);
        return {l, t, std::max(0.0, std::min(right(), o.right()) - l), std::max(0.0, std::min(bottom(), o.bottom()) - t)};
    }
};

bool overlaps_any(const std::vector<box>& boxes, const box& b)
{
    return std::any_of(boxes.begin(), boxes.end(), [&b](const box& o) { return o.overlaps(b); });
}

// Labels written over the curves: each goes where it is wanted, or else to
// the nearest place above or below that overlaps no label placed before it:
// on its own side of its point, else on the other, else moved aside just
// clear of a label in the way (never further from where it was wanted than
// the other side and a little more). Where every place overlaps one (a
// short graph with its markers on one another), it goes where it overlaps
// least.
class label_places {
public:
    explicit label_places(const box& area) : area_(area) {}

    // Keeps labels off a point drawn there.
    void avoid(double x, double y, double radius) { placed_.push_back({x - radius, y - radius, 2 * radius, 2 * radius}); }

    // Places a label wanted at `wanted`, or with its left edge at
    // `other_left` (the other side of its point).
    box place(box wanted, double other_left)
    {
        const double lowest = std::max(area_.top, area_.bottom() - wanted.height);
        wanted.top = clamp(wanted.top, area_.top, lowest);
        // Nearest first, those as near in the order given: sorted by
        // insertion, a few at most, without the buffer of a stable sort.
        const auto sort_nearest = [](std::vector<double>& values, double to) {
            for (std::size_t i = 1; i < values.size(); ++i) {
                const double v = values[i];
                std::size_t j = i;
                for (; j > 0 && std::fabs(v - to) < std::fabs(values[j - 1] - to); --j)
                    values[j] = values[j - 1];
                values[j] = v;
            }
        };
        std::vector<double> tops;
        tops.reserve(1 + 2 * placed_.size());
        tops.push_back(wanted.top);
        for (const box& b : placed_) {
            tops.push_back(b.bottom() + 1);
            tops.push_back(b.top - wanted.height - 1);
        }
        sort_nearest(tops, wanted.top);
        for (const double top : tops) {
            if (top < area_.top || top > lowest)
                continue;
            const box tried{wanted.left, top, wanted.width, wanted.height};
            if (!overlaps_any(placed_, tried)) {
                placed_.push_back(tried);
                return tried;
            }
        }
        // No place free on its own side: the other side, then aside of a
        // label in the way; where none is free either, the place that
        // overlaps least, on any of them.
        box least = wanted;
        double least_overlap = overlap_with_placed(wanted);
        // Each place at `left` in turn, nearest first: true once one is free.
        const auto try_at = [&](double left) {
            for (const double top : tops) {
                if (top < area_.top || top > lowest)
                    continue;
                const box tried{left, top, wanted.width, wanted.height};
                const double overlap = overlap_with_placed(tried);
                if (overlap == 0) {
                    least = tried;
                    return true;
                }
                if (overlap < least_overlap) {
                    least = tried;
                    least_overlap = overlap;
                }
            }
            return false;
        };
        const double reach = std::fabs(other_left - wanted.left) + 48;
        const auto within = [&](double left) {
            return left >= area_.left && left + wanted.width <= area_.right() && std::fabs(left - wanted.left) <= reach;
        };
        try_at(wanted.left); // none free there: only how much each overlaps
        bool found = other_left != wanted.left && within(other_left) && try_at(other_left);
        if (!found) {
            std::vector<double> aside;
            aside.reserve(2 * placed_.size());
            for (const box& b : placed_)
                for (const double left : {b.right() + 1, b.left - wanted.width - 1})
                    if (within(left))
                        aside.push_back(left);
            sort_nearest(aside, wanted.left);
            for (std::size_t k = 0; !found && k < aside.size(); ++k)
                found = try_at(aside[k]);
        }
        placed_.push_back(least);
        return least;
    }

private:
    // The area that a box shares with the labels and points placed so far.
    double overlap_with_placed(const box& b) const
    {
        double shared = 0;
        for (const box& o : placed_) {
            const box both = b.shared_with(o);
            shared += both.width * both.height;
        }
        return shared;
    }

    box area_;
    std::vector<box> placed_;
};

// ---- Axes -------------------------------------------------------------------

struct level_range {
    double lower;
    double upper;
    double step;
};

// The lowest and highest of the levels taken in, those not finite left out.
struct level_span {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void take(double v)
    {
        if (!is_finite(v))
            return;
        v = clamp(v, -level_limit, level_limit);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    void take(const std::vector<double>& values)
    {
        for (double v : values)
            take(v);
    }
};

// A level axis that takes in the span with at most about `most_ticks` steps
// of 1, 2 or 5 times a power of ten.
level_range level_axis(const level_span& span, double most_ticks)
{
    double low = span.low, high = span.high;
    if (!(low <= high)) {
        low = 0;
        high = 100;
    }
    low = std::max(low, high - widest_level_span);
    if (high - low < 10) {
        const double middle = (high + low) / 2;
        low = middle - 5;
        high = middle + 5;
    }
    most_ticks = std::max(2.0, most_ticks);
    double step = 1;
    for (double candidate : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0}) {
        step = candidate;
        if ((high - low) / candidate <= most_ticks)
            break;
    }
    level_range range{std::floor(low / step) * step, std::ceil(high / step) * step, step};
    if (range.upper <= range.lower)
        range.upper = range.lower + step;
    return range;
}

// Maps distances and levels to the plot's rectangle.
struct plot_map {
    box area;
    double log_lower, log_upper;
    double level_lower, level_upper;

    double x(double distance) const
    {
        if (!(distance > 0))
            return not_a_number;
        return area.left + (std::log10(distance) - log_lower) / (log_upper - log_lower) * area.width;
    }
    double distance(double x) const
    {
        return std::pow(10.0, log_lower + (x - area.left) / area.width * (log_upper - log_lower));
    }
    // A level far beyond the axis is taken at ten spans beyond it: the
    // visible part of a line toward it hardly changes, and the coordinate
    // stays small.
    double y(double level) const
    {
        if (std::isnan(level))
            return not_a_number;
        const double span = level_upper - level_lower;
        level = clamp(level, level_lower - 10 * span, level_upper + 10 * span);
        return area.bottom() - (level - level_lower) / span * area.height;
    }
    double level(double y) const
    {
        return level_lower + (area.bottom() - y) / area.height * (level_upper - level_lower);
    }
    bool on_levels(double level) const { return level >= level_lower && level <= level_upper; }
    bool on_distances(double d) const { return d >= std::pow(10.0, log_lower) && d <= std::pow(10.0, log_upper); }
};

// The number of samples of a curve across a plot this wide: a point every
// twenty-four pixels or so draws the smooth curves of the pages without
// visible corners, and each point costs a join in Cairo's stroke.
std::size_t samples_for(double width) { return static_cast<std::size_t>(clamp(width / 24, 24, 150)); }

// The distances at which the curves are sampled: evenly on the logarithmic
// axis, and nowhere else, so that moving a marker leaves the curves as they
// are. A figure at a marker is the curve's own value there; between two
// samples the curve is drawn straight, within a pixel of its true course.
std::vector<double> sample_distances(const distance_range& axis, std::size_t count)
{
    std::vector<double> at;
    at.reserve(count);
    const double low = std::log10(axis.lower), high = std::log10(axis.upper);
    for (std::size_t k = 0; k < count; ++k)
        at.push_back(std::pow(10.0, low + (high - low) * static_cast<double>(k) / static_cast<double>(count - 1)));
    at.front() = axis.lower;
    at.back() = axis.upper;
    return at;
}

void draw_background(cairo_t* cr, double width, double height, const graph_colour& page)
{
    set_colour(cr, page);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

// Dashes along a line across the graph, on whole pixels.
void dashes_across(cairo_t* cr, double y, double from, double to, double thickness, double on, double off,
                   const graph_colour& colour)
{
    if (!(std::isfinite(y) && to > from))
        return;
    y = std::round(y - thickness / 2);
    from = std::round(from);
    for (double x = from; x < to; x += on + off)
        cairo_rectangle(cr, safe(x), safe(y), std::min(on, std::round(to) - x), thickness);
    set_colour(cr, colour);
    cairo_fill(cr);
}

// Dashes down the graph, on whole pixels.
void dashes_down(cairo_t* cr, double x, double from, double to, double thickness, double on, double off,
                 const graph_colour& colour)
{
    if (!(std::isfinite(x) && to > from))
        return;
    x = std::round(x - thickness / 2);
    from = std::round(from);
    for (double y = from; y < to; y += on + off)
        cairo_rectangle(cr, safe(x), safe(y), thickness, std::min(on, std::round(to) - y));
    set_colour(cr, colour);
    cairo_fill(cr);
}

// A point in a white ring.
void dot(cairo_t* cr, double x, double y, double radius, const graph_colour& colour)
{
    cairo_new_path(cr);
    cairo_arc(cr, safe(x), safe(y), radius + 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, safe(x), safe(y), radius, 0, 2 * M_PI);
    set_colour(cr, colour);
    cairo_fill(cr);
}

// A filled rectangle of one colour.
void fill_box(cairo_t* cr, const graph_colour& colour, double alpha, double left, double top, double width,
              double height)
{
    cairo_rectangle(cr, safe(left), safe(top), safe(width), safe(height));
    set_colour(cr, colour, alpha);
    cairo_fill(cr);
}

// A text with its top left corner at (x, y), on a light patch of `behind`
// when given, so that it reads over curves and grid lines.
void write_on_patch(cairo_t* cr, text_writer& text, const std::string& words, double x, double y,
                    const graph_colour& colour, const graph_colour* behind)
{
    if (behind) {
        const text_size size = text.measure(words);
        fill_box(cr, *behind, 0.85, x - 2, y, size.width + 4, size.height);
    }
    set_colour(cr, colour);
    text.write(words, x, y, 0, 0);
}

struct legend_entry {
    std::string name;
    graph_colour colour;
    bool dashed;
    bool thin = false; // a reference's curve: thinner dashes
};

constexpr double sample_length = 22;
constexpr double padding = 6;

// Lays the legend out from `left` to `right` starting at `top`; draws it
// when asked. Returns its bottom.
double legend(cairo_t* cr, text_writer& text, const std::vector<legend_entry>& entries, double left, double right,
              double top, bool draw)
{
    const double row = text.line_height() + 4;
    double x = left, y = top;
    for (const legend_entry& e : entries) {
        const double width = sample_length + 4 + text.measure(e.name).width;
        if (x > left && x + width > right) {
            x = left;
            y += row;
        }
        if (draw) {
            const double middle = std::round(y + row / 2);
            const double thick = std::round(3 * text.scale());
            if (e.dashed && e.thin) {
                dashes_across(cr, middle, x, x + sample_length, std::max(1.0, std::round(text.scale())), 5, 3,
                              e.colour);
            } else if (e.dashed) {
                dashes_across(cr, middle, x, x + sample_length, std::round(2 * text.scale()), 6, 3, e.colour);
            } else {
                set_colour(cr, e.colour);
                cairo_rectangle(cr, safe(x), safe(middle - thick / 2), sample_length, thick);
                cairo_fill(cr);
            }
            set_colour(cr, ink);
            text.write(e.name, x + sample_length + 4, y + row / 2, 0, 0.5);
        }
        x += width + 14;
    }
    return entries.empty() ? top : y + row;
}

// Graph sides that are not numbers, not positive or too large are taken
// as no graph, or at the largest size.
bool usable_size(double& width, double& height)
{
    if (!(width > 0 && height > 0))
        return false;
    width = std::min(width, largest_side);
    height = std::min(height, largest_side);
    return true;
}

// A readout box of lines of text beside the pointer, within the area.
void readout(cairo_t* cr, text_writer& text, const std::vector<std::pair<std::string, graph_colour>>& lines,
             double x, double y, const box& area)
{
    double width = 0, height = 0;
    for (const auto& line : lines) {
        const text_size size = text.measure(line.first);
        width = std::max(width, size.width);
        height += size.height;
    }
    width = std::round(width + 2 * padding);
    height = std::round(height + 2 * padding);
    double left = x + 12;
    if (left + width > area.right())
        left = x - 12 - width;
    left = std::round(std::max(left, area.left));
    const double top = std::round(clamp(y - height - 8, area.top, std::max(area.top, area.bottom() - height)));
    fill_box(cr, {1, 1, 0.93}, 0.95, left, top, width, height);
    cairo_rectangle(cr, left, top, width, 1);
    cairo_rectangle(cr, left, top + height - 1, width, 1);
    cairo_rectangle(cr, left, top, 1, height);
    cairo_rectangle(cr, left + width - 1, top, 1, height);
    set_colour(cr, ink);
    cairo_fill(cr);
    double line_top = top + padding;
    for (const auto& line : lines) {
        set_colour(cr, line.second);
        line_top += text.write(line.first, left + padding, line_top, 0, 0).height;
    }
}

// Arrows for a figure written at an edge because its place is beyond it.
const char* const arrow_up = "\u25b2 ";
const char* const arrow_down = "\u25bc ";
const char* const arrow_left = "\u25c0 ";
const char* const arrow_right = "\u25b6 ";

} // namespace

double graph_scale(double points, double resolution)
{
    // 10 points at 96 dpi: the usual size of a desktop's text.
    const double scale = points * resolution / (10.0 * 96.0);
    return std::isfinite(scale) && scale > 1 ? scale : 1;
}

graph_colour graph_colour_of(const std::string& hex)
{
    if (hex.size() != 7 || hex[0] != '#')
        return {};
    char* end = nullptr;
    const unsigned long value = std::strtoul(hex.c_str() + 1, &end, 16);
    if (*end != '\0')
        return {};
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

graph_colour lighter(const graph_colour& c, double share)
{
    return {c.red + (1 - c.red) * share, c.green + (1 - c.green) * share, c.blue + (1 - c.blue) * share};
}

bool clip_segment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                  double bottom)
{
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1))
        return false;
    // Infinite ends are brought in to a finite point far outside, in the same
    // direction; the visible part of such a segment is then nearly right.
    const double far = 1e6 * (std::fabs(right - left) + std::fabs(bottom - top) + 1);
    x0 = clamp(x0, left - far, right + far);
    x1 = clamp(x1, left - far, right + far);
    y0 = clamp(y0, top - far, bottom + far);
    y1 = clamp(y1, top - far, bottom + far);
    // Liang-Barsky: the segment is x0 + t dx, y0 + t dy for t from 0 to 1.
    const double dx = x1 - x0, dy = y1 - y0;
    double enter = 0, leave = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    const double sx = x0, sy = y0;
    x0 = sx + enter * dx;
    y0 = sy + enter * dy;
    x1 = sx + leave * dx;
    y1 = sy + leave * dy;
    x0 = clamp(x0, left, right);
    x1 = clamp(x1, left, right);
    y0 = clamp(y0, top, bottom);
    y1 = clamp(y1, top, bottom);
    return true;
}

distance_range distance_axis(const std::vector<double>& marked)
{
    distance_range axis{usual_lower, usual_upper};
    for (double d : marked) {
        if (!(d >= nearest_distance && d <= farthest_distance))
            continue;
        if (d < axis.lower * 1.1)
            axis.lower = std::max(nearest_distance, nice_floor(d / 1.1));
        if (d > axis.upper / 1.1)
            axis.upper = std::min(farthest_distance, nice_ceil(d * 1.1));
    }
    return axis;
}

graph_background::~graph_background() { forget(); }

void graph_background::forget()
{
    if (picture_)
        cairo_surface_destroy(picture_);
    picture_ = nullptr;
    key_.clear();
}

cairo_t* graph_background::begin(cairo_t* cr, double width, double height)
{
    forget();
    picture_ = cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR,
                                            static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    key_.clear();
    return cairo_create(picture_);
}

void graph_background::end(cairo_t* on, const std::string& key)
{
    const bool made = cairo_status(on) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(on);
    if (made && cairo_surface_status(picture_) == CAIRO_STATUS_SUCCESS) {
        key_ = key;
        return;
    }
    cairo_surface_destroy(picture_);
    picture_ = nullptr;
}

void graph_background::paint(cairo_t* cr)
{
    cairo_set_source_surface(cr, picture_, 0, 0);
    cairo_paint(cr);
}

namespace {

// Numbers appended to a key as text that tells each of them apart.
void append_numbers(std::string& key, std::initializer_list<double> numbers)
{
    char text[32];
    for (double v : numbers) {
        std::snprintf(text, sizeof text, "%a|", v);
        key += text;
    }
}

// What a background depends on besides the graph's own: the look of its
// text, the decimal point of its figures and its size.
std::string look_key(const graph_look& look, double width, double height)
{
    std::string key = look.font + "|" + std::localeconv()->decimal_point + "|";
    const unsigned long options = look.font_options ? cairo_font_options_hash(look.font_options) : 0UL;
    key += std::to_string(options) + "|";
    append_numbers(key, {look.resolution, look.scale, width, height});
    return key;
}

// Where everything of a distance graph goes.
struct distance_layout {
    double width, height;
    distance_range axis;
    level_range range;
    std::vector<double> level_ticks;
    std::vector<legend_entry> entries;
    plot_map map;
};

// The background, the level bands or the plot's colour, the grid, the axes
// with their figures and titles, and the legend: what stays while the size,
// the axes and the names stay.
void draw_distance_ground(cairo_t* cr, text_writer& text, const distance_graph& graph, const distance_layout& layout)
{
    const plot_map& map = layout.map;
    const box& plot = map.area;
    const level_range& range = layout.range;
    draw_background(cr, layout.width, layout.height, graph.page);
    if (graph.band_colour) {
        cairo_pattern_t* bands = cairo_pattern_create_linear(0, plot.bottom(), 0, plot.top);
        const double span = range.upper - range.lower;
        const double step = span <= 200 ? 5 : (span <= 600 ? 20 : 50);
        std::vector<double> stops{range.lower};
        for (double v = std::ceil(range.lower / step) * step; v < range.upper; v += step)
            stops.push_back(v);
        stops.push_back(range.upper);
        for (double v : stops) {
            const std::string hex = graph.band_colour(v);
            const graph_colour c = hex.empty() ? graph.plot : lighter(graph_colour_of(hex), 0.62);
            cairo_pattern_add_color_stop_rgb(bands, (v - range.lower) / span, c.red, c.green, c.blue);
        }
        cairo_set_source(cr, bands);
        cairo_pattern_destroy(bands);
    } else {
        set_colour(cr, graph.plot);
    }
    cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
    cairo_fill(cr);

    // Lines one pixel wide on whole pixels are filled as rectangles, each
    // kind in one go: far cheaper than stroking every line.
    const auto vertical = [cr](double x, double from, double to) {
        cairo_rectangle(cr, safe(std::round(x)), safe(from), 1, safe(to - from));
    };
    const auto horizontal = [cr](double y, double from, double to) {
        cairo_rectangle(cr, safe(from), safe(std::round(y)), safe(to - from), 1);
    };
    struct tick {
        double at;
        bool major;
        std::string figure; // empty: none
    };
    std::vector<tick> distance_ticks;
    const int first_decade = static_cast<int>(std::floor(map.log_lower + 1e-9));
    const int last_decade = static_cast<int>(std::ceil(map.log_upper - 1e-9));
    const double decade_width = plot.width / (map.log_upper - map.log_lower);
    const bool label_twos_and_fives = decade_width > 6 * text.measure("2000").width;
    for (int decade = first_decade; decade <= last_decade; ++decade)
        for (int m = 1; m <= 9; ++m) {
            const double d = m * std::pow(10.0, decade);
            if (!map.on_distances(d * (1 + 1e-12)) && !map.on_distances(d * (1 - 1e-12)))
                continue;
            const bool labelled = m == 1 || (label_twos_and_fives && (m == 2 || m == 5));
            distance_ticks.push_back({map.x(d), m == 1, labelled ? nc_format("%g", d) : std::string()});
        }
    for (double v : layout.level_ticks)
        horizontal(map.y(v), plot.left, plot.right());
    for (const tick& t : distance_ticks)
        if (t.major)
            vertical(t.at, plot.top, plot.bottom());
    set_colour(cr, grid, 0.35);
    cairo_fill(cr);
    for (const tick& t : distance_ticks)
        if (!t.major)
            vertical(t.at, plot.top, plot.bottom());
    set_colour(cr, grid, 0.15);
    cairo_fill(cr);
    for (double v : layout.level_ticks)
        horizontal(map.y(v), plot.left - 4, plot.left);
    for (const tick& t : distance_ticks)
        vertical(t.at, plot.bottom(), plot.bottom() + (t.major ? 5 : 3));
    // The plot's frame.
    horizontal(plot.top, plot.left, plot.right());
    horizontal(plot.bottom() - 1, plot.left, plot.right());
    vertical(plot.left, plot.top, plot.bottom());
    vertical(plot.right() - 1, plot.top, plot.bottom());
    set_colour(cr, ink);
    cairo_fill(cr);
    for (double v : layout.level_ticks)
        text.write(nc_format("%g", v), plot.left - 6, std::round(map.y(v)) + 0.5, 1, 0.5);
    for (const tick& t : distance_ticks)
        if (!t.figure.empty())
            text.write(t.figure, std::round(t.at) + 0.5, plot.bottom() + 5, 0.5, 0);
    text.write(graph.distance_title, plot.left + plot.width / 2, layout.height - padding, 0.5, 1);
    text.write_upward(graph.level_title, padding + text.line_height() / 2, plot.top + plot.height / 2);
    legend(cr, text, layout.entries, padding, layout.width - padding, padding, true);
}

// Where everything of a bar graph goes.
struct bar_layout {
    double width, height;
    level_range range;
    box plot;
    double row;
};

double bar_x(const bar_layout& layout, double level)
{
    if (std::isnan(level))
        return not_a_number;
    const double span = layout.range.upper - layout.range.lower;
    level = clamp(level, layout.range.lower - 10 * span, layout.range.upper + 10 * span);
    return layout.plot.left + (level - layout.range.lower) / span * layout.plot.width;
}

// The background, the plot, the grid, the level axis with its figures and
// title, the bars' names and the shares' heading.
void draw_bar_ground(cairo_t* cr, text_writer& text, const bar_graph& graph, const bar_layout& layout)
{
    const box& plot = layout.plot;
    draw_background(cr, layout.width, layout.height, graph.page);
    set_colour(cr, graph.plot);
    cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
    cairo_fill(cr);
    std::vector<double> ticks;
    for (double v = layout.range.lower; v <= layout.range.upper + layout.range.step / 2; v += layout.range.step)
        ticks.push_back(v);
    for (double v : ticks)
        cairo_rectangle(cr, safe(std::round(bar_x(layout, v))), plot.top, 1, plot.height);
    set_colour(cr, grid, 0.35);
    cairo_fill(cr);
    for (double v : ticks)
        cairo_rectangle(cr, safe(std::round(bar_x(layout, v))), plot.bottom(), 1, 4);
    cairo_rectangle(cr, plot.left, plot.top, plot.width, 1);
    cairo_rectangle(cr, plot.left, plot.bottom() - 1, plot.width, 1);
    cairo_rectangle(cr, plot.left, plot.top, 1, plot.height);
    cairo_rectangle(cr, plot.right() - 1, plot.top, 1, plot.height);
    set_colour(cr, ink);
    cairo_fill(cr);
    for (double v : ticks)
        text.write(nc_format("%g", v), std::round(bar_x(layout, v)) + 0.5, plot.bottom() + 5, 0.5, 0);
    text.write(graph.level_title, plot.left + plot.width / 2, layout.height - padding, 0.5, 1);
    for (std::size_t k = 0; k < graph.bars.size(); ++k)
        text.write(graph.bars[k].name, plot.left - 8, plot.top + layout.row * (static_cast<double>(k) + 0.5), 1,
                   0.5);
    set_colour(cr, graph.share_colour);
    text.write(graph.share_title, layout.width - padding, padding, 1, 0);
}

} // namespace

std::vector<graph_mark> draw_distance_graph(cairo_t* cr, double width, double height,
                                            const distance_graph& graph, const graph_look& look,
                                            const graph_pointer* pointer, graph_background* background)
{
    std::vector<graph_mark> marks;
    if (!usable_size(width, height))
        return marks;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    text_writer text(cr, look);
    const double line = text.line_height();
    const double scale = text.scale();

    // The distance axis and the samples of every curve on it.
    distance_layout layout;
    layout.width = width;
    layout.height = height;
    std::vector<double> marked;
    for (const distance_marker& m : graph.markers)
        marked.push_back(m.distance);
    layout.axis = distance_axis(marked);
    const std::vector<double> at = sample_distances(layout.axis, samples_for(width));
    std::vector<std::vector<double>> levels(graph.curves.size());
    level_span all_levels;
    for (std::size_t c = 0; c < graph.curves.size(); ++c) {
        for (double d : at)
            levels[c].push_back(graph.curves[c].level_at(d));
        all_levels.take(levels[c]);
    }
    for (const level_line& l : graph.lines)
        all_levels.take(l.level);
    // The figures at the markers, computed once for the axis and the labels.
    std::vector<std::vector<double>> marked_levels(graph.markers.size());
    for (std::size_t m = 0; m < graph.markers.size(); ++m)
        for (const marked_level& ml : graph.markers[m].levels) {
            const double v = ml.curve < graph.curves.size() ? graph.curves[ml.curve].level_at(graph.markers[m].distance)
                                                            : not_a_number;
            marked_levels[m].push_back(v);
            all_levels.take(v);
        }

    // The legend across the top; the axes below it.
    for (const distance_curve& c : graph.curves)
        layout.entries.push_back({c.name, c.colour, c.reference, c.reference});
    for (const level_line& l : graph.lines)
        layout.entries.push_back({l.name, l.colour, true});
    const double legend_bottom = legend(cr, text, layout.entries, padding, width - padding, padding, false);
    const double top = legend_bottom + padding;
    const double bottom = height - (2 * line + padding + 4);
    layout.range = level_axis(all_levels, (bottom - top) / (2.2 * line));
    const level_range& range = layout.range;
    for (double v = range.lower; v <= range.upper + range.step / 2; v += range.step)
        layout.level_ticks.push_back(v);
    double tick_width = 0;
    for (double v : layout.level_ticks)
        tick_width = std::max(tick_width, text.measure(nc_format("%g", v)).width);
    const double left = padding + line + 6 + tick_width + 6;
    // Room on the right for half the figure of the last distance tick.
    const double right = width - padding - std::max(4.0, text.measure(nc_format("%g", layout.axis.upper)).width / 2);
    if (!(right - left > 20 && bottom - top > 20)) {
        draw_background(cr, width, height, graph.page);
        cairo_restore(cr);
        return marks;
    }
    layout.map = {{left, top, right - left, bottom - top},
                  std::log10(layout.axis.lower),
                  std::log10(layout.axis.upper),
                  range.lower,
                  range.upper};
    const plot_map& map = layout.map;
    const box& plot = map.area;
    const auto ground = [&](cairo_t* on) {
        text.draw_on(on);
        draw_distance_ground(on, text, graph, layout);
        text.draw_on(cr);
    };
    if (background) {
        std::string key = look_key(look, width, height) + graph.distance_title + "|" + graph.level_title + "|" +
                          (graph.band_colour ? "bands|" : "|");
        append_numbers(key, {graph.page.red, graph.page.green, graph.page.blue, graph.plot.red, graph.plot.green,
                             graph.plot.blue, layout.axis.lower, layout.axis.upper, range.lower, range.upper,
                             range.step, left, right, top, bottom});
        for (const legend_entry& e : layout.entries) {
            key += e.name + (e.dashed ? (e.thin ? "|.|" : "|-|") : "|");
            append_numbers(key, {e.colour.red, e.colour.green, e.colour.blue});
        }
        background->lay(cr, width, height, key, ground);
    } else {
        ground(cr);
    }

    // Within the plot: the level lines, then the curves in the order listed.
    cairo_save(cr);
    cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
    cairo_clip(cr);
    for (const level_line& l : graph.lines) {
        const double y = map.y(l.level);
        if (is_finite(y) && map.on_levels(l.level))
            dashes_across(cr, y, plot.left, plot.right(), std::round(2 * scale), 8, 4, l.colour);
    }
    cairo_set_line_width(cr, 2.5 * scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The references' curves first, under the page's own.
    std::vector<std::size_t> order;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t c = 0; c < graph.curves.size(); ++c)
            if (graph.curves[c].reference == (pass == 0))
                order.push_back(c);
    for (std::size_t c : order) {
        // Broken where a level is not a number.
        bool drawing = false;
        for (std::size_t k = 0; k < at.size(); ++k) {
            const double x = map.x(at[k]), y = map.y(levels[c][k]);
            if (!(is_finite(x) && is_finite(y))) {
                drawing = false;
                continue;
            }
            if (drawing)
                cairo_line_to(cr, x, y);
            else
                cairo_move_to(cr, x, y);
            drawing = true;
        }
        set_colour(cr, graph.curves[c].colour);
        if (graph.curves[c].reference) {
            // A reference's curve: thinner and dashed, in the same colour.
            static const double dashes[] = {6, 4};
            cairo_set_line_width(cr, 1.25);
            cairo_set_dash(cr, dashes, 2, 0);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_set_line_width(cr, 2.5);
        } else {
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);

    // The markers: lines and points first, then their labels over them.
    label_places places({plot.left + 2, plot.top + 2, plot.width - 4, plot.height - 4});
    constexpr std::size_t no_mark = std::numeric_limits<std::size_t>::max();
    struct pending_label {
        std::string text;
        double x, y; // the point it belongs to
        graph_colour colour;
        bool left_of; // written to the left of the point
        bool below;   // written below the point rather than centred on it
        std::size_t mark = no_mark; // the mark whose figure it writes
    };
    std::vector<pending_label> labels;
    for (std::size_t m = 0; m < graph.markers.size(); ++m) {
        const distance_marker& marker = graph.markers[m];
        const double x = map.x(marker.distance);
        const bool placed = is_finite(x) && map.on_distances(marker.distance);
        // A distance off the axis is written at the edge it lies beyond; one
        // that is not a number at the left edge, without an arrow.
        const bool beyond_right = is_finite(x) && x > plot.right();
        const double shown_x = placed ? x : (beyond_right ? plot.right() - 2 : plot.left + 2);
        const std::string edge =
            placed || std::isnan(marker.distance) ? "" : (beyond_right ? arrow_right : arrow_left);
        const std::string distance_figure = nc_format(marker.distance_format.c_str(), marker.distance);
        const std::string distance = distance_figure + " m";
        if (marker.on_line >= 0 && static_cast<std::size_t>(marker.on_line) < graph.lines.size()) {
            const level_line& on = graph.lines[marker.on_line];
            const double y = map.y(on.level);
            const bool level_placed = is_finite(y) && map.on_levels(on.level);
            if (placed && level_placed) {
                dashes_down(cr, x, y, plot.bottom(), std::round(scale), 3, 3, marker.colour);
                dot(cr, x, y, 4.5 * scale, marker.colour);
                places.avoid(x, y, 5 * scale);
            }
            graph_mark mark;
            mark.result = marker.distance_result;
            mark.distance = marker.distance;
            mark.value = marker.distance;
            mark.text = distance_figure;
            mark.on_axes = placed && level_placed;
            marks.push_back(mark);
            const double label_y = level_placed ? y : (is_finite(y) && y < plot.top ? plot.top : plot.bottom());
            labels.push_back({edge + (marker.name.empty() ? "" : marker.name + ": ") + distance, shown_x, label_y,
                              marker.colour, placed && x > plot.left + plot.width * 0.7, true, marks.size() - 1});
            continue;
        }
        // A thin line of the marker's colour, a shade lighter than the curves
        // it crosses.
        if (placed)
            fill_box(cr, marker.colour, 0.75, std::round(x - scale), plot.top, std::round(2 * scale), plot.height);
        labels.push_back({edge + (marker.name.empty() ? distance : marker.name + ": " + distance), shown_x, plot.top,
                          marker.colour, placed && x > plot.left + plot.width * 0.7, true});
        for (std::size_t k = 0; k < marker.levels.size(); ++k) {
            const marked_level& ml = marker.levels[k];
            const double value = marked_levels[m][k];
            const bool known = ml.curve < graph.curves.size();
            const graph_colour colour = known ? graph.curves[ml.curve].colour : ink;
            graph_mark mark;
            mark.result = ml.result;
            mark.distance = marker.distance;
            mark.value = value;
            mark.text = nc_format(known ? graph.curves[ml.curve].format : "%.1f", value);
            const double y = map.y(value);
            mark.on_axes = placed && is_finite(y) && map.on_levels(value);
            marks.push_back(mark);
            if (mark.on_axes) {
                dot(cr, x, y, 4.5 * scale, colour);
                places.avoid(x, y, 5 * scale);
            }
            // A level off the axis is written at the edge it lies beyond, with
            // an arrow; one that is not a number at the top, without.
            std::string words = mark.text + " dB";
            double label_y = y;
            if (!(is_finite(y) && map.on_levels(value))) {
                const bool above = std::isnan(value) || y < plot.top;
                if (!std::isnan(value))
                    words = (above ? arrow_up : arrow_down) + words;
                label_y = above ? plot.top : plot.bottom();
            }
            labels.push_back({(std::isnan(value) ? std::string() : edge) + words, shown_x, label_y, colour,
                              placed && x > plot.left + plot.width * 0.7, false, marks.size() - 1});
        }
    }
    for (const pending_label& l : labels) {
        const text_size size = text.measure(l.text);
        const double left_of_point = l.x - 8 - size.width, right_of_point = l.x + 8;
        box wanted{l.left_of ? left_of_point : right_of_point, l.below ? l.y + 3 : l.y - size.height / 2, size.width,
                   size.height};
        if (wanted.right() > plot.right() - 2)
            wanted.left = left_of_point;
        if (wanted.left < plot.left + 2)
            wanted.left = plot.left + 4;
        box where = places.place(wanted, wanted.left == right_of_point ? left_of_point : right_of_point);
        where.left = std::round(where.left);
        where.top = std::round(where.top);
        write_on_patch(cr, text, l.text, where.left, where.top, l.colour, &graph.plot);
        if (l.mark != no_mark) {
            marks[l.mark].label = {static_cast<int>(where.left), static_cast<int>(where.top),
                                   static_cast<int>(std::ceil(where.width)), static_cast<int>(std::ceil(where.height))};
            marks[l.mark].words = l.text;
        }
    }

    // The readout where the pointer is.
    if (pointer && plot.contains(pointer->x, pointer->y)) {
        const double d = map.distance(pointer->x);
        fill_box(cr, ink, 0.6, std::round(pointer->x), plot.top, 1, plot.height);
        std::vector<std::pair<std::string, graph_colour>> lines{{distance_text(d), ink}};
        for (const distance_curve& c : graph.curves) {
            const double v = c.level_at(d);
            const double y = map.y(v);
            if (is_finite(y) && map.on_levels(v))
                dot(cr, pointer->x, y, 3.5 * scale, c.colour);
            lines.push_back({c.name + ": " + nc_format(c.format, v) + " dB", c.colour});
        }
        readout(cr, text, lines, pointer->x, pointer->y, plot);
    }
    cairo_restore(cr);
    return marks;
}

std::vector<graph_mark> draw_bar_graph(cairo_t* cr, double width, double height, const bar_graph& graph,
                                       const graph_look& look, const graph_pointer* pointer,
                                       graph_background* background)
{
    std::vector<graph_mark> marks;
    if (!usable_size(width, height))
        return marks;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    text_writer text(cr, look);
    const double line = text.line_height();

    // Names on the left, shares on the right, the bars between.
    double name_width = 0, share_width = text.measure(graph.share_title).width;
    std::vector<std::string> share_texts;
    std::vector<double> levels;
    for (const level_bar& b : graph.bars) {
        name_width = std::max(name_width, text.measure(b.name).width);
        share_texts.push_back(nc_format(b.share_format, b.share));
        levels.push_back(b.level);
    }
    // Room for the widest share there can be, so that the bars keep their
    // place while the shares change.
    share_width = std::max(share_width, text.measure(nc_format("%.1f%%", 100.0)).width);
    for (const std::string& s : share_texts)
        share_width = std::max(share_width, text.measure(s).width);
    levels.push_back(0);
    const double top = padding + line + 4;
    const double bottom = height - (2 * line + padding + 4);
    const double left = padding + name_width + 8;
    const double right = width - padding - share_width - 10;
    if (!(right - left > 20 && bottom - top > 10) || graph.bars.empty()) {
        draw_background(cr, width, height, graph.page);
        cairo_restore(cr);
        return marks;
    }
    bar_layout layout;
    layout.width = width;
    layout.height = height;
    level_span span;
    span.take(levels);
    layout.range = level_axis(span, (right - left) / (4 * text.measure("100").width));
    layout.plot = {left, top, right - left, bottom - top};
    layout.row = layout.plot.height / static_cast<double>(graph.bars.size());
    const box& plot = layout.plot;
    const double row = layout.row;
    const auto ground = [&](cairo_t* on) {
        text.draw_on(on);
        draw_bar_ground(on, text, graph, layout);
        text.draw_on(cr);
    };
    if (background) {
        std::string key = look_key(look, width, height) + graph.level_title + "|" + graph.share_title + "|";
        append_numbers(key, {graph.page.red, graph.page.green, graph.page.blue, graph.plot.red, graph.plot.green,
                             graph.plot.blue, graph.share_colour.red, graph.share_colour.green,
                             graph.share_colour.blue, layout.range.lower, layout.range.upper, layout.range.step,
                             left, right, top, bottom});
        for (const level_bar& b : graph.bars)
            key += b.name + "|";
        background->lay(cr, width, height, key, ground);
    } else {
        ground(cr);
    }

    const double thickness = std::round(std::min(row * 0.7, 3 * line));
    const double zero = bar_x(layout, std::max(layout.range.lower, 0.0));
    for (std::size_t k = 0; k < graph.bars.size(); ++k) {
        const level_bar& b = graph.bars[k];
        const double middle = plot.top + row * (static_cast<double>(k) + 0.5);
        const text_size share_size = text.measure(share_texts[k]);
        set_colour(cr, graph.share_colour);
        text.write(share_texts[k], std::round(width - padding - share_size.width),
                   std::round(middle - share_size.height / 2), 0, 0);

        graph_mark level;
        level.result = b.level_result;
        level.value = b.level;
        level.text = nc_format(b.level_format, b.level);
        const double end = bar_x(layout, b.level);
        level.on_axes = is_finite(end) && b.level >= layout.range.lower && b.level <= layout.range.upper;
        graph_mark share;
        share.result = b.share_result;
        share.value = b.share;
        share.text = share_texts[k];
        share.on_axes = true;
        marks.push_back(level);
        marks.push_back(share);

        if (is_finite(end)) {
            double x0 = zero, y0 = middle, x1 = end, y1 = middle;
            if (clip_segment(x0, y0, x1, y1, plot.left, plot.top, plot.right(), plot.bottom())) {
                const double bar_left = std::round(std::min(x0, x1)), bar_right = std::round(std::max(x0, x1));
                const double bar_top = std::round(middle - thickness / 2);
                fill_box(cr, ink, 0.7, bar_left, bar_top, bar_right - bar_left + 1, thickness);
                if (bar_right - bar_left > 1 && thickness > 2)
                    fill_box(cr, b.colour, 1, bar_left + 1, bar_top + 1, bar_right - bar_left - 1, thickness - 2);
            }
        }
        // The reference's level: a thin dashed outline of its bar.
        if (k < graph.reference_levels.size()) {
            const double reference_end = bar_x(layout, graph.reference_levels[k]);
            double x0 = zero, y0 = middle, x1 = reference_end, y1 = middle;
            if (is_finite(reference_end) &&
                clip_segment(x0, y0, x1, y1, plot.left, plot.top, plot.right(), plot.bottom())) {
                static const double dashes[] = {4, 3};
                const double bar_top = std::round(middle - thickness / 2) - 2.5;
                cairo_save(cr);
                cairo_set_line_width(cr, 1);
                cairo_set_dash(cr, dashes, 2, 0);
                cairo_rectangle(cr, std::round(std::min(x0, x1)) + 0.5, bar_top,
                                std::round(std::abs(x1 - x0)), thickness + 5);
                set_colour(cr, ink);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        }
        // A level beyond the axis has an arrow toward it; one that is not a
        // number none.
        const bool arrow = !level.on_axes && !std::isnan(b.level);
        const std::string words = (arrow ? arrow_right : "") + level.text + " dB";
        marks[marks.size() - 2].words = words;
        const text_size size = text.measure(words);
        double at = is_finite(end) ? clamp(end, plot.left, plot.right()) + 6 : plot.left + 6;
        if (at + size.width > plot.right() - 2)
            at = std::max(plot.left + 2, clamp(end, plot.left, plot.right()) - 6 - size.width);
        const graph_colour behind = lighter(b.colour, 0.6);
        write_on_patch(cr, text, words, std::round(at), std::round(middle - size.height / 2), ink, &behind);
    }

    if (pointer && plot.contains(pointer->x, pointer->y)) {
        const double level =
            layout.range.lower + (pointer->x - plot.left) / plot.width * (layout.range.upper - layout.range.lower);
        const std::size_t k = std::min(graph.bars.size() - 1,
                                       static_cast<std::size_t>(clamp((pointer->y - plot.top) / row, 0,
                                                                      static_cast<double>(graph.bars.size() - 1))));
        const level_bar& b = graph.bars[k];
        fill_box(cr, ink, 0.6, std::round(pointer->x), plot.top, 1, plot.height);
        std::vector<std::pair<std::string, graph_colour>> lines{
            {nc_format("%.1f dB", level), ink},
            {b.name + ": " + nc_format(b.level_format, b.level) + " dB", ink},
            {graph.share_title + ": " + nc_format(b.share_format, b.share), graph.share_colour}};
        if (k < graph.reference_levels.size())
            lines.push_back(
                {graph.reference_name + ": " + nc_format(b.level_format, graph.reference_levels[k]) + " dB", ink});
        if (k < graph.reference_shares.size())
            lines.push_back({graph.reference_name + ", " + graph.share_title + ": " +
                                 nc_format(b.share_format, graph.reference_shares[k]),
                             graph.share_colour});
        readout(cr, text, lines, pointer->x, pointer->y, plot);
    }
    cairo_restore(cr);
    return marks;
}
