// Typing into the fields: results follow a number as it is typed, what is
// not a number is refused on commit, and fractions keep one meaning.
#include "gui_fixture.h"

#include <clocale>
#include <map>
#include <string>
#include <vector>

namespace {

class Typing : public GuiTest {
protected:
    // Every result text of the window's five pages, by ID.
    std::map<std::string, std::string> results()
    {
        std::map<std::string, std::string> all;
        for (const char* id : result_ids)
            all[id] = text(id);
        return all;
    }

    bool marked(const char* id)
    {
        const GtkRcStyle* style = gtk_widget_get_modifier_style(GTK_WIDGET(widget<Gtk::Widget>(id)->gobj()));
        return style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BASE;
    }

    Gtk::SpinButton* spin(const char* id) { return widget<Gtk::SpinButton>(id); }

    // Shows the page that holds an input.
    void show_page_of(const char* id)
    {
        GtkNotebook* notebook = GTK_NOTEBOOK(gtk_builder_get_object(builder->gobj(), "notebook1"));
        for (int n = 0; n < gtk_notebook_get_n_pages(notebook); ++n)
            if (gtk_widget_is_ancestor(GTK_WIDGET(widget<Gtk::Widget>(id)->gobj()),
                                       gtk_notebook_get_nth_page(notebook, n)))
                gtk_notebook_set_current_page(notebook, n);
        settle();
    }

    // The other inputs on screen that a note covers.
    std::vector<std::string> covered_by(const field_note& note, const char* id)
    {
        std::vector<std::string> covered;
        for (const auto& [other, area] : inputs_on_screen()) {
            GdkRectangle common{};
            if (other != id && gdk_rectangle_intersect(&note.area, &area, &common))
                covered.push_back(other);
        }
        return covered;
    }

    static constexpr const char* result_ids[] = {
        "wt_laeq_1", "wt_lden_1", "wt_laeq_2", "wt_soundpower_2", "cum_result", "cum_result2",
        "industry_output", "sp_e_day", "sp_night_dba", "sp_lden_dba", "rt_total_C",
        "rt_total_etmaal", "rt_total_night", "label_screen_effect", "rt_back_distance"};
};

// One field per page, typed over with a new number.
struct typed_field {
    const char* id;
    double start;
    const char* typed;
    double value;
};

TEST_F(Typing, ResultsFollowTheTypedNumberBeforeEnterAndStayAfterIt)
{
    const typed_field fields[] = {
        {"wt_soundpower_1", 105, "110", 110},   {"wt_lden_2", 45, "47.5", 47.5},
        {"cum_road", 50, "65", 65},              {"in_distance", 100, "250", 250},
        {"sp_dist_obs", 25, "40", 40},          {"rt_distance_observer", 50, "75.5", 75.5},
        {"rt_surface_factor", 0.5, "0.3", 0.3}, {"screen_height", 2, "4", 4},
    };
    for (const typed_field& f : fields) {
        set(f.id, f.value);
        const auto wanted = results();
        set(f.id, f.start);
        const auto before = results();
        ASSERT_NE(before, wanted) << f.id << ": the new number must change a result";

        type(f.id, f.typed);
        EXPECT_EQ(spin(f.id)->get_text(), f.typed) << f.id << ": the text under the cursor stays";
        EXPECT_EQ(results(), wanted) << f.id << " while typing";
        enter(f.id);
        EXPECT_DOUBLE_EQ(spin(f.id)->get_value(), f.value) << f.id;
        EXPECT_EQ(results(), wanted) << f.id << " after Enter";
        EXPECT_FALSE(marked(f.id)) << f.id;
    }
}

// A value set from code (a file opened, New) is kept as set, whatever the
// digits its field shows, and the results follow it: the field's writing of
// it does not round the figure of a file.
TEST_F(Typing, ValuesSetFromCodeAreKeptAsSet)
{
    struct set_value {
        const char* id;
        double value;
        double shown; // the nearest value the field can show
        const char* moved; // a result that tells the two apart
    };
    for (const set_value& v : {set_value{"wt_lden_2", 47.46, 47.5, "wt_soundpower_2"},
                               set_value{"wt_soundpower_1", 105.04, 105.0, "wt_laeq_1"}}) {
        set(v.id, v.shown);
        const std::string at_shown = text(v.moved);
        set(v.id, v.value);
        EXPECT_DOUBLE_EQ(spin(v.id)->get_value(), v.value) << v.id;
        EXPECT_NE(text(v.moved), at_shown) << v.id << ": the results follow the value set";
    }
}

// A text that is not yet a number keeps the results of the last value
// while typing, so that "1" on the way to "1e3" or "-" on the way to "-5"
// shows results that belong to what the field holds.
TEST_F(Typing, PartialTextKeepsTheLastNumber)
{
    set("rt_height_road", 2);
    const auto at_two = results();
    type("rt_height_road", "-");
    EXPECT_EQ(results(), at_two);
    type("rt_height_road", "-3");
    EXPECT_DOUBLE_EQ(spin("rt_height_road")->get_value(), -3);
    type("rt_height_road", "-3e");
    EXPECT_EQ(results(), at_two) << "back to the last committed value";
}

struct commit_case {
    const char* locale;
    const char* typed;
    double held;      // the value after Enter
    bool refused;     // the field is marked and keeps its value
};

TEST_F(Typing, CommitTakesNumbersInTheUsersNotationAndRefusesTheRest)
{
    const commit_case cases[] = {
        {"C", "abc", 50, true},          {"C", "", 50, true},
        {"C", "-", 50, true},            {"C", "12,5,3", 50, true},
        {"C", "1e999", 5000, false},     {"C", "-7", 0, false},
        {"C", "1,500", 50, true},     {"C", "33.333", 33.3, false},
        {"nl_NL.UTF-8", "1.500", 1500, false}, {"nl_NL.UTF-8", "1,5", 1.5, false},
        {"nl_NL.UTF-8", "1.5", 1.5, false},    {"nl_NL.UTF-8", "1,5,0", 50, true},
    };
    for (const commit_case& c : cases) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, c.locale), nullptr) << c.locale;
        set("rt_height_observer", 5);
        set("rt_distance_observer", 50);
        set("rt_height_observer", 4);
        const auto before = results();
        type("rt_distance_observer", c.typed);
        enter("rt_distance_observer");
        const double held = spin("rt_distance_observer")->get_value();
        EXPECT_DOUBLE_EQ(held, c.held) << c.locale << " \"" << c.typed << "\"";
        EXPECT_EQ(marked("rt_distance_observer"), c.refused) << c.locale << " \"" << c.typed << "\"";
        if (c.refused) {
            EXPECT_EQ(results(), before) << c.typed;
            EXPECT_EQ(spin("rt_distance_observer")->get_text(), c.locale[0] == 'C' ? "50.0" : "50,0");
        }
        // What the results were computed from is what the field holds.
        const auto shown = results();
        set("rt_distance_observer", held == 50 ? 51 : 50);
        set("rt_distance_observer", held);
        EXPECT_EQ(results(), shown) << c.locale << " \"" << c.typed << "\"";
        settle();
    }
    std::setlocale(LC_NUMERIC, "C");
}

