// The report without a window: a PDF from a calculation file that holds
// every input and result as the window shows them, each page from a new
// sheet, every word inside the printable area.
#include "process_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string source_dir = NOISECALC_SOURCE_DIR;
const std::string site = read_file(source_dir + "/tests/data/site.noisecalc");
const std::map<std::string, std::string> headless = {
    {"DISPLAY", ""}, {"GTK_MODULES", ""}, {"SOURCE_DATE_EPOCH", "1797000000"}};

std::string with_values(const std::map<std::string, std::string>& values)
{
    std::string text = site;
    for (const auto& [key, value] : values) {
        const auto at = text.find("\n" + key + "=");
        EXPECT_NE(at, std::string::npos) << key;
        if (at != std::string::npos)
            text.replace(at + 1, text.find('\n', at + 1) - at - 1, key + "=" + value);
    }
    return text;
}

struct word {
    double x_min, y_min, x_max, y_max;
    std::string text;
};
struct sheet {
    double width, height;
    std::vector<word> words;
};

// The number in attribute `name` of the element on `line`, as pdftotext
// writes it (in the C locale); false where the line has none.
bool attribute(const std::string& line, const std::string& name, double& value)
{
    const std::string key = " " + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return false;
    std::istringstream number(line.substr(at + key.size()));
    number.imbue(std::locale::classic());
    return static_cast<bool>(number >> value);
}

// The words of a PDF with their boxes, sheet by sheet (pdftotext -bbox).
std::vector<sheet> sheets_of(const std::string& pdf)
{
    std::vector<sheet> sheets;
    const std::string html = output_of("pdftotext -bbox '" + pdf + "' -");
    std::istringstream lines(html);
    std::string line;
    while (std::getline(lines, line)) {
        double width = 0, height = 0, x_min = 0, y_min = 0, x_max = 0, y_max = 0;
        const std::size_t word_at = line.find("<word ");
        if (line.find("<page ") != std::string::npos && attribute(line, "width", width) &&
            attribute(line, "height", height)) {
            sheets.push_back({width, height, {}});
        } else if (word_at != std::string::npos && !sheets.empty() && attribute(line, "xMin", x_min) &&
                   attribute(line, "yMin", y_min) && attribute(line, "xMax", x_max) &&
                   attribute(line, "yMax", y_max)) {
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
    const run_result printed = run_program(dir, headless, 60, {"--results", file});
    EXPECT_EQ(printed.exit_status, 0) << printed.err;
    std::map<std::string, std::map<std::string, std::string>> values;
    std::istringstream lines(printed.out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::string cell;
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
        cells.push_back(cell);
        // Swatches are boxes in the report, a choice (its row number in the
        // last column) is its row's text, and a fixed mark of the page (no
        // letter or digit in it) no figure.
        if (cells.size() != 7)
            continue;
        const std::string& value = cells[4];
        const bool figure = std::any_of(value.begin(), value.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        if (figure && value[0] != '#' && cells[6].empty())
            values[cells[1]][cells[2]] = cells[4];
    }
    return values;
}

struct report_case {
    const char* name;
    std::map<std::string, std::string> values;
    const char* page; // empty: all pages
};

class Report : public ::testing::TestWithParam<report_case> {};

TEST_P(Report, HoldsEveryFigureInsideThePrintableArea)
{
    const report_case& c = GetParam();
    const std::string dir = make_temp_dir();
    write_file(dir + "/calc.noisecalc", with_values(c.values));
    std::vector<std::string> args = {"--report", "calc.noisecalc", "-o", "calc.pdf"};
    if (*c.page) {
        args.push_back("--page");
        args.push_back(c.page);
    }
    const run_result run = run_program(dir, headless, 60, args);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const std::vector<sheet> sheets = sheets_of(dir + "/calc.pdf");
    ASSERT_FALSE(sheets.empty());
    std::string all_text;
    const std::string count = " / " + std::to_string(sheets.size());
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        const sheet& s = sheets[n];
        std::string text;
        for (const word& w : s.words) {
            text += w.text + " ";
            EXPECT_GE(w.x_min, 36 - 1) << w.text << " on sheet " << n + 1;
            EXPECT_LE(w.x_max, s.width - 36 + 1) << w.text << " on sheet " << n + 1;
            EXPECT_GE(w.y_min, 36 - 1) << w.text << " on sheet " << n + 1;
            EXPECT_LE(w.y_max, s.height - 36 + 1) << w.text << " on sheet " << n + 1;
        }
        // Every sheet is headed by the program and the file, and numbered.
        EXPECT_EQ(text.rfind("noisecalc ", 0), 0u) << text.substr(0, 80);
        EXPECT_NE(text.find("calc.noisecalc"), std::string::npos);
        EXPECT_NE(text.find(std::to_string(n + 1) + count), std::string::npos) << "sheet " << n + 1;
        all_text += text;
    }

    // Each page reported starts a sheet of its own, right below the heading.
    const std::map<std::string, std::string> titles = {{"wind", "Wind turbine"}, {"cumulation", "Cumulation"},
                                                       {"industry", "Industry"}, {"railway", "Railway"},
                                                       {"road", "Road traffic"}};
    std::size_t pages = 0;
    for (const auto& [key, title] : titles) {
        if (*c.page && key != c.page)
            continue;
        ++pages;
        bool starts_a_sheet = false;
        for (const sheet& s : sheets) {
            std::string first_words;
            for (std::size_t w = 0; w < s.words.size() && first_words.size() < 200; ++w)
                first_words += s.words[w].text + " ";
            const auto after_heading = first_words.find("calc.noisecalc ");
            if (after_heading != std::string::npos &&
                first_words.compare(after_heading + 15, title.size(), title) == 0)
                starts_a_sheet = true;
        }
        EXPECT_TRUE(starts_a_sheet) << title;
    }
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

INSTANTIATE_TEST_SUITE_P(
    Files, Report,
    ::testing::Values(report_case{"example", {}, ""}, report_case{"road_only", {}, "road"},
                      report_case{"distance_zero",
                                  {{"rt_distance_observer", "0"}, {"in_distance", "0"}, {"wt_distance_1", "0"}},
                                  ""},
                      report_case{"free_entry", {{"in_soundpower", "23"}, {"in_soundpower_other", "123.4"}},
                                  "industry"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportErrors, OneLineAndNoFileLeftBehind)
{
    const std::string dir = make_temp_dir();
    write_file(dir + "/calc.noisecalc", site);
    write_file(dir + "/empty.noisecalc", "");
    const std::string folder_as_target = dir + "/taken.pdf";
    ASSERT_EQ(std::system(("mkdir '" + folder_as_target + "'").c_str()), 0);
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
        EXPECT_EQ(run.exit_status, 1) << args.back();
        EXPECT_EQ(count_lines(run.err), 1) << run.err;
        EXPECT_EQ(run.err.rfind("noisecalc: ", 0), 0u) << run.err;
    }
    EXPECT_EQ(output_of("ls -A '" + dir + "'"), "calc.noisecalc\nempty.noisecalc\ntaken.pdf\n");
}

} // namespace
