// The window as a screen reader reads it, through the toolkit's accessible
// objects: every field's name, description and relations, the reading
// order, the graphs' and swatches' words; and the window as it opens in a
// large font and on a small screen.
#include "gui_access.h"
#include "gui_fixture.h"

#include <gtk/gtk.h>

#include <algorithm>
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

// A bound as the descriptions write it: no trailing zeros.
std::string bound_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string shown = text;
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.')
        shown.pop_back();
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
