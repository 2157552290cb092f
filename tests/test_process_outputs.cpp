// The command line says every value it does not take as given and gives
// its status by it; its outputs never destroy what they replace.
#include "process_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The order of these constants matters: within one source file they are initialised from top to
// bottom, and site needs source_dir to be ready.
const std::string source_dir = NOISECALC_SOURCE_DIR;
const std::string site = read_file(source_dir + "/tests/data/site.noisecalc");
const std::map<std::string, std::string> headless = {
    {"DISPLAY", ""}, {"GTK_MODULES", ""}, {"SOURCE_DATE_EPOCH", "1797000000"}};

// The example file with one line replaced; an empty line removes it.
std::string with_line(const std::string& key, const std::string& line)
{
    // The edit is made on a copy, so site stays the unchanged example that the other tests compare
    // with.
    std::string text = site;
    // The newline in front ties the key to the start of a line, so a longer key that merely ends
    // in the same letters does not match. A key on the very first line of the file would not be
    // found.
    const auto at = text.find("\n" + key + "=");
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const auto end = text.find('\n', at + 1);
    // The count end - at covers the line and its own newline. With the newline at 10 and the next
    // at 20, the 10 characters 11 to 20 are replaced; an empty line therefore removes the row
    // without leaving a blank one, and any other text has to bring its newline back.
    text.replace(at + 1, end - at, line.empty() ? std::string() : line + "\n");
    return text;
}

// A temporary folder removed with everything in it at the end of a test.
class Folder : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the body, so no test runs its commands with
    // an empty folder name.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string path(const std::string& name) const { return folder.path(name); }
    // With -A the names that begin with a dot are listed too, so a hidden temporary file left
    // behind would break the comparisons made with this text.
    std::string listing() const { return output_of("ls -A '" + dir + "'"); }
    temp_folder folder;
    // Members are initialised in the order of their declaration, so this one must stay below
    // folder, from which it is read.
    const std::string dir = folder.path();
};

using Outputs = Folder;

struct value_case {
    // Names the calculation file of the case as well, and so appears at the start of the expected
    // line.
    const char* name;
    std::string text;
    const char* line; // the line said on standard error; empty: none
};

