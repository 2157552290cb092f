// The graph of every page in the real window: where a curve meets the
// observer's (or a section's) distance it writes what the page's result
// shows at that moment; a change only marks the graph for drawing, and the
// window then draws it anew; each graph is on screen at the opening size,
// grows with the window, takes no focus and has its page's colour.
#include "gui_fixture.h"

#include "draw/page_graphs.h"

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
            sync_display_and_graphs();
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

    // Whether two pictures look the same: at most a few pixels differ by
    // more than a shade. A graph drawn in parts may differ from one drawn
    // whole in the antialiasing of a few pixels at the edges of the parts;
    // anything drawn or left behind differs in far more.
    static bool same_pixels(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b)
    {
        constexpr int shade = 24;
        constexpr int few = 16;
        if (a->get_width() != b->get_width() || a->get_height() != b->get_height())
            return false;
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
        return differing <= few;
    }

    // Every figure the last drawing wrote for a result is the result's text
    // in the window, and there is one for each result of the case.
    void expect_marks_show_results(const graph_case& c, const char* when)
    {
        const graph_area& graph = c.graph(*window);
        std::set<std::string> marked;
        for (const graph_mark& m : graph.marks()) {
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
         {"wt_lden_1", "wt_lden_3", "wt_lden_4"},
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
        {2, "graph_industry", [](main_window& w) -> graph_area& { return w.industry.graph; }, {"industry_output"},
         [](const builder_ref& b) {
             choose_row(b, "in_soundpower", 4);
             set_value(b, "in_height", 12.5);
             type_text(b, "in_distance", "35");
         },
         "in_height_obs", 4},
        {3, "graph_railway", [](main_window& w) -> graph_area& { return w.railway.graph; },
         {"sp_lden_dba", "sp_night_dba"},
         [](const builder_ref& b) {
             set_value(b, "sp_speed_train_1", -80);
             choose_row(b, "sp_rail_type", 3);
             type_text(b, "sp_dist_obs", "312.5");
         },
         "sp_height_obs", 2},
        {4, "graph_road", [](main_window& w) -> graph_area& { return w.road.graph; },
         {"rt_total_etmaal", "rt_total_night", "rt_back_distance"},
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
        ASSERT_GT(c.graph(*window).drawings(), 0u) << c.id << " was never drawn";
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
        const unsigned drawn = graph.drawings(), hidden_drawn = hidden.drawings();

        c.change(builder);
        set_value(builder, hidden_case.other_input, hidden_case.other_value);
        EXPECT_EQ(graph.drawings(), drawn) << c.id << " drawn within the change";
        paint();
        EXPECT_GT(graph.drawings(), drawn) << c.id << " not drawn after the change";
        EXPECT_FALSE(same_pixels(before, pixels(graph.area()))) << c.id << " looks as before the change";
        EXPECT_EQ(hidden.drawings(), hidden_drawn) << hidden_case.id << " drawn while its page is hidden";
    }
}

// A change of a shown page is drawn by the graphs' drawer where there is a
// processor for it besides the toolkit's, and in the toolkit's thread
// otherwise.
TEST_F(Graphs, DrawnApartWhereAProcessorIsFree)
{
    const graph_case& c = cases()[0];
    show_page(c.page);
    const unsigned drawn = c.graph(*window).drawings();
    c.change(builder);
    paint();
    EXPECT_GT(c.graph(*window).drawings(), drawn);
    EXPECT_EQ(graph_drawer::running() != nullptr, g_get_num_processors() > 1)
        << g_get_num_processors() << " processors";
}

// A window closed just after a change, while its graph may still be being
// drawn, closes cleanly; the graph of a window opened after it is drawn
// again on every change.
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
        const unsigned drawn = c.graph(*window).drawings();
        if (change == 0)
            c.change(builder);
        else
            set_value(builder, c.other_input, c.other_value);
        paint();
        EXPECT_GT(c.graph(*window).drawings(), drawn) << "change " << change;
        expect_marks_show_results(c, "in the second window");
    }
}

// A change that moves a curve up or down, made again and again, is laid on
// the window from what the graph keeps: the window then shows what a
// drawing of all of the graph, from nothing kept, shows.
TEST_F(Graphs, ACurveMovedOnScreenLooksAsTheWholeGraphDrawn)
{
    struct moving {
        int page;
        const char* input;
        double values[3];
    };
    for (const moving& m : {moving{0, "wt_electricalpower", {3000, 2000, 3300}},
                            moving{0, "wt_soundpower_1", {110, 100, 96}},
                            moving{3, "sp_speed_train_1", {140, 120, 100}}}) {
        const graph_case& c = cases()[static_cast<std::size_t>(m.page)];
        show_page(m.page);
        Gtk::DrawingArea* area = c.graph(*window).area();
        for (double v : m.values) {
            set_value(builder, m.input, v);
            paint();
        }
        const Glib::RefPtr<Gdk::Pixbuf> kept = pixels(area);
        // Another size and back: the graph is drawn whole, from nothing kept.
        int width = 0, height = 0;
        window->window().get_size(width, height);
        window->window().resize(width + 40, height);
        paint();
        window->window().resize(width, height);
        paint();
        EXPECT_TRUE(same_pixels(kept, pixels(area))) << c.id << " after changes of " << m.input;
    }
}

// The road graph is drawn again after a change of any input it shows, and
// not after a change of the screen height, which it does not show.
TEST_F(Graphs, RoadGraphRedrawnForWhatItShows)
{
    const graph_case& road = cases()[4];
    show_page(road.page);
    graph_area& graph = road.graph(*window);
    for (const auto& field : road_noise::fields) {
        if (!field.is_input())
            continue;
        const unsigned drawn = graph.drawings();
        if (field.kind == field_kind::choice)
            choose(field.id, static_cast<int>(field.example < field.upper ? field.example + 1 : field.lower));
        else
            set(field.id, field.lower + (field.upper - field.lower) * 0.3);
        paint();
        if (field.number == &road_noise::inputs::screen_height)
            EXPECT_EQ(graph.drawings(), drawn) << field.id;
        else
            EXPECT_GT(graph.drawings(), drawn) << field.id;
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
