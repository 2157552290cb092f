// The graph of every page in the real window: where a curve meets the
// observer's (or a section's) distance it writes what the page's result
// shows at that moment; a change only marks the graph for drawing, and the
// window then draws it anew; the window shows the picture that the report
// draws of the same inputs; each graph is on screen at the opening size,
// grows with the window, takes no focus and has its page's colour.
#include "gui_fixture.h"
#include "process_runner.h"

#include "draw/page_graphs.h"
#include "report/report_graphs.h"

#include <cairo-pdf.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using builder_ref = Glib::RefPtr<Gtk::Builder>;

Gtk::SpinButton* spin(const builder_ref& builder, const char* id)
{
    Gtk::SpinButton* found = nullptr;
    builder->get_widget(id, found);
    return found;
}

void set_value(const builder_ref& builder, const char* id, double value) { spin(builder, id)->set_value(value); }
// As typing does: the text replaced, not yet entered.
void type_text(const builder_ref& builder, const char* id, const char* typed) { spin(builder, id)->set_text(typed); }

void choose_row(const builder_ref& builder, const char* id, int row)
{
    Gtk::ComboBox* found = nullptr;
    builder->get_widget(id, found);
    found->set_active(row);
}

// Counts the exposures of a drawing area, each of which draws its graph.
class exposures {
public:
    explicit exposures(Gtk::DrawingArea* area)
    {
        // The area's own handler ends the exposure; the event reaches this
        // one first.
        counting_ = area->signal_event().connect([this](GdkEvent* event) {
            if (event->type == GDK_EXPOSE)
                ++count_;
            return false;
        });
    }
    ~exposures() { counting_.disconnect(); }
    exposures(const exposures&) = delete;
    exposures& operator=(const exposures&) = delete;
    unsigned count() const { return count_; }

private:
    sigc::connection counting_;
    unsigned count_ = 0;
};

// One page's graph and how to change the page.
struct graph_case {
    int page;
    const char* id;
    graph_area& (*graph)(main_window&);
    // The results the graph writes figures of.
    std::set<std::string> results;
    // Changes the page as a user does; a number typed last stays uncommitted.
    std::function<void(const builder_ref&)> change;
    // Another change of the page, made while it is not shown.
    const char* other_input;
    double other_value;
};

class Graphs : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        notebook = widget<Gtk::Notebook>("notebook1");
        window->window().show();
        settle();
    }

    // Shows page n and lets the window paint it.
    void show_page(int n)
    {
        notebook->set_current_page(n);
        paint();
    }

    // Lets the window paint what is pending and answer the display.
    static void paint()
    {
        for (int k = 0; k < 3; ++k) {
            gdk_display_sync(gdk_display_get_default());
            settle();
            gdk_window_process_all_updates();
        }
    }

    // What the graph's drawing area shows on screen.
    static Glib::RefPtr<Gdk::Pixbuf> pixels(Gtk::DrawingArea* area)
    {
        const Gtk::Allocation size = area->get_allocation();
        return Gdk::Pixbuf::create(Glib::RefPtr<Gdk::Drawable>(area->get_window()), 0, 0, size.get_width(),
                                   size.get_height());
    }

    // How many pixels of two pictures of one size differ by more than a
    // shade; -1 when their sizes differ.
    static int differing_pixels(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b)
    {
        constexpr int shade = 24;
        if (a->get_width() != b->get_width() || a->get_height() != b->get_height())
            return -1;
        const int channels = a->get_n_channels();
        int differing = 0;
        for (int y = 0; y < a->get_height(); ++y) {
            const guint8* p = a->get_pixels() + y * a->get_rowstride();
            const guint8* q = b->get_pixels() + y * b->get_rowstride();
            for (int x = 0; x < a->get_width(); ++x)
                for (int c = 0; c < channels; ++c)
                    if (std::abs(p[x * channels + c] - q[x * channels + c]) > shade) {
                        ++differing;
                        break;
                    }
        }
        return differing;
    }

    // How many squares of 4 x 4 pixels differ between two pictures by more
    // than a shade in their mean colour; -1 when the sizes differ. Two
    // renderings of one drawing differ only in the antialiasing of edges
    // and glyphs, which the means of the squares smooth out; a line, a
    // point or a text drawn elsewhere changes the means where it is.
    static int squares_beyond_antialiasing(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b)
    {
        constexpr int side = 4, shade = 24;
        const int width = a->get_width(), height = a->get_height();
        if (width != b->get_width() || height != b->get_height())
            return -1;
        int differing = 0;
        for (int top = 0; top + side <= height; top += side)
            for (int left = 0; left + side <= width; left += side) {
                int sum[3] = {0, 0, 0};
                for (int y = top; y < top + side; ++y)
                    for (int x = left; x < left + side; ++x) {
                        const guint8* p = a->get_pixels() + y * a->get_rowstride() + x * a->get_n_channels();
                        const guint8* q = b->get_pixels() + y * b->get_rowstride() + x * b->get_n_channels();
                        for (int c = 0; c < 3; ++c)
                            sum[c] += p[c] - q[c];
                    }
                differing += std::abs(sum[0]) > shade * side * side || std::abs(sum[1]) > shade * side * side ||
                             std::abs(sum[2]) > shade * side * side;
            }
        return differing;
    }

    // Whether two pictures of one size look the same: at most a few pixels
    // differ by more than a shade.
    static bool same_pixels(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b)
    {
        const int differing = differing_pixels(a, b);
        return differing >= 0 && differing <= 16;
    }

    // The figures that the graph writes as the window shows it now.
    static std::vector<graph_mark> marks_of(graph_area& graph)
    {
        const Gtk::Allocation size = graph.area()->get_allocation();
        cairo_surface_t* image =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.get_width(), size.get_height());
        cairo_t* cr = cairo_create(image);
        std::vector<graph_mark> marks = graph.draw(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(image);
        return marks;
    }

    // Every figure the graph writes for a result is the result's text in
    // the window, and there is one for each result of the case.
    void expect_marks_show_results(const graph_case& c, const char* when)
    {
        graph_area& graph = c.graph(*window);
        std::set<std::string> marked;
        for (const graph_mark& m : marks_of(graph)) {
            if (m.result.empty())
                continue;
            marked.insert(m.result);
            EXPECT_EQ(m.text, text(m.result.c_str())) << c.id << " " << when << ": " << m.result;
        }
        EXPECT_EQ(marked, c.results) << c.id << " " << when;
    }

    Gtk::Notebook* notebook = nullptr;
};

