// Calculation files from the command line: --results without a display
// prints what the window shows for the same file, and the window opens a
// file named on the command line.
#include "process_runner.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the program on calculation files and compares what it prints with what its window holds.
// with_values makes variants of one complete file; --results turns a variant into a table,
// values_by_id parses that, and its ids are then asked of a second run with the window, which must
// give the same texts. The CommandLine tests cover other ways to start: unusable files, help and
// version, unknown options and a relative path.
const std::string source_dir = NOISECALC_SOURCE_DIR;
const std::string site = read_file(source_dir + "/tests/data/site.noisecalc");

// The complete example file with some values replaced.
std::string with_values(const std::map<std::string, std::string>& values)
{
    std::string text = site;
    for (const auto& [key, value] : values) {
        // The newline in front and the equals sign behind make the key match as a whole:
        // in_soundpower does not hit in_soundpower_other.
        const std::string line = "\n" + key + "=";
        const auto at = text.find(line);
        EXPECT_NE(at, std::string::npos) << key;
        if (at == std::string::npos)
            continue;
        // Searching from at + 1 steps over the newline that starts the match. With that newline at
        // 40, in_distance=250 fills 41 to 55 and ends at 56, so 56 - 40 - 1 = 15 characters are
        // replaced and the line break stays.
        const auto end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, key + "=" + value);
    }
    return text;
}

// The rows of --results by field ID: the value as the window shows it (a
// choice's row number, a percentage with its sign); the file column must be
// the name given.
std::map<std::string, std::string> values_by_id(const std::string& csv, const std::string& file)
{
    // Inputs in percent, which the window shows without the sign.
    const std::set<std::string> percent_inputs = {"rt_object_fraction"};
    std::map<std::string, std::string> values;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "file,page,id,label,value,unit,row");
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;
        for (std::size_t n = 0; n < line.size(); ++n) {
            const char c = line[n];
            if (c == '"' && quoted && n + 1 < line.size() && line[n + 1] == '"') {
                cell += '"';
                ++n;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        cells.push_back(cell);
        EXPECT_EQ(cells.size(), 7u) << line;
        if (cells.size() != 7)
            continue;
        EXPECT_EQ(cells[0], file);
        // The project details are no widgets of the pages: the title and
        // File > Properties show them.
        if (cells[1] == "project")
            continue;
        // A text that a spreadsheet would take for a formula has an
        // apostrophe in front.
        if (!cells[4].empty() && cells[4][0] == '\'')
            cells[4].erase(0, 1);
        if (!cells[6].empty())
            values[cells[2]] = cells[6];
        else if (cells[5] == "%" && !cells[4].empty() && !percent_inputs.count(cells[2]))
            values[cells[2]] = cells[4] + "%";
        else
            values[cells[2]] = cells[4];
    }
    return values;
}

struct file_case {
    const char* name;
    std::map<std::string, std::string> values;
};

class ResultsAndWindow : public ::testing::TestWithParam<file_case> {};

TEST_P(ResultsAndWindow, AgreeOnEveryTextAndColour)
{
    const file_case& c = GetParam();
    const std::string dir = program_folder();
    const std::string file = std::string(c.name) + ".noisecalc";
    write_file(dir + "/" + file, with_values(c.values));

    const run_result printed = run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60, {"--results", file});
    ASSERT_EQ(printed.exit_status, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    const auto expected = values_by_id(printed.out, file);
    ASSERT_GT(expected.size(), 150u);

    std::string ids;
    for (const auto& [id, value] : expected)
        ids += id + ",";
    const run_result shown = run_program(dir, {{"NC_PROBE_PRINT", ids}}, 60, {file});
    ASSERT_EQ(shown.exit_status, 0) << shown.err;
    ASSERT_NE(shown.out.find("shown\n"), std::string::npos);
    for (const auto& [id, value] : expected) {
        // The window writes out what the table gives as a word or leaves
        // empty: "exceeds by N dB" for "exceeds", a dash for a check that
        // is off.
        const bool check_figure = id.find("_verdict") != std::string::npos ||
                                  id.find("_assessed") != std::string::npos ||
                                  id.find("_margin") != std::string::npos ||
                                  id.find("_distance_limit") != std::string::npos;
        std::string window_text = value;
        if (check_figure && value.empty())
            window_text = "\u2014";
        else if (check_figure && value == "exceeds")
            window_text = "exceeds by ";
        const bool whole_line = window_text != "exceeds by ";
        EXPECT_NE(shown.out.find("\n" + id + "=" + window_text + (whole_line ? "\n" : "")), std::string::npos)
            << id << " is " << value << " in the table";
    }
}

