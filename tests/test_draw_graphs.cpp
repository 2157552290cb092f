// The pages' graphs without a window: the figure written where a curve meets
// a marked distance is the page's own result for many inputs, every input at
// its ends or beyond draws without a Cairo error, figures at markers on one
// another are written apart, the curves in their fixed order, and the
// clipping that keeps Cairo's coordinates small.
#include "draw/page_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// An image surface for one drawing, with its context.
class canvas {
public:
    canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_))
    {
    }
    ~canvas()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    cairo_t* cr() { return cr_; }
    cairo_status_t status() const { return cairo_status(cr_); }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The text a page's result shows, from its results list.
template <class Results, std::size_t N>
std::string shown(const result_format<Results> (&table)[N], const Results& results, const std::string& id)
{
    for (const result_format<Results>& r : table)
        if (id == r.id)
            return r.shown(results, false).value_or("(kept)");
    return "(no result " + id + ")";
}

// Every figure the graph wrote for a result is the text of that result, and
// the graph wrote one for each of `expected`.
template <class Results, std::size_t N>
void expect_marks_show_results(const std::vector<graph_mark>& marks, const result_format<Results> (&table)[N],
                               const Results& results, const std::set<std::string>& expected,
                               const std::string& what)
{
    std::set<std::string> marked;
    for (const graph_mark& m : marks) {
        if (m.result.empty())
            continue;
        marked.insert(m.result);
        EXPECT_EQ(m.text, shown(table, results, m.result)) << what << ": " << m.result;
    }
    EXPECT_EQ(marked, expected) << what;
}

// Random inputs within each field's range (a choice's rows and none), the
// same for every run.
template <class Inputs, std::size_t N>
Inputs random_inputs(const page_field<Inputs> (&fields)[N], std::mt19937& random)
{
    Inputs in;
    for (const page_field<Inputs>& f : fields) {
        if (f.kind == field_kind::spin) {
            // A third of the numbers at an end or at 0, where formulas turn.
            const int pick = std::uniform_int_distribution<int>(0, 8)(random);
            const double value = pick == 0   ? f.lower
                                 : pick == 1 ? f.upper
                                 : pick == 2 ? 0.0
                                             : std::uniform_real_distribution<double>(f.lower, f.upper)(random);
            if (value >= f.lower && value <= f.upper)
                f.set(in, value);
        } else if (f.kind == field_kind::choice) {
            f.set(in, std::uniform_int_distribution<int>(-1, static_cast<int>(f.upper))(random));
        }
    }
    return in;
}

constexpr int random_pages = 300;

// The results of the distances at which a check's limit is met, among ids,
// that found a distance: the graph marks those on the limit's line.
template <class Results>
std::set<std::string> with_crossings(std::set<std::string> marked, const Results& out,
                                     std::initializer_list<std::pair<const char*, limit_check::figure Results::*>> found)
{
    for (const auto& [id, figure] : found)
        if ((out.*figure).distance.outcome == limit_check::distance_outcome::at_distance)
            marked.insert(id);
    return marked;
}