const std::vector<graph_case>& cases()
{
    static const std::vector<graph_case> all = {
        {0, "graph_wind", [](main_window& w) -> graph_area& { return w.wind.graph; },
         {"wt_lden_1", "wt_lden_3", "wt_lden_4", "wt_distance_limit_1", "wt_distance_limit_3", "wt_distance_limit_4"},
         [](const builder_ref& b) {
             set_value(b, "wt_distance_3", 250);
             set_value(b, "wt_electricalpower", 3300);
             type_text(b, "wt_soundpower_1", "99.5");
         },
         "wt_lden_2", 55},
        {1, "graph_cumulation", [](main_window& w) -> graph_area& { return w.cumulation.graph; },
         {"cum_annoyed_rt", "cum_annoyed_tn", "cum_annoyed_an", "cum_annoyed_in", "cum_annoyed_imp",
          "cum_annoyed_wt", "cum_result", "cum_highly_road", "cum_highly_train", "cum_highly_air",
          "cum_highly_industry", "cum_highly_impuls", "cum_highly_wind", "cum_result2"},
         [](const builder_ref& b) {
             set_value(b, "cum_air", 72);
             type_text(b, "cum_wind", "47.5");
         },
         "cum_road", 65},
        {2, "graph_industry", [](main_window& w) -> graph_area& { return w.industry.graph; }, {"industry_output", "in_distance_limit"},
         [](const builder_ref& b) {
             choose_row(b, "in_soundpower", 4);
             set_value(b, "in_height", 12.5);
             type_text(b, "in_distance", "35");
         },
         "in_height_obs", 4},
        {3, "graph_railway", [](main_window& w) -> graph_area& { return w.railway.graph; },
         {"sp_lden_dba", "sp_night_dba", "sp_distance_limit"},
         [](const builder_ref& b) {
             set_value(b, "sp_speed_train_1", -80);
             choose_row(b, "sp_rail_type", 3);
             type_text(b, "sp_dist_obs", "312.5");
         },
         "sp_height_obs", 2},
        {4, "graph_road", [](main_window& w) -> graph_area& { return w.road.graph; },
         {"rt_total_etmaal", "rt_total_night", "rt_back_distance", "rt_distance_limit"},
         [](const builder_ref& b) {
             set_value(b, "car_night", 0); // the night's heavy share is kept from before
             set_value(b, "rt_back_lden", 52);
             choose_row(b, "rt_road_surface", 3);
             type_text(b, "rt_distance_observer", "120.5");
         },
         "rt_height_observer", 8},
    };
    return all;
}

// Where a curve meets the marked distance the graph writes the page's
// result as the window shows it, at opening and after changes that end with
// a number typed but not yet entered.
TEST_F(Graphs, FiguresAtTheMarkersAreThePagesResults)
{
    for (const graph_case& c : cases()) {
        show_page(c.page);
        expect_marks_show_results(c, "at opening");
        c.change(builder);
        paint();
        expect_marks_show_results(c, "after a change");
    }
}