// A number that a field cannot keep as typed is held at the bound of the
// range or rounded to the field's digits, and a note beside the field says
// so without covering another field, until the field is left; a number kept
// as typed says nothing.
TEST_F(Typing, ANumberNotKeptAsTypedSaysSo)
{
    struct kept_case {
        const char* locale;
        const char* id;
        const char* typed;
        double held;
        const char* note; // none: kept as typed
    };
    const kept_case cases[] = {
        {"C", "rt_distance_observer", "12000", 5000, "12000 is above 5000 m; 5000 is used."},
        {"C", "rt_height_road", "-25", -20, "-25 is below \u221220 m; \u221220 is used."},
        {"C", "in_distance", "1e999", 10000, "1e999 is above 10000 m; 10000 is used."},
        {"C", "rt_distance_observer", "12.55", 12.6, "12.55 is shown as 12.6."},
        {"C", "rt_angle", "12.5", 13, "12.5 is shown as 13."},
        {"C", "rt_surface_factor", "150", 1, "150 % is above 1; 1 is used."},
        {"C", "rt_surface_factor", "0.333", 0.33, "0.333 is shown as 0.33."},
        {"nl_NL.UTF-8", "rt_angle", "12,5", 13, "12,5 is shown as 13."},
        {"nl_NL.UTF-8", "wt_distance_1", "12.000,5", 10000, "12.000,5 is above 10000 m; 10000 is used."},
        {"nl_NL.UTF-8", "rt_height_object", "2,25", 2.3, "2,25 is shown as 2,3."},
        {"C", "rt_distance_observer", "75.5", 75.5, nullptr},
        {"C", "rt_angle", "360", 360, nullptr},
        {"C", "wt_distance_1", "333.3", 333.3, nullptr},
    };
    show_window();
    for (const kept_case& c : cases) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, c.locale), nullptr) << c.locale;
        show_page_of(c.id);
        type(c.id, c.typed);
        enter(c.id);
        settle();
        EXPECT_DOUBLE_EQ(spin(c.id)->get_value(), c.held) << c.id << " \"" << c.typed << "\"";
        EXPECT_FALSE(marked(c.id)) << c.id << ": a number is taken, not refused";
        const std::vector<field_note> notes = notes_shown();
        if (!c.note) {
            EXPECT_TRUE(notes.empty()) << c.id << " \"" << c.typed << "\": " << notes.front().text;
            continue;
        }
        ASSERT_EQ(notes.size(), 1u) << c.id << " \"" << c.typed << "\"";
        EXPECT_EQ(notes[0].text, c.note) << c.id;
        EXPECT_EQ(covered_by(notes[0], c.id), std::vector<std::string>{}) << c.id;
        leave(c.id);
        EXPECT_TRUE(notes_shown().empty()) << c.id << ": the note goes when the field is left";
    }
    std::setlocale(LC_NUMERIC, "C");
}

