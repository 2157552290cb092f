// The report without a window: a PDF from a calculation file that holds
// every input and result as the window shows them, each page from a new
// sheet, every word inside the printable area.
#include "process_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// NOISECALC_SOURCE_DIR has to reach the compiler as a string literal, since it initialises a
// std::string. It must stand above `site`, because globals within one source file are initialised
// in the order they are written and `site` builds its path from it.
const std::string source_dir = NOISECALC_SOURCE_DIR;
// Read once, before any test runs, and never changed: with_values and with_added edit copies, so
// one test's values cannot leak into the next.
const std::string site = read_file(source_dir + "/tests/data/site.noisecalc");
// Passed to run_program for reports in English. The empty DISPLAY leaves the program no X display,
// and the fixed SOURCE_DATE_EPOCH holds the time steady for programs that honour it. Keep LANGUAGE
// out of this map: ReportCheck takes its presence as the sign of a Dutch report.
const std::map<std::string, std::string> headless = {
    {"DISPLAY", ""}, {"GTK_MODULES", ""}, {"SOURCE_DATE_EPOCH", "1797000000"}};

// Replaces the values of keys the site's file already has; keys it lacks are put in by with_added.
// An unknown key fails the running test and leaves the text as it was, so a renamed key cannot
// quietly turn a case into the plain example.
std::string with_values(const std::map<std::string, std::string>& values)
{
    std::string text = site;
    for (const auto& [key, value] : values) {
        // The line break before the key and the equals sign after it make the whole name match:
        // `in_soundpower` does not hit the line of `in_soundpower_other`. The first match wins,
        // and a key on the very first line of the file would not be found.
        const auto at = text.find("\n" + key + "=");
        EXPECT_NE(at, std::string::npos) << key;
        // `at` is the line break before the key, so the line itself starts at `at + 1`. With
        // `in_distance=50` after a break at 100, the next break is at 115 and 115 - 100 - 1 = 14
        // characters are replaced, the length of that line. On a last line without a break the
        // length is clamped to the end of the text.
        if (at != std::string::npos)
            text.replace(at + 1, text.find('\n', at + 1) - at - 1, key + "=" + value);
    }
    return text;
}

// One word as pdftotext places it. The y values grow downwards, so y_min is the top edge of the
// word and a larger y_min lies lower on the sheet.
struct word {
    double x_min, y_min, x_max, y_max;
    std::string text;
};
// The words stand in the order pdftotext writes them. The tests rely on that order when they join
// words into phrases or expect the heading first.
struct sheet {
    double width, height;
    std::vector<word> words;
};

// The number in attribute `name` of the element on `line`, as pdftotext
// writes it (in the C locale); false where the line has none.
bool attribute(const std::string& line, const std::string& name, double& value)
{
    // The space in front and the `="` behind keep a name from matching the tail of a longer
    // attribute name.
    const std::string key = " " + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return false;
    // Reading starts just behind the opening quote and stops at the closing one: ` xMin="56.7"`
    // gives 56.7.
    std::istringstream number(line.substr(at + key.size()));
    // Without this the stream would follow the global C++ locale, and one with a decimal comma
    // would read 56.7 as 56.
    number.imbue(std::locale::classic());
    // False as well when the attribute is there but holds no number, so a caller uses `value` only
    // after true.
    return static_cast<bool>(number >> value);
}

// The words of a PDF with their boxes, sheet by sheet (pdftotext -bbox).
std::vector<sheet> sheets_of(const std::string& pdf)
{
    std::vector<sheet> sheets;
    // The final dash sends the result to standard output, where output_of picks it up, instead of
    // to a file beside the PDF.
    const std::string html = output_of("pdftotext -bbox '" + pdf + "' -");
    std::istringstream lines(html);
    std::string line;
    // This is no HTML parser: it counts on pdftotext writing each page element and each word
    // element on a line of its own.
    while (std::getline(lines, line)) {
        double width = 0, height = 0, x_min = 0, y_min = 0, x_max = 0, y_max = 0;
        const std::size_t word_at = line.find("<word ");
        // A page element opens a new sheet, and the words after it belong to that sheet until the
        // next one. A word before the first page is dropped, as `sheets.back()` needs a sheet to
        // exist.
        if (line.find("<page ") != std::string::npos && attribute(line, "width", width) &&
            attribute(line, "height", height)) {
            sheets.push_back({width, height, {}});
        } else if (word_at != std::string::npos && !sheets.empty() && attribute(line, "xMin", x_min) &&
                   attribute(line, "yMin", y_min) && attribute(line, "xMax", x_max) &&
                   attribute(line, "yMax", y_max)) {
            // Both searches start at the word element, so the text is what lies between the end of
            // its opening tag and its closing tag. It is kept as it stands in the HTML, entities
            // included.
            const std::size_t open = line.find('>', word_at), close = line.find("</word>", word_at);
            if (open != std::string::npos && close != std::string::npos && close > open)
                sheets.back().words.push_back({x_min, y_min, x_max, y_max, line.substr(open + 1, close - open - 1)});
        }
    }
    return sheets;
}

// The rows of --results by page and ID, without swatches and choices.
std::map<std::string, std::map<std::string, std::string>> shown_values(const std::string& dir,
                                                                       const std::string& file)
{
    // This runs the program a second time, on the calculation file itself, and in English whatever
    // the language of the report. The values therefore have a decimal point, which ReportCheck
    // changes to a comma for Dutch.
    const run_result printed = run_program(dir, headless, 60, {"--results", file});
    EXPECT_EQ(printed.exit_status, 0) << printed.err;
    std::map<std::string, std::map<std::string, std::string>> values;
    std::istringstream lines(printed.out);
    std::string line;
    // The first line holds the column names, not a result.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::string cell;
        // A small CSV reader: quotes are dropped and a comma between them belongs to the cell, so
        // `"a, b",c` gives the two cells `a, b` and `c`. The flag starts afresh on each line, so a
        // quoted cell has to end on the line where it began.
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted) {
                cells.push_back(cell);
                cell.clear();
            } else
                cell += c;
        }
        // No comma follows the last cell, so the loop leaves it unsaved. Without this a row of
        // seven cells would count as six and be skipped below.
        cells.push_back(cell);
        // Swatches are boxes in the report, a choice (its row number in the
        // last column) is its row's text, and a fixed mark of the page (no
        // letter or digit in it) no figure.
        if (cells.size() != 7)
            continue;
        // The columns used are 1 for the page, 2 for the ID, 4 for the value and 6 for the row
        // number of a choice. A change in the columns of --results has to be followed here.
        const std::string& value = cells[4];
        // isalnum is undefined for negative values, which a plain char can have in UTF-8 text;
        // hence the cast.
        const bool figure = std::any_of(value.begin(), value.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        // `figure` is false for an empty value, so the look at the first character comes after
        // something is known to be there.
        if (figure && value[0] != '#' && cells[6].empty())
            values[cells[1]][cells[2]] = cells[4];
    }
    return values;
}

