// The window as a screen reader reads it, through the toolkit's accessible
// objects: every field's name, description and relations, the reading
// order, the graphs' and swatches' words; and the window as it opens in a
// large font and on a small screen.
#include "gui_access.h"
#include "gui_fixture.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct field_info {
    field_kind kind;
    std::string id;
    std::string unit;
    double upper;
};

template <class Field, std::size_t N> std::vector<field_info> infos(const Field (&fields)[N])
{
    std::vector<field_info> all;
    for (const Field& f : fields)
        all.push_back({f.kind, f.id, f.unit, f.upper});
    return all;
}

struct page_info {
    const char* name;
    int number;
    std::vector<field_info> fields;
    const char* graph;
    const char* key_result; // the figure that the graph's words must name
    const char* changed;    // an input that changes it
    double changed_to;
};

const std::vector<page_info>& pages()
{
    static const std::vector<page_info> all = {
        {"wind", 0, infos(wind::fields), "graph_wind", "wt_lden_1", "wt_distance_1", 800},
        {"cumulation", 1, infos(cum::fields), "graph_cumulation", "cum_result", "cum_road", 70},
        {"industry", 2, infos(industrial::fields), "graph_industry", "industry_output", "in_distance", 250},
        {"railway", 3, infos(rail::fields), "graph_railway", "sp_lden_dba", "sp_dist_obs", 100},
        {"road", 4, infos(road_noise::fields), "graph_road", "rt_total_etmaal", "rt_distance_observer", 120},
    };
    return all;
}

std::string or_empty(const char* text) { return text ? text : ""; }

std::vector<AtkObject*> related(AtkObject* object, AtkRelationType type)
{
    std::vector<AtkObject*> targets;
    AtkRelationSet* set = atk_object_ref_relation_set(object);
    if (AtkRelation* relation = atk_relation_set_get_relation_by_type(set, type)) {
        GPtrArray* target = atk_relation_get_target(relation);
        for (guint n = 0; n < target->len; ++n)
            targets.push_back(ATK_OBJECT(g_ptr_array_index(target, n)));
    }
    g_object_unref(set);
    return targets;
}

// Every accessible object under `object`, depth first, in the order a
// screen reader reads them.
void read_under(AtkObject* object, std::vector<AtkObject*>& read)
{
    const int count = atk_object_get_n_accessible_children(object);
    for (int n = 0; n < count; ++n) {
        AtkObject* child = atk_object_ref_accessible_child(object, n);
        if (!child)
            continue;
        read.push_back(child);
        read_under(child, read);
        g_object_unref(child); // the widget keeps it
    }
}

std::string text_of(AtkObject* object)
{
    if (!ATK_IS_TEXT(object))
        return {};
    gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
    std::string shown = or_empty(text);
    g_free(text);
    return shown;
}

} // namespace

class Accessible : public GuiTest {
protected:
    AtkObject* accessible(const std::string& id)
    {
        GObject* object = gtk_builder_get_object(builder->gobj(), id.c_str());
        EXPECT_TRUE(object && GTK_IS_WIDGET(object)) << id;
        return object ? gtk_widget_get_accessible(GTK_WIDGET(object)) : nullptr;
    }
    std::string name(const std::string& id) { return or_empty(atk_object_get_name(accessible(id))); }
    std::string description(const std::string& id)
    {
        return or_empty(atk_object_get_description(accessible(id)));
    }
};

TEST_F(Accessible, TheAccessibilityModuleIsLoaded)
{
    ASSERT_TRUE(GTK_IS_ACCESSIBLE(accessible("wt_distance_1")));
}

// Names that say what a field is without a look at the layout: the grids'
// inputs by their row and column, the wind sections' distances by section.
TEST_F(Accessible, NamesSayWhatAFieldIs)
{
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"car_evening", "Light vehicles per hour, evening"},
        {"truck_speed_night", "Speed of heavy vehicles, night"},
        {"wt_distance_3", "Section 3: Distance"},
        {"sp_bf_day_2", "Category 2 (disc-braked passenger trains): braking fraction, day"},
        {"rt_total_etmaal", "Lden at the observer"},
        {"cum_highly_air", "Aircraft: highly annoyed"},
        {"eventbox11", "Lnight at the observer: colour"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name(c.id), c.name) << c.id;
}

