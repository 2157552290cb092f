// Tables of scenarios through the command line: the output in the table's
// dialect, what is said about columns and cells and the status it gives,
// --strict, --base, --labels, outputs that are refused or never left half
// written, and --results --wide.
#include "process_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string source_dir = NOISECALC_SOURCE_DIR;
const std::string site = read_file(source_dir + "/tests/data/site.noisecalc");
const std::map<std::string, std::string> headless = {{"DISPLAY", ""}, {"GTK_MODULES", ""}};

// The guide's road: the road page's example figures as a table of one row.
const std::string road_keys =
    "name,mb_day,mb_evening,mb_night,mb_speed_day,mb_speed_evening,mb_speed_night,car_day,car_evening,car_night,"
    "car_speed_day,car_speed_evening,car_speed_night,vans_day,vans_evening,vans_night,vans_speed_day,"
    "vans_speed_evening,vans_speed_night,truck_day,truck_evening,truck_night,truck_speed_day,truck_speed_evening,"
    "truck_speed_night,rt_road_surface,rt_intersection,rt_object_fraction,rt_height_object,rt_distance_object,"
    "screen_height,rt_angle,rt_surface_factor,rt_distance_observer,rt_height_road,rt_height_observer,rt_back_lden";
const std::string road_example = "Dorpsstraat,10,5,2,50,50,50,1000,300,100,50,50,50,50,15,5,50,50,50,50,15,5,50,50,"
                                 "50,1,0,0,0,0,2,180,0.5,50,0,4,45";

// A comma table in the semicolon dialect: separators and decimal marks
// swapped (for tables whose texts hold neither).
std::string in_semicolons(std::string text)
{
    for (char& c : text)
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    return text;
}

// The cells of a table, by record: quoted cells hold separators, doubled
// quotes and line breaks.
std::vector<std::vector<std::string>> cells_of(const std::string& text, char separator = ',')
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t n = 0; n < text.size(); ++n) {
        const char c = text[n];
        if (quoted) {
            if (c != '"')
                cells.back() += c;
            else if (n + 1 < text.size() && text[n + 1] == '"')
                cells.back() += text[++n];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            cells.emplace_back();
        } else if (c == '\n') {
            records.push_back(cells);
            cells.assign(1, {});
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    if (cells.size() > 1 || !cells[0].empty())
        records.push_back(cells);
    return records;
}

// A row of the guide's road with one cell replaced.
std::string with_cell(const std::string& row, const std::string& old_cell, const std::string& cell)
{
    std::string text = "," + row + ",";
    const std::size_t at = text.find("," + old_cell + ",");
    EXPECT_NE(at, std::string::npos);
    text.replace(at + 1, old_cell.size(), cell);
    return text.substr(1, text.size() - 2);
}

// The cells of each row by the header's keys.
std::vector<std::map<std::string, std::string>> rows_by_key(const std::string& text, char separator = ',')
{
    const auto records = cells_of(text, separator);
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < records[0].size() && c < records[r].size(); ++c)
            row[records[0][c]] = records[r][c];
        rows.push_back(row);
    }
    return rows;
}

class Table : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string path(const std::string& name) const { return folder.path(name); }
    run_result run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = headless)
    {
        return run_program(dir, env, 60, args);
    }
    temp_folder folder;
    const std::string dir = folder.path();
};