// Each kind of value not taken as given gives its line and status 2; with
// --strict the file is refused (status 1) and no row of it is written.
TEST_F(Outputs, EveryValueNotTakenAsGivenIsSaid)
{
    // The start of the line for the field that several cases share; these cases give only the end
    // of their line.
    const std::string distance = "Road traffic, Horizontal distance to the observer (rt_distance_observer): ";
    const std::vector<value_case> cases = {
        {"decimal_comma", with_line("rt_distance_observer", "rt_distance_observer=25,5"),
         "\u201c25,5\u201d is not a number; 50 is used"},
        {"letters", with_line("rt_distance_observer", "rt_distance_observer=far"),
         "\u201cfar\u201d is not a number; 50 is used"},
        {"missing", with_line("rt_distance_observer", ""), "missing; 50 is used"},
        {"above_range", with_line("rt_distance_observer", "rt_distance_observer=12000"),
         "\u201c12000\u201d is above 5000 m; 5000 is used"},
        {"repeated", with_line("rt_distance_observer", "rt_distance_observer=40\nrt_distance_observer=60"),
         "given 2 times; the last, \u201c60\u201d, is read"},
        {"more_decimals", with_line("wt_distance_1", "wt_distance_1=12.66"),
         "Wind turbine, Section 1: Distance (wt_distance_1): \u201c12.66\u201d has more decimals than the field "
         "shows; 12.7 is used"},
        {"choice_beyond_rows", with_line("rt_road_surface", "rt_road_surface=7"),
         "Road traffic, Road surface type (rt_road_surface): \u201c7\u201d is beyond the last row 3; row 3 is used"},
        {"choice_not_a_row", with_line("rt_road_surface", "rt_road_surface=1.5"),
         "Road traffic, Road surface type (rt_road_surface): \u201c1.5\u201d is not a row number; row 1 is used"},
        {"truncated", site.substr(0, site.size() - 3),
         "The file is truncated: its last line \u201crt_back_lden=\u201d is cut off and not read"},
        {"exact", site, ""},
        {"byte_order_mark", "\xEF\xBB\xBF" + site, ""},
    };
    for (const value_case& c : cases) {
        const std::string file = std::string(c.name) + ".noisecalc";
        write_file(path(file), c.text);
        // An empty c.line stands for a file taken as given: nothing is expected on standard error,
        // and the statuses below follow from the same test.
        std::string expected = *c.line ? file + ": " + c.line + "\n" : "";
        // A line that names its own field holds " (" before the key and is complete. The others
        // get the shared field in front: the case "missing" becomes "missing.noisecalc: Road
        // traffic, Horizontal distance to the observer (rt_distance_observer): missing; 50 is
        // used". The truncated case is about the file and names no field, so it is kept out by its
        // word.
        if (*c.line && std::string(c.line).find(" (") == std::string::npos &&
            std::string(c.line).find("truncated") == std::string::npos)
            expected = file + ": " + distance + c.line + "\n";

        const run_result run = run_program(dir, headless, 60, {"--results", file});
        EXPECT_EQ(run.exit_status, *c.line ? 2 : 0) << c.name << ": " << run.err;
        if (std::string(c.name) == "truncated")
            EXPECT_EQ(run.err.find(expected), 0u) << c.name << ": " << run.err; // and the keys cut off
        else
            EXPECT_EQ(run.err, expected) << c.name;
        // Status 2 still comes with the full table; a value that was replaced does not cost the
        // other rows.
        EXPECT_GT(count_lines(run.out), 150) << c.name;

        const run_result strict = run_program(dir, headless, 60, {"--results", "--strict", file});
        EXPECT_EQ(strict.exit_status, *c.line ? 1 : 0) << c.name;
        if (*c.line) {
            // The header is written even when the only file is refused, so the output is still a
            // table, with no rows.
            EXPECT_EQ(strict.out, "file,page,id,label,value,unit,row\n") << c.name;
            EXPECT_NE(strict.err.find("noisecalc: " + file + ": refused (--strict): "), std::string::npos)
                << strict.err;
        }
        // The report too: written with status 2, refused under --strict.
        const run_result report = run_program(dir, headless, 60, {"--report", file, "-o", "out.pdf"});
        EXPECT_EQ(report.exit_status, *c.line ? 2 : 0) << c.name << ": " << report.err;
        const run_result refused = run_program(dir, headless, 60, {"--report", file, "-o", "strict.pdf", "--strict"});
        EXPECT_EQ(refused.exit_status, *c.line ? 1 : 0) << c.name;
        // The report exists only for the cases without a line; a refused run must not leave even
        // an empty file.
        EXPECT_EQ(fs::exists(path("strict.pdf")), !*c.line) << c.name;
        // The name is used again by the next case, where a report from an accepted case would look
        // like the output of a refused one. Removing a file that does not exist is no error here.
        fs::remove(path("strict.pdf"));
    }
}