// Every key has to exist in the example file, or with_values reports a failure.
// preset_and_free_entry and free_entry differ only in in_soundpower, 4 or 23, with the same 99 in
// in_soundpower_other.
INSTANTIATE_TEST_SUITE_P(
    Files, ResultsAndWindow,
    ::testing::Values(
        file_case{"example", {}},
        file_case{"night_without_traffic",
                  {{"mb_night", "0"}, {"car_night", "0"}, {"vans_night", "0"}, {"truck_night", "0"},
                   {"sp_qins_night_1", "0"}, {"sp_qins_night_2", "0"}}},
        file_case{"preset_and_free_entry", {{"in_soundpower", "4"}, {"in_soundpower_other", "99"}}},
        file_case{"free_entry", {{"in_soundpower", "23"}, {"in_soundpower_other", "99"}}},
        file_case{"range_limits",
                  {{"rt_distance_observer", "5000"}, {"rt_height_road", "-20"}, {"car_day", "100000"},
                   {"cum_road", "0"}, {"sp_dist_obs", "0"}, {"in_fraction", "1"}}},
        file_case{"distance_zero",
                  {{"rt_distance_observer", "0"}, {"in_distance", "0"}, {"wt_distance_1", "0"},
                   {"wt_distance_2", "0"}, {"rt_height_observer", "0"}, {"rt_height_road", "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ResultsGoOnPastAFileThatCannotBeUsed)
{
    const std::string dir = program_folder();
    write_file(dir + "/good.noisecalc", site);
    write_file(dir + "/empty.noisecalc", "");
    const run_result run = run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60,
                                       {"--results", "empty.noisecalc", "missing.noisecalc", "good.noisecalc"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(count_lines(run.err), 2) << run.err;
    EXPECT_EQ(run.err.rfind("noisecalc: empty.noisecalc: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\nnoisecalc: missing.noisecalc: "), std::string::npos) << run.err;
    EXPECT_EQ(values_by_id(run.out, "good.noisecalc").at("in_distance"), "250.0");
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    const std::string dir = program_folder();
    const run_result help = run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    for (const char* named : {"--results", "--version", "FILE", "--strict", "--csv-locale", "--table", "--wide", "0 when every value",
                              "2 when the output was written", "1 when a file was refused"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named << " in " << help.out;
    const run_result version = run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60, {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out.rfind("noisecalc ", 0), 0u) << version.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--results", "--no-such-option", "a.noisecalc"},
          std::vector<std::string>{"--no-such-option"}}) {
        const run_result wrong = run_program(dir, {{"GTK_MODULES", ""}}, 60, args);
        EXPECT_EQ(wrong.exit_status, 1) << args.back();
        EXPECT_EQ(count_lines(wrong.err), 1) << wrong.err;
        EXPECT_NE(wrong.err.find("--no-such-option"), std::string::npos) << wrong.err;
    }
}

// The installed command starts the program in its own folder and names
// the folder it was started in; a relative path counts from there.
TEST(CommandLine, RelativeFileCountsFromTheCallersFolder)
{
    const std::string dir = program_folder();
    const std::string caller = make_temp_dir();
    write_file(caller + "/site.noisecalc", site);
    const run_result run = run_program(dir, {{"NOISECALC_CALLER_DIR", caller}, {"NC_PROBE_PRINT", "in_distance"}},
                                       60, {"site.noisecalc"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\nin_distance=250.0\n"), std::string::npos) << run.out;
}

TEST(CommandLine, AFileThatCannotBeUsedOpensTheExample)
{
    const std::string dir = program_folder();
    write_file(dir + "/broken.noisecalc", "not a calculation\n");
    // The window stays until the error is answered; the probe keeps it.
    const run_result run = run_program(dir, {{"NC_PROBE_PRINT", "in_distance"}, {"NC_PROBE_KEEP", "1"}}, 5,
                                       {"broken.noisecalc"});
    EXPECT_NE(run.out.find("shown\nin_distance=100.0\n"), std::string::npos) << run.out << run.err;
}

} // namespace

namespace {

// The check against a limit in the table of results, run as a process: a
// distance as its number in m or as its text, a verdict as its word, in the
// C locale; the figures of a check that is off empty.
TEST(ResultsOfTheCheck, NumbersWordsAndTexts)
{
    const std::string dir = program_folder();
    const struct {
        const char* name;
        const char* wind;
        std::map<std::string, std::string> rows;
    } cases[] = {
        {"unrounded", "wt_soundpower_1=105\nwt_rounding=0\nwt_limit=47\n",
         {{"wt_assessed_1", "42.2"}, {"wt_margin_1", "-4.8"}, {"wt_verdict_1", "meets"},
          {"wt_distance_limit_1", "319.9"}}},
        {"exceeded", "wt_soundpower_1=108\nwt_distance_1=400\nwt_limit=47\n",
         {{"wt_assessed_1", "48"}, {"wt_margin_1", "+1"}, {"wt_verdict_1", "exceeds"}}},
        {"quiet", "wt_soundpower_1=20\nwt_limit=47\n", {{"wt_distance_limit_1", "met at every distance"}}},
        {"loud", "wt_soundpower_1=200\nwt_limit=47\n", {{"wt_distance_limit_1", "not met within 10 km"}}},
    };
    for (const auto& c : cases) {
        const std::string file = std::string(c.name) + ".noisecalc";
        write_file(dir + "/" + file, std::string("[noisecalc]\nversion=2\n[wind]\n") + c.wind);
        const run_result printed =
            run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}, {"LC_ALL", "nl_NL.UTF-8"}, {"LANGUAGE", "en"}},
                        60, {"--results", file});
        // The file gives a few keys only: the others are said, with the
        // status of values not used as written.
        EXPECT_EQ(printed.exit_status, 2) << printed.err;
        const auto values = values_by_id(printed.out, file);
        for (const auto& [id, value] : c.rows) {
            ASSERT_EQ(values.count(id), 1u) << c.name << ": " << id;
            EXPECT_EQ(values.at(id), value) << c.name << ": " << id;
        }
        EXPECT_EQ(values.at("sp_verdict_night"), "") << c.name;
        EXPECT_EQ(values.at("sp_distance_limit_night"), "") << c.name;
    }
}

// A fresh folder of the test's own, removed with all it holds at its end.
struct own_folder {
    const std::string path = make_temp_dir();
    own_folder() = default;
    own_folder(const own_folder&) = delete;
    own_folder& operator=(const own_folder&) = delete;
    ~own_folder() { EXPECT_EQ(std::system(("rm -rf '" + path + "'").c_str()), 0); }
};

// --results begins each file's rows with its project details: page
// project, a row per detail, the text as a text cell (a formula's sign
// defused, a line break quoted), empty where the file has none.
TEST(CommandLine, ResultsBeginWithTheProjectDetails)
{
    const own_folder folder;
    const std::string& dir = folder.path;
    std::string with_project = site;
    with_project.insert(with_project.find("\n[wind]\n"),
                        "\n[project]\nname=Bypass, north\nclient==HYPERLINK(\"x\")\nnotes=one\\ntwo\n");
    write_file(dir + "/p.noisecalc", with_project);
    write_file(dir + "/plain.noisecalc", site);
    const run_result run = run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60,
                                       {"--results", "p.noisecalc", "plain.noisecalc"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string project_rows = "p.noisecalc,project,name,Project,\"Bypass, north\",,\n"
                                     "p.noisecalc,project,location,Location,,,\n"
                                     "p.noisecalc,project,client,Client,\"'=HYPERLINK(\"\"x\"\")\",,\n"
                                     "p.noisecalc,project,author,Author,,,\n"
                                     "p.noisecalc,project,notes,Notes,\"one\ntwo\",,\n"
                                     "p.noisecalc,wind,wt_soundpower_1,";
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1 + project_rows.size()),
              "file,page,id,label,value,unit,row\n" + project_rows);
    EXPECT_NE(run.out.find("\nplain.noisecalc,project,name,Project,,,\nplain.noisecalc,project,location,"),
              std::string::npos);
    // One page asked for: that page's rows only.
    const run_result road = run_program(dir, {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60,
                                        {"--results", "--page", "road", "p.noisecalc"});
    EXPECT_EQ(road.out.find(",project,"), std::string::npos);
}

} // namespace
