// What the window adds to the words of the pages: the road's emission of
// each period and its 24-hour emission, as the core computes them, in the
// window, the table of results and Copy Results; Help > User Guide, which
// asks the desktop to show the guide the build made; and the report's date
// and its PDF's title and subject.
#include "gui_fixture.h"
#include "gui/user_guide.h"
#include "io/results_csv.h"
#include "process_runner.h"

#include <glib/gstdio.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const emission_ids[] = {"rt_emission_day", "rt_emission_evening", "rt_emission_night",
                                    "rt_emission_24h"};

// The road's emissions as the core gives them for the window's inputs.
std::vector<double> core_emissions(const calculation& values)
{
    road_noise::memory fresh;
    const road_noise::emission e = road_noise::compute_emission(values.road, fresh);
    return {e.day, e.evening, e.night, e.emission_24h};
}

struct road_case {
    const char* name;
    std::vector<std::pair<const char*, double>> inputs;
};

using RoadEmission = GuiTest;

TEST_F(RoadEmission, EachPeriodAndTheDayAreTheCoresInTheWindowTableAndCopy)
{
    const road_case cases[] = {
        {"example road", {}},
        {"busy road at 80 km/h", {{"car_day", 3000}, {"car_speed_day", 80}, {"truck_day", 300}, {"car_evening", 900}}},
        {"slow night traffic counts as 40 km/h", {{"car_speed_night", 20}, {"mb_speed_night", 10}}},
        {"intersection and reflecting buildings",
         {{"rt_intersection", 50}, {"rt_object_fraction", 60}, {"rt_height_object", 10}, {"rt_distance_object", 20}}},
        {"block paving", {{"rt_road_surface", 3}}},
    };
    for (const road_case& c : cases) {
        for (const auto& [id, value] : c.inputs) {
            if (std::string(id) == "rt_road_surface")
                choose(id, static_cast<int>(value));
            else
                set(id, value);
        }
        const calculation values = window->read_calculation();
        const std::vector<double> core = core_emissions(values);
        widget<Gtk::Notebook>("notebook1")->set_current_page(4);
        const std::string copied = window->page_text();
        const std::string table = results_csv_rows("f.noisecalc", values);
        for (std::size_t n = 0; n < core.size(); ++n) {
            const char* id = emission_ids[n];
            const std::string shown = nc_format("%.1f", core[n]);
            EXPECT_EQ(text(id), shown) << c.name << ": " << id;
            const auto& field = *std::find_if(std::begin(road_noise::fields), std::end(road_noise::fields),
                                              [id](const auto& f) { return std::string(f.id) == id; });
            EXPECT_NE(table.find(std::string(",road,") + id + "," + field.label + "," + nc_format_c("%.1f", core[n]) +
                                 ",dB,\n"),
                      std::string::npos)
                << c.name << ": " << id << "\n" << table;
            EXPECT_NE(copied.find(std::string(field.label) + "\t" + shown + "\tdB\n"), std::string::npos)
                << c.name << ": " << id << "\n" << copied;
        }
        // The 24-hour emission is what the Lden at the observer is made of.
        const double attenuation = road_noise::attenuation_at(values.road, values.road.rt_distance_observer);
        EXPECT_EQ(text("rt_total_etmaal"), nc_format("%.1f", road_noise::received_level(core[3], attenuation)))
            << c.name;
    }
}

// Help > User Guide asks the desktop, through open_uri, to show the guide;
// the tests stand in for the desktop and keep the addresses asked for.
class UserGuide : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        desktop_ = open_uri;
        open_uri = [this](GdkScreen* screen, const std::string& uri) {
            EXPECT_NE(screen, nullptr);
            asked.push_back(uri);
            return refusal;
        };
    }
    void TearDown() override
    {
        open_uri = desktop_;
        GuiTest::TearDown();
    }

    std::vector<std::string> asked;
    std::string refusal; // what the stand-in desktop answers; empty: shown

private:
    uri_opener desktop_;
};

// The build folder: the folder of the program the tests run.
std::string build_folder() { return Glib::path_get_dirname(NOISECALC_BINARY); }

TEST_F(UserGuide, AsksTheDesktopToShowTheGuideTheBuildMade)
{
    const std::string guide = user_guide_file(build_folder());
    ASSERT_EQ(guide, build_folder() + "/doc/guide.html");
    ASSERT_TRUE(show_user_guide(window->window(), guide));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "file://" + guide);
    const std::string html = read_file(guide);
    EXPECT_NE(html.find("<title>noisecalc user guide</title>"), std::string::npos);
    // The headings carry the anchors that the guide's own links use, and
    // its pictures lie beside it.
    EXPECT_NE(html.find("id=\"words-and-their-sources\""), std::string::npos);
    EXPECT_NE(html.find("href=\"#words-and-their-sources\""), std::string::npos);
    EXPECT_TRUE(g_file_test((build_folder() + "/doc/road.png").c_str(), G_FILE_TEST_IS_REGULAR));
}