// The guide's road gives its figures; the same table with semicolons and
// decimal commas gives the same output in that dialect, also with a
// byte-order mark and CR LF line ends, which the output keeps.
TEST_F(Table, TheGuidesRoadInEitherDialect)
{
    write_file(path("roads.csv"), road_keys + "\n" + road_example + "\n");
    const run_result comma = run({"--table", "roads.csv", "--page", "road", "-o", "out.csv"});
    ASSERT_EQ(comma.exit_status, 0) << comma.err;
    EXPECT_EQ(comma.err, "");
    EXPECT_EQ(comma.out, "");
    const std::string output = read_file(path("out.csv"));
    const auto rows = rows_by_key(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0].at("name"), "Dorpsstraat");
    EXPECT_EQ(rows[0].at("car_day"), "1000");
    EXPECT_EQ(rows[0].at("rt_distance_observer"), "50.0");
    EXPECT_EQ(rows[0].at("rt_total_etmaal"), "59.5");
    EXPECT_EQ(rows[0].at("rt_total_night"), "49.6");
    EXPECT_EQ(rows[0].at("rt_back_distance"), "436.7");
    // The header: the name, every input (those of the check against a limit,
    // which the table leaves out, where the page reads them), then the
    // results.
    std::string inputs = road_keys;
    inputs.insert(inputs.find(",screen_height"), ",rt_limit,rt_check_night,rt_limit_night,rt_deduction,rt_rounding");
    EXPECT_EQ(output.rfind(inputs + ",intersection_C,", 0), 0u) << output;

    // Standard output, the default, gets the same.
    const run_result to_standard_output = run({"--table", "roads.csv", "--page", "road"});
    EXPECT_EQ(to_standard_output.exit_status, 0);
    EXPECT_EQ(to_standard_output.out, output);

    write_file(path("wegen.csv"), in_semicolons(road_keys + "\n" + road_example + "\n"));
    const run_result semicolon = run({"--table", "wegen.csv", "--page", "road", "-o", "-"});
    ASSERT_EQ(semicolon.exit_status, 0) << semicolon.err;
    EXPECT_EQ(semicolon.out, in_semicolons(output));

    std::string crlf = "\xEF\xBB\xBF" + in_semicolons(road_keys + "\r\n" + road_example + "\r\n");
    write_file(path("bom.csv"), crlf);
    const run_result marked = run({"--table", "bom.csv", "--page", "road"});
    ASSERT_EQ(marked.exit_status, 0) << marked.err;
    std::string expected = "\xEF\xBB\xBF" + in_semicolons(output);
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2)
        expected.insert(at, "\r");
    EXPECT_EQ(marked.out, expected);
}

// A traffic model's daily total with hour and class shares gives the
// vehicles per hour of a table that gives them directly, and so the same
// output: cars 1000, 300 and 100 per hour are 12,000 + 1,200 + 800 = 14,000
// a day.
TEST_F(Table, TrafficModelLayoutGivesTheHourlyFigures)
{
    write_file(path("base.noisecalc"), site);
    write_file(path("hourly.csv"), "name,mb_day,mb_evening,mb_night,car_day,car_evening,car_night,vans_day,"
                                   "vans_evening,vans_night,truck_day,truck_evening,truck_night,speed_mb,speed_car,"
                                   "speed_vans,speed_truck\n"
                                   "Dorpsstraat,0,0,0,1000,300,100,0,0,0,0,0,0,50,50,50,50\n");
    // The hour shares as a spreadsheet computes them: 1000 / 14,000 × 100
    // and so on, to a double's digits.
    write_file(path("model.csv"), "name,daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,"
                                  "share_car,share_vans,share_truck,speed_mb,speed_car,speed_vans,speed_truck\n"
                                  "Dorpsstraat,14000,7.142857142857143,2.142857142857143,0.7142857142857143,0,100,0,"
                                  "0,50,50,50,50\n");
    const run_result hourly = run({"--table", "hourly.csv", "--page", "road", "--base", "base.noisecalc"});
    const run_result model = run({"--table", "model.csv", "--page", "road", "--base", "base.noisecalc"});
    ASSERT_EQ(hourly.exit_status, 0) << hourly.err;
    ASSERT_EQ(model.exit_status, 0) << model.err;
    EXPECT_EQ(model.out, hourly.out);
    const auto rows = rows_by_key(model.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("car_evening"), "300");
    EXPECT_EQ(rows[0].at("truck_night"), "0");
    // What no column gives comes from the base, and is said.
    EXPECT_NE(model.err.find("model.csv: column rt_angle is missing: the value 180 of base.noisecalc is used\n"),
              std::string::npos)
        << model.err;
    EXPECT_EQ(model.err.find("car_day"), std::string::npos) << model.err;

    // Shares that do not add up to 100 are said for their row.
    write_file(path("odd.csv"), "name,daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,"
                                "share_car,share_vans,share_truck\n"
                                "A,14000,7.142857142857143,2.142857142857143,0.7142857142857143,0,90,0,0\n");
    const run_result odd = run({"--table", "odd.csv", "--page", "road", "--base", "base.noisecalc"});
    EXPECT_EQ(odd.exit_status, 2);
    EXPECT_NE(odd.err.find("odd.csv: row 2: the class shares of the day add up to 90 %, not 100 %\n"),
              std::string::npos)
        << odd.err;
}

