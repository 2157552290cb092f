#include "draw/graph.h"

#include "core/format.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

// Texts laid out in one Pango context with a graph's look, kept from one
// drawing to the next.
struct graph_text_cache {
    // Texts beyond this many are let go all at once: the figures of a page
    // change with its inputs, the rest stays.
    static constexpr std::size_t most_texts = 256;

    PangoContext* context = nullptr;
    std::string look_key;
    cairo_matrix_t matrix{};
    // Each text laid out, with its size in pixels once measured.
    struct laid_text {
        PangoLayout* layout;
        int width = -1, height = -1;
    };
    std::unordered_map<std::string, laid_text> layouts;
    // Numbers as written, by format and value, in the locale's decimal
    // point: the figures of the axes are written again at every drawing.
    std::string figures_point;
    std::unordered_map<std::string, std::string> figures;

    graph_text_cache() = default;
    graph_text_cache(const graph_text_cache&) = delete;
    graph_text_cache& operator=(const graph_text_cache&) = delete;
    ~graph_text_cache()
    {
        forget();
        if (context)
            g_object_unref(context);
    }

    void forget()
    {
        for (auto& kept : layouts)
            g_object_unref(kept.second.layout);
        layouts.clear();
    }

    // A context for this look, made afresh when the look changed.
    void use(const graph_look& look)
    {
        const char* point = std::localeconv()->decimal_point;
        if (figures_point != point) {
            figures.clear();
            figures_point = point;
        }
        std::string key = look.font + "|";
        const unsigned long options = look.font_options ? cairo_font_options_hash(look.font_options) : 0UL;
        append_bytes(key, look.resolution);
        append_bytes(key, options);
        if (context && look_key == key)
            return;
        forget();
        if (context)
            g_object_unref(context);
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(context, look.resolution > 0 ? look.resolution : 96);
        if (look.font_options)
            pango_cairo_context_set_font_options(context, look.font_options);
        PangoFontDescription* font = pango_font_description_from_string(look.font.c_str());
        pango_context_set_font_description(context, font);
        pango_font_description_free(font);
        look_key = std::move(key);
        cairo_matrix_init_identity(&matrix);
    }

    // Follows the transformation of a context drawn on. Updating the Pango
    // context lays every kept text out again, so it is updated only when
    // the transformation differs from the last one.
    void follow(cairo_t* cr)
    {
        cairo_matrix_t now;
        cairo_get_matrix(cr, &now);
        if (now.xx == matrix.xx && now.yx == matrix.yx && now.xy == matrix.xy && now.yy == matrix.yy &&
            now.x0 == matrix.x0 && now.y0 == matrix.y0)
            return;
        pango_cairo_update_context(cr, context);
        matrix = now;
        for (auto& kept : layouts)
            kept.second.width = kept.second.height = -1;
    }

    const std::string& figure(const char* format, double value)
    {
        std::string key(format);
        append_bytes(key, value);
        const auto found = figures.find(key);
        if (found != figures.end())
            return found->second;
        if (figures.size() >= most_texts)
            figures.clear();
        return figures.emplace(std::move(key), nc_format(format, value)).first->second;
    }

    laid_text& laid(const std::string& text)
    {
        const auto found = layouts.find(text);
        if (found != layouts.end())
            return found->second;
        if (layouts.size() >= most_texts)
            forget();
        PangoLayout* made = pango_layout_new(context);
        pango_layout_set_text(made, text.data(), static_cast<int>(text.size()));
        return layouts.emplace(text, laid_text{made}).first->second;
    }
};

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

