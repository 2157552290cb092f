// The real program as a process: start-up, its load errors and closing.
#include "process_runner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

const std::string source_dir = NOISECALC_SOURCE_DIR;
const std::string description = read_file(source_dir + "/glade/varkelin.ui");

// A folder laid out like an installation: glade/varkelin.ui with the given
// content (none when null) and, if wanted, the theme.
std::string prepare(const std::string* ui, bool theme = true)
{
    const std::string dir = make_temp_dir();
    if (ui) {
        mkdir((dir + "/glade").c_str(), 0755);
        write_file(dir + "/glade/varkelin.ui", *ui);
    }
    if (theme) {
        mkdir((dir + "/config").c_str(), 0755);
        write_file(dir + "/config/gtkrc_tzr", read_file(source_dir + "/config/gtkrc_tzr"));
    }
    return dir;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct failing_start {
    const char* name;
    std::string ui;             // content of glade/varkelin.ui
    bool has_ui;
    const char* prefix;         // how the one line on standard error begins
    const char* mentions;       // and what it names
};

void PrintTo(const failing_start& c, std::ostream* out) { *out << c.name; }

class FailingStart : public ::testing::TestWithParam<failing_start> {};

TEST_P(FailingStart, EndsWithOneLineAndStatusOne)
{
    const failing_start& c = GetParam();
    const std::string dir = prepare(c.has_ui ? &c.ui : nullptr);
    const run_result run = run_program(dir);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(count_lines(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind(c.prefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("shown"), std::string::npos) << "a window was shown";
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, FailingStart,
    ::testing::Values(
        failing_start{"missing", "", false, "FileError: ", "varkelin.ui"},
        failing_start{"unknown_element",
                      replaced(description, "<requires", "<frobnicate/><requires"), true,
                      "BuilderError: ", "frobnicate"},
        failing_start{"not_well_formed", replaced(description, "</interface>", "</interfaces>"),
                      true, "MarkupError: ", ""},
        failing_start{"truncated", description.substr(0, description.size() / 2), true,
                      "MarkupError: ", ""},
        failing_start{"page_widget_missing",
                      replaced(description, "id=\"cum_road\"", "id=\"cum_road_gone\""), true,
                      "WidgetError: ", "cum_road"},
        failing_start{"main_window_missing",
                      replaced(description, "id=\"hoofdvenster\"", "id=\"elsewhere\""), true,
                      "WidgetError: ", "hoofdvenster"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Start, ShowsTheWindowAndClosingEndsWithStatusZero)
{
    const run_result run = run_program(prepare(&description));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("shown"), std::string::npos);
}

TEST(Start, StartsWithoutTheTheme)
{
    const run_result run = run_program(prepare(&description, false));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("shown"), std::string::npos);
}

TEST(Start, CommaLocaleShowsCommas)
{
    const run_result run = run_program(prepare(&description),
                                       {{"LC_ALL", "nl_NL.UTF-8"}, {"NC_PROBE_PRINT", "wt_soundpower_1"}});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("wt_soundpower_1=105,0\n"), std::string::npos) << run.out;
}

} // namespace