// A change only marks the graph for drawing: it is drawn when the window
// paints, and shows something else then; the graph of a page not shown is
// not drawn at all.
TEST_F(Graphs, AChangeRedrawsTheShownGraphOnly)
{
    for (const graph_case& c : cases()) {
        show_page(c.page);
        graph_area& graph = c.graph(*window);
        const graph_case& hidden_case = cases()[(c.page + 1) % cases().size()];
        graph_area& hidden = hidden_case.graph(*window);
        const Glib::RefPtr<Gdk::Pixbuf> before = pixels(graph.area());
        const exposures drawn(graph.area()), hidden_drawn(hidden.area());

        c.change(builder);
        set_value(builder, hidden_case.other_input, hidden_case.other_value);
        EXPECT_EQ(drawn.count(), 0u) << c.id << " drawn within the change";
        paint();
        EXPECT_GT(drawn.count(), 0u) << c.id << " not drawn after the change";
        EXPECT_FALSE(same_pixels(before, pixels(graph.area()))) << c.id << " looks as before the change";
        EXPECT_EQ(hidden_drawn.count(), 0u) << hidden_case.id << " drawn while its page is hidden";
    }
}

// A window closed just after a change, before its graph is drawn, closes
// cleanly; the graph of a window opened after it is drawn again on every
// change.
TEST_F(Graphs, AWindowClosedWhileItsGraphIsDrawn)
{
    const graph_case& c = cases()[0];
    show_page(c.page);
    c.change(builder);
    paint();
    set_value(builder, c.other_input, c.other_value);
    settle();
    window.reset();
    builder.reset();
    settle();

    builder = Gtk::Builder::create();
    builder->add_from_file("glade/varkelin.ui");
    window = std::make_unique<main_window>(builder);
    notebook = widget<Gtk::Notebook>("notebook1");
    window->window().show();
    show_page(c.page);
    for (int change = 0; change < 2; ++change) {
        const exposures drawn(c.graph(*window).area());
        if (change == 0)
            c.change(builder);
        else
            set_value(builder, c.other_input, c.other_value);
        paint();
        EXPECT_GT(drawn.count(), 0u) << "change " << change;
        expect_marks_show_results(c, "in the second window");
    }
}

// The window shows the picture that the report draws of the same inputs:
// the graph area on screen against the report's graph of the window's
// calculation, in the window's look at the area's size, written as a PDF
// and rendered back to pixels at one pixel a point. Only the antialiasing
// of edges and glyphs differs between the two renderings; a curve, marker,
// figure or text drawn elsewhere differs in far more pixels.
TEST_F(Graphs, TheWindowShowsWhatTheReportDraws)
{
    const std::string folder = make_temp_dir();
    ASSERT_FALSE(folder.empty());
    for (const graph_case& c : cases()) {
        show_page(c.page);
        graph_area& graph = c.graph(*window);
        const Gtk::Allocation size = graph.area()->get_allocation();
        const int width = size.get_width(), height = size.get_height();
        // The report's graph of a calculation, as pixels.
        const auto printed = [&](const calculation& values, const std::string& name) {
            const std::string pdf = folder + "/" + name + ".pdf", png = folder + "/" + name;
            cairo_surface_t* sheet = cairo_pdf_surface_create(pdf.c_str(), width, height);
            cairo_t* cr = cairo_create(sheet);
            report_graphs(values, window->road.kept, graph.look())(cr, width, height, c.page);
            cairo_destroy(cr);
            cairo_surface_finish(sheet);
            EXPECT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS) << c.id;
            cairo_surface_destroy(sheet);
            const std::string render = "pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + png + "'";
            EXPECT_EQ(std::system(render.c_str()), 0) << render;
            return Gdk::Pixbuf::create_from_file(png + ".png");
        };
        const calculation before = window->read_calculation();
        c.change(builder);
        paint();
        const Glib::RefPtr<Gdk::Pixbuf> shown = pixels(graph.area());
        const Glib::RefPtr<Gdk::Pixbuf> report = printed(window->read_calculation(), c.id);
        if (const char* keep = std::getenv("NC_KEEP_PIXELS")) {
            shown->save(std::string(keep) + "/" + c.id + "-shown.png", "png");
            report->save(std::string(keep) + "/" + c.id + "-report.png", "png");
        }
        const int same = squares_beyond_antialiasing(shown, report);
        const int other = squares_beyond_antialiasing(shown, printed(before, std::string(c.id) + "-before"));
        ASSERT_GE(same, 0) << c.id << ": not rendered at " << width << " x " << height;
        // A few squares, where a glyph's antialiasing tips a mean over the
        // shade; a change of the graph, many.
        const int squares = (width / 4) * (height / 4);
        EXPECT_LE(same, squares / 100) << c.id;
        EXPECT_GT(other, 4 * std::max(same, 10)) << c.id << ": the graph before the change looks alike";
    }
}