// Each page draws on a canvas of its own, again and again, as the window
// does.
TEST(PageGraphs, FiguresAtTheMarkersAreThePagesResults)
{
    std::mt19937 random(20240611);
    canvas wind_canvas(480, 300), cum_canvas(480, 300), industry_canvas(480, 300), rail_canvas(480, 300),
        road_canvas(480, 300);
    for (int n = 0; n < random_pages; ++n) {
        const std::string what = "inputs " + std::to_string(n);
        {
            const wind::inputs in = random_inputs(wind::fields, random);
            const wind::results out = wind::compute(in);
            expect_marks_show_results(draw_wind_graph(wind_canvas.cr(), 480, 300, in, out, std::nullopt, nullptr),
                                      wind::result_formats, out,
                                      with_crossings({"wt_lden_1", "wt_lden_3", "wt_lden_4"}, out,
                                                     {{"wt_distance_limit_1", &wind::results::wt_distance_limit_1},
                                                      {"wt_distance_limit_3", &wind::results::wt_distance_limit_3},
                                                      {"wt_distance_limit_4", &wind::results::wt_distance_limit_4}}),
                                      "wind, " + what);
        }
        {
            const cum::inputs in = random_inputs(cum::fields, random);
            const cum::results out = cum::compute(in);
            std::set<std::string> all;
            for (const auto& r : cum::result_formats)
                all.insert(r.id);
            expect_marks_show_results(draw_cumulation_graph(cum_canvas.cr(), 480, 300, in, out, std::nullopt, nullptr),
                                      cum::result_formats, out, all, "cumulation, " + what);
        }
        {
            const industrial::inputs in = random_inputs(industrial::fields, random);
            const industrial::results out = industrial::compute(in);
            expect_marks_show_results(
                draw_industry_graph(industry_canvas.cr(), 480, 300, in, out, std::nullopt, nullptr),
                                      industrial::result_formats, out,
                                      with_crossings({"industry_output"}, out,
                                                     {{"in_distance_limit", &industrial::results::in_distance_limit}}),
                                      "industry, " + what);
        }
        {
            const rail::inputs in = random_inputs(rail::fields, random);
            const rail::results out = rail::compute(in);
            expect_marks_show_results(draw_railway_graph(rail_canvas.cr(), 480, 300, in, out, std::nullopt, nullptr),
                                      rail::result_formats, out,
                                      with_crossings({"sp_lden_dba", "sp_night_dba"}, out,
                                                     {{"sp_distance_limit", &rail::results::sp_distance_limit},
                                                      {"sp_distance_limit_night", &rail::results::sp_distance_limit_night}}),
                                      "railway, " + what);
        }
        {
            // The memory carries over, as in the window: a period without
            // traffic keeps the heavy share of the inputs before.
            static road_noise::memory kept;
            const road_noise::inputs in = random_inputs(road_noise::fields, random);
            const road_noise::results out = road_noise::compute(in, kept);
            std::set<std::string> expected =
                with_crossings({"rt_total_etmaal", "rt_total_night"}, out,
                               {{"rt_distance_limit", &road_noise::results::rt_distance_limit},
                                {"rt_distance_limit_night", &road_noise::results::rt_distance_limit_night}});
            if (road_noise::background_given(in.rt_back_lden))
                expected.insert("rt_back_distance");
            expect_marks_show_results(draw_road_graph(road_canvas.cr(), 480, 300, in, kept, out, std::nullopt, nullptr),
                                      road_noise::result_formats, out, expected, "road, " + what);
        }
        for (const canvas* c : {&wind_canvas, &cum_canvas, &industry_canvas, &rail_canvas, &road_canvas})
            EXPECT_EQ(c->status(), CAIRO_STATUS_SUCCESS) << what;
        if (HasFailure())
            return;
    }
}

