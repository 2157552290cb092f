// A page compared with its reference in the window: Edit › Keep as
// Reference, Forget Reference and Swap with Reference, the differences
// beside the results, the inputs that differ, the graph, Copy Results, the
// report, --results, files and Undo.
#include "gui_fixture.h"
#include "process_runner.h"

#include "draw/page_graphs.h"
#include "io/results_csv.h"
#include "report/report_content.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The road's traffic, every class in every period.
const char* const intensities[] = {"mb_day",   "mb_evening",   "mb_night",   "car_day",   "car_evening",
                                   "car_night", "vans_day",    "vans_evening", "vans_night", "truck_day",
                                   "truck_evening", "truck_night"};
// The road's levels, each with its difference label.
const char* const road_levels[] = {"rt_emission_day", "rt_emission_evening", "rt_emission_night",
                                   "rt_emission_24h", "rt_total_etmaal",     "rt_total_night"};

class Variants : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        widget<Gtk::Notebook>("notebook1")->set_current_page(4);
        settle();
    }

    void menu(const char* id)
    {
        widget<Gtk::MenuItem>(id)->activate();
        settle();
    }
    bool sensitive(const char* id) { return widget<Gtk::Widget>(id)->is_sensitive(); }

    // The difference beside a result as a user reads it; empty while hidden.
    std::string difference(const std::string& id)
    {
        Gtk::Label* label = widget<Gtk::Label>((id + "_difference").c_str());
        return label && label->get_visible() ? std::string(label->get_text()) : std::string();
    }
    // Every difference label of the road page that is shown, by result.
    std::map<std::string, std::string> differences_shown()
    {
        std::map<std::string, std::string> shown;
        for (const auto& field : road_noise::fields)
            if (field.kind == field_kind::result && !difference(field.id).empty())
                shown[field.id] = difference(field.id);
        return shown;
    }
    // Whether an input is written in bold, and its tooltip.
    bool bold(const char* id)
    {
        const GtkRcStyle* style = gtk_widget_get_modifier_style(GTK_WIDGET(widget<Gtk::Widget>(id)->gobj()));
        return style->font_desc && (pango_font_description_get_set_fields(style->font_desc) & PANGO_FONT_MASK_WEIGHT) &&
               pango_font_description_get_weight(style->font_desc) == PANGO_WEIGHT_BOLD;
    }
    std::string tooltip(const char* id) { return widget<Gtk::Widget>(id)->get_tooltip_text(); }

    void scale_traffic(double factor)
    {
        for (const char* id : intensities)
            set(id, widget<Gtk::SpinButton>(id)->get_value() * factor);
        settle();
    }
};

TEST_F(Variants, KeptReferenceShowsTheDifferencesAndTheInputsThatDiffer)
{
    const std::string plain_tooltip = tooltip("car_day");
    EXPECT_TRUE(differences_shown().empty()) << "a page without a reference shows no difference";
    EXPECT_TRUE(sensitive("menu_keep_reference"));
    EXPECT_FALSE(sensitive("menu_forget_reference"));
    EXPECT_FALSE(sensitive("menu_swap_reference"));

    menu("menu_keep_reference");
    EXPECT_TRUE(sensitive("menu_forget_reference"));
    EXPECT_TRUE(sensitive("menu_swap_reference"));
    EXPECT_TRUE(window->modified()) << "the reference goes into the file";
    // Every numeric result shows ±0.0 against itself; the swatches and the
    // fixed mark show none.
    const std::map<std::string, std::string> equal = differences_shown();
    EXPECT_EQ(difference("height_object_C"), "");
    for (const char* id : road_levels)
        EXPECT_EQ(difference(id), "\u00b10.0") << id;
    // 18 numbers and the check's assessed level, margin and distance (the
    // night's check is off).
    EXPECT_EQ(equal.size(), 21u);
    EXPECT_EQ(difference("rt_verdict"), "");
    EXPECT_EQ(difference("rt_assessed_night"), "");
    EXPECT_FALSE(bold("car_day"));

    scale_traffic(2);
    for (const char* id : road_levels)
        EXPECT_EQ(difference(id), "+3.0") << id;
    EXPECT_EQ(difference("rt_total_C"), "\u00b10.0");
    for (const char* id : intensities)
        EXPECT_TRUE(bold(id)) << id;
    EXPECT_EQ(tooltip("car_day"), plain_tooltip + "\nReference: 1000 vehicles/h");
    EXPECT_FALSE(bold("car_speed_day"));
    EXPECT_FALSE(bold("rt_distance_observer"));

    // × 1.25 more, 2.5 against the reference: 10 lg 2.5 = 3.98.
    scale_traffic(1.25);
    EXPECT_EQ(difference("rt_total_etmaal"), "+4.0");

    // The graph: the reference's curves beside the page's, dashed and named.
    const distance_graph graph = road_graph(window->road.held_inputs, window->road.kept,
                                            window->road.shown_results(), window->road.reference);
    ASSERT_EQ(graph.curves.size(), 4u);
    EXPECT_FALSE(graph.curves[0].reference);
    EXPECT_TRUE(graph.curves[2].reference);
    EXPECT_EQ(graph.curves[2].name, "Lden, reference");
    // At the observer each meets its own Lden.
    const double observer = window->road.held_inputs.rt_distance_observer;
    EXPECT_NEAR(graph.curves[0].level_at(observer), window->road.shown_results().rt_total_etmaal, 1e-9);
    EXPECT_NEAR(graph.curves[2].level_at(observer), window->road.reference->results.rt_total_etmaal, 1e-9);
}