TEST_F(Accessible, EveryFieldHasAUniqueNameOnItsPageAndADescription)
{
    for (const page_info& page : pages()) {
        std::map<std::string, std::string> named; // name -> id
        for (const field_info& f : page.fields) {
            const std::string shown = name(f.id);
            EXPECT_FALSE(shown.empty()) << f.id;
            const auto [at, fresh] = named.emplace(shown, f.id);
            EXPECT_TRUE(fresh) << page.name << ": " << f.id << " and " << at->second << " are both \"" << shown
                               << "\"";
            const std::string words = description(f.id);
            if (f.kind == field_kind::swatch)
                continue; // see SwatchesSayTheirLevelAndColour
            EXPECT_FALSE(words.empty()) << f.id;
            // An input's tooltip, with its unit and range; a result's unit.
            if (!f.unit.empty()) {
                EXPECT_NE(words.find(f.unit), std::string::npos) << f.id << ": " << words;
            }
            if (f.kind == field_kind::spin) {
                EXPECT_NE(words.find(" to " + bound_text(f.upper)), std::string::npos) << f.id << ": " << words;
            }
        }
    }
}

// A result is labelled by its caption, which labels it back; its text is
// the value it shows.
TEST_F(Accessible, ResultsAreLabelledByTheirCaptions)
{
    for (const page_info& page : pages())
        for (const field_info& f : page.fields) {
            if (f.kind != field_kind::result)
                continue;
            AtkObject* result = accessible(f.id);
            const std::vector<AtkObject*> captions = related(result, ATK_RELATION_LABELLED_BY);
            ASSERT_EQ(captions.size(), 1u) << f.id;
            AtkObject* caption = captions[0];
            EXPECT_FALSE(text_of(caption).empty()) << f.id;
            EXPECT_EQ(atk_object_get_role(caption), ATK_ROLE_LABEL) << f.id;
            const std::vector<AtkObject*> labelled = related(caption, ATK_RELATION_LABEL_FOR);
            EXPECT_NE(std::find(labelled.begin(), labelled.end(), result), labelled.end()) << f.id;
            EXPECT_EQ(text_of(result), text(f.id.c_str())) << f.id;
        }
    // The captions as the page shows them.
    EXPECT_EQ(text_of(related(accessible("wt_lden_3"), ATK_RELATION_LABELLED_BY).at(0)), "Lden at the observer");
    EXPECT_EQ(text_of(related(accessible("label_screen_effect"), ATK_RELATION_LABELLED_BY).at(0)), "Screen effect");
    EXPECT_EQ(text_of(related(accessible("cum_highly_train"), ATK_RELATION_LABELLED_BY).at(0)), "Railway");
}

// Read from the top of a page, its fields come in the order of the table of
// fields, which is the reading order of the layout (a table row by row, a
// box in packing order).
TEST_F(Accessible, FieldsAreReadInReadingOrder)
{
    for (const page_info& page : pages()) {
        std::map<AtkObject*, std::string> fields;
        std::vector<std::string> listed;
        for (const field_info& f : page.fields) {
            fields[accessible(f.id)] = f.id;
            listed.push_back(f.id);
        }
        std::vector<AtkObject*> read;
        read_under(accessible("page_scroll_" + std::to_string(page.number)), read);
        std::vector<std::string> order;
        for (AtkObject* object : read)
            if (fields.count(object))
                order.push_back(fields[object]);
        EXPECT_EQ(order, listed) << page.name;
    }
}

// Each graph has a name, and words that name the page's key figure as the
// page shows it, again after a change.
TEST_F(Accessible, GraphsAreDescribedAndFollowAChange)
{
    for (const page_info& page : pages()) {
        EXPECT_EQ(name(page.graph).rfind("Graph: ", 0), 0u) << page.graph << ": " << name(page.graph);
        const std::string before = description(page.graph);
        const std::string figure = text(page.key_result);
        EXPECT_NE(before.find(figure + " dB"), std::string::npos) << page.graph << ": " << before << " / " << figure;
        set(page.changed, page.changed_to);
        settle();
        const std::string after = description(page.graph);
        const std::string changed = text(page.key_result);
        EXPECT_NE(changed, figure) << page.key_result;
        EXPECT_NE(after.find(changed + " dB"), std::string::npos) << page.graph << ": " << after;
    }
}