// A figure that is not a number, of either sign, is written "nan", with no
// arrow beside it; a figure beyond the axes has its arrow.
TEST(PageGraphs, NotANumberIsWrittenNanWithoutArrow)
{
    const double minus_nan = -nan_value;
    ASSERT_TRUE(std::signbit(minus_nan));
    distance_graph g;
    g.curves.push_back({"nan", {0, 0, 0.5}, "%.1f", [minus_nan](double) { return minus_nan; }});
    g.curves.push_back({"high", {0.5, 0, 0}, "%.1f", [](double d) { return d > 10 ? 1e9 : 50.0; }});
    g.lines.push_back({"line", {0, 0.5, 0}, 40});
    distance_marker beyond;
    beyond.distance = 100;
    beyond.levels = {{0, "nan_level"}, {1, "high_level"}};
    g.markers.push_back(beyond);
    distance_marker nowhere;
    nowhere.distance = minus_nan;
    nowhere.on_line = 0;
    nowhere.distance_result = "nan_distance";
    g.markers.push_back(nowhere);
    canvas c(480, 300);
    const std::vector<graph_mark> marks = draw_distance_graph(c.cr(), 480, 300, g, graph_look{}, nullptr);
    ASSERT_EQ(marks.size(), 3u);
    const std::string arrows[] = {"\u25b2", "\u25bc", "\u25c0", "\u25b6"};
    for (const graph_mark& m : marks) {
        EXPECT_EQ(m.text.find("-nan"), std::string::npos) << m.result << ": " << m.text;
        EXPECT_EQ(m.words.find("-nan"), std::string::npos) << m.result << ": " << m.words;
        const bool arrow = std::any_of(std::begin(arrows), std::end(arrows),
                                       [&](const std::string& a) { return m.words.find(a) != std::string::npos; });
        EXPECT_EQ(arrow, m.result == "high_level") << m.result << ": " << m.words;
    }
    EXPECT_EQ(marks[0].text, "nan");
    EXPECT_EQ(marks[2].text, "nan");

    bar_graph bars;
    bars.bars.push_back({"nan", {0, 0, 1}, minus_nan, "%.1f", "nan_bar", minus_nan, "%.1f%%", "nan_share"});
    bars.bars.push_back({"high", {0, 0, 1}, 1e9, "%.1f", "high_bar", 10, "%.1f%%", "high_share"});
    const std::vector<graph_mark> bar_marks = draw_bar_graph(c.cr(), 480, 300, bars, graph_look{}, nullptr);
    ASSERT_EQ(bar_marks.size(), 4u);
    EXPECT_EQ(bar_marks[0].words, "nan dB");
    EXPECT_EQ(bar_marks[1].text, "nan%");
    EXPECT_NE(bar_marks[2].words.find("\u25b6"), std::string::npos) << bar_marks[2].words;
    EXPECT_EQ(c.status(), CAIRO_STATUS_SUCCESS);
}

// The figures are the results themselves, not merely their texts: the
// curves take the page's formulas with the page's inputs.
TEST(PageGraphs, CurvesMeetTheResultsExactly)
{
    road_noise::inputs road_in;
    road_in.rt_road_surface = 2;
    road_in.rt_surface_factor = 150; // refused: no attenuation at any distance
    road_noise::memory kept;
    const road_noise::results road_out = road_noise::compute(road_in, kept);
    const distance_graph road = road_graph(road_in, kept, road_out);
    EXPECT_EQ(road.curves[0].level_at(road_in.rt_distance_observer), road_out.rt_total_etmaal);
    EXPECT_EQ(road.curves[1].level_at(road_in.rt_distance_observer), road_out.rt_total_night);
    EXPECT_EQ(road.curves[0].level_at(1), road.curves[0].level_at(1000)) << "a refused ground factor attenuates nothing";

    rail::inputs rail_in;
    rail_in.sp_speed_train_1 = -120;
    rail_in.sp_dist_obs = 333.3;
    const rail::results rail_out = rail::compute(rail_in);
    const distance_graph rail = railway_graph(rail_in, rail_out);
    EXPECT_EQ(rail.curves[0].level_at(rail_in.sp_dist_obs), rail_out.sp_lden_dba);
    EXPECT_EQ(rail.curves[1].level_at(rail_in.sp_dist_obs), rail_out.sp_night_dba);

    industrial::inputs industry_in;
    industry_in.in_soundpower = industrial::free_entry_row;
    industry_in.in_soundpower_other = 93.5;
    industry_in.in_distance = 730;
    const industrial::results industry_out = industrial::compute(industry_in);
    EXPECT_EQ(industry_graph(industry_in, industry_out).curves[0].level_at(730), industry_out.industry_output);

    wind::inputs wind_in;
    wind_in.wt_distance_4 = 1234;
    const wind::results wind_out = wind::compute(wind_in);
    const distance_graph w = wind_graph(wind_in, wind_out);
    EXPECT_EQ(w.curves[0].level_at(wind_in.wt_distance_1), wind_out.wt_lden_1);
    EXPECT_EQ(w.curves[1].level_at(wind_in.wt_distance_3), wind_out.wt_lden_3);
    EXPECT_EQ(w.curves[2].level_at(wind_in.wt_distance_4), wind_out.wt_lden_4);
    // The wanted Lden of section 2, and the limit of the check.
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[0].level, wind_in.wt_lden_2);
    EXPECT_EQ(w.lines[1].level, wind_in.wt_limit);
}