struct table_case {
    const char* name;
    std::string table;
    int status;
    const char* line; // a line said on standard error
    bool written;     // whether an output file is written
};

// Each kind of column or cell that cannot be used as given: its line, its
// status, and whether the other rows are written.
TEST_F(Table, ColumnsAndCellsNotUsedAsGiven)
{
    const std::vector<table_case> cases = {
        {"missing_column", "name,car_day\nA,900\n", 2,
         "t.csv: column rt_angle is missing: the example value 180 is used", true},
        {"missing_choice", "name,car_day\nA,900\n", 2,
         "t.csv: column rt_road_surface is missing: the example row 1 is used", true},
        {"unknown_column", "name,car_dya\nA,900\n", 1,
         "noisecalc: t.csv: unknown column \u201ccar_dya\u201d: the Road traffic page has no input with that key",
         false},
        {"result_column", "name,car_day,rt_total_etmaal\nA,900,60\n", 1,
         "noisecalc: t.csv: column rt_total_etmaal is a result of the Road traffic page, not an input", false},
        {"twice", "car_day,name,car_day\n1,A,2\n", 1,
         "noisecalc: t.csv: column car_day is given twice (columns 1 and 3)", false},
        {"in_a_full_row", road_keys + "\n" + road_example + "\n" + with_cell(road_example, "1000", "\"1.000,5\"") +
             "\n",
         2, "t.csv: row 3, column car_day: \u201c1.000,5\u201d is not a number", true},
        {"letters", "car_day\n900\nmany\n", 2, "t.csv: row 3, column car_day: \u201cmany\u201d is not a number", true},
        {"decimal_comma", "rt_distance_observer\n\"25,5\"\n", 2,
         "t.csv: row 2, column rt_distance_observer: \u201c25,5\u201d has a decimal comma; this table writes numbers "
         "with a decimal point",
         true},
        {"above_range", "rt_distance_observer\n12000\n", 2,
         "t.csv: row 2, column rt_distance_observer: \u201c12000\u201d is above 5000 m; 5000 is used",
         true},
        {"choice_out_of_rows", "rt_road_surface\n7\n", 2,
         "t.csv: row 2, column rt_road_surface: \u201c7\u201d is not one of the rows 0 to 3", true},
        {"empty_cell", "name,car_day\nA,\n", 2, "t.csv: row 2, column car_day: the cell is empty", true},
        {"too_many_cells", "name,car_day\nA,900,3\n", 2,
         "t.csv: row 2: 3 cells where the header names 2: the row is not used", true},
        {"truncated", "name,car_day\n\"A,900\n", 1,
         "noisecalc: t.csv: row 2: the table ends inside a quoted cell: it is truncated", false},
        {"empty", "", 1, "noisecalc: t.csv: the table is empty: it has no header", false},
    };
    for (const table_case& c : cases) {
        write_file(path("t.csv"), c.table);
        const run_result result = run({"--table", "t.csv", "--page", "road", "-o", "out.csv"});
        EXPECT_EQ(result.exit_status, c.status) << c.name << ": " << result.err;
        if (*c.line) {
            EXPECT_NE(result.err.find(std::string(c.line) + "\n"), std::string::npos) << c.name << ": " << result.err;
        }
        EXPECT_EQ(fs::exists(path("out.csv")), c.written) << c.name;
        if (c.written) {
            // A row whose cell cannot be used has its results empty; every
            // other row is computed.
            const auto rows = rows_by_key(read_file(path("out.csv")));
            ASSERT_FALSE(rows.empty()) << c.name;
            const bool unusable = result.err.find("is not a number") != std::string::npos ||
                                  result.err.find("decimal comma") != std::string::npos ||
                                  result.err.find("not one of the rows") != std::string::npos ||
                                  result.err.find("is empty") != std::string::npos ||
                                  result.err.find("is not used") != std::string::npos;
            EXPECT_EQ(rows.back().at("rt_total_etmaal").empty(), unusable) << c.name;
            if (rows.size() > 1) {
                EXPECT_FALSE(rows.front().at("rt_total_etmaal").empty()) << c.name;
            }
        }
        fs::remove(path("out.csv"));
    }
}