TEST_F(Variants, CopyResultsTheReportAndResultsAgreeWithTheWindow)
{
    menu("menu_keep_reference");
    scale_traffic(2);
    const calculation values = window->read_calculation();
    ASSERT_TRUE(values.road_reference);
    // Copy Results: reference, current, difference.
    const std::string copied = window->page_text();
    EXPECT_EQ(copied.rfind("\tReference\tCurrent\tDifference\t\n", 0), 0u) << copied.substr(0, 80);
    const page_content page = describe_page(4, values, window->road.kept);
    ASSERT_TRUE(page.with_reference);
    // The inputs that differ are the traffic's, with both values.
    ASSERT_EQ(page.differing.size(), std::size(intensities));
    EXPECT_EQ(page.differing[0].reference, "10");
    EXPECT_EQ(page.differing[0].value, "20");
    // Each result's three figures as the window shows them, in the report,
    // in Copy Results and in --results.
    const std::string rows = results_csv_rows("f", values);
    for (const report_row& row : page.results) {
        if (row.difference == "\u2014")
            continue;
        EXPECT_NE(copied.find(row.label + "\t" + row.reference + "\t" + row.value + "\t" + row.difference + "\t"),
                  std::string::npos)
            << row.label;
    }
    for (const char* id : road_levels) {
        std::string label;
        for (const auto& field : road_noise::fields)
            if (std::string(field.id) == id)
                label = field.label;
        const report_row* found = nullptr;
        for (const report_row& row : page.results)
            if (row.label == label)
                found = &row;
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->value, text(id)) << id;
        EXPECT_EQ(found->difference, difference(id)) << id;
        EXPECT_NE(rows.find(std::string("f,road.difference,") + id + "," + label + ",3.0,dB"), std::string::npos)
            << id;
        EXPECT_NE(rows.find(std::string("f,road.reference,") + id + "," + label + "," + found->reference + ",dB"),
                  std::string::npos)
            << id;
    }
}

TEST_F(Variants, TheAssessedDifferenceIsOfTheUnroundedLevels)
{
    set("rt_deduction", 4.1);
    settle();
    menu("menu_keep_reference");
    const std::string then = text("rt_assessed");
    set("rt_deduction", 2.9);
    settle();
    // Each assessed level rounded as the rules do differs by 2 ...
    ASSERT_EQ(std::stoi(text("rt_assessed")) - std::stoi(then), 2) << then << " " << text("rt_assessed");
    // ... the difference of the unrounded levels by 1.2, rounded after
    // subtracting.
    EXPECT_EQ(difference("rt_assessed"), "+1");
    EXPECT_EQ(difference("rt_margin"), "+1");
    EXPECT_EQ(difference("rt_total_etmaal"), "\u00b10.0");
    EXPECT_TRUE(bold("rt_deduction"));
    // The report and --results say the same.
    const std::string rows = results_csv_rows("f", window->read_calculation());
    EXPECT_NE(rows.find("f,road.difference,rt_assessed,Lden: Assessed level,1,dB"), std::string::npos);
    const page_content page = describe_page(4, window->read_calculation(), window->road.kept);
    bool found = false;
    for (const report_row& row : page.results)
        if (row.label == "Lden: Assessed level") {
            found = true;
            EXPECT_EQ(row.difference, "+1");
            EXPECT_EQ(row.reference, then);
        }
    EXPECT_TRUE(found);
}