// Draws every page's graph with one input changed and checks Cairo's status.
template <class Inputs, std::size_t N>
void draw_with_each_input_at(const page_field<Inputs> (&fields)[N], double value,
                             const std::function<void(cairo_t*, const Inputs&)>& draw, const char* page)
{
    for (const page_field<Inputs>& f : fields) {
        if (f.kind != field_kind::spin)
            continue;
        Inputs in;
        f.set(in, value);
        canvas c(360, 220);
        draw(c.cr(), in);
        ASSERT_EQ(c.status(), CAIRO_STATUS_SUCCESS) << page << ": " << f.id << " at " << value;
    }
}

TEST(PageGraphs, ExtremeAndNonFiniteInputsDrawWithoutError)
{
    const graph_pointer pointer{200, 100};
    const auto wind_draw = [&](cairo_t* cr, const wind::inputs& in) {
        draw_wind_graph(cr, 360, 220, in, wind::compute(in), std::nullopt, &pointer);
    };
    const auto cum_draw = [&](cairo_t* cr, const cum::inputs& in) {
        draw_cumulation_graph(cr, 360, 220, in, cum::compute(in), std::nullopt, &pointer);
    };
    const auto industry_draw = [&](cairo_t* cr, const industrial::inputs& in) {
        draw_industry_graph(cr, 360, 220, in, industrial::compute(in), std::nullopt, &pointer);
    };
    const auto rail_draw = [&](cairo_t* cr, const rail::inputs& in) {
        draw_railway_graph(cr, 360, 220, in, rail::compute(in), std::nullopt, &pointer);
    };
    const auto road_draw = [&](cairo_t* cr, const road_noise::inputs& in) {
        road_noise::memory kept;
        const road_noise::results out = road_noise::compute(in, kept);
        draw_road_graph(cr, 360, 220, in, kept, out, std::nullopt, &pointer);
    };
    for (double value : {0.0, -1.0, 1e-9, 1e9, 1e300, -1e300, inf, -inf, nan_value}) {
        draw_with_each_input_at<wind::inputs>(wind::fields, value, wind_draw, "wind");
        draw_with_each_input_at<cum::inputs>(cum::fields, value, cum_draw, "cumulation");
        draw_with_each_input_at<industrial::inputs>(industrial::fields, value, industry_draw, "industry");
        draw_with_each_input_at<rail::inputs>(rail::fields, value, rail_draw, "railway");
        draw_with_each_input_at<road_noise::inputs>(road_noise::fields, value, road_draw, "road");
    }
}

// No traffic at all: no curve to speak of, and still a graph.
TEST(PageGraphs, PagesWithoutTrafficDrawWhatThereIs)
{
    rail::inputs rail_in;
    for (const auto& f : rail::fields)
        if (std::strncmp(f.id, "sp_qins_", 8) == 0)
            f.set(rail_in, 0);
    road_noise::inputs road_in;
    for (const auto& f : road_noise::fields)
        if (f.kind == field_kind::spin && f.unit == std::string("vehicles/h"))
            f.set(road_in, 0);
    road_noise::memory kept;
    const road_noise::results road_out = road_noise::compute(road_in, kept);
    const rail::results rail_out = rail::compute(rail_in);
    canvas c(400, 260);
    const std::vector<graph_mark> rail_marks =
        draw_railway_graph(c.cr(), 400, 260, rail_in, rail_out, std::nullopt, nullptr);
    const std::vector<graph_mark> road_marks =
        draw_road_graph(c.cr(), 400, 260, road_in, kept, road_out, std::nullopt, nullptr);
    EXPECT_EQ(c.status(), CAIRO_STATUS_SUCCESS);
    expect_marks_show_results(rail_marks, rail::result_formats, rail_out, {"sp_lden_dba", "sp_night_dba"},
                              "railway without trains");
    expect_marks_show_results(road_marks, road_noise::result_formats, road_out,
                              {"rt_total_etmaal", "rt_total_night", "rt_back_distance"}, "road without traffic");
}