// An output that is one of the inputs or any other calculation file is
// refused, and the file stays byte for byte.
TEST_F(Outputs, OutputOverACalculationFileIsRefused)
{
    write_file(path("site.noisecalc"), site);
    // The extra line makes this file differ from site, so a copy of the input written over it
    // would be noticed.
    write_file(path("other.noisecalc"), site + "# mine\n");
    write_file(path("named.txt"), site); // a calculation under another name
    // The output is the fourth argument in each run, which the messages below rely on with
    // args[3]. The runs cover the input itself, the input by another spelling of its path, a
    // second calculation and one known only by its content.
    const std::vector<std::vector<std::string>> runs = {
        {"--results", "site.noisecalc", "-o", "site.noisecalc"},
        {"--results", "site.noisecalc", "-o", "other.noisecalc"},
        {"--results", "site.noisecalc", "-o", "named.txt"},
        {"--results", "site.noisecalc", "-o", "./site.noisecalc"},
        {"--report", "site.noisecalc", "-o", "site.noisecalc"},
        {"--report", "site.noisecalc", "-o", "other.noisecalc"},
    };
    for (const auto& args : runs) {
        const run_result run = run_program(dir, headless, 60, args);
        EXPECT_EQ(run.exit_status, 1) << args[3];
        EXPECT_EQ(count_lines(run.err), 1) << run.err;
        EXPECT_EQ(run.out, "") << args[3];
    }
    EXPECT_EQ(read_file(path("site.noisecalc")), site);
    EXPECT_EQ(read_file(path("other.noisecalc")), site + "# mine\n");
    EXPECT_EQ(read_file(path("named.txt")), site);
    // Besides the contents, the folder must hold the same three names: a refused run leaves no
    // partial output next to them.
    EXPECT_EQ(listing(), "named.txt\nother.noisecalc\nsite.noisecalc\n");
}