// --strict stops at the first cell not used as given: status 1, and the old
// output stays as it was; with a base, the missing columns are what was
// asked for and do not stop it.
TEST_F(Table, StrictStopsWithoutOutput)
{
    write_file(path("out.csv"), "old\n");
    write_file(path("t.csv"), road_keys + "\n" + road_example + "\n" + road_example + "\n" +
                                  with_cell(road_example, "180", "abc") + "\n" + road_example + "\n");
    const run_result strict = run({"--table", "t.csv", "--page", "road", "-o", "out.csv", "--strict"});
    EXPECT_EQ(strict.exit_status, 1);
    EXPECT_NE(strict.err.find("t.csv: row 4, column rt_angle: \u201cabc\u201d is not a number\n"), std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find("noisecalc: t.csv: stopped (--strict)"), std::string::npos) << strict.err;
    EXPECT_EQ(read_file(path("out.csv")), "old\n");
    EXPECT_EQ(output_of("ls -A '" + dir + "'"), "out.csv\nt.csv\n");

    write_file(path("few.csv"), "name,car_day\nA,900\n");
    const run_result missing = run({"--table", "few.csv", "--page", "road", "-o", "new.csv", "--strict"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_FALSE(fs::exists(path("new.csv")));
    write_file(path("base.noisecalc"), site);
    const run_result based =
        run({"--table", "few.csv", "--page", "road", "-o", "new.csv", "--strict", "--base", "base.noisecalc"});
    EXPECT_EQ(based.exit_status, 0) << based.err;
    EXPECT_TRUE(fs::exists(path("new.csv")));
}

// --base gives what the table lacks; the base's own values not used as
// written are said as --results says them, and count.
TEST_F(Table, BaseGivesTheMissingColumns)
{
    std::string base = site;
    const std::size_t at = base.find("\nrt_distance_observer=");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = base.find('\n', at + 1);
    write_file(path("exact.noisecalc"), base);
    base.replace(at + 1, end - at - 1, "rt_distance_observer=25,5");
    write_file(path("comma.noisecalc"), base);
    write_file(path("t.csv"), "name,car_day\nA,900\n");

    const run_result exact = run({"--table", "t.csv", "--page", "road", "--base", "exact.noisecalc"});
    ASSERT_EQ(exact.exit_status, 0) << exact.err;
    const auto rows = rows_by_key(exact.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("car_day"), "900");
    // The base's distance, not the example's.
    const auto site_distance = site.substr(at + 22, end - at - 22);
    EXPECT_EQ(std::stod(rows[0].at("rt_distance_observer")), std::stod(site_distance));

    const run_result comma = run({"--table", "t.csv", "--page", "road", "--base", "comma.noisecalc"});
    EXPECT_EQ(comma.exit_status, 2);
    EXPECT_NE(comma.err.find("comma.noisecalc: Road traffic, Horizontal distance to the observer "
                             "(rt_distance_observer): \u201c25,5\u201d is not a number; 50 is used\n"),
              std::string::npos)
        << comma.err;
    EXPECT_EQ(rows_by_key(comma.out).at(0).at("rt_distance_observer"), "50.0");
    const run_result strict =
        run({"--table", "t.csv", "--page", "road", "--base", "comma.noisecalc", "--strict", "-o", "out.csv"});
    EXPECT_EQ(strict.exit_status, 1);
    EXPECT_FALSE(fs::exists(path("out.csv")));

    const run_result absent = run({"--table", "t.csv", "--page", "road", "--base", "none.noisecalc"});
    EXPECT_EQ(absent.exit_status, 1);
    EXPECT_EQ(absent.out, "");
}

// --labels writes the fields' labels in the user's language, and what is
// said is in it too.
TEST_F(Table, LabelsInDutch)
{
    write_file(path("t.csv"), "name;car_day\nA;abc\nB;900\n");
    const std::map<std::string, std::string> dutch = {
        {"DISPLAY", ""}, {"GTK_MODULES", ""}, {"LANGUAGE", "nl"}, {"LC_ALL", "nl_NL.UTF-8"}};
    const run_result result = run({"--table", "t.csv", "--page", "road", "--labels"}, dutch);
    EXPECT_EQ(result.exit_status, 2) << result.err;
    if (result.out.find("Naam;") != 0)
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    const std::string header = result.out.substr(0, result.out.find('\n'));
    EXPECT_NE(header.find(";Lden bij waarnemer (dB);"), std::string::npos) << header;
    EXPECT_NE(header.find(";Lichte motorvoertuigen per uur, dag (mvt/h);"), std::string::npos) << header;
    EXPECT_EQ(header.find("car_day"), std::string::npos) << header;
    EXPECT_NE(result.err.find("t.csv: rij 2, kolom car_day: \u201cabc\u201d is geen getal\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("t.csv: kolom rt_angle ontbreekt"), std::string::npos) << result.err;
    // The numbers in the table's own dialect, whatever the language.
    EXPECT_NE(result.out.find("\nB;"), std::string::npos);
    EXPECT_NE(result.out.find(";59,"), std::string::npos) << result.out;
}

// The output is never the table read, the base or a calculation file, and
// options that do not go with --table are refused; in each case nothing is
// written and every file stays byte for byte.
TEST_F(Table, RefusedOutputsAndOptions)
{
    const std::string table = "name,car_day\nA,900\n";
    write_file(path("t.csv"), table);
    write_file(path("site.noisecalc"), site);
    write_file(path("other.noisecalc"), site + "# mine\n");
    fs::create_symlink("t.csv", path("link.csv"));
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"-o", "t.csv"}, "t.csv: it is the table read: not overwritten"},
        {{"-o", "link.csv"}, "link.csv: it is the table read: not overwritten"},
        {{"-o", "site.noisecalc", "--base", "site.noisecalc"},
         "site.noisecalc: it is one of the calculation files read: not overwritten"},
        {{"-o", "other.noisecalc"}, "other.noisecalc: it is a calculation file: not overwritten"},
        {{"--csv-locale"}, "--csv-locale does not apply here"},
        {{"--wide"}, "--wide does not apply here"},
        {{"--results"}, "--table does not apply here"},
        {{"site.noisecalc"}, "site.noisecalc: no calculation files with --table (see --base)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--table", "t.csv", "--page", "road"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result result = run(args);
        EXPECT_EQ(result.exit_status, 1) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << c.says;
    }
    EXPECT_EQ(read_file(path("t.csv")), table);
    EXPECT_EQ(read_file(path("site.noisecalc")), site);
    EXPECT_EQ(read_file(path("other.noisecalc")), site + "# mine\n");

    const run_result no_page = run({"--table", "t.csv"});
    EXPECT_EQ(no_page.exit_status, 1);
    EXPECT_NE(no_page.err.find("no page given"), std::string::npos) << no_page.err;
    const run_result unknown_page = run({"--table", "t.csv", "--page", "roads"});
    EXPECT_EQ(unknown_page.exit_status, 1);
    EXPECT_NE(unknown_page.err.find("unknown page \u201croads\u201d"), std::string::npos) << unknown_page.err;
    for (const char* option : {"--labels", "--base=site.noisecalc"}) {
        const run_result misplaced = run({"--results", option, "site.noisecalc"});
        EXPECT_EQ(misplaced.exit_status, 1) << option;
        EXPECT_NE(misplaced.err.find(" does not apply here"), std::string::npos) << misplaced.err;
    }
    const run_result no_table = run({"--table", "none.csv", "--page", "road", "-o", "out.csv"});
    EXPECT_EQ(no_table.exit_status, 1);
    EXPECT_NE(no_table.err.find("noisecalc: none.csv: the table cannot be read: "), std::string::npos);
    EXPECT_EQ(output_of("ls -A '" + dir + "'"), "link.csv\nother.noisecalc\nsite.noisecalc\nt.csv\n");
}

// A run that fails part-way (a table cut off inside a quoted cell after
// many rows) leaves the old output as it was and no temporary file.
TEST_F(Table, FailedRunLeavesNoOutput)
{
    std::string table = road_keys + "\n";
    for (int n = 0; n < 3000; ++n)
        table += road_example + "\n";
    table += "\"cut";
    write_file(path("t.csv"), table);
    const run_result fresh = run({"--table", "t.csv", "--page", "road", "-o", "out.csv"});
    EXPECT_EQ(fresh.exit_status, 1);
    EXPECT_NE(fresh.err.find("row 3002: the table ends inside a quoted cell"), std::string::npos) << fresh.err;
    EXPECT_EQ(output_of("ls -A '" + dir + "'"), "t.csv\n");
    write_file(path("out.csv"), "old\n");
    const run_result kept = run({"--table", "t.csv", "--page", "road", "-o", "out.csv"});
    EXPECT_EQ(kept.exit_status, 1);
    EXPECT_EQ(read_file(path("out.csv")), "old\n");
    EXPECT_EQ(output_of("ls -A '" + dir + "'"), "out.csv\nt.csv\n");
}

// --results --wide: one row per file with the file's inputs and results,
// the figures of --results, and for one page the columns of a table of it.
TEST_F(Table, ResultsWideOneRowPerFile)
{
    write_file(path("a.noisecalc"), site);
    std::string other = site;
    const std::size_t at = other.find("\ncar_day=");
    ASSERT_NE(at, std::string::npos);
    other.replace(at + 1, other.find('\n', at + 1) - at - 1, "car_day=2500");
    write_file(path("b.noisecalc"), other);

    const run_result wide = run({"--results", "--wide", "a.noisecalc", "b.noisecalc"});
    ASSERT_EQ(wide.exit_status, 0) << wide.err;
    const auto rows = rows_by_key(wide.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("file"), "a.noisecalc");
    EXPECT_EQ(rows[1].at("file"), "b.noisecalc");
    EXPECT_EQ(rows[1].at("car_day"), "2500");
    // Every number of --results in its column: the same figure.
    const run_result long_form = run({"--results", "a.noisecalc"});
    std::size_t compared = 0;
    for (const auto& record : cells_of(long_form.out)) {
        if (record.size() < 7 || record[0] != "a.noisecalc" || record[4].empty() || record[4][0] == '#' ||
            record[2] == "height_object_C")
            continue;
        const std::string expected = record[6].empty() ? record[4] : record[6];
        ASSERT_TRUE(rows[0].count(record[2])) << record[2];
        EXPECT_EQ(rows[0].at(record[2]), expected) << record[2];
        ++compared;
    }
    EXPECT_GT(compared, 150u);
    EXPECT_NE(rows[0].at("rt_total_etmaal"), rows[1].at("rt_total_etmaal"));

    // One page: the columns of a table of that page, "file" for "name".
    write_file(path("t.csv"), road_keys + "\n" + road_example + "\n");
    const run_result table = run({"--table", "t.csv", "--page", "road"});
    const run_result road = run({"--results", "--wide", "--page", "road", "a.noisecalc"});
    ASSERT_EQ(road.exit_status, 0) << road.err;
    EXPECT_EQ(road.out.substr(0, road.out.find('\n')), "file" + table.out.substr(4, table.out.find('\n') - 4));

    // A refused file gives its line and no row; the others are written.
    write_file(path("bad.noisecalc"), "not a calculation\n");
    const run_result refused = run({"--results", "--wide", "a.noisecalc", "bad.noisecalc"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(rows_by_key(refused.out).size(), 1u);
    EXPECT_NE(refused.err.find("noisecalc: bad.noisecalc: "), std::string::npos);

    // In the user's locale: the locale's separator and decimal mark.
    const std::map<std::string, std::string> dutch = {
        {"DISPLAY", ""}, {"GTK_MODULES", ""}, {"LANGUAGE", "nl"}, {"LC_ALL", "nl_NL.UTF-8"}};
    const run_result local = run({"--results", "--wide", "--csv-locale", "--page", "road", "a.noisecalc"}, dutch);
    ASSERT_EQ(local.exit_status, 0) << local.err;
    if (local.out.find(';') == std::string::npos)
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    std::string expected = in_semicolons(road.out);
    expected.replace(expected.find("\na,noisecalc;"), 13, "\na.noisecalc;");
    EXPECT_EQ(local.out, expected);
}

} // namespace