// Any size and any pointer: nothing, or a graph, never an error.
TEST(PageGraphs, AnySizeAndPointerDraws)
{
    const wind::inputs in;
    const wind::results out = wind::compute(in);
    const cum::inputs cum_in;
    const cum::results cum_out = cum::compute(cum_in);
    const double sizes[][2] = {{0, 0}, {-5, 100}, {1, 1}, {30, 20}, {320, 200}, {nan_value, 200},
                               {inf, inf}, {1e12, 300}, {300, 1e12}};
    const graph_pointer pointers[] = {{0, 0}, {150, 100}, {-1e300, 1e300}, {nan_value, nan_value}, {inf, 5}};
    for (const auto& size : sizes)
        for (const graph_pointer& p : pointers) {
            canvas c(320, 200);
            draw_wind_graph(c.cr(), size[0], size[1], in, out, std::nullopt, &p);
            draw_cumulation_graph(c.cr(), size[0], size[1], cum_in, cum_out, std::nullopt, &p);
            ASSERT_EQ(c.status(), CAIRO_STATUS_SUCCESS) << size[0] << " x " << size[1] << ", pointer at " << p.x
                                                        << ", " << p.y;
        }
}

// The labels of the figures at markers that lie on one another (the wind
// page's sections 1, 3 and 4 at one distance, section 2 close by on its
// wanted level) are written apart, within the graph, at the sizes the window
// gives its graph, down to the smallest.
TEST(PageGraphs, LabelsOfMarkersOnOneAnotherAreWrittenApart)
{
    const wind::inputs in;
    ASSERT_EQ(in.wt_distance_1, in.wt_distance_3);
    ASSERT_EQ(in.wt_distance_1, in.wt_distance_4);
    const wind::results out = wind::compute(in);
    for (const int width : {320, 480, 700, 900})
        for (const int height : {200, 240, 300, 420}) {
            canvas c(width, height);
            const std::vector<graph_mark> marks =
                draw_wind_graph(c.cr(), width, height, in, out, std::nullopt, nullptr, graph_look{});
            const std::string size = std::to_string(width) + " x " + std::to_string(height);
            // Sections 1, 3 and 4, section 2, and where each of sections
            // 1, 3 and 4 meets the limit.
            ASSERT_EQ(marks.size(), 4u + 3) << size;
            for (std::size_t i = 0; i < marks.size(); ++i) {
                const graph_rectangle& a = marks[i].label;
                EXPECT_TRUE(a.width > 0 && a.height > 0 && a.x >= 0 && a.y >= 0 && a.x + a.width <= width &&
                            a.y + a.height <= height)
                    << size << ": " << marks[i].result << " at " << a.x << ", " << a.y;
                for (std::size_t j = i + 1; j < marks.size(); ++j) {
                    const graph_rectangle& b = marks[j].label;
                    EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                 b.y < a.y + a.height)
                        << size << ": " << marks[i].result << " and " << marks[j].result;
                }
            }
        }
}