TEST_F(Variants, SwapForgetAndUndoGoBetweenTheVariants)
{
    const std::string plain_tooltip = tooltip("car_day");
    menu("menu_keep_reference");
    set("car_day", 2000);
    settle();
    const std::string before = difference("rt_total_etmaal");
    const std::string lden = text("rt_total_etmaal");
    ASSERT_EQ(before.rfind("+", 0), 0u) << before;

    menu("menu_swap_reference");
    EXPECT_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), 1000);
    EXPECT_EQ(difference("rt_total_etmaal"), "\u2212" + before.substr(1));
    EXPECT_EQ(tooltip("car_day"), plain_tooltip + "\nReference: 2000 vehicles/h");
    EXPECT_TRUE(bold("car_day"));

    // Swapped twice: as before.
    menu("menu_swap_reference");
    EXPECT_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), 2000);
    EXPECT_EQ(difference("rt_total_etmaal"), before);
    EXPECT_EQ(text("rt_total_etmaal"), lden);

    // Forgotten: the page as without a reference.
    menu("menu_forget_reference");
    EXPECT_TRUE(differences_shown().empty());
    EXPECT_FALSE(bold("car_day"));
    EXPECT_EQ(tooltip("car_day"), plain_tooltip);
    EXPECT_FALSE(sensitive("menu_forget_reference"));
    EXPECT_FALSE(window->road.reference);
    EXPECT_EQ(text("rt_total_etmaal"), lden);

    // Undo: the reference back, then each swap taken back, then the change
    // and the keeping.
    window->on_undo();
    settle();
    EXPECT_EQ(difference("rt_total_etmaal"), before);
    window->on_undo();
    settle();
    EXPECT_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), 1000);
    EXPECT_TRUE(bold("car_day"));
    window->on_undo();
    settle();
    window->on_undo();
    settle();
    EXPECT_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), 1000);
    EXPECT_EQ(difference("rt_total_etmaal"), "\u00b10.0");
    window->on_undo();
    settle();
    EXPECT_FALSE(window->road.reference);
    EXPECT_TRUE(differences_shown().empty());
    EXPECT_FALSE(window->modified());
    // Redo all the way: forgotten again.
    for (int step = 0; step < 5; ++step)
        window->on_redo();
    settle();
    EXPECT_FALSE(window->road.reference);
    EXPECT_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), 2000);
}

TEST_F(Variants, SwappingThePresetsOfTheIndustryIsOneStep)
{
    // The industry page writes the preset's sound power into its own input.
    widget<Gtk::Notebook>("notebook1")->set_current_page(2);
    settle();
    const double first = widget<Gtk::SpinButton>("in_soundpower_other")->get_value();
    menu("menu_keep_reference");
    choose("in_soundpower", 4);
    settle();
    const double third = widget<Gtk::SpinButton>("in_soundpower_other")->get_value();
    ASSERT_NE(first, third);
    EXPECT_TRUE(bold("in_soundpower_other"));
    EXPECT_NE(std::string(widget<Gtk::ComboBox>("in_soundpower")->get_tooltip_text()).find("\nReference: "),
              std::string::npos);

    menu("menu_swap_reference");
    EXPECT_EQ(widget<Gtk::ComboBox>("in_soundpower")->get_active_row_number(), 0);
    EXPECT_EQ(widget<Gtk::SpinButton>("in_soundpower_other")->get_value(), first);
    ASSERT_TRUE(window->industry.reference);
    EXPECT_EQ(window->industry.reference->inputs.in_soundpower, 4);
    EXPECT_EQ(window->industry.reference->inputs.in_soundpower_other, third);
    // One Undo takes the whole swap back.
    window->on_undo();
    settle();
    EXPECT_EQ(widget<Gtk::ComboBox>("in_soundpower")->get_active_row_number(), 4);
    EXPECT_EQ(widget<Gtk::SpinButton>("in_soundpower_other")->get_value(), third);
    EXPECT_EQ(window->industry.reference->inputs.in_soundpower, 0);
}

TEST_F(Variants, AReferenceSavedAndReopenedComesBackWithItsMarks)
{
    const std::string folder = make_temp_dir();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/variants.noisecalc";
    menu("menu_keep_reference");
    scale_traffic(2);
    const std::map<std::string, std::string> shown = differences_shown();
    const std::string tip = tooltip("truck_night");
    ASSERT_TRUE(window->save_to(path));
    EXPECT_FALSE(window->modified());
    window->on_new();
    settle();
    EXPECT_TRUE(differences_shown().empty());
    EXPECT_FALSE(bold("truck_night"));

    ASSERT_TRUE(window->open_file(path));
    settle();
    EXPECT_EQ(widget<Gtk::Notebook>("notebook1")->get_current_page(), 4);
    EXPECT_EQ(differences_shown(), shown);
    EXPECT_TRUE(bold("truck_night"));
    EXPECT_EQ(tooltip("truck_night"), tip);
    EXPECT_FALSE(window->modified());
    EXPECT_TRUE(sensitive("menu_swap_reference"));
    ASSERT_TRUE(window->road.reference);
    EXPECT_EQ(road_graph(window->road.held_inputs, window->road.kept, window->road.shown_results(),
                         window->road.reference)
                  .curves.size(),
              4u);
    // Other pages keep no reference and show no marks.
    EXPECT_FALSE(window->wind.reference);
    EXPECT_EQ(difference("wt_lden_1"), "");
    const std::string command = "rm -rf '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