bool same_colour(const graph_colour& a, const graph_colour& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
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

// Writes text with Pango in the graph's font. Laying a text out costs more
// than the rest of writing it: with texts kept from drawing to drawing (of
// a graph_cache) each text is laid out once in one Pango context for as long
// as the look stays; without, one layout serves all texts of a drawing and
// keeps the text last measured, which is mostly the one written next.
class text_writer {
public:
    text_writer(cairo_t* cr, const graph_look& look, graph_text_cache* kept = nullptr)
        : cr_(cr), look_(look), kept_(kept)
    {
        if (kept_) {
            kept_->use(look);
            kept_->follow(cr);
        } else {
            layout_ = pango_cairo_create_layout(cr);
            configure(pango_layout_get_context(layout_), look);
            pango_layout_context_changed(layout_);
            set_font(layout_, look);
        }
        line_height_ = measure("0.9").height;
    }
    ~text_writer()
    {
        if (layout_)
            g_object_unref(layout_);
    }
    text_writer(const text_writer&) = delete;
    text_writer& operator=(const text_writer&) = delete;

    double line_height() const { return line_height_; }

    // A number as printf writes it with `format`.
    std::string figure(const char* format, double value)
    {
        return kept_ ? kept_->figure(format, value) : nc_format(format, value);
    }

    text_size measure(const std::string& text)
    {
        int width = 0, height = 0;
        if (kept_) {
            graph_text_cache::laid_text& kept = kept_->laid(text);
            if (kept.width < 0)
                pango_layout_get_pixel_size(kept.layout, &kept.width, &kept.height);
            width = kept.width;
            height = kept.height;
        } else {
            pango_layout_get_pixel_size(layout_for(text), &width, &height);
        }
        return {static_cast<double>(width), static_cast<double>(height)};
    }

    // Writes text so that the point (x, y) is at (xalign, yalign) of its box:
    // (0, 0) its top left corner, (1, 1) its bottom right one.
    text_size write(const std::string& text, double x, double y, double xalign, double yalign)
    {
        const text_size size = measure(text);
        write_on(cr_, text, x - xalign * size.width, y - yalign * size.height);
        return size;
    }

    // Writes text with its top left corner at (x, y) on another context
    // like the writer's (one that draws into a picture of the same surface).
    void write_on(cairo_t* cr, const std::string& text, double x, double y)
    {
        cairo_move_to(cr, safe(x), safe(y));
        pango_cairo_show_layout(cr, layout_for(text));
    }

    const graph_look& look() const { return look_; }

    // Writes text turned a quarter to the left (reading upward), centred on
    // (x, y). On pixels the text is written level into a mask of its own,
    // and the mask laid down turned: glyphs turned are glyphs of another
    // font, each drawn anew, at several times the cost of all other text of
    // a graph. On a vector surface (a PDF page) the text itself is turned,
    // in a layout of its own: turning a shared context would lay out every
    // other text again.
    void write_upward(const std::string& text, double x, double y)
    {
        cairo_matrix_t now;
        cairo_get_matrix(cr_, &now);
        const cairo_surface_type_t target = cairo_surface_get_type(cairo_get_target(cr_));
        const bool on_pixels = (target == CAIRO_SURFACE_TYPE_IMAGE || target == CAIRO_SURFACE_TYPE_XLIB) &&
                               now.xx == 1 && now.yy == 1 && now.xy == 0 && now.yx == 0;
        if (on_pixels) {
            const text_size size = measure(text);
            const int wide = static_cast<int>(size.width), high = static_cast<int>(size.height);
            if (wide <= 0 || high <= 0 || wide > 4096 || high > 4096)
                return;
            // Kept where the surface drawn on is (on a window: by the
            // display, with the glyphs it already holds).
            cairo_surface_t* mask =
                cairo_surface_create_similar(cairo_get_target(cr_), CAIRO_CONTENT_ALPHA, wide, high);
            cairo_t* level = cairo_create(mask);
            pango_cairo_show_layout(level, layout_for(text));
            cairo_destroy(level);
            // Text space (u, v) to the graph: (left + v, bottom - u), whole
            // pixels apart so that each pixel of the mask lands on one.
            cairo_matrix_t turned;
            cairo_matrix_init(&turned, 0, -1, 1, 0, std::round(safe(x - high / 2.0)),
                              std::round(safe(y + wide / 2.0)));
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
        PangoLayout* turned = pango_cairo_create_layout(cr_);
        configure(pango_layout_get_context(turned), look_);
        pango_layout_context_changed(turned);
        set_font(turned, look_);
        pango_layout_set_text(turned, text.data(), static_cast<int>(text.size()));
        int width = 0, height = 0;
        pango_layout_get_pixel_size(turned, &width, &height);
        cairo_translate(cr_, safe(x - height / 2.0), safe(y + width / 2.0));
        cairo_rotate(cr_, -M_PI / 2);
        pango_cairo_update_layout(cr_, turned);
        cairo_move_to(cr_, 0, 0);
        pango_cairo_show_layout(cr_, turned);
        g_object_unref(turned);
        cairo_restore(cr_);
    }

    static void configure(PangoContext* context, const graph_look& look)
    {
        pango_cairo_context_set_resolution(context, look.resolution > 0 ? look.resolution : 96);
        if (look.font_options)
            pango_cairo_context_set_font_options(context, look.font_options);
    }

    static void set_font(PangoLayout* layout, const graph_look& look)
    {
        PangoFontDescription* font = pango_font_description_from_string(look.font.c_str());
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
    }

private:
    PangoLayout* layout_for(const std::string& text)
    {
        if (kept_)
            return kept_->laid(text).layout;
        if (text != current_) {
            current_ = text;
            pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
        }
        return layout_;
    }

    cairo_t* cr_;
    const graph_look& look_;
    graph_text_cache* kept_;
    PangoLayout* layout_ = nullptr;
    double line_height_ = 0;
    std::string current_;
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

// ---- What a drawing lays over its ground ------------------------------------

// The numbers of a thing drawn: held in place up to the points of a curve's
// piece (most things hold fewer), beyond that on the heap. A drawing makes
// and drops a few dozen of them, and a curve that stayed is copied whole
// from the drawing before.
class number_list {
public:
    number_list() = default;
    number_list(std::initializer_list<double> values) { assign(values.begin(), values.size()); }
    number_list(const std::vector<double>& values) { assign(values.data(), values.size()); }
    number_list(std::vector<double>&& values)
    {
        if (values.size() > held_in_place) {
            size_ = values.size();
            spilled_ = std::move(values);
        } else {
            assign(values.data(), values.size());
        }
    }

    void assign(const double* values, std::size_t count)
    {
        size_ = count;
        if (count > held_in_place) {
            spilled_.assign(values, values + count);
        } else {
            spilled_.clear();
            std::copy(values, values + count, in_place_.begin());
        }
    }
    const double* data() const { return size_ > held_in_place ? spilled_.data() : in_place_.data(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const double* begin() const { return data(); }
    const double* end() const { return data() + size_; }
    double operator[](std::size_t k) const { return data()[k]; }

private:
    static constexpr std::size_t held_in_place = 14;
    std::array<double, held_in_place> in_place_{};
    std::vector<double> spilled_;
    std::size_t size_ = 0;
};

// One thing drawn over the ground, with the box of the pixels it may touch
// and a summary of all that decides those pixels. A graph kept in a cache
// draws anew only where things differ from its drawing before: where a
// thing is gone, has come or has changed.
struct scene_item {
    enum class kind { rectangles, line, dot, text } what = kind::rectangles;
    graph_colour colour{};
    double alpha = 1;
    // rectangles: x, y, width, height of each; line: x, y of each point;
    // dot: x, y, radius; text: x, y of its top left corner.
    number_list numbers{};
    double line_width = 0;
    std::string words{};
    bool patched = false; // text on a patch of `behind`
    graph_colour behind{};
    box covers{0, 0, 0, 0};
    std::uint64_t summary = 0;
    int curve = -1; // line: the curve of the scene it is a piece of
};

// A curve as plotted: its points in pixels, the plot it is drawn within
// (and two pixels around it), and the points where that edge cut it off
// (there a piece ends squared at the edge, as the whole curve does not).
struct plotted_curve {
    graph_colour colour{};
    double width = 0;
    std::vector<double> xs, ys;
    box area{0, 0, 0, 0};
    std::vector<double> cuts; // x, y of each
};

// FNV-1a over the values, eight bytes at a step, each step's high bits
// folded down.
class summary_of {
public:
    summary_of& add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t k = 0;
        for (; k + 8 <= size; k += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + k, sizeof word);
            step(word);
        }
        for (; k < size; ++k)
            step(bytes[k]);
        return *this;
    }
    summary_of& add(double value) { return add(&value, sizeof value); }
    summary_of& add(const graph_colour& c) { return add(c.red).add(c.green).add(c.blue); }
    std::uint64_t value() const { return hash_; }

private:
    void step(std::uint64_t value)
    {
        hash_ ^= value;
        hash_ *= 1099511628211ULL;
        hash_ ^= hash_ >> 32;
    }

    std::uint64_t hash_ = 14695981039346656037ULL;
};

// Runs of points, one after another in `points`: run k from number
// starts[k] to starts[k + 1].
struct point_runs {
    const std::vector<double>& points;
    const std::vector<std::size_t>& starts;
    std::size_t count() const { return starts.size() - 1; }
    const double* run(std::size_t k) const { return points.data() + starts[k]; }
    std::size_t numbers(std::size_t k) const { return starts[k + 1] - starts[k]; }
};

// Fills the runs as lines of the width.
void fill_runs(cairo_t* cr, const point_runs& runs, double width)
{
    for (std::size_t k = 0; k < runs.count(); ++k)
        add_widened_line(cr, runs.run(k), runs.numbers(k), width);
    cairo_fill(cr);
}

// The same, filled band by band across the graph, each band clipped to its
// whole pixels. A fill is drawn through a mask the size of its bounding
// box: a curve across the whole graph filled at once costs a mask of the
// graph's size, in bands only the strips along the curve. Each band gets
// the segments that reach into it with one more on either side, so that
// the line is shaped there as it is whole; the bands do not overlap.
void fill_runs_in_bands(cairo_t* cr, const point_runs& runs, double width)
{
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    for (std::size_t k = 0; k + 1 < runs.points.size(); k += 2) {
        const double x = safe(runs.points[k]), y = safe(runs.points[k + 1]);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    constexpr double narrowest_band = 256, most_bands = 16;
    const double reach = width + 2; // how far the line's outline goes past its points
    if (!(right - left > 1.5 * narrowest_band)) {
        fill_runs(cr, runs, width);
        return;
    }
    top = std::floor(top - reach);
    bottom = std::ceil(bottom + reach);
    const double first = std::floor(left - reach), last = std::ceil(right + reach);
    const double band_width = std::max(narrowest_band, std::ceil((last - first) / most_bands));
    for (double from = first; from < last; from += band_width) {
        const double to = std::min(last, from + band_width);
        cairo_save(cr);
        cairo_rectangle(cr, from, top, to - from, bottom - top);
        cairo_clip(cr);
        for (std::size_t r = 0; r < runs.count(); ++r) {
            const double* run = runs.run(r);
            const std::size_t points = runs.numbers(r) / 2;
            if (points == 1) // a square, in every band: each shows its share
                add_widened_line(cr, run, 2, width);
            // Whether segment s (points s and s + 1) reaches into the band.
            const auto reaches = [&](std::size_t s) {
                const double x0 = safe(run[2 * s]), x1 = safe(run[2 * s + 2]);
                return std::max(x0, x1) + reach > from && std::min(x0, x1) - reach < to;
            };
            for (std::size_t s = 0; s + 1 < points;) {
                if (!reaches(s)) {
                    ++s;
                    continue;
                }
                std::size_t end = s; // the last segment of this stretch
                while (end + 2 < points && reaches(end + 1))
                    ++end;
                const std::size_t from_point = s > 0 ? s - 1 : 0;
                const std::size_t to_point = std::min(points - 1, end + 2);
                add_widened_line(cr, run + 2 * from_point, 2 * (to_point - from_point + 1), width);
                s = end + 1;
            }
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// A point in a white ring: two fills of circles flattened coarsely, cheaper
// than a stroke and fine circles, and the same at this size.
void fill_dot(cairo_t* cr, double x, double y, double radius, const graph_colour& colour)
{
    cairo_save(cr);
    cairo_set_tolerance(cr, 0.25);
    cairo_new_path(cr);
    cairo_arc(cr, safe(x), safe(y), radius + 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, safe(x), safe(y), radius, 0, 2 * M_PI);
    set_colour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A text on a light patch of `behind`, when given, so that it reads over
// curves and grid lines, with its top left corner at (x, y).
void write_on_patch(cairo_t* cr, text_writer& text, const std::string& words, double x, double y,
                    const graph_colour& colour, const graph_colour* behind)
{
    if (behind) {
        const text_size size = text.measure(words);
        set_colour(cr, *behind, 0.85);
        cairo_rectangle(cr, safe(x - 2), safe(y), safe(size.width + 4), safe(size.height));
        cairo_fill(cr);
    }
    set_colour(cr, colour);
    text.write_on(cr, words, x, y);
}

// Dots and texts on patches drawn once each into a small picture like the
// surface drawn on, and laid from there when drawn again alike: a dot
// filled anew costs the display two circles to rasterize, a text its patch
// and each of its glyphs; a kept one costs a copy of a few pixels. A dot is
// kept by colour, radius and where its centre lies within its pixel, a text
// on whole pixels by its words and colours; laid on whole pixels, each
// covers the pixels that drawing it there does.
class stamp_set {
public:
    stamp_set() = default;
    stamp_set(const stamp_set&) = delete;
    stamp_set& operator=(const stamp_set&) = delete;
    ~stamp_set() { forget(); }

    void forget()
    {
        for (stamp& s : stamps_)
            cairo_surface_destroy(s.surface);
        stamps_.clear();
    }

    // Lays the dot at (x, y) on `cr`, which draws in the surface's own
    // pixels; false, with nothing drawn, where no stamp can be made.
    bool lay_dot(cairo_t* cr, double x, double y, double radius, const graph_colour& colour)
    {
        if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6 && radius > 0 && radius < 64))
            return false;
        const double left = std::floor(x), top = std::floor(y);
        const double dx = x - left, dy = y - top;
        const int margin = static_cast<int>(std::ceil(radius)) + 3, side = 2 * margin + 1;
        std::string key = "dot";
        append_bytes(key, colour);
        for (double v : {radius, dx, dy})
            append_bytes(key, v);
        return lay(cr, key, left - margin, top - margin, side, side,
                   [&](cairo_t* on) { fill_dot(on, margin + dx, margin + dy, radius, colour); });
    }

    // Lays a text on a patch as write_on_patch writes it, where its corner
    // lies on whole pixels and the text is not antialiased by the screen's
    // colour components (a picture of its own has none to follow). A text
    // without a patch (the readout's, new at every move of the pointer)
    // costs less written than stamped.
    bool lay_text(cairo_t* cr, text_writer& text, const std::string& words, double x, double y,
                  const graph_colour& colour, const graph_colour* behind)
    {
        const cairo_font_options_t* options = text.look().font_options;
        if (!behind || !(std::fabs(x) < 1e6 && std::fabs(y) < 1e6 && x == std::round(x) && y == std::round(y)) ||
            (options && cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_SUBPIXEL))
            return false;
        const text_size size = text.measure(words);
        if (!(size.width < 4096 && size.height < 4096))
            return false;
        // Room for the patch and for glyphs that reach out of their box.
        const int margin = 5;
        const int wide = static_cast<int>(std::ceil(size.width)) + 2 * margin,
                  high = static_cast<int>(std::ceil(size.height)) + 2 * margin;
        std::string key = "text" + words + "|";
        append_bytes(key, colour);
        append_bytes(key, *behind);
        return lay(cr, key, x - margin, y - margin, wide, high, [&](cairo_t* on) {
            write_on_patch(on, text, words, margin, margin, colour, behind);
        });
    }

private:
    struct stamp {
        std::string key;
        cairo_surface_t* surface;
    };

    // Lays the stamp of `key` with its top left corner at (left, top), made
    // `wide` by `high` with `draw` when there is none.
    template <class Draw>
    bool lay(cairo_t* cr, const std::string& key, double left, double top, int wide, int high, Draw draw)
    {
        constexpr std::size_t most_kept = 64;
        const stamp* found = nullptr;
        for (const stamp& s : stamps_)
            if (s.key == key)
                found = &s;
        if (!found) {
            cairo_surface_t* surface =
                cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR_ALPHA, wide, high);
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(surface);
                return false;
            }
            cairo_t* on = cairo_create(surface);
            draw(on);
            cairo_destroy(on);
            if (stamps_.size() >= most_kept) {
                cairo_surface_destroy(stamps_.front().surface);
                stamps_.erase(stamps_.begin());
            }
            stamps_.push_back({key, surface});
            found = &stamps_.back();
        }
        // A surface is clear beyond its edges: painted, it covers just its
        // rectangle, with no path to make.
        cairo_set_source_surface(cr, found->surface, left, top);
        cairo_paint(cr);
        return true;
    }

    std::vector<stamp> stamps_;
};

// Lays a curve of a scene, given its number, in place of filling its
// pieces; false where it cannot.
using curve_layer = std::function<bool(int)>;

// What a drawing lays over its ground, in order.
class scene {
public:
    void rectangles(const graph_colour& colour, double alpha, number_list xywh)
    {
        if (xywh.empty())
            return;
        scene_item item{scene_item::kind::rectangles, colour};
        item.alpha = alpha;
        double left = xywh[0], top = xywh[1], right = left, bottom = top;
        for (std::size_t k = 0; k + 3 < xywh.size(); k += 4) {
            left = std::min(left, xywh[k]);
            top = std::min(top, xywh[k + 1]);
            right = std::max(right, xywh[k] + xywh[k + 2]);
            bottom = std::max(bottom, xywh[k + 1] + xywh[k + 3]);
        }
        item.covers = {left - 1, top - 1, right - left + 2, bottom - top + 2};
        item.numbers = std::move(xywh);
        add(std::move(item));
    }

    // A curve whose pieces follow, and its number in this scene.
    int curve(plotted_curve&& c)
    {
        curves_.push_back(std::move(c));
        return static_cast<int>(curves_.size()) - 1;
    }
    plotted_curve& curve_at(int c) { return curves_[static_cast<std::size_t>(c)]; }
    const std::vector<plotted_curve>& curves() const { return curves_; }

    // A piece of a curve through points already clipped to the plot.
    void line(const graph_colour& colour, double width, const std::vector<double>& xy, int curve = -1)
    {
        if (xy.size() < 4)
            return;
        scene_item item{scene_item::kind::line, colour};
        item.line_width = width;
        item.curve = curve;
        double left = xy[0], top = xy[1], right = left, bottom = top;
        for (std::size_t k = 0; k + 1 < xy.size(); k += 2) {
            left = std::min(left, xy[k]);
            right = std::max(right, xy[k]);
            top = std::min(top, xy[k + 1]);
            bottom = std::max(bottom, xy[k + 1]);
        }
        const double reach = width / 2 + 2;
        item.covers = {left - reach, top - reach, right - left + 2 * reach, bottom - top + 2 * reach};
        item.numbers = xy;
        add(std::move(item));
    }

    // A point in a white ring, its centre on a quarter of a pixel: a dot
    // that moves then mostly lands where one was drawn before, whose stamp
    // serves.
    void dot(double x, double y, double radius, const graph_colour& colour)
    {
        scene_item item{scene_item::kind::dot, colour};
        x = std::round(x * 4) / 4;
        y = std::round(y * 4) / 4;
        item.numbers = {x, y, radius};
        item.covers = {x - radius - 3, y - radius - 3, 2 * radius + 6, 2 * radius + 6};
        add(std::move(item));
    }

    // A text with its top left corner at `where`, on a light patch of
    // `behind` when given (see write_on_patch).
    void text(const std::string& words, const box& where, const graph_colour& colour,
              const graph_colour* behind = nullptr)
    {
        scene_item item{scene_item::kind::text, colour};
        item.words = words;
        item.numbers = {where.left, where.top};
        if (behind) {
            item.patched = true;
            item.behind = *behind;
        }
        item.covers = {where.left - 3, where.top - 1, where.width + 6, where.height + 2};
        add(std::move(item));
    }

    const std::vector<scene_item>& items() const { return items_; }
    // Room for this many things, as many as a drawing like the last had.
    void reserve(std::size_t things) { items_.reserve(things); }
    std::vector<scene_item> take() { return std::move(items_); }
    // A thing added to a scene before, as it was.
    void add_again(scene_item item) { items_.push_back(std::move(item)); }

    // Draws every thing (or those from `from` on, to before `to`), or only
    // those that touch one of the boxes. A curve is laid by `lay_curve`
    // (given its number) where that can lay it, instead of filled from its
    // pieces; a dot or a text on a patch from `stamps`, when given.
    void draw(cairo_t* cr, text_writer& text, const std::vector<box>* only, const curve_layer* lay_curve = nullptr,
              stamp_set* stamps = nullptr, std::size_t from = 0,
              std::size_t to = std::numeric_limits<std::size_t>::max()) const
    {
        enum : char { not_yet, laid, filled };
        std::vector<char> curve_drawn(lay_curve ? curves_.size() : 0, not_yet);
        const scene_item* line = nullptr; // the curve whose pieces are gathered
        std::vector<double> course;        // the points of its pieces gathered so far
        std::vector<std::size_t> starts;   // where each run of pieces that meet starts in it
        const auto fill_line = [&] {
            if (!line)
                return;
            starts.push_back(course.size());
            set_colour(cr, line->colour);
            if (only)
                fill_runs(cr, {course, starts}, line->line_width);
            else
                fill_runs_in_bands(cr, {course, starts}, line->line_width);
            course.clear();
            starts.clear();
            line = nullptr;
        };
        const auto touches = [only](const scene_item& item) { return !only || overlaps_any(*only, item.covers); };
        for (std::size_t i = from; i < std::min(to, items_.size()); ++i) {
            const scene_item& item = items_[i];
            if (!touches(item))
                continue;
            if (item.what == scene_item::kind::line && item.curve >= 0 &&
                static_cast<std::size_t>(item.curve) < curve_drawn.size()) {
                char& drawn = curve_drawn[static_cast<std::size_t>(item.curve)];
                if (drawn == not_yet) {
                    fill_line();
                    drawn = (*lay_curve)(item.curve) ? laid : filled;
                }
                if (drawn == laid)
                    continue;
            }
            if (item.what == scene_item::kind::line) {
                // The pieces of one curve in one fill: a fill costs more to
                // set up than a piece to add, and pieces that meet are
                // joined as the curve is.
                if (line && (!same_colour(line->colour, item.colour) || line->line_width != item.line_width))
                    fill_line();
                const number_list& n = item.numbers;
                const bool meets = line && course.size() >= 2 && course[course.size() - 2] == n[0] &&
                                   course.back() == n[1];
                if (!meets)
                    starts.push_back(course.size());
                course.insert(course.end(), n.begin() + (meets ? 2 : 0), n.end());
                line = &item;
                continue;
            }
            fill_line();
            draw_item(cr, text, item, only, stamps);
        }
        fill_line();
    }

private:
    void add(scene_item&& item)
    {
        summary_of summary;
        const int what = static_cast<int>(item.what);
        summary.add(&what, sizeof what).add(item.colour).add(item.alpha).add(item.line_width);
        if (!item.numbers.empty())
            summary.add(item.numbers.data(), item.numbers.size() * sizeof(double));
        summary.add(item.words.data(), item.words.size()).add(item.patched ? 1.0 : 0.0).add(item.behind);
        item.summary = summary.value();
        items_.push_back(std::move(item));
    }

    // Of many rectangles (the dashes of a line across the graph) only those
    // near one of the boxes, when given: the rest lie outside what is drawn.
    static void draw_item(cairo_t* cr, text_writer& text, const scene_item& item, const std::vector<box>* only,
                          stamp_set* stamps)
    {
        const number_list& n = item.numbers;
        switch (item.what) {
        case scene_item::kind::rectangles:
            for (std::size_t k = 0; k + 3 < n.size(); k += 4) {
                const box near{n[k] - 2, n[k + 1] - 2, n[k + 2] + 4, n[k + 3] + 4};
                if (only && !overlaps_any(*only, near))
                    continue;
                cairo_rectangle(cr, safe(n[k]), safe(n[k + 1]), safe(n[k + 2]), safe(n[k + 3]));
            }
            set_colour(cr, item.colour, item.alpha);
            cairo_fill(cr);
            break;
        case scene_item::kind::line: // stroked by draw()
            break;
        case scene_item::kind::dot:
            if (!(stamps && stamps->lay_dot(cr, n[0], n[1], n[2], item.colour)))
                fill_dot(cr, n[0], n[1], n[2], item.colour);
            break;
        case scene_item::kind::text: {
            const graph_colour* behind = item.patched ? &item.behind : nullptr;
            if (!(stamps && stamps->lay_text(cr, text, item.words, n[0], n[1], item.colour, behind)))
                write_on_patch(cr, text, item.words, n[0], n[1], item.colour, behind);
            break;
        }
        }
    }

    std::vector<scene_item> items_;
    std::vector<plotted_curve> curves_;
};

// Where one rectangle, drawn again with one end moved, differs from how it
// was: the strip between its old and new end (a bar that grew or shrank).
// Nothing when they are not one rectangle each of the same colour on the
// same row sharing the other end.
std::optional<box> moved_end(const scene_item& before, const scene_item& now)
{
    if (before.what != scene_item::kind::rectangles || now.what != scene_item::kind::rectangles ||
        before.numbers.size() != 4 || now.numbers.size() != 4 || before.alpha != now.alpha ||
        !same_colour(before.colour, now.colour))
        return std::nullopt;
    const box a{before.numbers[0], before.numbers[1], before.numbers[2], before.numbers[3]};
    const box b{now.numbers[0], now.numbers[1], now.numbers[2], now.numbers[3]};
    if (a.top != b.top || a.height != b.height)
        return std::nullopt;
    double from = 0, to = 0;
    if (a.left == b.left) {
        from = std::min(a.right(), b.right());
        to = std::max(a.right(), b.right());
    } else if (a.right() == b.right()) {
        from = std::min(a.left, b.left);
        to = std::max(a.left, b.left);
    } else {
        return std::nullopt;
    }
    return box{from - 1, a.top - 1, to - from + 2, a.height + 2};
}

// The boxes where two drawings differ: of each thing in one of them and not
// in the other; of a rectangle that only moved one end, the strip between
// its ends.
std::vector<box> changes_between(const std::vector<scene_item>& before, const std::vector<scene_item>& now)
{
    // What stays mostly stays in its place: the things alike at the start
    // and at the end of both are matched in order, only those between are
    // counted by their summaries.
    std::size_t head = 0, tail = 0;
    while (head < before.size() && head < now.size() && before[head].summary == now[head].summary)
        ++head;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail].summary == now[now.size() - 1 - tail].summary)
        ++tail;
    const auto unmatched = [head, tail](const std::vector<scene_item>& these, const std::vector<scene_item>& others) {
        // The summaries of the others in order, each taken once at most.
        std::vector<std::uint64_t> pool;
        pool.reserve(others.size() - tail - head);
        for (std::size_t k = head; k < others.size() - tail; ++k)
            pool.push_back(others[k].summary);
        std::sort(pool.begin(), pool.end());
        std::vector<char> taken(pool.size(), 0);
        std::vector<const scene_item*> left_over;
        left_over.reserve(these.size() - tail - head);
        for (std::size_t k = head; k < these.size() - tail; ++k) {
            const scene_item& item = these[k];
            auto at = static_cast<std::size_t>(std::lower_bound(pool.begin(), pool.end(), item.summary) - pool.begin());
            while (at < pool.size() && pool[at] == item.summary && taken[at])
                ++at;
            if (at < pool.size() && pool[at] == item.summary)
                taken[at] = 1;
            else
                left_over.push_back(&item);
        }
        return left_over;
    };
    const std::vector<const scene_item*> gone = unmatched(before, now);
    std::vector<const scene_item*> come = unmatched(now, before);
    std::vector<box> changed;
    changed.reserve(gone.size() + come.size());
    for (const scene_item* old : gone) {
        std::optional<box> strip;
        for (const scene_item*& added : come)
            if (added && (strip = moved_end(*old, *added))) {
                added = nullptr;
                break;
            }
        changed.push_back(strip ? *strip : old->covers);
    }
    for (const scene_item* added : come)
        if (added)
            changed.push_back(added->covers);
    return changed;
}

// Boxes joined into the box around both where that adds little to what
// the two cover: for boxes that overlap, at most a quarter of the smaller
// one; for boxes beside one another, a few pixels for each row they share
// (the display copies a box row by row, and a row of a box costs about as
// much as those pixels). A thing that moved a little becomes one box around
// where it was and where it is, a line that moved sideways one box across
// both places, and a change along a curve stays a chain of boxes, one for
// each piece, rather than growing into the box around all of it. What is
// left may overlap a little at the ends; it is drawn there twice, alike.
std::vector<box> merged(std::vector<box> boxes)
{
    constexpr double pixels_per_row = 16;
    const auto area = [](const box& b) { return b.width * b.height; };
    bool joined = true;
    while (joined) { // each join takes one box away
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const box& a = boxes[i];
                const box& b = boxes[j];
                // Boxes that share no row neither overlap nor lie beside
                // one another (most pairs, along a curve).
                if (!(a.top < b.bottom() && b.top < a.bottom()))
                    continue;
                const double rows = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
                const bool overlap = a.overlaps(b);
                if (!overlap && !(rows > 0))
                    continue;
                const double left = std::min(a.left, b.left), top = std::min(a.top, b.top);
                const box both{left, top, std::max(a.right(), b.right()) - left,
                               std::max(a.bottom(), b.bottom()) - top};
                const double common = overlap ? area(a.shared_with(b)) : 0;
                const double added = area(both) - (area(a) + area(b) - common);
                if (added > std::max(overlap ? std::min(area(a), area(b)) / 4 : 0, pixels_per_row * rows))
                    continue;
                boxes[i] = both;
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                j = i; // the grown box against all after it again
                joined = true;
            }
    }
    return boxes;
}

// Walks the line through the points segment by segment (segment k from
// point k - 1 to point k), each clipped to the rectangle from (left, top) to
// (right, bottom): `segment(k, x0, y0, x1, y1, joins)` with what is left of
// it, `joins` when it starts where the one given before ended; `gap()` for
// a segment with nothing left (outside, or a point not a number).
template <class Segment, class Gap>
void walk_clipped(const std::vector<double>& xs, const std::vector<double>& ys, double left, double top, double right,
                  double bottom, Segment segment, Gap gap)
{
    double end_x = not_a_number, end_y = not_a_number; // of the segment given before
    for (std::size_t k = 1; k < xs.size(); ++k) {
        double x0 = xs[k - 1], y0 = ys[k - 1], x1 = xs[k], y1 = ys[k];
        if (!clip_segment(x0, y0, x1, y1, left, top, right, bottom)) {
            gap();
            end_x = end_y = not_a_number;
            continue;
        }
        segment(k, x0, y0, x1, y1, x0 == end_x && y0 == end_y);
        end_x = x1;
        end_y = y1;
    }
}

// A curve as last added to a scene, and its pieces there.
struct kept_curve {
    plotted_curve curve;
    std::vector<scene_item> pieces;
};

// The curve through the points as pieces of a few segments each, clipped to
// the plot and broken where a point is not a number: a change redraws only
// the pieces that moved. With `kept`, a curve whose points, plot and look
// are those added last time gets the same pieces without making them again
// (most changes leave most curves as they are).
void add_curve(scene& drawn, const graph_colour& colour, double width, const std::vector<double>& xs,
               const std::vector<double>& ys, const box& area, kept_curve* kept = nullptr)
{
    constexpr std::size_t segments_per_piece = 6;
    if (kept && same_colour(kept->curve.colour, colour) && kept->curve.width == width && kept->curve.xs == xs &&
        kept->curve.ys == ys && kept->curve.area.left == area.left && kept->curve.area.top == area.top &&
        kept->curve.area.width == area.width && kept->curve.area.height == area.height) {
        const int curve = drawn.curve(plotted_curve(kept->curve));
        for (const scene_item& piece : kept->pieces) {
            scene_item again = piece;
            again.curve = curve;
            drawn.add_again(std::move(again));
        }
        return;
    }
    const std::size_t first = drawn.items().size();
    const int curve = drawn.curve({colour, width, xs, ys, area, {}});
    std::vector<double>& cuts = drawn.curve_at(curve).cuts;
    std::vector<double> piece;
    std::size_t segments = 0;
    const auto finish = [&] {
        if (segments > 0)
            drawn.line(colour, width, piece, curve);
        piece.clear();
        segments = 0;
    };
    // All of it within the plot (as most curves are): nothing to clip, and
    // the pieces are its points as they are.
    const bool within = xs.size() == ys.size() && std::all_of(xs.begin(), xs.end(), [&](double x) {
                            return x >= area.left - 2 && x <= area.right() + 2;
                        }) && std::all_of(ys.begin(), ys.end(), [&](double y) {
                            return y >= area.top - 2 && y <= area.bottom() + 2;
                        });
    if (within) {
        for (std::size_t start = 0; start + 1 < xs.size(); start += segments_per_piece) {
            const std::size_t end = std::min(start + segments_per_piece, xs.size() - 1);
            for (std::size_t k = start; k <= end; ++k) {
                piece.push_back(xs[k]);
                piece.push_back(ys[k]);
            }
            segments = end - start;
            finish();
        }
    } else {
        walk_clipped(
            xs, ys, area.left - 2, area.top - 2, area.right() + 2, area.bottom() + 2,
            [&](std::size_t k, double x0, double y0, double x1, double y1, bool joins) {
                if (x0 != xs[k - 1] || y0 != ys[k - 1])
                    cuts.insert(cuts.end(), {x0, y0});
                if (x1 != xs[k] || y1 != ys[k])
                    cuts.insert(cuts.end(), {x1, y1});
                if (!joins) {
                    finish();
                    piece = {x0, y0};
                }
                piece.push_back(x1);
                piece.push_back(y1);
                if (++segments == segments_per_piece) {
                    finish();
                    piece = {x1, y1};
                }
            },
            finish);
        finish();
    }
    if (kept) {
        kept->curve = drawn.curve_at(curve);
        kept->pieces.assign(drawn.items().begin() + static_cast<std::ptrdiff_t>(first), drawn.items().end());
    }
}

// Dashes down the graph, as rectangles on whole pixels.
void add_dashes_down(scene& drawn, double x, double from, double to, double thickness, double on, double off,
                     const graph_colour& colour)
{
    if (!(std::isfinite(x) && to > from))
        return;
    x = std::round(x - thickness / 2);
    from = std::round(from);
    std::vector<double> rectangles;
    for (double y = from; y < to; y += on + off)
        rectangles.insert(rectangles.end(), {x, y, thickness, std::min(on, std::round(to) - y)});
    drawn.rectangles(colour, 1, std::move(rectangles));
}

// Dashes along a line across or down the graph, filled as rectangles of the
// line's width on whole pixels: far cheaper than a dashed stroke.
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
// fourteen pixels or so draws the smooth curves of the pages without
// visible corners, and each point costs a join in Cairo's stroke.
std::size_t samples_for(double width) { return static_cast<std::size_t>(clamp(width / 14, 24, 150)); }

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

// The legend's entries, left to right in rows across the top.
struct legend_entry {
    std::string name;
    graph_colour colour;
    bool dashed;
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
            if (e.dashed) {
                dashes_across(cr, middle, x, x + sample_length, 2, 6, 3, e.colour);
            } else {
                set_colour(cr, e.colour);
                cairo_rectangle(cr, safe(x), safe(middle - 1.5), sample_length, 3);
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
void add_readout(scene& drawn, text_writer& text, const std::vector<std::pair<std::string, graph_colour>>& lines,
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
    drawn.rectangles({1, 1, 0.93}, 0.95, {left, top, width, height});
    drawn.rectangles(ink, 1,
                     {left, top, width, 1, left, top + height - 1, width, 1, left, top, 1, height, left + width - 1,
                      top, 1, height});
    double line_top = top + padding;
    for (const auto& line : lines) {
        const text_size size = text.measure(line.first);
        drawn.text(line.first, {left + padding, line_top, size.width, size.height}, line.second);
        line_top += size.height;
    }
}

// Arrows for a figure written at an edge because its place is beyond it.
const char* const arrow_up = "\u25b2 ";
const char* const arrow_down = "\u25bc ";
const char* const arrow_left = "\u25c0 ";
const char* const arrow_right = "\u25b6 ";

} // namespace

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

void add_widened_line(cairo_t* cr, const double* xy, std::size_t numbers, double width)
{
    std::vector<double> p; // the points without repeats
    p.reserve(numbers);
    for (std::size_t k = 0; k + 1 < numbers; k += 2) {
        const double x = safe(xy[k]), y = safe(xy[k + 1]);
        if (p.empty() || x != p[p.size() - 2] || y != p.back()) {
            p.push_back(x);
            p.push_back(y);
        }
    }
    const double half = width / 2;
    const std::size_t count = p.size() / 2;
    if (count == 1)
        cairo_rectangle(cr, p[0] - half, p[1] - half, width, width);
    if (count < 2)
        return;
    std::vector<double> along(2 * (count - 1)); // each segment's unit direction
    for (std::size_t s = 0; s + 1 < count; ++s) {
        const double dx = p[2 * s + 2] - p[2 * s], dy = p[2 * s + 3] - p[2 * s + 1];
        const double length = std::sqrt(dx * dx + dy * dy); // coordinates are safe: no overflow
        along[2 * s] = dx / length;
        along[2 * s + 1] = dy / length;
    }
    // 1 plus the cosine of the turn at an inner point: 2 straight on, 0 back.
    const auto straightness = [&](std::size_t k) {
        return 1 + along[2 * k - 2] * along[2 * k] + along[2 * k - 1] * along[2 * k + 1];
    };
    // The points from `first` to `last` as one shape; each point gives one
    // on either side, a left one (+1) and a right one (-1).
    std::vector<double> left, right;
    left.reserve(p.size());
    right.reserve(p.size());
    const auto outline = [&](std::size_t first, std::size_t last) {
        left.clear();
        right.clear();
        for (std::size_t k = first; k <= last; ++k) {
            const double x = p[2 * k], y = p[2 * k + 1];
            double ax, ay, nx, ny; // along the line, and the left offset
            if (k == first || k == last) { // an end, squared
                const double* u = &along[2 * (k == first ? k : k - 1)];
                const double ahead = k == first ? -half : half;
                ax = ahead * u[0];
                ay = ahead * u[1];
                nx = -half * u[1];
                ny = half * u[0];
            } else { // mitred
                const double* in = &along[2 * (k - 1)];
                const double* on = &along[2 * k];
                const double turn = straightness(k);
                ax = ay = 0;
                nx = -half * (in[1] + on[1]) / turn;
                ny = half * (in[0] + on[0]) / turn;
            }
            left.push_back(x + ax + nx);
            left.push_back(y + ay + ny);
            right.push_back(x + ax - nx);
            right.push_back(y + ay - ny);
        }
        cairo_move_to(cr, left[0], left[1]);
        for (std::size_t k = 2; k + 1 < left.size(); k += 2)
            cairo_line_to(cr, left[k], left[k + 1]);
        for (std::size_t k = right.size(); k >= 2; k -= 2)
            cairo_line_to(cr, right[k - 2], right[k - 1]);
        cairo_close_path(cr);
    };
    // A turn sharper than 120 degrees ends one shape and starts the next:
    // a mitre there would reach far out, and the two sides would cross.
    std::size_t first = 0;
    for (std::size_t k = 1; k + 1 < count; ++k)
        if (straightness(k) < 0.5) {
            outline(first, k);
            first = k;
        }
    outline(first, count - 1);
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

// What is plotted, under a name of its own for the memory below (whose
// last scene is a member named so).
using plotted_scene = scene;

// What a graph kept in a cache keeps: its texts laid out, its ground drawn,
// what its last drawing laid over the ground, and where that drawing drew.
struct graph_memory {
    graph_text_cache texts;
    cairo_surface_t* ground = nullptr;
    std::string ground_key;
    unsigned grounds_drawn = 0;
    // The ground with the curves and level lines over it, and those, with a
    // summary of all they were made from (see draw_distance_graph).
    cairo_surface_t* plot = nullptr;
    plotted_scene plotted;
    std::optional<std::uint64_t> plotted_from;
    // Where what is plotted changed and was drawn straight onto the surface
    // (see draw_over_ground): there the layer still shows what was plotted
    // before, until a drawing takes from it.
    std::vector<box> plot_behind;
    // The ground with the first things plotted over it, those below the
    // first curve that a change moved (see draw_over_ground): how many, and
    // a summary of them.
    cairo_surface_t* below = nullptr;
    std::size_t below_count = 0;
    std::uint64_t below_from = 0;
    // What the last drawing laid over them, and where it drew.
    std::vector<scene_item> scene;
    std::vector<graph_rectangle> changed;
    // Where the surface lost what was drawn there.
    std::vector<graph_rectangle> lost;
    // The graph was drawn straight onto the surface, with no layers kept.
    bool drawn_directly = false;
    // Each curve's levels at the distances last sampled, with what they
    // depend on.
    struct samples {
        std::string depends_on;
        std::vector<double> at, levels;
    };
    std::vector<samples> curves;
    // The distances sampled last, with the axis and count they were taken
    // for, and where they lie across the plot last drawn (a change that
    // leaves the axes as they were samples at the same distances).
    distance_range sampled_axis{0, 0};
    std::vector<double> sampled_at, sampled_x;
    std::string sampled_x_for;
    // Each curve as last added to what is plotted, by its number.
    std::vector<kept_curve> curve_pieces;
    // The order in which the curves are plotted, the last on top, and a
    // summary of where each lay when last plotted (see plotting_order). Kept
    // when the rest is let go, so that a graph drawn anew keeps its look.
    std::vector<std::size_t> curve_order;
    std::vector<std::uint64_t> curve_places;
    // The coverage of curves drawn before, alone on no ground: a curve that
    // only moved up or down is laid from one of them (see lay_kept_curve).
    struct curve_coverage {
        cairo_surface_t* surface = nullptr;
        double width = 0;
        std::vector<double> xs, ys; // the curve's points as drawn into it
        double left = 0, top = 0;   // where its top left corner lay
        double reach = 0;           // how far up or down it may be laid
    };
    std::vector<curve_coverage> coverages;
    stamp_set stamps;

    graph_memory() = default;
    graph_memory(const graph_memory&) = delete;
    graph_memory& operator=(const graph_memory&) = delete;
    ~graph_memory()
    {
        if (ground)
            cairo_surface_destroy(ground);
        if (plot)
            cairo_surface_destroy(plot);
        forget_below();
        forget_coverages();
    }

    void forget_below()
    {
        if (below)
            cairo_surface_destroy(below);
        below = nullptr;
    }

    void forget_coverages()
    {
        for (curve_coverage& c : coverages)
            cairo_surface_destroy(c.surface);
        coverages.clear();
    }
};

graph_cache::graph_cache() : memory_(std::make_unique<graph_memory>()) {}

graph_cache::~graph_cache() = default;

unsigned graph_cache::grounds_drawn() const { return memory_->grounds_drawn; }

const std::vector<graph_rectangle>& graph_cache::changed() const { return memory_->changed; }

void graph_cache::forget()
{
    auto fresh = std::make_unique<graph_memory>();
    fresh->grounds_drawn = memory_->grounds_drawn;
    fresh->curve_order = std::move(memory_->curve_order);
    fresh->curve_places = std::move(memory_->curve_places);
    memory_ = std::move(fresh);
}

void graph_cache::lost(const graph_rectangle& where) { memory_->lost.push_back(where); }

void graph_cache::when_laid(std::function<void()> hand_over) { laid_ = std::move(hand_over); }

graph_memory& graph_cache::memory() { return *memory_; }

namespace {

// How many whole pixels down (up, when negative) `curve` lies from the curve
// drawn into `kept`, when it is that curve moved by whole pixels within the
// coverage's reach.
std::optional<double> whole_pixels_down(const graph_memory::curve_coverage& kept, const plotted_curve& curve)
{
    if (kept.width != curve.width || kept.xs != curve.xs || kept.ys.size() != curve.ys.size())
        return std::nullopt;
    std::optional<double> down;
    for (std::size_t k = 0; k < curve.ys.size(); ++k) {
        const double was = kept.ys[k], is = curve.ys[k];
        if (!is_finite(was) || !is_finite(is)) {
            if (!(std::isnan(was) && std::isnan(is)) && was != is)
                return std::nullopt;
            continue;
        }
        if (!down)
            down = is - was;
        else if (std::fabs(is - was - *down) > 1e-6)
            return std::nullopt;
    }
    if (!down || std::fabs(*down - std::round(*down)) > 1e-6 || std::fabs(*down) > kept.reach)
        return std::nullopt;
    return std::round(*down);
}

// The coverage of a curve drawn alone into a surface like the one of `cr`,
// over its plot and a reach of a quarter of the plot's height above and
// below it. Empty when the curve is too large to keep.
std::optional<graph_memory::curve_coverage> coverage_of(cairo_t* cr, const plotted_curve& curve)
{
    const box& area = curve.area;
    const double reach = std::ceil(area.height / 4) + 8;
    const double pad = std::ceil(curve.width / 2) + 4;
    const double left = std::floor(area.left - 2) - pad, right = std::ceil(area.right() + 2) + pad;
    const double top = std::floor(area.top - 2 - reach) - pad, bottom = std::ceil(area.bottom() + 2 + reach) + pad;
    if (!(right - left > 0 && bottom - top > 0 && (right - left) * (bottom - top) <= 4e6))
        return std::nullopt;
    graph_memory::curve_coverage kept;
    kept.surface = cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_ALPHA,
                                                static_cast<int>(right - left), static_cast<int>(bottom - top));
    if (cairo_surface_status(kept.surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(kept.surface);
        return std::nullopt;
    }
    kept.width = curve.width;
    kept.xs = curve.xs;
    kept.ys = curve.ys;
    kept.left = left;
    kept.top = top;
    // The ends where the reach cuts the curve off stay out of the plot.
    kept.reach = reach - curve.width / 2 - 2;
    cairo_t* on = cairo_create(kept.surface);
    cairo_translate(on, -left, -top);
    std::vector<double> run; // the points of the stretch not cut off so far
    const auto add_run = [&] {
        if (run.size() >= 4)
            add_widened_line(on, run, curve.width);
        run.clear();
    };
    walk_clipped(
        curve.xs, curve.ys, area.left - 2, area.top - 2 - reach, area.right() + 2, area.bottom() + 2 + reach,
        [&](std::size_t, double x0, double y0, double x1, double y1, bool joins) {
            if (!joins) {
                add_run();
                run = {x0, y0};
            }
            run.push_back(x1);
            run.push_back(y1);
        },
        add_run);
    add_run();
    cairo_fill(on);
    cairo_destroy(on);
    return kept;
}

// Lays `curve` within the clip of `cr` (the boxes `within`, on whole
// pixels, each drawn anew from the ground, and the plot) from the kept
// coverage of a curve with the same course, drawn at most a little higher or
// lower by whole pixels, in place of rasterizing it again (most of the cost
// of drawing a curve that moved, on a screen); a coverage is made for a
// curve that has none. Away from where the plot's edge cut the curve off,
// this lays the same pixels as filling its pieces does: where none of them
// reaches, the coverage is empty. False, with nothing drawn, where it cannot
// serve.
bool lay_kept_curve(cairo_t* cr, graph_memory& memory, const plotted_curve& curve, const std::vector<box>& within)
{
    constexpr std::size_t most_kept = 6;
    const double near = curve.width / 2 + 3;
    for (std::size_t k = 0; k + 1 < curve.cuts.size(); k += 2)
        if (overlaps_any(within, {curve.cuts[k] - near, curve.cuts[k + 1] - near, 2 * near, 2 * near}))
            return false;
    const graph_memory::curve_coverage* coverage = nullptr;
    double down = 0;
    for (const graph_memory::curve_coverage& kept : memory.coverages)
        if (const std::optional<double> d = whole_pixels_down(kept, curve)) {
            coverage = &kept;
            down = *d;
            break;
        }
    if (!coverage) {
        std::optional<graph_memory::curve_coverage> made = coverage_of(cr, curve);
        if (!made)
            return false;
        if (memory.coverages.size() >= most_kept) {
            cairo_surface_destroy(memory.coverages.front().surface);
            memory.coverages.erase(memory.coverages.begin());
        }
        memory.coverages.push_back(std::move(*made));
        coverage = &memory.coverages.back();
    }
    // Laid whole under the clip: a clip of its own, about its pieces,
    // would cost the program more than the display spends on the empty
    // parts of its coverage.
    set_colour(cr, curve.colour);
    cairo_mask_surface(cr, coverage->surface, coverage->left, coverage->top + down);
    return true;
}

// Whether the plotted layer kept in a cache is what a drawing on the ground
// of this key would plot from things of this summary: then the drawing
// need not make them again (see draw_over_ground).
bool plotted_as_kept(graph_cache* cache, const std::string& ground_key, std::optional<std::uint64_t> plotted_from)
{
    if (!cache)
        return false;
    const graph_memory& kept = cache->memory();
    return kept.ground && kept.plot && kept.ground_key == ground_key && plotted_from &&
           kept.plotted_from == plotted_from;
}

// Draws the ground, over it what is plotted (curves and level lines) and
// over that the scene (markers, figures, the readout); what is plotted and
// the scene are clipped to `within`, when given. With a cache, the ground is
// drawn once into a surface like the one drawn on while its key stays; the
// ground with what is plotted is kept in another, from which a drawing that
// leaves what is plotted as it was lays it; and the drawing is made only
// where the plotted things or the scene differ from the last drawing on the
// same surface, which still shows it. With the summary of what the plotted
// things were made from (and the same ground), a drawing whose plotted
// things are made from the same as those kept may leave them out: they are
// as kept.
void draw_over_ground(cairo_t* cr, double width, double height, const graph_look& look, graph_cache* cache,
                      const std::string& ground_key,
                      const std::function<void(cairo_t*, text_writer&)>& draw_ground, scene& plotted,
                      scene& drawn, text_writer& text, const box* within,
                      std::optional<std::uint64_t> plotted_from = std::nullopt)
{
    // What lies over the ground is drawn within `within` (the plot): beyond
    // it, a box where something changed holds only the ground, as it was.
    const auto within_plot = [within](box b) { return within ? b.shared_with(*within) : b; };
    const auto draw_within = [&](cairo_t* on, text_writer& writer, const scene& things, const std::vector<box>* only,
                                 const curve_layer* lay_curve = nullptr, stamp_set* stamps = nullptr,
                                 std::size_t to = std::numeric_limits<std::size_t>::max()) {
        cairo_save(on);
        if (within) {
            cairo_rectangle(on, within->left, within->top, within->width, within->height);
            cairo_clip(on);
        }
        things.draw(on, writer, only, lay_curve, stamps, 0, to);
        cairo_restore(on);
    };
    if (!cache) {
        draw_ground(cr, text);
        draw_within(cr, text, plotted, nullptr);
        draw_within(cr, text, drawn, nullptr);
        return;
    }
    const bool as_kept = plotted_as_kept(cache, ground_key, plotted_from);
    graph_memory& kept = cache->memory();
    const int pixels_wide = static_cast<int>(std::ceil(width)), pixels_high = static_cast<int>(std::ceil(height));
    // The first drawing on a surface (the window opening, a new size) goes
    // straight onto it: the layers below cost two pictures of the graph's
    // size, each cleared, drawn and copied, and until something changes
    // there is nothing to draw again. The next drawing makes them and lays
    // on the surface only what changed since.
    if (!kept.ground && !kept.drawn_directly) {
        draw_ground(cr, text);
        draw_within(cr, text, plotted, nullptr);
        draw_within(cr, text, drawn, nullptr);
        kept.drawn_directly = true;
        kept.ground_key = ground_key;
        kept.plotted = std::move(plotted);
        kept.plotted_from = plotted_from;
        kept.scene = drawn.take();
        kept.lost.clear();
        kept.changed = {{0, 0, pixels_wide, pixels_high}};
        return;
    }
    // Drawn straight onto the surface last time, on the same axes: what is
    // there differs from this drawing only where things changed.
    const bool on_surface = kept.drawn_directly && !kept.ground && ground_key == kept.ground_key;
    const bool all = !kept.ground || ground_key != kept.ground_key;
    if (all) {
        if (kept.ground)
            cairo_surface_destroy(kept.ground);
        kept.ground =
            cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR, pixels_wide, pixels_high);
        cairo_t* layer = cairo_create(kept.ground);
        text_writer layer_text(layer, look, &kept.texts);
        draw_ground(layer, layer_text);
        cairo_destroy(layer);
        kept.ground_key = ground_key;
        ++kept.grounds_drawn;
        // Made on the surface of another size or device, or for axes gone.
        kept.forget_below();
        kept.forget_coverages();
        kept.stamps.forget();
    }
    // Where what is plotted changed. Nothing where it is as kept (the caller
    // knows it to be the same and left the scene empty).
    const std::vector<box> replotted = (all && !on_surface) || as_kept
                                           ? std::vector<box>{}
                                           : changes_between(kept.plotted.items(), plotted.items());
    std::vector<box> changed;
    if (all && !on_surface) {
        changed = {{0, 0, width, height}};
    } else {
        changed = changes_between(kept.scene, drawn.items());
        for (box& b : changed)
            b = within_plot(b);
        for (const graph_rectangle& r : kept.lost)
            changed.push_back({static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                               static_cast<double>(r.height)});
    }
    kept.lost.clear();
    // How many things plotted first are as they were (none when they are
    // not compared), back to the start of a curve: one is laid whole.
    std::size_t alike = 0;
    if (!replotted.empty()) {
        const std::vector<scene_item>& was = kept.plotted.items();
        const std::vector<scene_item>& is = plotted.items();
        while (alike < was.size() && alike < is.size() && was[alike].summary == is[alike].summary)
            ++alike;
        while (alike > 0 && alike < is.size() && is[alike].curve >= 0 && is[alike - 1].curve == is[alike].curve)
            --alike;
    }
    if (!as_kept) {
        kept.plotted = std::move(plotted);
        kept.plotted_from = plotted_from;
    }
    // Draws the ground and over it what is plotted (or the things plotted
    // before `to`) into a layer: all of it, or only in the boxes given, all
    // at once (each thing is drawn once however many boxes it touches, and
    // every drawing costs the display a request whatever its size), a curve
    // that moved laid from its kept coverage.
    const auto draw_layer = [&](cairo_surface_t* onto, const std::vector<box>* only,
                                std::size_t to = std::numeric_limits<std::size_t>::max()) {
        cairo_t* layer = cairo_create(onto);
        if (only) {
            for (const box& b : *only)
                cairo_rectangle(layer, b.left, b.top, b.width, b.height);
            cairo_clip(layer);
        }
        cairo_set_source_surface(layer, kept.ground, 0, 0);
        cairo_paint(layer);
        const curve_layer lay_curve = [&](int c) {
            return lay_kept_curve(layer, kept, kept.plotted.curves()[static_cast<std::size_t>(c)], *only);
        };
        draw_within(layer, text, kept.plotted, only, only ? &lay_curve : nullptr, nullptr, to);
        cairo_destroy(layer);
    };
    // Where what is plotted changed (a curve moved), on whole pixels.
    std::vector<box> replot_boxes = merged(replotted);
    for (box& b : replot_boxes)
        b = within_plot({std::floor(b.left), std::floor(b.top), std::ceil(b.width) + 1, std::ceil(b.height) + 1});
    replot_boxes.erase(std::remove_if(replot_boxes.begin(), replot_boxes.end(),
                                      [](const box& b) { return b.empty(); }),
                       replot_boxes.end());
    // A change of what is plotted is drawn straight onto the surface, over
    // the ground, with all else that changed; the plotted layer is drawn
    // anew there only when a drawing next takes from it (a change that
    // moves only a marker). Typed digit by digit, a change that moves a
    // curve then costs no second drawing of it, nor a copy.
    const bool plot_anew = all || !kept.plot;
    const bool straight = !plot_anew && !replot_boxes.empty();
    if (plot_anew) {
        if (!kept.plot)
            kept.plot =
                cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR, pixels_wide, pixels_high);
        draw_layer(kept.plot, nullptr);
        kept.plot_behind.clear();
    } else if (straight) {
        // What lies below the first thing that changed is laid from a layer
        // of its own, kept while those things stay (typed digit by digit, a
        // change moves the same curve each time); then only what lies over it
        // is drawn again.
        if (alike > 0) {
            summary_of below;
            for (std::size_t i = 0; i < alike; ++i)
                below.add(&kept.plotted.items()[i].summary, sizeof(std::uint64_t));
            if (!kept.below || kept.below_count != alike || kept.below_from != below.value()) {
                if (!kept.below)
                    kept.below = cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR, pixels_wide,
                                                              pixels_high);
                draw_layer(kept.below, nullptr, alike);
                kept.below_count = alike;
                kept.below_from = below.value();
            }
        }
        // Changes back and forth draw anew in the same boxes again and
        // again: a box within one noted before adds nothing.
        constexpr std::size_t joined_beyond = 256;
        for (const box& b : replot_boxes)
            if (std::none_of(kept.plot_behind.begin(), kept.plot_behind.end(),
                             [&b](const box& o) { return o.contains(b); }))
                kept.plot_behind.push_back(b);
        if (kept.plot_behind.size() > joined_beyond)
            kept.plot_behind = merged(std::move(kept.plot_behind));
    } else if (!kept.plot_behind.empty()) {
        const std::vector<box> behind = merged(std::move(kept.plot_behind));
        kept.plot_behind.clear();
        draw_layer(kept.plot, &behind);
    }
    changed.insert(changed.end(), replot_boxes.begin(), replot_boxes.end());
    // Where to draw: everything, or each box of a thing gone, come or
    // changed, in whole pixels within the graph.
    for (box& b : changed) {
        const double left = std::floor(clamp(b.left, 0, width)), top = std::floor(clamp(b.top, 0, height));
        const double right = std::ceil(clamp(b.right(), 0, width)), bottom = std::ceil(clamp(b.bottom(), 0, height));
        b = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    changed.erase(std::remove_if(changed.begin(), changed.end(),
                                 [](const box& b) { return b.empty(); }),
                  changed.end());
    changed = merged(std::move(changed));
    // On the surface, clipped to all the boxes at once: the plotted layer (or
    // the ground and what is plotted over it), and over it each thing of the
    // scene that touches a box (a marker, a figure, the readout), drawn once
    // however many boxes it touches. The display draws them one after
    // another in one go; a picture of the graph as last drawn, to lay in one
    // piece, would cost each change a second copy of every box.
    std::vector<box> touched; // the boxes that a thing of the scene touches
    if (!all)
        for (const box& b : changed)
            if (std::any_of(drawn.items().begin(), drawn.items().end(),
                            [&b](const scene_item& item) { return item.covers.overlaps(b); }))
                touched.push_back(b);
    const bool items_apart = !all && !touched.empty() && touched.size() < changed.size();
    // Clips `cr` to the plot as well, unless every box lies within it (what
    // the surface lost, or all of it, reaches beyond).
    const auto clip_to_plot_beyond = [cr, within](const std::vector<box>& boxes) {
        if (!within ||
            std::all_of(boxes.begin(), boxes.end(), [within](const box& b) { return within->contains(b); }))
            return;
        cairo_rectangle(cr, within->left, within->top, within->width, within->height);
        cairo_clip(cr);
    };
    kept.changed.clear();
    cairo_save(cr);
    for (const box& b : changed) {
        kept.changed.push_back({static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.width),
                                static_cast<int>(b.height)});
        cairo_rectangle(cr, b.left, b.top, b.width, b.height);
    }
    if (!changed.empty()) {
        cairo_clip(cr);
        const bool from_below = straight && alike > 0;
        cairo_set_source_surface(cr, straight ? (from_below ? kept.below : kept.ground) : kept.plot, 0, 0);
        cairo_paint(cr);
        cairo_save(cr);
        clip_to_plot_beyond(changed);
        if (straight) {
            const curve_layer lay_curve = [&](int c) {
                return lay_kept_curve(cr, kept, kept.plotted.curves()[static_cast<std::size_t>(c)], changed);
            };
            kept.plotted.draw(cr, text, &changed, &lay_curve, nullptr, from_below ? alike : 0);
        }
        if (!items_apart)
            drawn.draw(cr, text, all ? nullptr : &changed, nullptr, &kept.stamps);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The things of the scene under a clip of their own, to the boxes they
    // touch: each drawing under a clip costs Cairo more for every box in
    // it, and a curve that moved across the graph changes many boxes that
    // no marker or figure reaches. What lies below them is handed over
    // first.
    if (items_apart && cache->laid()) {
        cairo_surface_flush(cairo_get_target(cr));
        cache->laid()();
    }
    if (items_apart) {
        cairo_save(cr);
        for (const box& b : touched)
            cairo_rectangle(cr, b.left, b.top, b.width, b.height);
        cairo_clip(cr);
        clip_to_plot_beyond(touched);
        drawn.draw(cr, text, &touched, nullptr, &kept.stamps);
        cairo_restore(cr);
    }
    kept.scene = drawn.take();
}

// What a key of the unchanging parts holds beside the graph's own figures:
// the kind of surface drawn on and its device, the look of the text, the
// decimal point and the size. (A window gives a new surface object for each
// drawing; whoever draws on another surface lets the cache forget.)
std::string key_of(cairo_t* cr, const graph_look& look, double width, double height)
{
    cairo_surface_t* target = cairo_get_target(cr);
    const int type = static_cast<int>(cairo_surface_get_type(target));
    const void* device = cairo_surface_get_device(target);
    const unsigned long options = look.font_options ? cairo_font_options_hash(look.font_options) : 0UL;
    std::string key = look.font + "|" + std::localeconv()->decimal_point + "|";
    append_bytes(key, type);
    append_bytes(key, device);
    append_bytes(key, options);
    for (double v : {look.resolution, width, height})
        append_bytes(key, v);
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
            distance_ticks.push_back({map.x(d), m == 1, labelled ? text.figure("%g", d) : std::string()});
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
        text.write(text.figure("%g", v), plot.left - 6, std::round(map.y(v)) + 0.5, 1, 0.5);
    for (const tick& t : distance_ticks)
        if (!t.figure.empty())
            text.write(t.figure, std::round(t.at) + 0.5, plot.bottom() + 5, 0.5, 0);
    text.write(graph.distance_title, plot.left + plot.width / 2, layout.height - padding, 0.5, 1);
    text.write_upward(graph.level_title, padding + text.line_height() / 2, plot.top + plot.height / 2);
    legend(cr, text, layout.entries, padding, layout.width - padding, padding, true);
}

std::string distance_ground_key(cairo_t* cr, const graph_look& look, const distance_graph& graph,
                                const distance_layout& layout)
{
    std::string key = key_of(cr, look, layout.width, layout.height);
    key += graph.distance_title + "|" + graph.level_title + "|" + (graph.band_colour ? "bands|" : "|");
    append_bytes(key, graph.page);
    append_bytes(key, graph.plot);
    for (double v : {layout.axis.lower, layout.axis.upper, layout.range.lower, layout.range.upper, layout.range.step})
        append_bytes(key, v);
    for (const legend_entry& e : layout.entries) {
        key += e.name + (e.dashed ? "|-|" : "|");
        append_bytes(key, e.colour);
    }
    return key;
}

} // namespace

namespace {

// The order in which the curves are plotted, the last on top: as listed,
// and on a kept graph with the curves that a change moved laid over the
// rest, which keep the order they had. The curve being changed is then seen
// whole where it meets another, and each change lays only that curve again
// over a layer of all that lies below it, however far down the list it
// comes. A change that moves every curve (other axes, another size) leaves
// the order as it was.
std::vector<std::size_t> plotting_order(graph_cache* cache, const std::vector<double>& xs,
                                        const std::vector<std::vector<double>>& ys)
{
    std::vector<std::size_t> order(ys.size());
    for (std::size_t c = 0; c < order.size(); ++c)
        order[c] = c;
    if (!cache)
        return order;
    graph_memory& kept = cache->memory();
    // The distances across are the same for every curve: summed once.
    summary_of across;
    across.add(xs.data(), xs.size() * sizeof(double));
    std::vector<std::uint64_t> places;
    places.reserve(ys.size());
    for (const std::vector<double>& curve : ys)
        places.push_back(summary_of(across).add(curve.data(), curve.size() * sizeof(double)).value());
    if (kept.curve_order.size() == order.size() && kept.curve_places.size() == order.size()) {
        std::vector<std::size_t> stayed, moved;
        for (std::size_t c : kept.curve_order)
            (kept.curve_places[c] == places[c] ? stayed : moved).push_back(c);
        order = kept.curve_order;
        if (!stayed.empty() && !moved.empty()) {
            order = stayed;
            order.insert(order.end(), moved.begin(), moved.end());
        }
    }
    kept.curve_order = order;
    kept.curve_places = std::move(places);
    return order;
}

} // namespace

std::vector<graph_mark> draw_distance_graph(cairo_t* cr, double width, double height,
                                            const distance_graph& graph, const graph_look& look,
                                            const graph_pointer* pointer, graph_cache* cache)
{
    std::vector<graph_mark> marks;
    if (!usable_size(width, height))
        return marks;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    text_writer text(cr, look, cache ? &cache->memory().texts : nullptr);
    const double line = text.line_height();

    // The distance axis and the samples of every curve on it.
    distance_layout layout;
    layout.width = width;
    layout.height = height;
    std::vector<double> marked;
    marked.reserve(graph.markers.size());
    for (const distance_marker& m : graph.markers)
        marked.push_back(m.distance);
    layout.axis = distance_axis(marked);
    const std::size_t count = samples_for(width);
    std::vector<double> sampled;
    if (cache) {
        graph_memory& kept = cache->memory();
        if (kept.sampled_at.size() != count || kept.sampled_axis.lower != layout.axis.lower ||
            kept.sampled_axis.upper != layout.axis.upper) {
            kept.sampled_at = sample_distances(layout.axis, count);
            kept.sampled_axis = layout.axis;
            kept.sampled_x_for.clear();
        }
    } else {
        sampled = sample_distances(layout.axis, count);
    }
    const std::vector<double>& at = cache ? cache->memory().sampled_at : sampled;
    std::vector<std::vector<double>> levels(graph.curves.size());
    level_span all_levels;
    if (cache)
        cache->memory().curves.resize(graph.curves.size());
    for (std::size_t c = 0; c < graph.curves.size(); ++c) {
        const distance_curve& curve = graph.curves[c];
        graph_memory::samples* kept = cache && !curve.depends_on.empty() ? &cache->memory().curves[c] : nullptr;
        if (kept && kept->depends_on == curve.depends_on && kept->at == at) {
            levels[c] = kept->levels;
        } else {
            levels[c].resize(at.size());
            for (std::size_t k = 0; k < at.size(); ++k)
                levels[c][k] = curve.level_at(at[k]);
            if (kept)
                *kept = {curve.depends_on, at, levels[c]};
        }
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
    layout.entries.reserve(graph.curves.size() + graph.lines.size());
    for (const distance_curve& c : graph.curves)
        layout.entries.push_back({c.name, c.colour, false});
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
        tick_width = std::max(tick_width, text.measure(text.figure("%g", v)).width);
    const double left = padding + line + 6 + tick_width + 6;
    // Room on the right for half the figure of the last distance tick.
    const double right =
        width - padding - std::max(4.0, text.measure(text.figure("%g", layout.axis.upper)).width / 2);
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

    // What lies over the ground, within the plot. What is plotted follows
    // from the plot, the distances sampled and the levels of the curves and
    // lines alone: made from the same as those a cache keeps (a change that
    // moves only a marker), it is left as kept.
    scene plotted, drawn;
    if (cache) {
        plotted.reserve(cache->memory().plotted.items().size());
        drawn.reserve(cache->memory().scene.size());
    }
    summary_of made_from;
    made_from.add(&map, sizeof map).add(width);
    for (const level_line& l : graph.lines)
        made_from.add(l.colour).add(l.level);
    for (std::size_t c = 0; c < graph.curves.size(); ++c)
        made_from.add(graph.curves[c].colour).add(levels[c].data(), levels[c].size() * sizeof(double));
    const std::uint64_t plotted_from = made_from.add(static_cast<double>(graph.curves.size())).value();
    const std::string ground_key = distance_ground_key(cr, look, graph, layout);
    const bool replot = !plotted_as_kept(cache, ground_key, plotted_from);
    if (replot) {
        // Where the distances sampled lie across the plot, kept with them.
        std::string x_for;
        append_bytes(x_for, map.area);
        append_bytes(x_for, map.log_lower);
        append_bytes(x_for, map.log_upper);
        std::vector<double> placed;
        if (!cache || cache->memory().sampled_x_for != x_for) {
            placed.reserve(at.size());
            for (double d : at)
                placed.push_back(map.x(d));
            if (cache) {
                cache->memory().sampled_x = std::move(placed);
                cache->memory().sampled_x_for = x_for;
            }
        }
        const std::vector<double>& xs = cache ? cache->memory().sampled_x : placed;
        for (const level_line& l : graph.lines) {
            const double y = map.y(l.level);
            if (!(is_finite(y) && map.on_levels(l.level)))
                continue;
            std::vector<double> dashes;
            const double top = std::round(y - 1);
            for (double x = plot.left; x < plot.right(); x += 12)
                dashes.insert(dashes.end(), {x, top, std::min(8.0, plot.right() - x), 2});
            plotted.rectangles(l.colour, 1, std::move(dashes));
        }
        std::vector<std::vector<double>> ys(graph.curves.size());
        for (std::size_t c = 0; c < graph.curves.size(); ++c) {
            ys[c].resize(levels[c].size());
            for (std::size_t k = 0; k < levels[c].size(); ++k)
                ys[c][k] = map.y(levels[c][k]);
            // On a quarter of a pixel: a curve that moves up or down keeping its
            // course then mostly moves by whole pixels from one drawn before,
            // whose kept coverage serves.
            const auto first = std::find_if(ys[c].begin(), ys[c].end(), [](double y) { return std::fabs(y) < 1e6; });
            if (first != ys[c].end()) {
                const double onto = std::round(*first * 4) / 4 - *first;
                for (double& y : ys[c])
                    y += onto;
            }
        }
        for (std::size_t c : plotting_order(cache, xs, ys)) {
            kept_curve* kept = nullptr;
            if (cache) {
                std::vector<kept_curve>& all = cache->memory().curve_pieces;
                all.resize(graph.curves.size());
                kept = &all[c];
            }
            add_curve(plotted, graph.curves[c].colour, 2.5, xs, ys[c], plot, kept);
        }
    }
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
    std::size_t written = 0; // figures and labels
    for (const distance_marker& m : graph.markers)
        written += 1 + m.levels.size();
    labels.reserve(written);
    marks.reserve(written);
    for (std::size_t m = 0; m < graph.markers.size(); ++m) {
        const distance_marker& marker = graph.markers[m];
        const double x = map.x(marker.distance);
        const bool placed = is_finite(x) && map.on_distances(marker.distance);
        // A distance off the axis is written at the edge it lies beyond.
        const bool beyond_right = is_finite(x) && x > plot.right();
        const double shown_x = placed ? x : (beyond_right ? plot.right() - 2 : plot.left + 2);
        const std::string edge = placed ? "" : (beyond_right ? arrow_right : arrow_left);
        const std::string distance = text.figure(marker.distance_format.c_str(), marker.distance) + " m";
        if (marker.on_line >= 0 && static_cast<std::size_t>(marker.on_line) < graph.lines.size()) {
            const level_line& on = graph.lines[marker.on_line];
            const double y = map.y(on.level);
            const bool level_placed = is_finite(y) && map.on_levels(on.level);
            if (placed && level_placed) {
                add_dashes_down(drawn, x, y, plot.bottom(), 1, 3, 3, marker.colour);
                drawn.dot(x, y, 4.5, marker.colour);
                places.avoid(x, y, 5);
            }
            graph_mark mark;
            mark.result = marker.distance_result;
            mark.distance = marker.distance;
            mark.value = marker.distance;
            mark.text = text.figure(marker.distance_format.c_str(), marker.distance);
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
            drawn.rectangles(marker.colour, 0.75, {std::round(x) - 1, plot.top, 2, plot.height});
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
            mark.text = text.figure(known ? graph.curves[ml.curve].format : "%.1f", value);
            const double y = map.y(value);
            mark.on_axes = placed && is_finite(y) && map.on_levels(value);
            marks.push_back(mark);
            if (mark.on_axes) {
                drawn.dot(x, y, 4.5, colour);
                places.avoid(x, y, 5);
            }
            std::string words = mark.text + " dB";
            double label_y = y;
            if (!(is_finite(y) && map.on_levels(value))) {
                const bool above = std::isnan(value) || !is_finite(y) || y < plot.top;
                words = (above ? arrow_up : arrow_down) + words;
                label_y = above ? plot.top : plot.bottom();
            }
            labels.push_back({edge + words, shown_x, label_y, colour, placed && x > plot.left + plot.width * 0.7,
                              false, marks.size() - 1});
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
        // On whole pixels: the same label at the same place draws the same.
        where.left = std::round(where.left);
        where.top = std::round(where.top);
        drawn.text(l.text, where, l.colour, &graph.plot);
        if (l.mark != no_mark)
            marks[l.mark].label = {static_cast<int>(where.left), static_cast<int>(where.top),
                                   static_cast<int>(std::ceil(where.width)), static_cast<int>(std::ceil(where.height))};
    }

    // The readout where the pointer is.
    if (pointer && plot.contains(pointer->x, pointer->y)) {
        const double d = map.distance(pointer->x);
        drawn.rectangles(ink, 0.6, {std::round(pointer->x), plot.top, 1, plot.height});
        std::vector<std::pair<std::string, graph_colour>> lines{{distance_text(d), ink}};
        for (const distance_curve& c : graph.curves) {
            const double v = c.level_at(d);
            const double y = map.y(v);
            if (is_finite(y) && map.on_levels(v))
                drawn.dot(pointer->x, y, 3.5, c.colour);
            lines.push_back({c.name + ": " + text.figure(c.format, v) + " dB", c.colour});
        }
        add_readout(drawn, text, lines, pointer->x, pointer->y, plot);
    }

    draw_over_ground(cr, width, height, look, cache, ground_key,
                     [&](cairo_t* on, text_writer& writer) { draw_distance_ground(on, writer, graph, layout); },
                     plotted, drawn, text, &plot, plotted_from);
    cairo_restore(cr);
    return marks;
}

namespace {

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
        text.write(text.figure("%g", v), std::round(bar_x(layout, v)) + 0.5, plot.bottom() + 5, 0.5, 0);
    text.write(graph.level_title, plot.left + plot.width / 2, layout.height - padding, 0.5, 1);
    for (std::size_t k = 0; k < graph.bars.size(); ++k)
        text.write(graph.bars[k].name, plot.left - 8, plot.top + layout.row * (static_cast<double>(k) + 0.5), 1,
                   0.5);
    set_colour(cr, graph.share_colour);
    text.write(graph.share_title, layout.width - padding, padding, 1, 0);
}

std::string bar_ground_key(cairo_t* cr, const graph_look& look, const bar_graph& graph, const bar_layout& layout)
{
    std::string key = key_of(cr, look, layout.width, layout.height);
    key += graph.level_title + "|" + graph.share_title + "|";
    append_bytes(key, graph.page);
    append_bytes(key, graph.plot);
    append_bytes(key, graph.share_colour);
    for (double v : {layout.range.lower, layout.range.upper, layout.range.step, layout.plot.left, layout.plot.width})
        append_bytes(key, v);
    for (const level_bar& b : graph.bars)
        key += b.name + "|";
    return key;
}

} // namespace

std::vector<graph_mark> draw_bar_graph(cairo_t* cr, double width, double height, const bar_graph& graph,
                                       const graph_look& look, const graph_pointer* pointer, graph_cache* cache)
{
    std::vector<graph_mark> marks;
    if (!usable_size(width, height))
        return marks;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    text_writer text(cr, look, cache ? &cache->memory().texts : nullptr);
    const double line = text.line_height();

    // Names on the left, shares on the right, the bars between.
    double name_width = 0, share_width = text.measure(graph.share_title).width;
    std::vector<std::string> share_texts;
    std::vector<double> levels;
    for (const level_bar& b : graph.bars) {
        name_width = std::max(name_width, text.measure(b.name).width);
        share_texts.push_back(text.figure(b.share_format, b.share));
        levels.push_back(b.level);
    }
    // Room for the widest share there can be: the shares change on every
    // change, the room for them stays.
    share_width = std::max(share_width, text.measure(text.figure("%.1f%%", 100.0)).width);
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

    scene drawn;
    if (cache)
        drawn.reserve(cache->memory().scene.size());
    const double thickness = std::round(std::min(row * 0.7, 3 * line));
    const double zero = bar_x(layout, std::max(layout.range.lower, 0.0));
    for (std::size_t k = 0; k < graph.bars.size(); ++k) {
        const level_bar& b = graph.bars[k];
        const double middle = plot.top + row * (static_cast<double>(k) + 0.5);
        const text_size share_size = text.measure(share_texts[k]);
        drawn.text(share_texts[k],
                   {std::round(width - padding - share_size.width), std::round(middle - share_size.height / 2),
                    share_size.width, share_size.height},
                   graph.share_colour);

        graph_mark level;
        level.result = b.level_result;
        level.value = b.level;
        level.text = text.figure(b.level_format, b.level);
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
                drawn.rectangles(ink, 0.7, {bar_left, bar_top, bar_right - bar_left + 1, thickness});
                if (bar_right - bar_left > 1 && thickness > 2)
                    drawn.rectangles(b.colour, 1, {bar_left + 1, bar_top + 1, bar_right - bar_left - 1, thickness - 2});
            }
        }
        const std::string words = level.on_axes ? level.text + " dB" : arrow_right + level.text + " dB";
        const text_size size = text.measure(words);
        double at = is_finite(end) ? clamp(end, plot.left, plot.right()) + 6 : plot.left + 6;
        if (at + size.width > plot.right() - 2)
            at = std::max(plot.left + 2, clamp(end, plot.left, plot.right()) - 6 - size.width);
        const graph_colour behind = lighter(b.colour, 0.6);
        drawn.text(words, {std::round(at), std::round(middle - size.height / 2), size.width, size.height}, ink,
                   &behind);
    }

    if (pointer && plot.contains(pointer->x, pointer->y)) {
        const double level =
            layout.range.lower + (pointer->x - plot.left) / plot.width * (layout.range.upper - layout.range.lower);
        const std::size_t k = std::min(graph.bars.size() - 1,
                                       static_cast<std::size_t>(clamp((pointer->y - plot.top) / row, 0,
                                                                      static_cast<double>(graph.bars.size() - 1))));
        const level_bar& b = graph.bars[k];
        drawn.rectangles(ink, 0.6, {std::round(pointer->x), plot.top, 1, plot.height});
        add_readout(drawn, text,
                    {{text.figure("%.1f dB", level), ink},
                     {b.name + ": " + text.figure(b.level_format, b.level) + " dB", ink},
                     {graph.share_title + ": " + text.figure(b.share_format, b.share), graph.share_colour}},
                    pointer->x, pointer->y, plot);
    }

    scene nothing_plotted;
    draw_over_ground(cr, width, height, look, cache, bar_ground_key(cr, look, graph, layout),
                     [&](cairo_t* on, text_writer& writer) { draw_bar_ground(on, writer, graph, layout); },
                     nothing_plotted, drawn, text, nullptr);
    cairo_restore(cr);
    return marks;
}