// The window's graph draws inside its own rectangle: a smaller rectangle
// than the surface leaves the rest of the surface as it was.
TEST(PageGraphs, DrawsOnlyInsideItsRectangle)
{
    canvas c(400, 300);
    cairo_set_source_rgb(c.cr(), 0, 0, 0);
    cairo_paint(c.cr());
    road_noise::inputs in;
    in.rt_distance_observer = 0; // off the logarithmic axis
    road_noise::memory kept;
    const road_noise::results out = road_noise::compute(in, kept);
    const graph_pointer pointer{299, 199};
    cairo_translate(c.cr(), 50, 40);
    draw_road_graph(c.cr(), 300, 200, in, kept, out, std::nullopt, &pointer);
    cairo_surface_t* surface = cairo_get_target(c.cr());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int painted_outside = 0, painted_inside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
            const bool inside = x >= 50 && x < 350 && y >= 40 && y < 240;
            if ((pixel & 0xFFFFFF) != 0)
                ++(inside ? painted_inside : painted_outside);
        }
    EXPECT_EQ(painted_outside, 0);
    EXPECT_EQ(painted_inside, 300 * 200) << "the page's colour fills the whole rectangle";
}

// How many pixels of an image are within a shade of the colour "#RRGGBB".
int pixels_of_colour(cairo_surface_t* image, const char* hex)
{
    constexpr int shade = 40;
    cairo_surface_flush(image);
    const std::uint32_t colour = static_cast<std::uint32_t>(std::stoul(hex + 1, nullptr, 16));
    int count = 0;
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                                 y * cairo_image_surface_get_stride(image));
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((row[x] >> shift) & 0xFF) -
                                        static_cast<int>((colour >> shift) & 0xFF)) <= shade;
            count += near;
        }
    }
    return count;
}

// The curves are drawn in the order the graph lists them, the last on top,
// whatever changed before: sections 3 and 4 of the wind page lie on one
// course, and section 4 shows, also after section 3 moved away and back.
TEST(PageGraphs, TheLastCurveListedLiesOnTop)
{
    constexpr int width = 640, height = 360;
    wind::inputs in;
    canvas c(width, height);
    // Which of the two sections shows where they lie on one course.
    const auto on_top = [&] {
        draw_wind_graph(c.cr(), width, height, in, wind::compute(in), std::nullopt, nullptr);
        const int three = pixels_of_colour(cairo_get_target(c.cr()), "#B5401A"),
                  four = pixels_of_colour(cairo_get_target(c.cr()), "#2E7D32");
        EXPECT_GT(std::max(three, four), 3 * std::min(three, four)) << "one curve over the other";
        return three > four ? 3 : 4;
    };
    EXPECT_EQ(on_top(), 4) << "as listed";
    in.wt_electricalpower += 1000;
    draw_wind_graph(c.cr(), width, height, in, wind::compute(in), std::nullopt, nullptr);
    in.wt_electricalpower -= 1000;
    EXPECT_EQ(on_top(), 4) << "section 3 moved and back";
}

// How much ink each row of a strip at the left of an image holds, against
// the colour of its top left pixel.
std::vector<int> ink_by_row(cairo_surface_t* image, int strip)
{
    cairo_surface_flush(image);
    const auto row = [image](int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                      y * cairo_image_surface_get_stride(image));
    };
    const std::uint32_t ground = row(0)[0] & 0xFFFFFF;
    std::vector<int> ink;
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
        int sum = 0;
        for (int x = 0; x < strip; ++x)
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>((row(y)[x] >> shift) & 0xFF) -
                                static_cast<int>((ground >> shift) & 0xFF));
        ink.push_back(sum);
    }
    return ink;
}