// The road's words: the observer's levels, the background distance and the
// levels at both ends of the axis.
TEST_F(Accessible, TheRoadGraphSaysWhereTheBackgroundIsReached)
{
    const std::string words = description("graph_road");
    EXPECT_NE(words.find("Lden: " + text("rt_total_etmaal") + " dB at 50.0 m (Observer), "), std::string::npos)
        << words;
    EXPECT_NE(words.find("Night level: " + text("rt_total_night") + " dB at 50.0 m (Observer)"), std::string::npos)
        << words;
    EXPECT_NE(words.find("Background level 45.0 dB reached at " + text("rt_back_distance") + " m"),
              std::string::npos)
        << words;
    EXPECT_NE(words.find(" dB at 1 m, "), std::string::npos) << words;
    EXPECT_NE(words.find(" dB at 2000 m"), std::string::npos) << words;
}

// A swatch says its level and its colour in words, and follows both.
TEST_F(Accessible, SwatchesSayTheirLevelAndColour)
{
    const struct {
        const char* swatch;
        const char* result;
    } swatches[] = {{"eventbox10", "rt_total_etmaal"}, {"eventbox11", "rt_total_night"},
                    {"eventbox12", "sp_e_day"},        {"eventbox17", "sp_lden_dba"}};
    const std::set<std::string> words = {"green", "yellow-green", "yellow", "orange", "orange-red", "red"};
    const auto colour_in = [&](const std::string& said) {
        const std::size_t at = said.rfind("colour ");
        return at == std::string::npos ? std::string() : said.substr(at + 7);
    };
    for (const auto& s : swatches) {
        const std::string said = description(s.swatch);
        EXPECT_EQ(said.rfind(text(s.result) + " dB, colour ", 0), 0u) << s.swatch << ": " << said;
        EXPECT_EQ(words.count(colour_in(said)), 1u) << s.swatch << ": " << said;
    }
    // A quiet road is green; a very busy one near by is red.
    for (const char* id : {"mb_day", "car_day", "vans_day", "truck_day", "mb_evening", "car_evening",
                           "vans_evening", "truck_evening", "mb_night", "car_night", "vans_night", "truck_night"})
        set(id, 0);
    set("car_day", 1);
    set("rt_distance_observer", 2000);
    settle();
    EXPECT_EQ(colour_in(description("eventbox10")), "green") << description("eventbox10");
    set("car_day", 100000);
    set("truck_day", 100000);
    set("rt_distance_observer", 1);
    settle();
    EXPECT_EQ(colour_in(description("eventbox10")), "red") << description("eventbox10");
    EXPECT_EQ(description("eventbox10").rfind(text("rt_total_etmaal") + " dB", 0), 0u);
}

// ---- The window as it opens -------------------------------------------------

namespace {

struct page_layout {
    int number;
    std::vector<const char*> main_results;
    const char* graph;
    bool graph_grows_down; // below the forms; otherwise beside them
    int least_width;       // the graph's least width at the usual text
};

// The road's graph, beside the check against a limit, may become narrower
// than the others, so that its received levels stay on a small screen.
const page_layout layouts[] = {
    {0, {"wt_lden_1", "wt_soundpower_2", "wt_lden_3", "wt_lden_4"}, "graph_wind", true, 260},
    {1, {"cum_result", "cum_result2"}, "graph_cumulation", true, 260},
    {2, {"industry_output"}, "graph_industry", false, 260},
    {3, {"sp_night_dba", "sp_lden_dba"}, "graph_railway", false, 260},
    {4, {"rt_total_etmaal", "rt_total_night"}, "graph_road", true, 230},
};

// Every label within a widget.
void labels_in(GtkWidget* widget, std::vector<GtkLabel*>& labels)
{
    if (GTK_IS_LABEL(widget))
        labels.push_back(GTK_LABEL(widget));
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it; it = it->next)
            labels_in(GTK_WIDGET(it->data), labels);
        g_list_free(children);
    }
}

} // namespace