TEST_F(UserGuide, TheMenuItemAndF1OpenTheGuideOfTheRunningProgram)
{
    // The tests' own program lies in tests/ of the build, where no guide
    // lies beside it: an installed guide, or none, is what it finds.
    const std::string guide = user_guide_file(running_program_folder());
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    widget<Gtk::MenuItem>("menu_guide")->activate();
    // The keys of a menu work in a window on the screen.
    Gtk::Window& shown = window->window();
    shown.show();
    settle();
    ASSERT_TRUE(gtk_accel_groups_activate(G_OBJECT(shown.gobj()), GDK_KEY_F1, GdkModifierType(0)));
    settle();
    if (guide.empty()) {
        EXPECT_TRUE(asked.empty());
        ASSERT_EQ(answers.seen.size(), 2u);
        EXPECT_EQ(answers.seen[0].rfind("The user guide is not installed\n", 0), 0u) << answers.seen[0];
    } else {
        EXPECT_TRUE(answers.seen.empty());
        EXPECT_EQ(asked, std::vector<std::string>(2, Glib::filename_to_uri(guide)));
    }
}

TEST_F(UserGuide, AMissingGuideOrARefusingDesktopIsSaid)
{
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    EXPECT_FALSE(show_user_guide(window->window(), ""));
    EXPECT_FALSE(show_user_guide(window->window(), "/nonexistent/guide.html"));
    EXPECT_TRUE(asked.empty());
    refusal = "no browser";
    EXPECT_FALSE(show_user_guide(window->window(), user_guide_file(build_folder())));
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_EQ(answers.seen.size(), 3u);
    for (int n : {0, 1})
        EXPECT_EQ(answers.seen[n].rfind("The user guide is not installed\n", 0), 0u) << answers.seen[n];
    EXPECT_EQ(answers.seen[2].rfind("The user guide could not be opened\n", 0), 0u) << answers.seen[2];
    EXPECT_NE(answers.seen[2].find("no browser"), std::string::npos) << answers.seen[2];
}

// Where a program finds its guide: beside it in a build, else where it is
// installed relative to it.
TEST(UserGuideFile, BesideTheProgramOrInstalledFromItsFolder)
{
    const std::string top = make_temp_dir();
    ASSERT_FALSE(top.empty());
    const std::string program = top + "/libexec/noisecalc";
    ASSERT_EQ(g_mkdir_with_parents(program.c_str(), 0700), 0);
    const std::string unused = user_guide_file(program);
    // None there (an installed guide of the configured prefix aside).
    EXPECT_TRUE(unused.empty() || unused.rfind(top, 0) != 0) << unused;
    const std::string installed = top + "/share/doc/noisecalc";
    ASSERT_EQ(g_mkdir_with_parents(installed.c_str(), 0700), 0);
    ASSERT_TRUE(g_file_set_contents((installed + "/guide.html").c_str(), "<html></html>", -1, nullptr));
    EXPECT_EQ(user_guide_file(program), installed + "/guide.html");
    ASSERT_EQ(g_mkdir_with_parents((program + "/doc").c_str(), 0700), 0);
    ASSERT_TRUE(g_file_set_contents((program + "/doc/guide.html").c_str(), "<html></html>", -1, nullptr));
    EXPECT_EQ(user_guide_file(program), program + "/doc/guide.html");
    ASSERT_EQ(std::system(("rm -rf '" + top + "'").c_str()), 0);
}

// The report's heading has the year in four digits, in either language,
// and the PDF's properties the calculation's name and the pages it holds.
TEST(ReportDocument, FourDigitYearAndTitleAndSubject)
{
    const std::string folder = make_temp_dir();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(std::system(("cp '" NOISECALC_SOURCE_DIR "/tests/data/site.noisecalc' '" + folder + "'").c_str()), 0);
    const struct {
        const char* environment;
        const char* date;
        const char* subject;
    } cases[] = {
        {"LANGUAGE= LC_ALL=C.UTF-8", "12/11/2026 14:40", "Environmental noise estimate: Road traffic"},
        {"LANGUAGE=nl LC_ALL=nl_NL.UTF-8", "11-12-2026 14:40", "Schatting van omgevingsgeluid: Wegverkeer"},
    };
    for (const auto& c : cases) {
        const std::string command = "cd '" + folder + "' && env -u DISPLAY TZ=UTC SOURCE_DATE_EPOCH=1797000000 " +
                                    c.environment + " " NOISECALC_BINARY
                                    " --report site.noisecalc --page road -o site.pdf";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string words = output_of("pdftotext '" + folder + "/site.pdf' -");
        EXPECT_NE(words.find(std::string("noisecalc 1.0 \u00b7 ") + c.date + " \u00b7 site.noisecalc"),
                  std::string::npos)
            << c.environment << "\n" << words.substr(0, 200);
        const std::string properties = "\n" + output_of("pdfinfo '" + folder + "/site.pdf'");
        EXPECT_NE(properties.find("\nTitle:           site\n"), std::string::npos) << properties;
        EXPECT_NE(properties.find(std::string("\nSubject:         ") + c.subject + "\n"), std::string::npos)
            << properties;
    }
    ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
}

} // namespace