// The level axis's title reads upward, in the same place, whether the graph
// is drawn on pixels (the window) or on a vector surface (a PDF page).
TEST(PageGraphs, LevelTitleReadsUpwardOnPixelsAsOnVectors)
{
    constexpr int width = 640, height = 300, strip = 24;
    road_noise::inputs in;
    road_noise::memory memory;
    const road_noise::results out = road_noise::compute(in, memory);
    canvas pixels(width, height);
    draw_road_graph(pixels.cr(), width, height, in, memory, out, std::nullopt, nullptr);
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    cairo_t* vector = cairo_create(recording);
    draw_road_graph(vector, width, height, in, memory, out, std::nullopt, nullptr);
    cairo_destroy(vector);
    canvas replayed(width, height);
    cairo_set_source_surface(replayed.cr(), recording, 0, 0);
    cairo_paint(replayed.cr());
    cairo_surface_destroy(recording);
    ASSERT_EQ(pixels.status(), CAIRO_STATUS_SUCCESS);

    const std::vector<int> a = ink_by_row(cairo_get_target(pixels.cr()), strip);
    const std::vector<int> b = ink_by_row(cairo_get_target(replayed.cr()), strip);
    const auto inked = [](const std::vector<int>& ink) {
        std::pair<int, int> rows{-1, -1};
        for (int y = 0; y < static_cast<int>(ink.size()); ++y)
            if (ink[y] > 0)
                rows = {rows.first < 0 ? y : rows.first, y};
        return rows;
    };
    const auto [a_first, a_last] = inked(a);
    const auto [b_first, b_last] = inked(b);
    ASSERT_GE(a_first, 0) << "no title on pixels";
    ASSERT_GE(b_first, 0) << "no title on the vector surface";
    EXPECT_NEAR(a_first, b_first, 2);
    EXPECT_NEAR(a_last, b_last, 2);
    // Read the same way: the ink along the title goes alike, where turned
    // the other way round it would go backwards.
    const auto correlation = [&](bool backwards) {
        double ab = 0, aa = 0, bb = 0;
        for (int y = b_first; y <= b_last; ++y) {
            const double p = a[backwards ? b_first + b_last - y : y], q = b[y];
            ab += p * q;
            aa += p * p;
            bb += q * q;
        }
        return ab / std::sqrt(aa * bb);
    };
    EXPECT_GT(correlation(false), 0.95);
    EXPECT_GT(correlation(false), correlation(true) + 0.1);
}

TEST(GraphPieces, ClipSegmentKeepsThePartInsideAndOnlyNumbers)
{
    struct clip_case {
        double x0, y0, x1, y1;
        bool visible;
        double cx0, cy0, cx1, cy1; // the part inside, when visible
    };
    const clip_case cases[] = {
        {10, 10, 90, 40, true, 10, 10, 90, 40},              // inside
        {-50, 50, 150, 50, true, 0, 50, 100, 50},            // across
        {50, -1e300, 50, 1e300, true, 50, 0, 50, 100},       // huge ends
        {50, -inf, 50, inf, true, 50, 0, 50, 100},           // infinite ends
        {0, 50, inf, 50, true, 0, 50, 100, 50},              // one infinite end
        {-10, -10, -20, 200, false, 0, 0, 0, 0},             // beside
        {150, 150, 300, 300, false, 0, 0, 0, 0},             // beyond
        {nan_value, 10, 20, 20, false, 0, 0, 0, 0},          // not a number
        {10, 10, 20, nan_value, false, 0, 0, 0, 0},
    };
    for (const clip_case& c : cases) {
        double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        const bool visible = clip_segment(x0, y0, x1, y1, 0, 0, 100, 100);
        ASSERT_EQ(visible, c.visible) << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
        if (!visible)
            continue;
        EXPECT_NEAR(x0, c.cx0, 1e-6);
        EXPECT_NEAR(y0, c.cy0, 1e-6);
        EXPECT_NEAR(x1, c.cx1, 1e-6);
        EXPECT_NEAR(y1, c.cy1, 1e-6);
    }
}

TEST(GraphPieces, DistanceAxisWidensToTakeInTheMarkedDistances)
{
    struct axis_case {
        std::vector<double> marked;
        double lower, upper;
    };
    const axis_case cases[] = {
        {{}, 1, 2000},
        {{50, 500, 1500}, 1, 2000},
        {{0.1}, 0.05, 2000},
        {{5000}, 1, 10000}, // 5,500 m rounds up to 10,000
        {{0.5, 3000}, 0.2, 5000},
        {{0, -3, nan_value, inf, 1e300, 1e-300}, 1, 2000}, // none can be on the axis
    };
    for (const axis_case& c : cases) {
        const distance_range axis = distance_axis(c.marked);
        EXPECT_EQ(axis.lower, c.lower) << c.marked.size() << " distances";
        EXPECT_EQ(axis.upper, c.upper) << c.marked.size() << " distances";
    }
}