class OpeningWindow : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Gtk::Window& shown = window->window();
        shown.get_default_size(width, height);
        shown.show();
        resize(GTK_WIDGET(shown.gobj()), width, height);
        const Glib::RefPtr<Gdk::Screen> screen = shown.get_screen();
        screen->get_monitor_geometry(screen->get_primary_monitor(), monitor);
    }
    // Shows a page; its viewport and the scrolling across and down.
    GtkViewport* show_page(int number)
    {
        gtk_notebook_set_current_page(widget<Gtk::Notebook>("notebook1")->gobj(), number);
        settle();
        return widget<Gtk::Viewport>(("page_view_" + std::to_string(number)).c_str())->gobj();
    }
    static bool scrolls(GtkAdjustment* adjustment)
    {
        return gtk_adjustment_get_upper(adjustment) > gtk_adjustment_get_page_size(adjustment);
    }
    GtkWidget* gtk(const char* id) { return GTK_WIDGET(widget<Gtk::Widget>(id)->gobj()); }

    int width = 0, height = 0;
    Gdk::Rectangle monitor;
};

// The size asked for is within the screen; pages that fit it are shown
// whole, and a window whose pages do not fit takes the whole screen.
TEST_F(OpeningWindow, OpensToItsContentWithinTheScreen)
{
    EXPECT_LE(width, monitor.get_width());
    EXPECT_LE(height, monitor.get_height());
    const bool whole_screen = width == monitor.get_width() && height == monitor.get_height();
    for (const page_layout& page : layouts) {
        GtkViewport* view = show_page(page.number);
        if (!whole_screen) {
            EXPECT_FALSE(scrolls(gtk_viewport_get_hadjustment(view))) << "page " << page.number;
            EXPECT_FALSE(scrolls(gtk_viewport_get_vadjustment(view))) << "page " << page.number;
        }
    }
    if (large_font_run) {
        // Larger than the window of the usual font (1100 x 720 or more).
        EXPECT_GT(width, 1100);
        EXPECT_GT(height, 720);
    }
}

// The figures that matter most are on screen as the page is shown, without
// scrolling; the usual font on a screen of 1024 x 600 or more.
TEST_F(OpeningWindow, MainResultsShowWithoutScrolling)
{
    if (large_font_run)
        GTEST_SKIP() << "in a large font the pages scroll to their results";
    for (const page_layout& page : layouts) {
        GtkViewport* view = show_page(page.number);
        const double across = gtk_adjustment_get_page_size(gtk_viewport_get_hadjustment(view));
        const double down = gtk_adjustment_get_page_size(gtk_viewport_get_vadjustment(view));
        for (const char* id : page.main_results) {
            int x = 0, y = 0;
            ASSERT_TRUE(gtk_widget_translate_coordinates(gtk(id), GTK_WIDGET(view), 0, 0, &x, &y)) << id;
            GtkAllocation area{};
            gtk_widget_get_allocation(gtk(id), &area);
            EXPECT_GE(x, 0) << id;
            EXPECT_GE(y, 0) << id;
            EXPECT_LE(x + area.width, across) << id;
            EXPECT_LE(y + area.height, down) << id;
        }
    }
}