// One run of the report test: the site's file with `values` put in by with_values, so the keys
// must already be in that file.
struct report_case {
    // Becomes part of the test's name, for which GoogleTest takes only letters, digits and
    // underscores, and it must differ between the cases.
    const char* name;
    std::map<std::string, std::string> values;
    const char* page; // empty: all pages
};

// The fixture adds nothing of its own; TEST_P needs a class to carry the type of the parameter.
class Report : public ::testing::TestWithParam<report_case> {};

// Makes one PDF and checks it in three rounds: the place of each word and the heading of each
// sheet, then the sheet on which each page starts, then the figures against a separate --results
// run on the same file.
TEST_P(Report, HoldsEveryFigureInsideThePrintableArea)
{
    const report_case& c = GetParam();
    const std::string dir = make_temp_dir();
    write_file(dir + "/calc.noisecalc", with_values(c.values));
    std::vector<std::string> args = {"--report", "calc.noisecalc", "-o", "calc.pdf"};
    // The page is tested by its first character, so "no page" is an empty string and not a null
    // pointer.
    if (*c.page) {
        args.push_back("--page");
        args.push_back(c.page);
    }
    const run_result run = run_program(dir, headless, 60, args);
    // Fatal, since without a finished report there is no PDF to read. The empty error output below
    // is a separate demand: a run that succeeds must not print warnings either.
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<sheet> sheets = sheets_of(dir + "/calc.pdf");
    ASSERT_FALSE(sheets.empty());
    std::string all_text;
    // The total is known only once all sheets are read, so the heading check needs this second
    // pass. With three sheets the second must hold `2 / 3`.
    const std::string count = " / " + std::to_string(sheets.size());
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        const sheet& s = sheets[n];
        // Words are joined by single spaces, so a phrase can be searched for although pdftotext
        // gives it word by word.
        std::string text;
        for (const word& w : s.words) {
            text += w.text + " ";
            // The margin is 36 on each side, with 1 of slack for the boxes. On a sheet 600 wide a
            // word may reach from 35 to 565.
            EXPECT_GE(w.x_min, 36 - 1) << w.text << " on sheet " << n + 1;
            EXPECT_LE(w.x_max, s.width - 36 + 1) << w.text << " on sheet " << n + 1;
            EXPECT_GE(w.y_min, 36 - 1) << w.text << " on sheet " << n + 1;
            EXPECT_LE(w.y_max, s.height - 36 + 1) << w.text << " on sheet " << n + 1;
        }
        // Every sheet is headed by the program and the file, and numbered.
        EXPECT_EQ(text.rfind("noisecalc ", 0), 0u) << text.substr(0, 80);
        // The file name is looked for as it was given on the command line, without the folder,
        // because the program was run with a bare name.
        EXPECT_NE(text.find("calc.noisecalc"), std::string::npos);
        EXPECT_NE(text.find(std::to_string(n + 1) + count), std::string::npos) << "sheet " << n + 1;
        all_text += text;
    }

    // Each page reported starts a sheet of its own, right below the heading.
    const std::map<std::string, std::string> titles = {{"wind", "Wind turbine"}, {"cumulation", "Cumulation"},
                                                       {"industry", "Industry"}, {"railway", "Railway"},
                                                       {"road", "Road traffic"}};
    // Counts the pages that this case reports: five, or one with --page.
    std::size_t pages = 0;
    for (const auto& [key, title] : titles) {
        // The keys of `titles` are the names that --page takes and that --results has in its page
        // column, so one comparison serves both here and in the loop over the figures.
        if (*c.page && key != c.page)
            continue;
        ++pages;
        bool starts_a_sheet = false;
        for (const sheet& s : sheets) {
            // About 200 characters are enough to hold the heading and the title after it; the loop
            // stops there or at the last word.
            std::string first_words;
            for (std::size_t w = 0; w < s.words.size() && first_words.size() < 200; ++w)
                first_words += s.words[w].text + " ";
            // `calc.noisecalc ` is 15 characters long, so the title must begin 15 past its start,
            // with nothing in between. That holds for these cases because they have no project
            // name, which would follow the file name in the heading.
            const auto after_heading = first_words.find("calc.noisecalc ");
            if (after_heading != std::string::npos &&
                first_words.compare(after_heading + 15, title.size(), title) == 0)
                starts_a_sheet = true;
        }
        EXPECT_TRUE(starts_a_sheet) << title;
    }
    // A lower bound, as a page may run on over several sheets. Fewer sheets than pages would mean
    // that two pages share one.
    EXPECT_GE(sheets.size(), pages);

    // Every figure as the window shows it (the same texts as --results in
    // the C locale).
    for (const auto& [page, values] : shown_values(dir, "calc.noisecalc")) {
        if (*c.page && page != c.page)
            continue;
        for (const auto& [id, value] : values)
            EXPECT_NE(all_text.find(value), std::string::npos) << page << " " << id << " = " << value;
    }
}