// A larger text draws the lines and points as much thicker: the wind
// curves and markers at twice the scale take about twice the pixels.
TEST(PageGraphs, LinesAndPointsScaleWithTheText)
{
    constexpr int width = 640, height = 360;
    const wind::inputs in;
    const auto curve_pixels = [&](double scale) {
        canvas c(width, height);
        graph_look look;
        look.scale = scale;
        draw_wind_graph(c.cr(), width, height, in, wind::compute(in), std::nullopt, nullptr, look);
        return pixels_of_colour(cairo_get_target(c.cr()), "#2E7D32");
    };
    const int usual = curve_pixels(1), larger = curve_pixels(2);
    EXPECT_GT(usual, 100);
    EXPECT_GT(larger, 1.6 * usual);
    EXPECT_LT(larger, 2.6 * usual);
    // A scale below 1 draws as 1: lines never thinner than the usual.
    EXPECT_EQ(curve_pixels(0.5), usual);
}

TEST(GraphPieces, ScaleFollowsTheFontSizeAndResolution)
{
    const struct {
        double points, resolution, scale;
    } cases[] = {
        {10, 96, 1}, {16, 96, 1.6}, {10, 192, 2}, {16, 192, 3.2}, {8, 96, 1}, {9, 72, 1}, {nan_value, 96, 1}, {inf, 96, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(graph_scale(c.points, c.resolution), c.scale) << c.points << " pt at " << c.resolution;
}

// The words of a graph: each curve's level at its marker and at both ends
// of the axis, a level line's distance; the figures as the graph writes
// them.
TEST(GraphWords, DistanceGraphInWords)
{
    distance_graph g;
    g.curves.push_back({"Lden", {}, "%.1f", [](double d) { return 80 - 20 * std::log10(d); }});
    g.lines.push_back({"Background level", {}, 45});
    distance_marker observer;
    observer.name = "Observer";
    observer.distance = 50;
    observer.levels.push_back({0, "lden"});
    g.markers.push_back(observer);
    distance_marker background;
    background.name = "Background";
    background.distance = 56.2;
    background.on_line = 0;
    g.markers.push_back(background);
    EXPECT_EQ(describe_distance_graph(g), "Lden: 46.0 dB at 50.0 m (Observer), 80.0 dB at 1 m, 14.0 dB at 2000 m; "
                                          "Background level 45.0 dB reached at 56.2 m");
    // A marker named after its curve, far off: the axis widens to it.
    g.lines.clear();
    g.markers.pop_back();
    g.markers[0].name = "Lden";
    g.markers[0].distance = 5000;
    EXPECT_EQ(describe_distance_graph(g), "Lden: 6.0 dB at 5000.0 m, 80.0 dB at 1 m, 0.0 dB at 10000 m");
}

TEST(GraphWords, BarGraphInWords)
{
    const cum::inputs in;
    const cum::results out = cum::compute(in);
    const std::string words = describe_bar_graph(cumulation_graph(in, out));
    char expected[160];
    std::snprintf(expected, sizeof expected, "Road traffic: %.1f dB, %.1f%% highly annoyed; Railway: ",
                  out.cum_annoyed_rt, out.cum_highly_road);
    EXPECT_EQ(words.rfind(expected, 0), 0u) << words;
    std::snprintf(expected, sizeof expected, "; Cumulative level: %.1f dB, %.1f%% highly annoyed", out.cum_result,
                  out.cum_result2);
    EXPECT_EQ(words.substr(words.size() - std::strlen(expected)), expected) << words;
}

} // namespace