// The road graph is drawn again after a change of any input.
TEST_F(Graphs, RoadGraphRedrawnAfterEveryInput)
{
    const graph_case& road = cases()[4];
    show_page(road.page);
    graph_area& graph = road.graph(*window);
    for (const auto& field : road_noise::fields) {
        if (!field.is_input())
            continue;
        const exposures drawn(graph.area());
        if (field.kind == field_kind::choice)
            choose(field.id, static_cast<int>(field.example < field.upper ? field.example + 1 : field.lower));
        else
            set(field.id, field.lower + (field.upper - field.lower) * 0.3);
        paint();
        EXPECT_GT(drawn.count(), 0u) << field.id;
    }
}

// The pointer over a graph draws it with a readout, from its first move
// there; leaving it draws it without. The display's own pointer, moved as a
// user moves it.
TEST_F(Graphs, PointerShowsAReadout)
{
    const graph_case& c = cases()[4];
    show_page(c.page);
    Gtk::DrawingArea* area = c.graph(*window).area();
    const Gtk::Allocation size = area->get_allocation();
    const Glib::RefPtr<Gdk::Pixbuf> plain = pixels(area);
    int left = 0, top = 0;
    area->get_window()->get_origin(left, top);
    GdkDisplay* display = gdk_display_get_default();
    GdkScreen* screen = gdk_display_get_default_screen(display);

    gdk_display_warp_pointer(display, screen, left + size.get_width() / 2, top + size.get_height() / 2);
    paint();
    EXPECT_FALSE(same_pixels(plain, pixels(area))) << "no readout";

    gdk_display_warp_pointer(display, screen, left + size.get_width() / 2, top + size.get_height() + 40);
    paint();
    EXPECT_TRUE(same_pixels(plain, pixels(area))) << "the readout stays after the pointer left";
}

// At the opening size every graph is on screen without scrolling, at least
// 320 x 200; it grows with the window; it takes no focus; around its axes it
// has the colour of its page.
TEST_F(Graphs, OnScreenGrowingUnfocusedInThePagesColour)
{
    int width = 0, height = 0;
    window->window().get_default_size(width, height);
    const graph_colour page_colours[] = {
        wind_graph({}, {}).page, cumulation_graph({}, {}).page, industry_graph({}, {}).page,
        railway_graph({}, {}).page, road_graph({}, {}, {}).page};
    for (const graph_case& c : cases()) {
        show_page(c.page);
        Gtk::DrawingArea* area = c.graph(*window).area();
        ASSERT_NE(area, nullptr) << c.id;
        EXPECT_FALSE(area->get_can_focus()) << c.id;
        const Gtk::Allocation size = area->get_allocation();
        EXPECT_GE(size.get_width(), 320) << c.id;
        EXPECT_GE(size.get_height(), 200) << c.id;

        Gtk::Viewport* view = widget<Gtk::Viewport>(("page_view_" + std::to_string(c.page)).c_str());
        int x = 0, y = 0;
        ASSERT_TRUE(area->translate_coordinates(*view, 0, 0, x, y)) << c.id;
        const Gtk::Allocation shown = view->get_allocation();
        EXPECT_GE(x, 0) << c.id;
        EXPECT_GE(y, 0) << c.id;
        EXPECT_LE(x + size.get_width(), shown.get_width()) << c.id << " reaches beyond the page's right edge";
        EXPECT_LE(y + size.get_height(), shown.get_height()) << c.id << " reaches below the page";

        const GdkColor* page = nc_background(widget<Gtk::Widget>(("page_" + std::to_string(c.page)).c_str()));
        ASSERT_NE(page, nullptr);
        const graph_colour& drawn = page_colours[c.page];
        EXPECT_EQ(page->red >> 8, static_cast<int>(drawn.red * 255 + 0.5)) << c.id;
        EXPECT_EQ(page->green >> 8, static_cast<int>(drawn.green * 255 + 0.5)) << c.id;
        EXPECT_EQ(page->blue >> 8, static_cast<int>(drawn.blue * 255 + 0.5)) << c.id;
    }

    std::vector<Gtk::Allocation> opening;
    for (const graph_case& c : cases())
        opening.push_back(c.graph(*window).area()->get_allocation());
    window->window().resize(width + 100, height + 60);
    const gint64 until = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
    do {
        paint();
        g_usleep(1000);
    } while (window->window().get_allocation().get_width() != width + 100 && g_get_monotonic_time() < until);
    for (const graph_case& c : cases()) {
        show_page(c.page);
        const Gtk::Allocation grown = c.graph(*window).area()->get_allocation();
        EXPECT_GT(grown.get_width(), opening[c.page].get_width()) << c.id;
        EXPECT_GT(grown.get_height(), opening[c.page].get_height()) << c.id;
    }
}

} // namespace