// The cases are the plain example, a single page, distances of zero as the edge of the input
// range, and row 23 of the sound power choice, the last row the layout test below goes through,
// with a value typed beside it.
INSTANTIATE_TEST_SUITE_P(
    Files, Report,
    ::testing::Values(report_case{"example", {}, ""}, report_case{"road_only", {}, "road"},
                      report_case{"distance_zero",
                                  {{"rt_distance_observer", "0"}, {"in_distance", "0"}, {"wt_distance_1", "0"}},
                                  ""},
                      report_case{"free_entry", {{"in_soundpower", "23"}, {"in_soundpower_other", "123.4"}},
                                  "industry"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs wrong commands one after another in one folder and looks at the folder once at the end, so
// a file left by any of them shows up.
TEST(ReportErrors, OneLineAndNoFileLeftBehind)
{
    const std::string dir = make_temp_dir();
    write_file(dir + "/calc.noisecalc", site);
    write_file(dir + "/empty.noisecalc", "");
    // A folder that bears the name of an output file: the report cannot be written over it, though
    // its parent folder exists and can be written to.
    const std::string folder_as_target = dir + "/taken.pdf";
    ASSERT_EQ(std::system(("mkdir '" + folder_as_target + "'").c_str()), 0);
    // In order: an input that does not exist, an empty input, an unknown page, no output named, an
    // output in a folder that does not exist, and an output that is itself a folder. The last two
    // can fail only at the writing, where a partial file is most likely to remain.
    const std::vector<std::vector<std::string>> wrong = {
        {"--report", "missing.noisecalc", "-o", "out.pdf"},
        {"--report", "empty.noisecalc", "-o", "out.pdf"},
        {"--report", "calc.noisecalc", "-o", "out.pdf", "--page", "garden"},
        {"--report", "calc.noisecalc"},
        {"--report", "calc.noisecalc", "-o", "no/such/folder/out.pdf"},
        {"--report", "calc.noisecalc", "-o", "taken.pdf"},
    };
    for (const auto& args : wrong) {
        const run_result run = run_program(dir, headless, 60, args);
        // The last argument labels the failure, as it is what tells most of these commands apart.
        EXPECT_EQ(run.exit_status, 1) << args.back();
        EXPECT_EQ(count_lines(run.err), 1) << run.err;
        EXPECT_EQ(run.err.rfind("noisecalc: ", 0), 0u) << run.err;
    }
    // With -A the list includes names that begin with a dot, so a hidden temporary file would be
    // caught as well. The three names are the ones this test made itself.
    EXPECT_EQ(output_of("ls -A '" + dir + "'"), "calc.noisecalc\nempty.noisecalc\ntaken.pdf\n");
}

} // namespace

namespace {

// A fresh folder of the test's own, removed with all it holds at its end.
struct own_folder {
    // Made when the object is constructed, so declaring an own_folder is all a test has to do. The
    // tests bind `dir` to this member by reference, which is why the object must outlive every use
    // of `dir`.
    const std::string path = make_temp_dir();
    own_folder() = default;
    // A copy would hold the same path, and the first of the two to go would delete the folder
    // under the other. Declaring these also keeps the compiler from adding moves.
    own_folder(const own_folder&) = delete;
    own_folder& operator=(const own_folder&) = delete;
    // Runs on an early return from a failed ASSERT too. The check is an EXPECT because
    // GoogleTest's fatal assertions return from the function and cannot be used in a destructor.
    ~own_folder() { EXPECT_EQ(std::system(("rm -rf '" + path + "'").c_str()), 0); }
};

// The same as `headless` with the language added. Both variables are needed: gettext ignores
// LANGUAGE while the locale is C, and LC_ALL brings the decimal comma. The nl_NL.UTF-8 locale must
// be installed where the tests run.
const std::map<std::string, std::string> dutch = {
    {"DISPLAY", ""}, {"GTK_MODULES", ""}, {"SOURCE_DATE_EPOCH", "1797000000"}, {"LANGUAGE", "nl"},
    {"LC_ALL", "nl_NL.UTF-8"}};

// Runs of spaces as one, none at either end.
std::string squeezed(const std::string& text)
{
    // A tab counts as a space and comes out as one: two spaces, `a`, space, tab, `b`, space
    // becomes `a b`. Line breaks are left alone, as the callers pass single lines.
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t';
        // An empty result counts as if it ended in a space, which is what drops the spaces in
        // front.
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The sheets of a PDF as pdftotext lays them out, each as its lines that
// hold text, squeezed.
std::vector<std::vector<std::string>> sheet_lines(const std::string& pdf)
{
    // Begins with one sheet open, because a form feed ends a page and none stands before the
    // first.
    std::vector<std::vector<std::string>> sheets(1);
    const std::string text = output_of("pdftotext -layout '" + pdf + "' -");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // pdftotext puts the form feed directly before the first line of the next page. A line
        // made of a form feed and `Road traffic` thus closes the current sheet and leaves `Road
        // traffic` for the new one. The loop copes with several feeds in one line, as blank pages
        // give.
        for (std::size_t feed; (feed = line.find('\f')) != std::string::npos;) {
            const std::string before = squeezed(line.substr(0, feed));
            if (!before.empty())
                sheets.back().push_back(before);
            sheets.emplace_back();
            line.erase(0, feed + 1);
        }
        if (!squeezed(line).empty())
            sheets.back().push_back(squeezed(line));
    }
    // The form feed after the last page has opened one sheet too many. Empty sheets are taken off
    // at the end only; a blank one in the middle stays, so that the numbering holds.
    while (!sheets.empty() && sheets.back().empty())
        sheets.pop_back();
    return sheets;
}

// The site's file with a [project] group before its pages, and values
// replaced as with_values does.
std::string with_project(const std::string& group, const std::map<std::string, std::string>& values = {})
{
    // `group` must end with a line break, or its last line would run into what follows. If the
    // text has no [wind] group, insert throws out_of_range and the test fails at once.
    std::string text = with_values(values);
    text.insert(text.find("\n[wind]\n"), "\n[project]\n" + group);
    return text;
}

// Writes the report of a calculation text; the PDF's path.
std::string report_of(const std::string& dir, const std::string& text, const std::map<std::string, std::string>& env,
                      const char* page = "")
{
    // Both file names are fixed, so a test can make many reports in one folder, each replacing the
    // one before. shown_values can afterwards read the calculation that belongs to the last PDF.
    write_file(dir + "/calc.noisecalc", text);
    std::vector<std::string> args = {"--report", "calc.noisecalc", "-o", "calc.pdf"};
    if (*page) {
        args.push_back("--page");
        args.push_back(page);
    }
    const run_result run = run_program(dir, env, 60, args);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return dir + "/calc.pdf";
}

// Compares the whole line and not a part of it, so the line looked for must be squeezed as
// sheet_lines leaves it.
bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The same project in two languages: the labels change and the typed details must not.
struct project_case {
    const char* language;
    std::map<std::string, std::string> env;
    std::vector<std::string> first_lines; // the project block on the first sheet
};

class ReportProject : public ::testing::TestWithParam<project_case> {};

// Looks at two places for one set of details: the end of the heading on each sheet, and the block
// of lines under the heading of the first.
TEST_P(ReportProject, DetailsHeadEverySheetAndOpenTheFirst)
{
    const project_case& c = GetParam();
    const own_folder folder;
    const std::string& dir = folder.path;
    // The notes hold a backslash and an n, not a real line break, which would end the key's line
    // in the file. The report has to turn them into a break: the expected lines have `First
    // estimate.` and `To be checked.` apart.
    const auto sheets = sheet_lines(report_of(dir,
                                              with_project("name=Bypass Oosterhout\nlocation=51.64 N, 4.86 E\n"
                                                           "client=Gemeente Oosterhout\nnotes=First estimate.\\n"
                                                           "To be checked.\n"),
                                              c.env));
    // Five pages that each open a sheet give at least five sheets. Fatal, as the lines below index
    // the first one.
    ASSERT_GE(sheets.size(), 5u);
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        // The first line with text is taken as the heading. It must end with the file and project
        // names and be longer than they are, so something has to stand before them.
        const std::string& heading = sheets[n].front();
        const std::string end = "calc.noisecalc \u00b7 Bypass Oosterhout";
        EXPECT_TRUE(heading.size() > end.size() && heading.compare(heading.size() - end.size(), end.size(), end) == 0)
            << "sheet " << n + 1 << ": " << heading;
    }
    // Right under the heading: the details that are set, in order; then
    // the first page.
    ASSERT_GT(sheets[0].size(), c.first_lines.size() + 1);
    for (std::size_t n = 0; n < c.first_lines.size(); ++n)
        EXPECT_EQ(sheets[0][n + 1], c.first_lines[n]);
}

// The last expected line is the title of the wind page, which proves that the details stop there
// and that the unset ones give no empty rows.
INSTANTIATE_TEST_SUITE_P(
    Languages, ReportProject,
    ::testing::Values(project_case{"English",
                                   headless,
                                   {"Project details", "Project Bypass Oosterhout", "Location 51.64 N, 4.86 E",
                                    "Client Gemeente Oosterhout", "Notes First estimate.", "To be checked.",
                                    "Wind turbine"}},
                      project_case{"Dutch",
                                   dutch,
                                   {"Projectgegevens", "Project Bypass Oosterhout", "Locatie 51.64 N, 4.86 E",
                                    "Opdrachtgever Gemeente Oosterhout", "Opmerkingen First estimate.",
                                    "To be checked.", "Windturbine"}}),
    [](const auto& info) { return std::string(info.param.language); });

// A heading is never the last line of a sheet, and rows that go on on a
// new sheet go on under their heading: with project notes of every length
// from none to more than a sheet, which moves each heading past the foot of
// a sheet in turn.
TEST(ReportLayout, HeadingsStayWithTheirRows)
{
    // English only, as this test runs with `headless`. A new heading on the road page belongs in
    // this set, or a sheet that ends with it goes unnoticed.
    const std::set<std::string> headings = {"Project details", "Road traffic", "Inputs", "Results", "Formulas",
                                            "Inputs (continued)", "Results (continued)", "Check against a limit",
                                            "Check against a limit (continued)"};
    const own_folder folder;
    const std::string& dir = folder.path;
    // Shows that the series did reach a split. Without it the checks on continued rows could pass
    // with no row ever continued.
    bool results_went_on = false;
    // Makes 81 reports. One more line of notes pushes what follows down by a line, so a heading
    // that could be stranded at the foot of a sheet meets that spot at some length.
    for (int lines = 0; lines <= 80; ++lines) {
        std::string notes = "notes=";
        for (int n = 0; n < lines; ++n)
            notes += "line " + std::to_string(n) + "\\n";
        const auto sheets = sheet_lines(report_of(dir, with_project(notes + "\n"), headless, "road"));
        ASSERT_FALSE(sheets.empty());
        for (std::size_t n = 0; n < sheets.size(); ++n) {
            const std::vector<std::string>& sheet = sheets[n];
            // The last line is the sheet's number.
            ASSERT_GE(sheet.size(), 3u) << lines << " lines of notes, sheet " << n + 1;
            // Skips the sheet number: in a sheet of 40 lines this is index 38. The size check
            // above keeps the subtraction from going below zero.
            const std::string& last = sheet[sheet.size() - 2];
            // The two head rows of the traffic table are compared by their beginning, as the
            // column names follow on the same line. They count as headings: a sheet must not end
            // with them either.
            EXPECT_FALSE(headings.count(last) || last.rfind("Vehicles per hour", 0) == 0 ||
                         last.rfind("Vehicle class", 0) == 0)
                << lines << " lines of notes: sheet " << n + 1 << " ends with " << last;
            // The received levels under the heading of the results, the
            // check's rows under the heading of the check, on every sheet.
            bool under_results = false, under_check = false;
            for (const std::string& line : sheet) {
                under_results = under_results || line.rfind("Results", 0) == 0;
                under_check = under_check || line.rfind("Check against a limit", 0) == 0;
                if (line.rfind("Margin ", 0) == 0 || line.rfind("Verdict ", 0) == 0 ||
                    line.rfind("Source of the limit ", 0) == 0) {
                    EXPECT_TRUE(under_check) << lines << " lines of notes, sheet " << n + 1 << ": " << line;
                }
                if (line.rfind("Lden at the observer ", 0) == 0 || line.rfind("Distance to background ", 0) == 0) {
                    EXPECT_TRUE(under_results) << lines << " lines of notes, sheet " << n + 1 << ": " << line;
                }
            }
            results_went_on = results_went_on || has_line(sheet, "Results (continued)");
        }
    }
    EXPECT_TRUE(results_went_on) << "no length of notes split the results";
}

// One railway report: the values put into the site's file, the table rows that must come out in
// full, and the sentence on the categories that have none.
struct traffic_case {
    const char* name;
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> values;
    std::vector<std::string> rows; // the table's rows, in order
    const char* left_out;          // the line naming the categories left out; empty: none
};

// Carries the parameter type for TEST_P and holds no state.
class ReportTraffic : public ::testing::TestWithParam<traffic_case> {};

// Puts the lines of all sheets in one list first, so it makes no difference where the table falls
// on the paper.
TEST_P(ReportTraffic, CategoriesByPeriodWithoutThoseWithoutTraffic)
{
    const traffic_case& c = GetParam();
    const own_folder folder;
    const std::string& dir = folder.path;
    std::vector<std::string> lines;
    for (const auto& sheet : sheet_lines(report_of(dir, with_values(c.values), c.env, "railway")))
        lines.insert(lines.end(), sheet.begin(), sheet.end());
    std::vector<std::string> rows;
    bool left_out_said = false;
    for (const std::string& line : lines) {
        // A table row is a digit from 1 to 7, a space and a letter. `1 Block-braked passenger
        // trains` counts; a sheet number like `1 / 2` does not, for its third character is a
        // slash, nor does `10 5 2`, for its second is a digit.
        if (line.size() > 2 && line[0] >= '1' && line[0] <= '7' && line[1] == ' ' &&
            std::isalpha(static_cast<unsigned char>(line[2])))
            rows.push_back(line);
        left_out_said = left_out_said || line.rfind("Left out", 0) == 0 || line.rfind("Weggelaten", 0) == 0;
    }
    // Compares the lists whole, so a missing, extra or misplaced category fails, and so does a
    // single wrong figure.
    EXPECT_EQ(rows, c.rows);
    // The sentence on what is left out can wrap, so the lines are joined with spaces and the
    // search runs across the breaks.
    std::string all;
    for (const std::string& line : lines)
        all += line + " ";
    // An empty string means that no such sentence may appear in either language, which is the case
    // when each category has a row.
    if (*c.left_out)
        EXPECT_NE(all.find(c.left_out), std::string::npos) << all.substr(0, 1500);
    else
        EXPECT_FALSE(left_out_said);
    // The inputs of a category have no rows of their own.
    EXPECT_EQ(all.find("trains per hour, day"), std::string::npos);
    // Both languages are searched for in each case; the one the report is not written in simply
    // finds nothing.
    EXPECT_EQ(all.find("treinen per uur, dag"), std::string::npos);
}

// The site's file has traffic in categories 1 to 3. This gives 4 to 7 one period each, in turn
// day, evening, night and day, so that traffic in any single period is shown to be enough.
const std::map<std::string, std::string> every_category = {
    {"sp_qins_day_4", "1"}, {"sp_qins_evening_5", "2"}, {"sp_qins_night_6", "3"}, {"sp_qins_day_7", "4"}};

// Covers the limits of the rule: 0.5 trains at night alone keep category 2, one category left out
// is named in the singular, none left out gives no sentence, and no traffic at all gives no rows.
// The Dutch case adds the decimal comma.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportTraffic,
    ::testing::Values(
        traffic_case{"example",
                     headless,
                     {},
                     {"1 Block-braked passenger trains 8.0 4.0 2.0 120 80 0.10 0.10 0.10",
                      "2 Disc-braked passenger trains 4.0 2.0 1.0 140 90 0.10 0.10 0.10",
                      "3 Block-braked freight trains 2.0 1.0 2.0 80 60 0.20 0.20 0.20"},
                     "Left out, without traffic in any period: categories 4 Block-braked diesel multiple units; "
                     "5 High-speed trains; 6 Disc-braked multiple units; 7 Light rail and metro"},
        traffic_case{"night_only_kept",
                     headless,
                     {{"sp_qins_day_2", "0"}, {"sp_qins_evening_2", "0"}, {"sp_qins_night_2", "0.5"},
                      {"sp_qins_day_3", "0"}, {"sp_qins_evening_3", "0"}, {"sp_qins_night_3", "0"},
                      {"sp_qins_day_4", "0"}, {"sp_qins_evening_4", "0"}, {"sp_qins_night_4", "0"}},
                     {"1 Block-braked passenger trains 8.0 4.0 2.0 120 80 0.10 0.10 0.10",
                      "2 Disc-braked passenger trains 0.0 0.0 0.5 140 90 0.10 0.10 0.10"},
                     "categories 3 Block-braked freight trains; 4 Block-braked diesel multiple units; 5 High-speed "
                     "trains; 6 Disc-braked multiple units; 7 Light rail and metro"},
        traffic_case{"one_left_out",
                     headless,
                     {{"sp_qins_day_4", "1"}, {"sp_qins_evening_5", "2"}, {"sp_qins_night_6", "3"}},
                     {"1 Block-braked passenger trains 8.0 4.0 2.0 120 80 0.10 0.10 0.10",
                      "2 Disc-braked passenger trains 4.0 2.0 1.0 140 90 0.10 0.10 0.10",
                      "3 Block-braked freight trains 2.0 1.0 2.0 80 60 0.20 0.20 0.20",
                      "4 Block-braked diesel multiple units 1.0 0.0 0.0 100 80 0.00 0.00 0.00",
                      "5 High-speed trains 0.0 2.0 0.0 100 80 0.00 0.00 0.00",
                      "6 Disc-braked multiple units 0.0 0.0 3.0 100 80 0.00 0.00 0.00"},
                     "Left out, without traffic in any period: category 7 Light rail and metro"},
        traffic_case{"every_category", headless, every_category,
                     {"1 Block-braked passenger trains 8.0 4.0 2.0 120 80 0.10 0.10 0.10",
                      "2 Disc-braked passenger trains 4.0 2.0 1.0 140 90 0.10 0.10 0.10",
                      "3 Block-braked freight trains 2.0 1.0 2.0 80 60 0.20 0.20 0.20",
                      "4 Block-braked diesel multiple units 1.0 0.0 0.0 100 80 0.00 0.00 0.00",
                      "5 High-speed trains 0.0 2.0 0.0 100 80 0.00 0.00 0.00",
                      "6 Disc-braked multiple units 0.0 0.0 3.0 100 80 0.00 0.00 0.00",
                      "7 Light rail and metro 4.0 0.0 0.0 100 80 0.00 0.00 0.00"},
                     ""},
        traffic_case{"none",
                     headless,
                     {{"sp_qins_day_1", "0"}, {"sp_qins_evening_1", "0"}, {"sp_qins_night_1", "0"},
                      {"sp_qins_day_2", "0"}, {"sp_qins_evening_2", "0"}, {"sp_qins_night_2", "0"},
                      {"sp_qins_day_3", "0"}, {"sp_qins_evening_3", "0"}, {"sp_qins_night_3", "0"}},
                     {},
                     "Left out, without traffic in any period: categories 1 Block-braked passenger trains; "
                     "2 Disc-braked passenger trains; 3 Block-braked freight trains; 4"},
        traffic_case{"Dutch",
                     dutch,
                     {},
                     {"1 Blokgeremde reizigerstreinen 8,0 4,0 2,0 120 80 0,10 0,10 0,10",
                      "2 Schijfgeremde reizigerstreinen 4,0 2,0 1,0 140 90 0,10 0,10 0,10",
                      "3 Blokgeremde goederentreinen 2,0 1,0 2,0 80 60 0,20 0,20 0,20"},
                     "Weggelaten, geen treinen in dag-, avond- en nachtperiode: categorieën 4 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The road's traffic by vehicle class and period, as the window has it.
TEST(ReportLayout, RoadTrafficIsATableByClassAndPeriod)
{
    const own_folder folder;
    const std::string& dir = folder.path;
    std::vector<std::string> lines;
    for (const auto& sheet : sheet_lines(report_of(dir, site, headless, "road")))
        lines.insert(lines.end(), sheet.begin(), sheet.end());
    // The first two lines are the head of the table in two levels, so the three periods appear
    // twice: once for the numbers of vehicles and once for their speeds.
    const std::vector<std::string> expected = {"Vehicles per hour Speed (km/h)",
                                               "Vehicle class Day Evening Night Day Evening Night",
                                               "Motorcycles 10 5 2 50 50 50",
                                               "Light 1000 300 100 50 50 50",
                                               "Medium-heavy 50 15 5 50 50 50",
                                               "Heavy 50 15 5 50 50 50"};
    const auto first = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(first, lines.end());
    // Takes six lines from the head row, or what is left if the text ends sooner. With three lines
    // left it compares three with six and fails, without reading past the end. The type is spelled
    // out because a size and a distance between iterators differ in signedness.
    EXPECT_EQ(std::vector<std::string>(first, first + std::min<std::ptrdiff_t>(expected.size(), lines.end() - first)),
              expected);
}

// Every text in parentheses in the right half of a sheet above its
// formulas (the values of choices, the units) lies on one line: a choice
// wraps before its parenthesis or not at all. Every preset of the industry
// and every road surface, in English and Dutch.
TEST(ReportLayout, AChoiceNeverWrapsInsideItsParentheses)
{
    const own_folder folder;
    const std::string& dir = folder.path;
    // Makes the report for one row of one choice and follows the parentheses through the words of
    // each sheet. The PDF is then read from its fixed path, so the result of report_of is not
    // used.
    const auto check = [&](const std::string& page, const std::string& id, int row,
                           const std::map<std::string, std::string>& env) {
        report_of(dir, with_values({{id, std::to_string(row)}}), env, page.c_str());
        int groups = 0;
        for (const sheet& s : sheets_of(dir + "/calc.pdf")) {
            // Starts at the foot of the sheet, so a sheet without a formulas heading is checked
            // over its full height.
            double formulas = s.height;
            for (const word& w : s.words)
                if (w.text == "Formulas" || w.text == "Formules")
                    formulas = std::min(formulas, w.y_min);
            // Depth and line carry over from word to word, as a group such as `(65 dB(A))` reaches
            // the test in pieces. Both start anew on each sheet.
            int depth = 0;
            double line = 0;
            for (const word& w : s.words) {
                if (w.y_min >= formulas || w.x_min < s.width / 2)
                    continue;
                // A group begins at a word that starts with a parenthesis. `dB(A)` on its own does
                // not: it opens and closes within the word and leaves the depth at zero.
                if (depth == 0 && w.text[0] == '(') {
                    line = w.y_min;
                    ++groups;
                }
                // The word that opens the group has set `line` just above and so passes; the words
                // after it must have their top within 1 of it.
                if (depth > 0 || w.text[0] == '(') {
                    EXPECT_NEAR(w.y_min, line, 1.0) << page << " row " << row << ": " << w.text;
                }
                // For `(65 dB(A))` the first word brings the depth to 1, the second takes it to 2
                // and back to 0, which ends the group. A closing parenthesis without an opening
                // one is ignored, so the depth cannot go below zero.
                for (char c : w.text)
                    depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
            }
        }
        // A report in which no group was found would pass without anything having been checked.
        EXPECT_GE(groups, 1) << page << " row " << row;
    };
    // Per language this makes 24 reports for the industry choice and one for the road surface, at
    // row 1: 50 in all.
    for (const auto* env : {&headless, &dutch}) {
        for (int row = 0; row < 24; ++row)
            check("industry", "in_soundpower", row, *env);
        check("road", "rt_road_surface", 1, *env);
    }
}

} // namespace

namespace {

// The site's file with keys added at the head of their page's groups.
std::string with_added(const std::map<std::string, std::string>& keys_by_group)
{
    // Unlike with_values this puts in whole lines, for keys the site's file need not have. `keys`
    // must end with a line break so that the group's own first line stays a line.
    std::string text = site;
    for (const auto& [group, keys] : keys_by_group) {
        // The closing bracket and the line break are part of the search, so `[road]` does not
        // match `[road.reference]`.
        const std::string head = "\n[" + group + "]\n";
        const auto at = text.find(head);
        EXPECT_NE(at, std::string::npos) << group;
        if (at != std::string::npos)
            text.insert(at + head.size(), keys);
    }
    return text;
}

// Checks on every page: the wind's against an own value, the industry's
// unrounded and met at every distance, the railway's and road's with their
// night checks, the road's with a deduction.
const std::map<std::string, std::string> checks_on = {
    {"wind", "wt_limit=46.0\n"},
    {"industry", "in_rounding=0\nin_limit=150.0\n"},
    {"railway", "sp_check_night=1\nsp_limit_night=0.0\n"},
    {"road", "rt_check_night=1\nrt_deduction=2.0\n"},
};

// The words of a PDF in the order they are drawn, single spaced.
std::string drawn_text(const std::string& pdf)
{
    // The -raw option keeps the order in which the text was drawn, so the cells of a table row
    // follow their label. Line breaks and form feeds become spaces too, and a phrase can be found
    // across lines and sheets. Unlike squeezed, this leaves a space at the end, which the expected
    // blocks, ending in a space, can match.
    std::string text;
    for (char c : output_of("pdftotext -raw '" + pdf + "' -")) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f';
        if (space && (text.empty() || text.back() == ' '))
            continue;
        text += space ? ' ' : c;
    }
    return text;
}

// One page in one language. The expected block mixes fixed words with placeholders, so the
// calculated figures are not typed in twice.
struct check_case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* page;
    const char* heading;
    // The block from its heading on: {id} is that result as --results
    // gives it, with the decimal mark of the report's language.
    const char* block;
    // Texts of the page that the block replaces: none of them is shown
    // elsewhere.
    std::vector<const char*> not_elsewhere;
};

// Carries the parameter type for TEST_P and holds no state.
class ReportCheck : public ::testing::TestWithParam<check_case> {};

// Fills the placeholders with figures from --results and then looks for the block as one unbroken
// text, so the order of its rows and columns is tested along with the figures.
TEST_P(ReportCheck, BlockHoldsTheLimitItsSourceAndTheFigures)
{
    const check_case& c = GetParam();
    const own_folder folder;
    const std::string& dir = folder.path;
    // Must come before shown_values, which reads the calculation file that report_of writes here.
    const std::string text = drawn_text(report_of(dir, with_added(checks_on), c.env, c.page));
    const bool dutch_marks = c.env.count("LANGUAGE") > 0;
    // Copies the page's values, as the map they come from is gone at the end of the line. An
    // unknown page gives an empty map, and the first placeholder then fails the test.
    const auto values = shown_values(dir, "calc.noisecalc")[c.page];
    std::string expected = c.block;
    // Fills one placeholder per turn until none is left. For `{rt_margin}` at position 0 the
    // closing brace is at 10, so the 9 characters from 1 are the ID and 11 characters are
    // replaced.
    for (std::size_t open; (open = expected.find('{')) != std::string::npos;) {
        const std::size_t close = expected.find('}', open);
        const auto value = values.find(expected.substr(open + 1, close - open - 1));
        ASSERT_NE(value, values.end()) << expected.substr(open, close - open + 1);
        std::string shown = value->second;
        // Each point becomes a comma, which suits plain figures; the dates of the limits are typed
        // into the block itself and are not touched.
        if (dutch_marks)
            std::replace(shown.begin(), shown.end(), '.', ',');
        expected.replace(open, close - open + 1, shown);
    }
    const std::size_t at = text.find(expected);
    EXPECT_NE(at, std::string::npos) << "expected: " << expected << "\nin: " << text;
    // One block, and the figures it holds nowhere else.
    EXPECT_EQ(text.find(c.heading, text.find(c.heading) + 1), std::string::npos) << text;
    for (const char* elsewhere : c.not_elsewhere)
        EXPECT_EQ(text.find(elsewhere), std::string::npos) << elsewhere << " in: " << text;
}

// The excess in a verdict is typed in as a whole number, while the margin comes from --results.
// The Dutch industry and road blocks begin partway down; their heading is still tested for
// appearing once at most.
INSTANTIATE_TEST_SUITE_P(
    Pages, ReportCheck,
    ::testing::Values(
        check_case{"wind", headless, "wind", "Check against a limit",
                   "Check against a limit Section 1 Section 3 Section 4 Limit 46.0 dB Source of the limit Own value "
                   "Deduction none Rounding to whole decibels, as the rules do "
                   "Assessed level {wt_assessed_1} dB {wt_assessed_3} dB {wt_assessed_4} dB "
                   "Margin {wt_margin_1} dB {wt_margin_3} dB {wt_margin_4} dB Verdict meets meets meets "
                   "Distance at which the limit is met {wt_distance_limit_1} m {wt_distance_limit_3} m "
                   "{wt_distance_limit_4} m ",
                   {"Section 1: Margin", "Section 4: Verdict", "Round as the rules do"}},
        check_case{"industry", headless, "industry", "Check against a limit",
                   "Check against a limit Limit 150.0 dB(A) Source of the limit Own value Deduction none "
                   "Rounding none, to one decimal Assessed level {in_assessed} dB(A) Margin {in_margin} dB "
                   "Verdict meets Distance at which the limit is met met at every distance ",
                   {"Round as the rules do"}},
        check_case{"railway", headless, "railway", "Check against a limit",
                   "Check against a limit Lden Lnight Limit 55.0 dB 0.0 dB Source of the limit Wet geluidhinder "
                   "and Wet milieubeheer chapter 11, preferred limit for dwellings along a railway Valid from "
                   "2007-01-01 to 2023-12-31 Own value Deduction none Rounding to whole decibels, as the rules do "
                   "Assessed level {sp_assessed} dB {sp_assessed_night} dB Margin {sp_margin} dB "
                   "{sp_margin_night} dB Verdict exceeds by 11 dB exceeds by 58 dB Distance at which the limit "
                   "is met {sp_distance_limit} m {sp_distance_limit_night} m ",
                   {"Lden: Margin", "Lnight: Verdict", "Check the night level", "Night limit 0.0"}},
        check_case{"road", headless, "road", "Check against a limit",
                   "Check against a limit Lden Lnight Limit 48.0 dB 40.0 dB Source of the limit Wet geluidhinder, "
                   "preferred limit for dwellings along a road Valid from 2007-01-01 to 2023-12-31 Own value "
                   "Deduction (art. 110g) 2.0 dB Rounding to whole decibels, as the rules do "
                   "Assessed level {rt_assessed} dB {rt_assessed_night} dB Margin {rt_margin} dB "
                   "{rt_margin_night} dB Verdict exceeds by 10 dB exceeds by 8 dB Distance at which the limit "
                   "is met {rt_distance_limit} m {rt_distance_limit_night} m ",
                   {"Lden: Assessed level", "Lnight: Distance", "Deduction 2.0"}},
        check_case{"wind_Dutch", dutch, "wind", "Toetsing aan een grenswaarde",
                   "Toetsing aan een grenswaarde Deel 1 Deel 3 Deel 4 Grenswaarde 46,0 dB Bron van de "
                   "grenswaarde Eigen waarde Aftrek geen Afronding op hele decibellen, volgens de regels "
                   "Toetswaarde {wt_assessed_1} dB {wt_assessed_3} dB {wt_assessed_4} dB "
                   "Marge {wt_margin_1} dB {wt_margin_3} dB {wt_margin_4} dB Oordeel voldoet voldoet voldoet ",
                   {"Deel 1: marge", "Afronden volgens de regels"}},
        check_case{"industry_Dutch", dutch, "industry", "Toetsing aan een grenswaarde",
                   "Afronding geen, op één decimaal Toetswaarde {in_assessed} dB(A) Marge {in_margin} dB "
                   "Oordeel voldoet Afstand waarop aan de grenswaarde wordt voldaan voldoet op elke afstand ",
                   {}},
        check_case{"railway_Dutch", dutch, "railway", "Toetsing aan een grenswaarde",
                   "Toetsing aan een grenswaarde Lden Lnight Grenswaarde 55,0 dB 0,0 dB Bron van de grenswaarde "
                   "Wet geluidhinder en hoofdstuk 11 Wet milieubeheer, voorkeursgrenswaarde voor woningen langs "
                   "een spoorweg Geldig van 2007-01-01 tot en met 2023-12-31 Eigen waarde Aftrek geen ",
                   {}},
        check_case{"road_Dutch", dutch, "road", "Toetsing aan een grenswaarde",
                   "Aftrek (art. 110g Wgh) 2,0 dB Afronding op hele decibellen, volgens de regels "
                   "Toetswaarde {rt_assessed} dB {rt_assessed_night} dB Marge {rt_margin} dB {rt_margin_night} dB "
                   "Oordeel overschrijdt met 10 dB overschrijdt met 8 dB Afstand waarop aan de grenswaarde wordt "
                   "voldaan {rt_distance_limit} m {rt_distance_limit_night} m ",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the night check off the block says so with the night's limit; with
// a reference it holds the check's figures beside the reference's, with
// their differences, and the results do not.
TEST(ReportCheck, NightOffAndAgainstAReference)
{
    const own_folder folder;
    const std::string& dir = folder.path;
    // The site's file as it stands, so the night check is off. The expected text stops at the
    // label of the assessed level and leaves the figures to the cases above.
    const std::string off = drawn_text(report_of(dir, site, headless, "road"));
    EXPECT_NE(off.find("Check against a limit Lden Limit 48.0 dB Source of the limit Wet geluidhinder, preferred "
                       "limit for dwellings along a road Valid from 2007-01-01 to 2023-12-31 Deduction (art. 110g) "
                       "0.0 dB Rounding to whole decibels, as the rules do Check the night level Off Night limit "
                       "40.0 dB Assessed level "),
              std::string::npos)
        << off;
    // With the night check off there is no second column, so its head must not appear.
    EXPECT_EQ(off.find("Lnight Limit"), std::string::npos);

    std::string text = with_added({{"road", "rt_check_night=1\n"}});
    // Cuts out the [road] group from the line break before its head up to the one before the next
    // group, or to the end of the text if it is the last.
    const std::size_t road = text.find("\n[road]\n");
    const std::size_t end = text.find("\n[", road + 1);
    std::string reference = text.substr(road, end == std::string::npos ? std::string::npos : end - road);
    // The 8 characters replaced are the head with the line breaks around it. The reference is then
    // a copy of the current road, night check included, apart from the deduction of 3.0, so any
    // difference in the report comes from that alone.
    reference.replace(0, 8, "\n[road.reference]\nrt_deduction=3.0\n");
    text += reference + "\n";
    const std::string compared = drawn_text(report_of(dir, text, headless, "road"));
    const std::size_t block = compared.find("Check against a limit Lden Lnight Limit 48.0 dB 40.0 dB");
    ASSERT_NE(block, std::string::npos) << compared;
    // The search starts at the block, so a comparison table elsewhere on the page cannot satisfy
    // it.
    const std::size_t figures = compared.find("Rounding to whole decibels, as the rules do Reference Current "
                                              "Difference Lden: Assessed level ",
                                              block);
    EXPECT_NE(figures, std::string::npos) << compared;
    // The reference with its deduction of 3 dB lies 3 dB below.
    EXPECT_NE(compared.find("Lden: Margin ", figures), std::string::npos);
    EXPECT_NE(compared.find("Lnight: Assessed level 47 50 +3 dB", figures), std::string::npos) << compared;
    // The first margin in the whole text is the first one after the block's figures, so the
    // results above hold none. The check that a margin exists has to come first: two failed
    // searches would be equal too.
    EXPECT_EQ(compared.find("Lden: Margin"), compared.find("Lden: Margin", figures));
}

} // namespace