// A refusal's mark and note stay while the text is not a number and go as
// soon as it is one again, or when the field is left.
TEST_F(Typing, ARefusalGoesWithANumberOrWhenTheFieldIsLeft)
{
    show_window();
    show_page_of("rt_height_observer");
    const auto refuse = [&] {
        type("rt_height_observer", "abc");
        enter("rt_height_observer");
        settle();
        ASSERT_TRUE(marked("rt_height_observer"));
        const std::vector<field_note> notes = notes_shown();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].text.rfind("\u201cabc\u201d is not a number.", 0), 0u) << notes[0].text;
        EXPECT_EQ(covered_by(notes[0], "rt_height_observer"), std::vector<std::string>{});
    };
    refuse();
    type("rt_height_observer", "abcd");
    EXPECT_TRUE(marked("rt_height_observer")) << "still not a number";
    EXPECT_EQ(notes_shown().size(), 1u);
    type("rt_height_observer", "5");
    EXPECT_FALSE(marked("rt_height_observer"));
    EXPECT_TRUE(notes_shown().empty());

    refuse();
    leave("rt_height_observer");
    EXPECT_FALSE(marked("rt_height_observer"));
    EXPECT_TRUE(notes_shown().empty());
}

// While a field's text is not a number the results of its page are greyed,
// those of the other pages not; they are shown as current again as soon as
// the text is a number, and after a refusal puts the last value back.
TEST_F(Typing, ResultsAreGreyedWhileTheTextIsNotANumber)
{
    struct greyed_case {
        const char* id;
        const char* result;       // of the same page
        const char* other_result; // of another page
    };
    const greyed_case cases[] = {
        {"wt_soundpower_1", "wt_laeq_1", "cum_result"},     {"cum_road", "cum_result", "wt_laeq_1"},
        {"in_distance", "industry_output", "rt_total_C"},   {"sp_dist_obs", "sp_lden_dba", "industry_output"},
        {"rt_height_observer", "rt_total_etmaal", "sp_lden_dba"}, {"rt_back_lden", "rt_back_distance", "cum_result"},
    };
    const auto current = [&](const char* id) { return widget<Gtk::Widget>(id)->is_sensitive(); };
    for (const greyed_case& c : cases) {
        const double value = spin(c.id)->get_value();
        for (const char* unreadable : {"4x", "", "-", "1,2,3"}) {
            type(c.id, unreadable);
            EXPECT_FALSE(current(c.result)) << c.id << " \"" << unreadable << "\"";
            EXPECT_TRUE(current(c.other_result)) << c.id;
            type(c.id, "40");
            EXPECT_TRUE(current(c.result)) << c.id << " \"" << unreadable << "\" then a number";
        }
        type(c.id, "4x");
        enter(c.id);
        EXPECT_TRUE(current(c.result)) << c.id << " after the refusal";
        EXPECT_DOUBLE_EQ(spin(c.id)->get_value(), value) << c.id << ": the value last committed";
    }
}

TEST_F(Typing, RefusalIsUndoneAfterAMoment)
{
    type("in_distance", "abc");
    enter("in_distance");
    ASSERT_TRUE(marked("in_distance"));
    const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (marked("in_distance") && g_get_monotonic_time() < until)
        Gtk::Main::iteration(false);
    EXPECT_FALSE(marked("in_distance"));
}

// A ground factor is a fraction from 0 to 1 whichever way it is entered.
TEST_F(Typing, GroundFactorsStepAsFractionsAndTakeTypedPercentages)
{
    for (const char* id : {"rt_surface_factor", "in_fraction"}) {
        Gtk::SpinButton* factor = spin(id);
        set(id, 0);
        double previous = 0;
        for (int step = 0; step < 25; ++step) {
            factor->spin(Gtk::SPIN_STEP_FORWARD, 0);
            EXPECT_GE(factor->get_value(), previous) << id << " after step " << step;
            EXPECT_LE(factor->get_value(), 1.0) << id;
            previous = factor->get_value();
        }
        EXPECT_DOUBLE_EQ(previous, 1.0) << id;

        set(id, 0.5);
        const auto half = results();
        set(id, 0.2);
        type(id, "50");
        EXPECT_EQ(results(), half) << id << ": 50 typed is 50 %";
        enter(id);
        EXPECT_DOUBLE_EQ(factor->get_value(), 0.5) << id;
        EXPECT_EQ(factor->get_text(), "0.50") << id;
        EXPECT_EQ(results(), half) << id;
        type(id, "1");
        enter(id);
        EXPECT_DOUBLE_EQ(factor->get_value(), 1.0) << id << ": 1 is the whole fraction";
    }
}

TEST_F(Typing, SoundPowerIsTypedOnlyOnTheFreeEntryRow)
{
    Gtk::SpinButton* power = spin("in_soundpower_other");
    EXPECT_FALSE(power->is_sensitive()) << "a preset is chosen at start-up";
    choose("in_soundpower", 23);
    EXPECT_TRUE(power->is_sensitive());
    choose("in_soundpower", 4);
    EXPECT_FALSE(power->is_sensitive());
    EXPECT_DOUBLE_EQ(power->get_value(), 105);
}

} // namespace