TEST_F(Outputs, ResultsAndReportOfAPageWithAReference)
{
    // The example road as the reference of a road with twice its traffic.
    std::string kept = site.substr(site.find("\n[road]\n"));
    // The text taken runs from the heading of the road to the end of the example, so this relies
    // on no other section following it. Only the heading is changed, and the original figures
    // become the reference.
    kept.replace(0, std::strlen("\n[road]\n"), "\n[road.reference]\n");
    std::string doubled = site;
    for (const char* period : {"day", "evening", "night"}) {
        const std::string key = std::string("\ncar_") + period + "=";
        // The search starts at the road's heading, so a key of the same name in an earlier section
        // would be passed over.
        const std::size_t at = doubled.find(key, doubled.find("\n[road]\n"));
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t end = doubled.find('\n', at + 1);
        // The number lies between the equals sign and the end of the line. An entry of 100 would
        // be written back as 200.000000, since std::to_string gives six decimals, and the run
        // below must still accept it without a word.
        const double value = std::stod(doubled.substr(at + key.size(), end - at - key.size()));
        doubled.replace(at + key.size(), end - at - key.size(), std::to_string(2 * value));
    }
    // The section kept starts with a newline, so its heading stands on a line of its own after the
    // doubled text.
    write_file(path("variants.noisecalc"), doubled + kept);
    const run_result run = run_program(dir, headless, 60, {"--results", "variants.noisecalc", "--page", "road"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The same field ID comes back in all three sets, and only the page column tells them apart.
    // The newline and the file name in front make the match start at the beginning of a row.
    const std::size_t own = run.out.find("\nvariants.noisecalc,road,rt_total_etmaal,");
    const std::size_t reference = run.out.find("\nvariants.noisecalc,road.reference,rt_total_etmaal,");
    const std::size_t difference = run.out.find("\nvariants.noisecalc,road.difference,rt_total_etmaal,");
    ASSERT_NE(own, std::string::npos);
    ASSERT_NE(reference, std::string::npos);
    ASSERT_NE(difference, std::string::npos);
    // The order of the sets is part of the format: the page's own rows, then those of the
    // reference, then the differences.
    EXPECT_LT(own, reference);
    EXPECT_LT(reference, difference);
    // The report holds the three sets too.
    const run_result report =
        run_program(dir, headless, 60, {"--report", "variants.noisecalc", "--page", "road", "-o", "variants.pdf"});
    ASSERT_EQ(report.exit_status, 0) << report.err;
    // The text of a PDF is normally compressed, so it is read through pdftotext, which has to be
    // installed; the last dash sends its text to standard output.
    const std::string text = output_of("pdftotext -layout '" + path("variants.pdf") + "' -");
    for (const char* words : {"Inputs that differ from the reference", "Reference", "Current", "Difference"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

TEST_F(Outputs, ResultsToAFileAndOfOnePage)
{
    write_file(path("site.noisecalc"), site);
    const run_result run =
        run_program(dir, headless, 60, {"--results", "site.noisecalc", "-o", "table.csv", "--page", "road"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // With a file named for the output, standard output stays empty, so the table is not given
    // twice.
    EXPECT_EQ(run.out, "");
    const std::string table = read_file(path("table.csv"));
    EXPECT_EQ(table.rfind("file,page,id,label,value,unit,row\n", 0), 0u);
    EXPECT_NE(table.find("\nsite.noisecalc,road,rt_total_etmaal,"), std::string::npos);
    EXPECT_EQ(table.find(",wind,"), std::string::npos);
    EXPECT_EQ(table.find(",cumulation,"), std::string::npos);

    // The same table to standard output: "-o -".
    const run_result out = run_program(dir, headless, 60, {"--results", "site.noisecalc", "-o", "-", "--page", "road"});
    EXPECT_EQ(out.exit_status, 0);
    // The file serves as the measure for both streams: the bytes have to be the same, whichever
    // way the table leaves the program.
    EXPECT_EQ(out.out, table);
    // And through /dev/stdout, a stream, not a file put in place.
    const run_result named =
        run_program(dir, headless, 60, {"--results", "site.noisecalc", "-o", "/dev/stdout", "--page", "road"});
    EXPECT_EQ(named.exit_status, 0) << named.err;
    EXPECT_EQ(named.out, table);

    const run_result garden = run_program(dir, headless, 60, {"--results", "site.noisecalc", "--page", "garden"});
    EXPECT_EQ(garden.exit_status, 1);
    EXPECT_EQ(count_lines(garden.err), 1);
    // Neither the dash nor the unknown page may have made a file, so the table of the first run is
    // the only addition.
    EXPECT_EQ(listing(), "site.noisecalc\ntable.csv\n");
}

// Options are read before any display is opened: a mistyped one, a missing
// file and an option that does not go with the mode say so in one line.
TEST_F(Outputs, WrongOptionsAreSaidWithoutADisplay)
{
    write_file(path("site.noisecalc"), site);
    // Each case holds a part of the expected line, not the whole of it, so the wording around it
    // can change without touching the test.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--resluts"}, "unknown option --resluts"},
        {{"--resluts", "site.noisecalc"}, "unknown option --resluts"},
        {{"--results"}, "no calculation file given"},
        {{"--page", "road"}, "--page does not apply"},
        {{"-o", "x.csv", "site.noisecalc"}, "--output does not apply"},
        {{"--strict", "site.noisecalc"}, "--strict does not apply"},
        {{"--report", "site.noisecalc", "-o", "x.pdf", "--csv-locale"}, "--csv-locale does not apply"},
        {{"--results", "site.noisecalc", "--report", "site.noisecalc", "-o", "x.pdf"}, "--report does not apply"},
    };
    for (const auto& c : cases) {
        const run_result run = run_program(dir, headless, 60, c.args);
        EXPECT_EQ(run.exit_status, 1) << c.said;
        EXPECT_EQ(count_lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The environment has no display, so a program that tried to open one before reading its
        // options would complain about that instead.
        EXPECT_EQ(run.err.find("display"), std::string::npos) << run.err;
    }
    // The refused options also named x.csv and x.pdf as outputs; neither may have been created.
    EXPECT_EQ(listing(), "site.noisecalc\n");
}

// The table read back by Python's csv module, in the C locale and with
// --csv-locale in Dutch: a number for every figure, the same figures both
// times, a choice's text with its row number, no formula.
TEST_F(Outputs, TableReadsBackAsNumbersInBothLocales)
{
    // A name that a spreadsheet would run as a formula, and figures that
    // cannot be computed.
    write_file(path("=2+5.noisecalc"), with_line("rt_height_road", "rt_height_road=-20"));
    // The script walks both tables row by row. A row number must be equal in both. Texts are
    // passed over, but in Python "and" binds tighter than "or", so a value without a unit, or a
    // distance limit, is skipped only if it does not start with a digit and is not nan or inf. The
    // rest must parse as numbers, the Dutch ones after their comma becomes a point; two nan values
    // count as equal, though nan never equals itself. The final count guards against a table in
    // which nearly everything was skipped.
    const std::string script = R"(
import csv, math, sys
def rows(name, separator):
    with open(name, newline='', encoding='utf-8') as f:
        return list(csv.reader(f, delimiter=separator))
c, nl = rows(sys.argv[1], ','), rows(sys.argv[2], ';')
assert c[0] == nl[0] == ['file', 'page', 'id', 'label', 'value', 'unit', 'row'], c[0]
assert len(c) == len(nl) > 150
numbers = 0
for a, b in zip(c[1:], nl[1:]):
    assert a[0] == b[0] == "'=2+5.noisecalc", a[0]
    assert a[2] == b[2]
    value = a[4]
    if a[6]:
        int(a[6]); assert b[6] == a[6] and value, a
    elif value.startswith('#') or value == '' or value.startswith("'") or (a[5] == '' or '_distance_limit' in a[2]) and not value[0].isdigit() and value not in ('nan', 'inf', '-inf'):
        continue
    else:
        assert value != '-nan' and not value.endswith('%'), a
        x = float(value); y = float(b[4].replace(',', '.'))
        assert x == y or math.isnan(x) and math.isnan(y), (a, b)
        assert '.' not in b[4], b
        numbers += 1
assert numbers > 100, numbers
print('numbers', numbers)
)";
    write_file(path("check.py"), script);
    const run_result c_table = run_program(dir, headless, 60, {"--results", "=2+5.noisecalc", "-o", "c.csv"});
    ASSERT_EQ(c_table.exit_status, 0) << c_table.err;
    std::map<std::string, std::string> dutch = headless;
    // LC_ALL overrules LANG and the other LC_ variables, so the result does not depend on the
    // locale of the machine that runs the test.
    dutch["LC_ALL"] = "nl_NL.UTF-8";
    const run_result nl_table =
        run_program(dir, dutch, 60, {"--results", "--csv-locale", "=2+5.noisecalc", "-o", "nl.csv"});
    ASSERT_EQ(nl_table.exit_status, 0) << nl_table.err;
    // Without the Dutch locale the table has no semicolons and the script could not split it. The
    // test is skipped before the comparison, since that says something about the machine and not
    // about the table.
    if (read_file(path("nl.csv")).find(';') == std::string::npos)
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    // Standard error is joined to the output, so when an assertion of the script fails its
    // traceback is shown in the message of the test.
    const std::string checked = output_of("cd '" + dir + "' && python3 check.py c.csv nl.csv 2>&1");
    EXPECT_EQ(checked.rfind("numbers ", 0), 0u) << checked;
    // The road height of -20 leaves this distance without a value: it is written as nan with its
    // unit, not as an empty cell or as -nan.
    EXPECT_NE(read_file(path("c.csv")).find(",rt_back_distance,Distance to background,nan,m,"), std::string::npos);
}

// A device is left alone; a pipe is written as a stream.
TEST_F(Outputs, DevicesAreRefusedAndPipesStreamed)
{
    write_file(path("site.noisecalc"), site);
    // A device of its own where the superuser could replace one.
    std::string device = "/dev/null";
    // The node is tried only as root. In other cases, or if it cannot be made, device keeps naming
    // /dev/null.
    if (geteuid() == 0 && mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        device = path("null");
    for (const auto& args : {std::vector<std::string>{"--results", "site.noisecalc", "-o", device},
                             std::vector<std::string>{"--report", "site.noisecalc", "-o", device}}) {
        const run_result run = run_program(dir, headless, 60, args);
        EXPECT_EQ(run.exit_status, 1) << args[0];
        EXPECT_EQ(count_lines(run.err), 1) << run.err;
        struct stat status;
        ASSERT_EQ(stat(device.c_str(), &status), 0);
        // An output put in place by renaming would turn the device into a regular file, which the
        // exit status alone would not show.
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << device << " is still a device";
    }
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    // Opening a pipe for writing waits for a reader, so cat is started in the background first.
    // The status is printed before anything else, and the short sleep gives cat time to write the
    // last rows before they are counted. NOISECALC_BINARY has to be a string literal, as it is
    // joined to the text around it.
    const std::string got = output_of("cd '" + dir + "' && (cat pipe > got.csv &) && '" NOISECALC_BINARY
                                      "' --results site.noisecalc -o pipe; echo status $?; sleep 0.2; wc -l < got.csv");
    EXPECT_EQ(got.rfind("status 0\n", 0), 0u) << got;
    // The count follows the first newline, after "status 0". As wc reads from standard input it
    // prints no file name, and std::stoi skips any spaces in front.
    EXPECT_GT(std::stoi(got.substr(got.find('\n') + 1)), 150) << got;
    struct stat status;
    ASSERT_EQ(stat(path("pipe").c_str(), &status), 0);
    // The pipe must still be one: the table went through it and no file took its place.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Saving through a link writes into the file it points to; the target keeps
// its permissions.
TEST_F(Outputs, LinksAreFollowedAndPermissionsKept)
{
    write_file(path("site.noisecalc"), site);
    fs::create_directory(path("real"));
    for (const char* name : {"real/table.csv", "real/report.pdf"}) {
        write_file(path(name), "old");
        // Only the owner may read and write. A newly created file would usually be readable by
        // others as well, so a lost permission shows up below.
        fs::permissions(path(name), fs::perms::owner_read | fs::perms::owner_write);
    }
    // The target is relative to the folder of the link, not to the folder in which the program
    // runs; here both are the same.
    fs::create_symlink("real/table.csv", path("table.csv"));
    fs::create_symlink("real/report.pdf", path("report.pdf"));
    EXPECT_EQ(run_program(dir, headless, 60, {"--results", "site.noisecalc", "-o", "table.csv"}).exit_status, 0);
    EXPECT_EQ(run_program(dir, headless, 60, {"--report", "site.noisecalc", "-o", "report.pdf"}).exit_status, 0);
    for (const char* name : {"table.csv", "report.pdf"}) {
        // Renaming a finished file over the name given would replace the link itself and leave the
        // old text in the target.
        EXPECT_TRUE(fs::is_symlink(path(name))) << name;
        const std::string real = std::string("real/") + name;
        EXPECT_NE(read_file(path(real)), "old") << real;
        EXPECT_EQ(fs::status(path(real)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << real;
    }
    EXPECT_EQ(read_file(path("real/report.pdf")).rfind("%PDF", 0), 0u);
    // A temporary file made beside the target would be in this folder, so it is listed separately
    // from the one that holds the links.
    EXPECT_EQ(output_of("ls -A '" + dir + "/real'"), "report.pdf\ntable.csv\n");
}

// Interrupted at any moment, a run leaves the old file or the new one, and
// no temporary file.
TEST_F(Outputs, InterruptedRunsLeaveNoTemporaryFile)
{
    write_file(path("site.noisecalc"), site);
    write_file(path("out.pdf"), "old");
    // Ten delays with two signals give twenty runs, from a signal sent at once to one that may
    // come after the run has ended; a kill that finds no process is ignored. The wait keeps the
    // runs from overlapping and makes the listing at the end see a folder in which nothing is
    // still being written.
    const std::string runs = "cd '" + dir + "' && exec 2>/dev/null && for delay in 0 0.01 0.02 0.03 0.05 0.08 0.1 0.15 0.2 0.3; do "
                             "for sig in INT TERM; do DISPLAY= GTK_MODULES= '" NOISECALC_BINARY
                             "' --report site.noisecalc -o out.pdf 2>/dev/null & pid=$!; sleep $delay; "
                             "kill -$sig $pid 2>/dev/null; wait $pid; done; done; ls -A";
    EXPECT_EQ(output_of(runs), "out.pdf\nsite.noisecalc\n");
    const std::string left = read_file(path("out.pdf"));
    // Which of the two is found depends on the speed of the machine, so both are accepted; an
    // empty file or any other beginning is not.
    EXPECT_TRUE(left == "old" || left.rfind("%PDF", 0) == 0);
}

// On a full disk every output fails with status 1 and leaves the old file
// byte for byte; on a full device standard output says why.
TEST_F(Outputs, FullDiskKeepsTheOldFile)
{
    write_file(path("site.noisecalc"), site);
    // Each write to /dev/full fails as on a full disk. The status is printed before the saved
    // error text, so the output has to start with "1" and then the program's prefix.
    const std::string to_full = output_of("cd '" + dir + "' && DISPLAY= GTK_MODULES= '" NOISECALC_BINARY
                                          "' --results site.noisecalc > /dev/full 2> err; echo $?; cat err");
    EXPECT_EQ(to_full.rfind("1\nnoisecalc: ", 0), 0u) << to_full;
    EXPECT_NE(to_full.find("No space left on device"), std::string::npos) << to_full;
    fs::remove(path("err"));

    const std::string disk = path("disk");
    fs::create_directory(disk);
    // Mounting needs rights that a test often does not have. The part with /dev/full has already
    // run by then, so only the rest is skipped.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small tmpfs can be mounted here (" << std::strerror(errno)
                     << "): the full disk is not tried";
    write_file(disk + "/site.noisecalc", site);
    const std::string old_pdf(3000, 'p'), old_csv(3000, 'c');
    // Room for a few KiB, then less and less, down to none.
    for (int free_kib : {48, 24, 12, 8, 4, 0}) {
        // Both files get their old content again in each round, since a run that succeeded has
        // replaced it. This comes before the space is measured, so that their own size is already
        // counted.
        write_file(disk + "/out.pdf", old_pdf);
        write_file(disk + "/out.csv", old_csv);
        // The filler takes all but the wanted room: with 200 KiB available and 48 to be left, it
        // is 152 KiB. If less is available than wanted, the count below becomes 0 and the filler
        // is an empty file.
        const long fill = static_cast<long>(fs::space(disk).available / 1024) - free_kib;
        output_of("dd if=/dev/zero of='" + disk + "/filler' bs=1k count=" + std::to_string(std::max(0L, fill)) +
                  " 2>/dev/null");
        const run_result pdf = run_program(disk, headless, 60, {"--report", "site.noisecalc", "-o", "out.pdf"});
        const run_result csv = run_program(disk, headless, 60, {"--results", "site.noisecalc", "-o", "out.csv"});
        // The folder is listed while the filler is still there, which is why its name is in the
        // expected text; a temporary file from either run would show up too.
        const std::string listed = output_of("ls -A '" + disk + "'");
        // The room is given back before the next round writes its old files again.
        fs::remove(disk + "/filler");
        const std::tuple<run_result, std::string, std::string> outputs[] = {{pdf, "out.pdf", old_pdf},
                                                                             {csv, "out.csv", old_csv}};
        for (const auto& [run, file, old] : outputs) {
            const std::string now = read_file(disk + "/" + file);
            // How much room an output needs is not fixed here, so with some KiB free both results
            // are allowed, each with its own checks. Only with nothing free must the run fail,
            // since the old file has to stay while the new one is written.
            if (run.exit_status == 0) {
                EXPECT_NE(free_kib, 0) << file << " written on a full disk";
                EXPECT_NE(now, old) << file << " with " << free_kib << " KiB free";
            } else {
                EXPECT_EQ(run.exit_status, 1) << run.err;
                EXPECT_EQ(count_lines(run.err), 1) << run.err;
                EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
                EXPECT_EQ(now, old) << file << " with " << free_kib << " KiB free";
            }
        }
        EXPECT_EQ(listed, "filler\nout.csv\nout.pdf\nsite.noisecalc\n") << free_kib << " KiB free";
    }
    // The disk lies inside the test's folder and has to be released before the fixture removes
    // that. The loop uses EXPECT and no ASSERT, so a failed check does not return before this
    // line.
    umount(disk.c_str());
}

} // namespace