// A graph takes the room the page leaves, and asks for no more than its
// least size: the page scrolls only when its forms with the graph at that
// size do not fit, and a page with room to spare gives it to the graph.
TEST_F(OpeningWindow, GraphsShrinkBeforeThePageScrolls)
{
    for (const page_layout& page : layouts) {
        GtkViewport* view = show_page(page.number);
        GtkWidget* graph = gtk(page.graph);
        int least_width = 0, least_height = 0;
        gtk_widget_get_size_request(graph, &least_width, &least_height);
        GtkRequisition asked{};
        gtk_widget_size_request(graph, &asked);
        EXPECT_EQ(asked.width, least_width) << page.graph;
        EXPECT_EQ(asked.height, least_height) << page.graph;
        GtkAllocation area{};
        gtk_widget_get_allocation(graph, &area);
        EXPECT_GE(area.width, least_width) << page.graph;
        EXPECT_GE(area.height, least_height) << page.graph;
        GtkRequisition form{};
        gtk_widget_size_request(gtk(("page_" + std::to_string(page.number)).c_str()), &form);
        if (page.graph_grows_down) {
            const double room = gtk_adjustment_get_page_size(gtk_viewport_get_vadjustment(view));
            if (room > form.height + 20) {
                EXPECT_GT(area.height, least_height + 10) << page.graph;
            }
        } else {
            const double room = gtk_adjustment_get_page_size(gtk_viewport_get_hadjustment(view));
            if (room > form.width + 20) {
                EXPECT_GT(area.width, least_width + 10) << page.graph;
            }
        }
    }
}

// A note (a label with a line of more than 70 characters) wraps, whatever
// the font, rather than widen its page: the page is as wide with it as
// without it, and all of its text lies within it, none cut off.
TEST_F(OpeningWindow, NotesWrap)
{
    int notes = 0;
    for (const page_layout& page : layouts) {
        GtkViewport* view = show_page(page.number);
        GtkWidget* shown = gtk(("page_" + std::to_string(page.number)).c_str());
        std::vector<GtkLabel*> labels;
        labels_in(GTK_WIDGET(view), labels);
        for (GtkLabel* label : labels) {
            const std::string text = gtk_label_get_text(label);
            glong longest = 0;
            for (const std::string& line : Glib::Regex::split_simple("\n", text))
                longest = std::max(longest, g_utf8_strlen(line.c_str(), -1));
            if (longest <= 70)
                continue;
            ++notes;
            EXPECT_TRUE(gtk_label_get_line_wrap(label)) << text;
            GtkRequisition with{}, without{};
            gtk_widget_size_request(shown, &with);
            gtk_widget_hide(GTK_WIDGET(label));
            gtk_widget_size_request(shown, &without);
            gtk_widget_show(GTK_WIDGET(label));
            EXPECT_EQ(with.width, without.width) << text;
            settle();
            PangoRectangle written{};
            pango_layout_get_pixel_extents(gtk_label_get_layout(label), nullptr, &written);
            GtkAllocation area{};
            gtk_widget_get_allocation(GTK_WIDGET(label), &area);
            EXPECT_LE(written.width, area.width) << text;
            EXPECT_LE(written.height, area.height) << text;
        }
    }
    EXPECT_GE(notes, 3) << "the notes of the wind, cumulation and industry pages";
}

// The graphs' lines and points are drawn at the scale of the window's text.
TEST_F(OpeningWindow, GraphLinesFollowTheFont)
{
    const graph_look look = window->wind.graph.look();
    const Pango::FontDescription font(look.font);
    EXPECT_EQ(font.get_size(), (large_font_run ? 16 : 10) * PANGO_SCALE) << look.font;
    EXPECT_DOUBLE_EQ(look.scale, std::max(1.0, (large_font_run ? 16 : 10) * look.resolution / 960))
        << look.font << " at " << look.resolution;
    if (large_font_run) {
        EXPECT_GT(look.scale, 1.5);
    }
    // The graphs keep room for their curves: their least size, 260 (the
    // road's 230) x 200 at the usual text, grows as much.
    for (const page_layout& page : layouts) {
        int least_width = 0, least_height = 0;
        gtk_widget_get_size_request(gtk(page.graph), &least_width, &least_height);
        EXPECT_EQ(least_width, std::lround(page.least_width * look.scale)) << page.graph;
        EXPECT_EQ(least_height, std::lround(200 * look.scale)) << page.graph;
    }
}

// The run asked for a small screen has one.
TEST_F(OpeningWindow, TheScreenIsTheOneOfTheRun)
{
    if (small_screen_run) {
        EXPECT_EQ(monitor.get_width(), 1024);
        EXPECT_EQ(monitor.get_height(), 600);
    } else {
        EXPECT_GE(monitor.get_width(), 1024);
        EXPECT_GE(monitor.get_height(), 600);
    }
}
