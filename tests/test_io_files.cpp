// The calculation file: what is refused, what is changed on reading, the
// round trip of every input, saving under a comma locale, failed saves, the
// outputs that may not replace a calculation file or an input, and the
// table of results.
#include "io/calculation_file.h"
#include "io/output_file.h"
#include "io/results_csv.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, removed afterwards.
class CalculationFile : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths built on
    // an empty folder name.
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }

    std::string path(const std::string& name) const { return folder.path(name); }

    // Binary mode puts the bytes in the file as given. The temporary stream is closed at the end
    // of its statement, so the file is complete before its path is returned and the call can stand
    // inside another one.
    std::string write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    // A file that cannot be opened gives an empty text, the same as an empty file; compare with a
    // known text where the difference matters.
    static std::string contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    temp_folder folder;
};

// Every input of a calculation, "page/id" to value.
std::map<std::string, double> all_inputs(const calculation& values)
{
    // The page key in front keeps equal ids on two pages apart. Results are left out, as they
    // follow from the inputs. Comparing two such maps uses == on the numbers, so 0.0 and -0.0
    // count as equal here.
    std::map<std::string, double> all;
    for_each_page([&](const auto& page) {
        for (const auto& field : page)
            if (field.is_input())
                all[std::string(page.key) + "/" + field.id] = field.value(values.*page.inputs);
    });
    return all;
}

// Finds a part of a line, so that a test can name what matters in a message without repeating all
// of it.
bool mentions(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Version 1 on purpose: inputs that came with version 2 may be missing under this header without a
// line in the changes, which keeps the counts of missing keys in the tests to the older keys.
constexpr const char* header = "[noisecalc]\nversion=1\n";

// A value with the decimals a field shows, in the C locale.
std::string shown(double value, int digits)
{
    // The largest double has 309 digits before the point, so 400 characters hold any value with
    // its sign and the few decimals of a field.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

TEST_F(CalculationFile, UnusableFilesAreRefusedWhole)
{
    // The folder has the ending of a calculation file, so the refusal has to come from what it is
    // and not from its name.
    fs::create_directory(path("folder.noisecalc"));
    std::string garbage(512, '\0');
    // 7919 is odd, so the 512 bytes run through all 256 values twice, zero bytes included. The
    // pattern is the same on every run, so a failure can be repeated.
    for (std::size_t n = 0; n < garbage.size(); ++n)
        garbage[n] = static_cast<char>((n * 7919 + 13) % 256);
    // In the Latin-1 case the literal is split after \xdf because a hex escape would otherwise
    // take the following e as another digit. Byte DF opens a two-byte sequence in UTF-8 and e
    // cannot continue it. The version 1e9 is read as a number, which makes it newer and not
    // unknown.
    const struct {
        const char* what;
        std::string file;
        const char* reason; // a part of the reason given
    } cases[] = {
        {"missing", path("missing.noisecalc"), "was not found"},
        {"a folder", path("folder.noisecalc"), "is a folder"},
        {"empty", write("empty.noisecalc", ""), "is empty"},
        {"binary garbage", write("garbage.noisecalc", garbage), "not a text file"},
        {"not UTF-8", write("latin1.noisecalc", std::string(header) + "[road]\n# stra\xdf" "e\n"), "not UTF-8"},
        {"not a key file", write("words.noisecalc", "just some words\n"), "not a calculation file"},
        {"another key file", write("other.desktop", "[Desktop Entry]\nName=x\n"), "no [noisecalc] group"},
        {"no version", write("noversion.noisecalc", "[noisecalc]\n[wind]\nwt_distance_1=5\n"), "gives no version"},
        {"version not a number", write("oddversion.noisecalc", "[noisecalc]\nversion=one\n"), "is unknown"},
        {"version 0", write("zero.noisecalc", "[noisecalc]\nversion=0\n"), "is unknown"},
        {"newer version", write("newer.noisecalc", "[noisecalc]\nversion=3\n[wind]\nwt_distance_1=5\n"),
         "made by a newer version"},
        {"much newer version", write("newer2.noisecalc", "[noisecalc]\nversion=1e9\n"), "made by a newer version"},
    };
    // A refusal and a list of changes exclude each other: a refused file gives a reason, no
    // calculation and no changes, even where some of its groups could have been read.
    for (const auto& c : cases) {
        const file_reading reading = read_calculation_file(c.file);
        EXPECT_FALSE(reading.file) << c.what;
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << c.what << ": " << reading.refusal;
        EXPECT_TRUE(reading.changes.empty()) << c.what;
    }
}

// A file beyond the limit is refused by its size, before anything is read:
// this one is sparse, 4 GiB long.
TEST_F(CalculationFile, LargeFileRefusedBeforeReading)
{
    const std::string large = write("large.noisecalc", header);
    // Growing the file this way writes no data. The ULL is needed because 4 << 30 is 2^32, beyond
    // a 32-bit int; a size cut to 32 bits would come out as 0 and slip under the limit.
    fs::resize_file(large, 4ULL << 30);
    const file_reading reading = read_calculation_file(large);
    EXPECT_FALSE(reading.file);
    EXPECT_NE(reading.refusal.find("larger than 1 MiB"), std::string::npos) << reading.refusal;

    // Just within the limit is read: comments up to 1 MiB in all.
    std::string text = header;
    // The header takes 22 bytes and the closing newline one, so the comment line fills the rest:
    // for 1 MiB, 1048576 - 23 = 1048553 signs. The next check makes sure the sum is exact.
    text += std::string(calculation_file_limit - text.size() - 1, '#') + "\n";
    ASSERT_EQ(text.size(), static_cast<std::size_t>(calculation_file_limit));
    EXPECT_TRUE(read_calculation_file(write("limit.noisecalc", text)).file);
    // One byte more is refused, so the limit itself is the largest size accepted.
    EXPECT_FALSE(read_calculation_file(write("over.noisecalc", text + "\n")).file);
}

TEST_F(CalculationFile, UnreadableFileRefused)
{
    // Permission bits do not stop the superuser, for whom the file would open and the test would
    // fail without cause.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads any file";
    const std::string locked = write("locked.noisecalc", std::string(header));
    // Removing a file asks for rights on its folder and not on the file, so the clean-up still
    // works with no permissions left here.
    fs::permissions(locked, fs::perms::none);
    const file_reading reading = read_calculation_file(locked);
    EXPECT_FALSE(reading.file);
    // The reason must differ from the one for a missing file, since the file is there.
    EXPECT_NE(reading.refusal.find("cannot be read"), std::string::npos) << reading.refusal;
}

// A usable file with odd values: each is replaced and said, the rest is
// read as written, and what this version does not know is kept.
TEST_F(CalculationFile, OddValuesAreReplacedAndListed)
{
    // Three rules are at work. A number out of range goes to the nearest bound, text that is no
    // number gives way to the example, and a row beyond the list becomes the last row. The text
    // inf is no number, yet 1e999 is one that is too large and so goes to the upper bound of
    // 10000. The spaces around 61.5 are no change.
    const std::string file = write("odd.noisecalc", std::string(header) +
                                                        "made_by=a later noisecalc\n"
                                                        "[wind]\n"
                                                        "wt_soundpower_1=250\n"    // above 200
                                                        "wt_distance_1=-3\n"       // below 0
                                                        "wt_distance_2=abc\n"      // not a number
                                                        "wt_lden_2=50,5\n"         // a decimal comma
                                                        "wt_electricalpower=nan\n" //
                                                        "wt_distance_3=inf\n"      //
                                                        "wt_rotordiameter=\n"      // empty
                                                        "wt_distance_4=1e999\n"    // beyond the doubles
                                                        "wt_colour=blue\n"         // unknown key
                                                        "[cumulation]\n"
                                                        "cum_road= 61.5 \n"
                                                        "[industry]\n"
                                                        "in_soundpower=23\n"
                                                        "in_soundpower_other=80\n"
                                                        "[railway]\n"
                                                        "sp_rail_type=1.5\n"       // not a row
                                                        "[road]\n"
                                                        "rt_road_surface=9\n"      // beyond the last row
                                                        "rt_angle=90\n"
                                                        "[extra]\n"
                                                        "one=1\n"
                                                        "two=two\n"
                                                        "[empty]\n");
    // The file is of version 1, so the missing keys counted further down are those of version 1.
    // All eight wind keys of that version are given, if oddly, which is why wind adds 0 to that
    // count.
    const file_reading reading = read_calculation_file(file);
    ASSERT_TRUE(reading.file) << reading.refusal;
    const calculation& read = reading.file->values;
    // A default calculation holds the example figures, so the values expected below follow the
    // examples if these change; the texts expected spell them out.
    const calculation example;

    // The row numbers are cast to double so that choices and numbers fit one table.
    const struct {
        double value, expected;
        const char* id;
        const char* said; // a part of its line
    } values[] = {
        {read.wind.wt_soundpower_1, 200, "wt_soundpower_1", "\u201c250\u201d is above 200 dB(A); 200 is used"},
        {read.wind.wt_distance_1, 0, "wt_distance_1", "\u201c-3\u201d is below 0 m; 0 is used"},
        {read.wind.wt_distance_2, example.wind.wt_distance_2, "wt_distance_2", "\u201cabc\u201d is not a number; 400 is used"},
        {read.wind.wt_lden_2, example.wind.wt_lden_2, "wt_lden_2", "\u201c50,5\u201d is not a number; 47 is used"},
        {read.wind.wt_electricalpower, example.wind.wt_electricalpower, "wt_electricalpower", "is not a number"},
        {read.wind.wt_distance_3, example.wind.wt_distance_3, "wt_distance_3", "is not a number"},
        {read.wind.wt_rotordiameter, example.wind.wt_rotordiameter, "wt_rotordiameter", "\u201c\u201d is not a number"},
        {read.wind.wt_distance_4, 10000, "wt_distance_4", "is above 10000 m; 10000 is used"},
        {static_cast<double>(read.railway.sp_rail_type), 1, "sp_rail_type", "\u201c1.5\u201d is not a row number; row 1 is used"},
        {static_cast<double>(read.road.rt_road_surface), 3, "rt_road_surface", "\u201c9\u201d is beyond the last row 3; row 3 is used"},
    };
    for (const auto& v : values) {
        EXPECT_EQ(v.value, v.expected) << v.id;
        EXPECT_TRUE(mentions(reading.changes, std::string("(") + v.id + "): ")) << v.id;
        EXPECT_TRUE(mentions(reading.changes, v.said)) << v.said;
    }
    // Read as written.
    EXPECT_EQ(read.cumulation.cum_road, 61.5);
    // Row 23 is the last of the list, so the upper bound of a choice is itself allowed.
    EXPECT_EQ(read.industry.in_soundpower, 23);
    EXPECT_EQ(read.industry.in_soundpower_other, 80);
    EXPECT_EQ(read.road.rt_angle, 90);
    // Missing keys keep their example, each said once.
    EXPECT_EQ(read.cumulation.cum_train, example.cumulation.cum_train);
    // The line for a missing key names page, label and key and then the figure used, so a reader
    // of the list can find the field in the window.
    EXPECT_TRUE(mentions(reading.changes, "Cumulation, Railway: level (cum_train): missing; 55 is used"));
    EXPECT_EQ(read.road.rt_distance_observer, example.road.rt_distance_observer);
    EXPECT_TRUE(mentions(reading.changes, "(rt_distance_observer): missing"));

    // Unknown entries: listed and kept.
    const std::vector<unknown_entry> unknown = reading.file->unknown;
    // This stops the test on a wrong count, because the loop below indexes the list. The group
    // [empty] has no keys and is kept as one entry with empty key and value; otherwise it would be
    // lost on the next save.
    ASSERT_EQ(unknown.size(), 5u);
    const std::vector<std::string> kept = {"wind/wt_colour=blue", "noisecalc/made_by=a later noisecalc",
                                           "extra/one=1", "extra/two=two", "empty/="};
    for (std::size_t n = 0; n < kept.size(); ++n)
        EXPECT_EQ(unknown[n].group + "/" + unknown[n].key + "=" + unknown[n].value, kept[n]);
    EXPECT_TRUE(mentions(reading.changes, "Unknown key wt_colour in [wind]"));
    EXPECT_TRUE(mentions(reading.changes, "Unknown key made_by in [noisecalc]"));
    // A group that is unknown as a whole gets one line with its number of keys, not a line for
    // each key.
    EXPECT_TRUE(mentions(reading.changes, "Unknown group [extra] with 2 keys"));
    EXPECT_TRUE(mentions(reading.changes, "Unknown group [empty] with 0 keys"));

    // One line per change: 10 odd values; 0, 5, 8, 61 and 34 missing keys in
    // the five groups; 2 unknown keys and 2 unknown groups.
    EXPECT_EQ(reading.changes.size(), 10u + 0 + 5 + 8 + 61 + 34 + 2 + 2);

    // Reading the same file again gives the same.
    const file_reading again = read_calculation_file(file);
    ASSERT_TRUE(again.file);
    // The second reading has to match in values and in messages, so nothing may carry over from
    // the first one and the file must not be altered by being read.
    EXPECT_EQ(all_inputs(again.file->values), all_inputs(read));
    EXPECT_EQ(again.changes, reading.changes);
}

// What the key file itself would not say: a key given twice, a last line
// cut off, a value with more decimals than its field shows. Each is listed
// and counted as a value replaced; a byte-order mark and the example file
// change nothing.
TEST_F(CalculationFile, RepeatsTruncationAndRoundingAreListed)
{
    const std::string example = calculation_file_text(calculation_file{});
    // Swaps the whole line of a key, its newline included, for other lines, which must therefore
    // end in a newline themselves. The newline in front of the key makes the match start at a line
    // start, so a key that merely ends in the same letters is not taken. The key must be in the
    // example: without a match the first line of the file would be replaced.
    const auto replaced = [&example](const std::string& key, const std::string& lines) {
        std::string text = example;
        const auto at = text.find("\n" + key + "=");
        text.replace(at + 1, text.find('\n', at + 1) - at, lines);
        return text;
    };
    // The truncated case drops the three characters 45 and newline from the last line. What
    // remains is rt_back_lden= without a line end, so it is not read as an empty value but
    // reported as cut off, and then the key counts as missing. In 4O the second character is the
    // letter O: the last of two values is taken even if unreadable, and the example follows, not
    // the earlier 40.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> said; // the lines of the list
        double distance;               // rt_distance_observer as read
        double wind_distance;          // wt_distance_1 as read
    } cases[] = {
        {"example", example, {}, 50, 500},
        {"byte-order mark", "\xEF\xBB\xBF" + example, {}, 50, 500},
        {"repeated",
         replaced("rt_distance_observer", "rt_distance_observer=40\nrt_distance_observer = 60\n"),
         {"Road traffic, Horizontal distance to the observer (rt_distance_observer): given 2 times; the last, "
          "\u201c60\u201d, is read"},
         60, 500},
        {"repeated and unreadable",
         replaced("rt_distance_observer", "rt_distance_observer=40\nrt_distance_observer=4O\n"),
         {"Road traffic, Horizontal distance to the observer (rt_distance_observer): given 2 times; the last, "
          "\u201c4O\u201d, is read",
          "Road traffic, Horizontal distance to the observer (rt_distance_observer): \u201c4O\u201d is not a "
          "number; 50 is used"},
         50, 500},
        {"repeated in a group given twice", example + "\n[wind]\nwt_distance_1=300\n",
         {"Wind turbine, Section 1: Distance (wt_distance_1): given 2 times; the last, \u201c300\u201d, is read"},
         50, 300},
        {"repeated unknown key", example + "\n[later]\nk=1\nk=2\n",
         {"Key k in [later] is given 2 times; the last, \u201c2\u201d, is kept",
          "Unknown group [later] with 1 key: kept, and written again on saving"},
         50, 500},
        {"more decimals", replaced("wt_distance_1", "wt_distance_1=12.66\n"),
         {"Wind turbine, Section 1: Distance (wt_distance_1): \u201c12.66\u201d has more decimals than the field "
          "shows; 12.7 is used"},
         50, 12.7},
        {"more decimals, one shown", replaced("rt_distance_observer", "rt_distance_observer=25.55\n"),
         {"Road traffic, Horizontal distance to the observer (rt_distance_observer): \u201c25.55\u201d has more "
          "decimals than the field shows; 25.6 is used"},
         25.6, 500},
        {"truncated", example.substr(0, example.size() - 3),
         {"The file is truncated: its last line \u201crt_back_lden=\u201d is cut off and not read",
          "Road traffic, Background level (rt_back_lden): missing; 45 is used"},
         50, 500},
    };
    // The same file name is written anew for each case, so no case sees the text of the one before
    // it.
    for (const auto& c : cases) {
        const file_reading reading = read_calculation_file(write("case.noisecalc", c.text));
        ASSERT_TRUE(reading.file) << c.what << ": " << reading.refusal;
        EXPECT_EQ(reading.changes, c.said) << c.what;
        // The line about the unknown group replaces no value. That case lists two changes of which
        // one counts, the repeated key: 2 - 1 = 1.
        const std::size_t unknown = std::string(c.what) == "repeated unknown key" ? 1 : 0;
        EXPECT_EQ(reading.substituted, c.said.size() - unknown) << c.what;
        // The comparison is exact: a rounded 12.66 must be the very double that the text 12.7
        // gives, or saving and reading again would drift.
        EXPECT_EQ(reading.file->values.road.rt_distance_observer, c.distance) << c.what;
        EXPECT_EQ(reading.file->values.wind.wt_distance_1, c.wind_distance) << c.what;
    }
}

// Every example figure is one its field shows as it is: a fresh file reads
// without a change.
TEST_F(CalculationFile, ExampleFiguresNeedNoRounding)
{
    const file_reading reading = read_calculation_file(write("fresh.noisecalc", calculation_file_text({})));
    ASSERT_TRUE(reading.file);
    // An example with more decimals than its field shows would be rounded on reading and listed
    // here, so this also guards a new field's example.
    EXPECT_TRUE(reading.changes.empty());
    EXPECT_EQ(reading.substituted, 0u);
}

// A save keeps the file's permissions and writes through a link into the
// file it points to.
TEST_F(CalculationFile, SaveKeepsPermissionsAndFollowsLinks)
{
    calculation_file file;
    file.values.wind.wt_distance_1 = 321;
    fs::create_directory(path("real"));
    const std::string real = write("real/site.noisecalc", "old");
    // Rights narrower than usual, so that a save which makes a new file without taking over the
    // old rights would show.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The target of a link is taken from the folder the link is in. With link2 pointing to link
    // and link to the file, following a single link is not enough.
    fs::create_symlink("real/site.noisecalc", path("link.noisecalc"));
    fs::create_symlink("link.noisecalc", path("link2.noisecalc"));
    ASSERT_EQ(write_calculation_file(path("link2.noisecalc"), file), "");
    // Renaming a new file onto either link would have put a regular file in its place and left the
    // real file as it was.
    EXPECT_TRUE(fs::is_symlink(path("link.noisecalc")));
    EXPECT_TRUE(fs::is_symlink(path("link2.noisecalc")));
    EXPECT_NE(contents(real).find("wt_distance_1=321\n"), std::string::npos);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A link to a file not yet there makes that file.
    fs::create_symlink("real/new.noisecalc", path("dangling.noisecalc"));
    // Here the end of the link does not exist, so the path has to come from the link itself and
    // not from looking up the file.
    ASSERT_EQ(write_calculation_file(path("dangling.noisecalc"), file), "");
    EXPECT_TRUE(fs::is_symlink(path("dangling.noisecalc")));
    EXPECT_EQ(contents(path("real/new.noisecalc")), contents(real));
    // The two entries are the old file and the new one, so neither save left a temporary file
    // beside its target.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 2);
}

// An output is refused over the table read, over one of the calculation
// files read (by any name that reaches it) and over any calculation file:
// one named as calculation files are, also when it is new, or one that
// reads as one under another name. Anything else may be written, and a
// file that is not a regular one is left to the output to judge.
TEST_F(CalculationFile, OutputsThatWouldReplaceAnInputOrACalculationAreRefused)
{
    // The more specific reason comes first: the same site.noisecalc is refused as a file read when
    // it is among the inputs and as a calculation file when it is not.
    const std::string read_name = "it is one of the calculation files read: not overwritten";
    const std::string table_name = "it is the table read: not overwritten";
    const std::string calculation = "it is a calculation file: not overwritten";
    const std::string site = write("site.noisecalc", calculation_file_text({}));
    // These two cover one half of the rule each: one has the name of a calculation file but not
    // the content, the other the content but not the name.
    write("other.noisecalc", "not a calculation");
    write("named.txt", calculation_file_text({}));
    write("t.csv", "name,car_day\nA,900\n");
    write("plain.csv", "a,b\n");
    fs::create_symlink("t.csv", path("link.csv"));
    fs::create_symlink("site.noisecalc", path("site-link.txt"));
    // Opening a pipe for reading normally waits for a writer. If the check tried to look inside,
    // this test would hang, in spite of the name that would refuse a regular file.
    ASSERT_EQ(mkfifo(path("pipe.noisecalc").c_str(), 0600), 0);
    // An empty table name means that no table is read, and an empty answer that the output may be
    // written. So t.csv is refused while it is the table and accepted when it is not.
    const struct {
        const char* output;
        std::vector<std::string> inputs;
        const char* table;
        std::string says;
    } cases[] = {
        {"site.noisecalc", {"site.noisecalc"}, "", read_name},
        {"./site.noisecalc", {"site.noisecalc"}, "", read_name},
        {"site-link.txt", {"site.noisecalc"}, "", read_name},
        {"site.noisecalc", {}, "", calculation},
        {"other.noisecalc", {"site.noisecalc"}, "", calculation},
        {"named.txt", {"site.noisecalc"}, "", calculation},
        {"new.noisecalc", {"site.noisecalc"}, "", calculation},
        {"t.csv", {}, "t.csv", table_name},
        {"link.csv", {"site.noisecalc"}, "t.csv", table_name},
        {"plain.csv", {"site.noisecalc"}, "t.csv", ""},
        {"new.csv", {"site.noisecalc"}, "t.csv", ""},
        {"t.csv", {"site.noisecalc"}, "", ""},
        {"pipe.noisecalc", {"site.noisecalc"}, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> inputs;
        for (const std::string& input : c.inputs)
            inputs.push_back(path(input));
        // The names become full paths first. Those of ./site.noisecalc and the link differ as text
        // from the input, so the refusal has to compare the files reached and not the names.
        EXPECT_EQ(output_refusal(path(c.output), inputs, *c.table ? path(c.table) : std::string()), c.says)
            << c.output;
    }
    // Asking about an output must not open it for writing or cut it short, whatever the answer.
    EXPECT_EQ(contents(site), calculation_file_text({}));

    // Standard output is judged by the file it writes to.
    std::fflush(stdout);
    // The buffered text was flushed before this, so that it goes to the real output and not into
    // the site file. The copy of the descriptor is what the output is restored from.
    const int kept = dup(STDOUT_FILENO);
    ASSERT_GE(kept, 0);
    // Opened without truncation, because the file must still hold its calculation when it is
    // compared at the end.
    const int into_site = open(site.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(into_site, 0);
    dup2(into_site, STDOUT_FILENO);
    // Both answers are only stored while the output is redirected. A check that failed at this
    // point would print its message into the site file.
    const std::string over_site = output_refusal("-", {site});
    // The output still goes to the site file here, but that is not among the inputs of this call.
    // A calculation file reached as standard output is refused as an input read, not for being a
    // calculation file.
    const std::string over_plain = output_refusal("-", {path("plain.csv")});
    // Restored before any check, so that messages of failures reach the real output again.
    dup2(kept, STDOUT_FILENO);
    close(into_site);
    close(kept);
    EXPECT_EQ(over_site, read_name);
    EXPECT_EQ(over_plain, "");
    EXPECT_EQ(contents(site), calculation_file_text({}));
}

TEST_F(CalculationFile, MissingPageKeepsItsExampleFigures)
{
    const file_reading reading = read_calculation_file(write("wind.noisecalc", std::string(header) + "[wind]\n"));
    ASSERT_TRUE(reading.file);
    EXPECT_EQ(all_inputs(reading.file->values), all_inputs(calculation{}));
    EXPECT_TRUE(mentions(reading.changes, "Road traffic: the file has no [road] group"));
    // A group that is present but empty gives a line for each of its version 1 keys, eight for
    // wind; a group that is absent gives one line for the whole page.
    EXPECT_EQ(reading.changes.size(), 8u + 4); // every wind key, four pages
}

// The check against a limit came with version 2: a file of version 1 lacks
// its keys, which keep their examples unsaid; a file of version 2 without
// them has lost them, which is said.
TEST_F(CalculationFile, KeysNewerThanTheFileKeepTheirExamplesUnsaid)
{
    // Writes every version 1 input of the wind page with its example, so that page adds nothing to
    // the changes unless its version 2 keys are missed.
    std::string wind_group = "[wind]\n";
    for (const auto& field : wind::fields)
        if (field.is_input() && calculation_key_version(field.id) == 1)
            wind_group += std::string(field.id) + "=" + shown(field.example, field.digits) + "\n";
    std::string pages;
    // The headings stand without keys on purpose: an absent group would give one line for its
    // page, and the keys could not be counted one by one.
    for (const char* group : {"[cumulation]\n", "[industry]\n", "[railway]\n", "[road]\n"})
        pages += group;
    const struct {
        const char* version;
        bool new_keys_said;
    } cases[] = {{"1", false}, {"2", true}};
    // Both files have the same keys and differ in the version alone, so any difference in the
    // messages comes from the version.
    for (const auto& c : cases) {
        const std::string name = std::string("v") + c.version + ".noisecalc";
        const file_reading reading = read_calculation_file(
            write(name, std::string("[noisecalc]\nversion=") + c.version + "\n" + wind_group + pages));
        ASSERT_TRUE(reading.file) << reading.refusal;
        // The values are the examples under either version; what differs is whether the reader is
        // told.
        EXPECT_EQ(reading.file->values.wind.wt_limit, 47) << c.version;
        EXPECT_EQ(reading.file->values.wind.wt_rounding, 1) << c.version;
        EXPECT_EQ(reading.file->values.road.rt_deduction, 0) << c.version;
        EXPECT_EQ(mentions(reading.changes, "(wt_limit): missing"), c.new_keys_said) << c.version;
        EXPECT_EQ(mentions(reading.changes, "(rt_check_night): missing"), c.new_keys_said) << c.version;
        // The keys of version 1 missing from the other pages are said in both.
        EXPECT_TRUE(mentions(reading.changes, "(rt_distance_observer): missing")) << c.version;
        // Counts the missing keys of the other four pages from their field tables, split by
        // version, so that a new field does not upset the test. Wind is left out of the loop since
        // its version 1 keys are given, and its two newer keys are added by hand afterwards.
        std::size_t new_keys = 0, substituted_v1 = 0;
        for_each_page([&](const auto& page) {
            for (const auto& field : page)
                if (field.is_input() && page.key != std::string("wind"))
                    ++(calculation_key_version(field.id) == 2 ? new_keys : substituted_v1);
        });
        new_keys += 2; // wt_limit, wt_rounding
        // For version 1 the newer keys are missing too but count as nothing replaced. For version
        // 2 they are added to the older ones.
        EXPECT_EQ(reading.substituted, substituted_v1 + (c.new_keys_said ? new_keys : 0)) << c.version;
        // The files hold no unknown entries, which would be listed without being counted, so the
        // two numbers must meet.
        EXPECT_EQ(reading.changes.size(), reading.substituted) << c.version;
    }
}

// The tests' own file of the first version opens with nothing changed.
TEST_F(CalculationFile, FirstVersionFileOpensUnchanged)
{
    // The path starts from the source folder set at build time, so the test does not depend on the
    // folder it is run from.
    const file_reading reading = read_calculation_file(NOISECALC_SOURCE_DIR "/tests/data/site.noisecalc");
    ASSERT_TRUE(reading.file) << reading.refusal;
    EXPECT_EQ(reading.changes, std::vector<std::string>{});
    // These keys are not in a file of version 1, so the values must be their examples although
    // nothing is said about them.
    EXPECT_EQ(reading.file->values.railway.sp_limit, 55);
    EXPECT_EQ(reading.file->values.railway.sp_check_night, 0);
}

// Every input away from its example, saved and read again: the same values,
// nothing changed, and saving again writes the same bytes.
TEST_F(CalculationFile, EveryInputSurvivesTheRoundTrip)
{
    calculation_file file;
    int n = 0;
    for_each_page([&](const auto& page) {
        // The page names its part of the calculation by a pointer to member, so one loop fills all
        // five although their input types differ.
        auto& inputs = file.values.*page.inputs;
        for (const auto& field : page) {
            if (!field.is_input())
                continue;
            // The running number varies the fraction of the range between 1/9.3 and 7/9.3, about
            // 0.11 to 0.75, so a value stays off the bounds and neighbouring fields get different
            // ones. Two inputs swapped on saving would then show.
            ++n;
            // A choice takes the next row and wraps at the end: with rows 0 to 23, example 0 gives
            // 1 and example 23 would give 0. A number is rounded to the decimals of its field, as
            // reading would round it otherwise and list a change.
            double value;
            if (field.kind == field_kind::choice)
                value = static_cast<int>(field.example + 1) % static_cast<int>(field.upper + 1);
            else // an awkward fraction of the range, not the example, as the field shows it
                value = std::stod(shown(field.lower + (field.upper - field.lower) * (n % 7 + 1) / 9.3, field.digits));
            // A value equal to its example would survive even if the field were never written,
            // since a missing key is read as its example.
            ASSERT_NE(value, field.example) << field.id;
            field.set(inputs, value);
        }
    });
    // These values must pass through as raw text. In a key file \s is the escape for a space, so
    // decoding a\sb on the way would alter it; the = and ; in the other value test the split at
    // the first sign.
    file.unknown = {{"road", "future_key", "x=1; y"}, {"later", "k", "a\\sb"}};
    const std::string target = path("round.noisecalc");
    ASSERT_EQ(write_calculation_file(target, file), "");

    const file_reading reading = read_calculation_file(target);
    ASSERT_TRUE(reading.file) << reading.refusal;
    EXPECT_EQ(all_inputs(reading.file->values), all_inputs(file.values));
    EXPECT_EQ(reading.changes.size(), 2u); // the two unknown entries, said
    const std::string first = contents(target);
    // Saves what was read and not the calculation built above, so equal bytes show that values,
    // unknown entries and their order all came through.
    ASSERT_EQ(write_calculation_file(target, *reading.file), "");
    EXPECT_EQ(contents(target), first);
}

TEST_F(CalculationFile, TextGivesLabelUnitAndShortestNumbers)
{
    calculation_file file;
    // The double nearest to 0.1 is not exactly 0.1. The text must have the fewest digits that read
    // back as the same double, so 0.1 and not a long tail.
    file.values.wind.wt_soundpower_1 = 0.1;
    // A third needs sixteen digits to come back exactly. Writing does not round to the decimals
    // the field shows; that happens on reading.
    file.values.cumulation.cum_road = 1.0 / 3;
    // The sign of zero is written as well, in line with changed_pages(), which tells the two zeros
    // apart.
    file.values.road.rt_height_road = -0.0;
    const std::string text = calculation_file_text(file);
    for (const char* part : {"[noisecalc]\nversion=2\n\n[project]\n# Project\nname=\n", "notes=\n\n[wind]\n",
                             "# Section 1: Sound power level Lw, dB(A)\nwt_soundpower_1=0.1\n",
                             "# Road traffic: level, dB\ncum_road=0.3333333333333333\n",
                             "# Kind of source, row 0 to 23\nin_soundpower=0\n",
                             "# Ground factor\nin_fraction=0.5\n", "rt_height_road=-0\n",
                             "# Area, m\u00b2\nin_number_m2=100\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    for (const char* group : {"[wind]", "[cumulation]", "[industry]", "[railway]", "[road]"})
        EXPECT_NE(text.find(group), std::string::npos) << group;
}

// Saved where the user writes decimal commas, read where the C locale
// holds: the same values.
TEST_F(CalculationFile, SavedUnderACommaLocaleReadsTheSame)
{
    // Each of these has a decimal part. Written with a comma, 104.5 would become 104,5, which the
    // reader takes for no number and replaces by the example.
    calculation_file file;
    file.values.wind.wt_soundpower_1 = 104.5;
    file.values.industry.in_fraction = 0.35;
    file.values.road.rt_height_observer = 1.5;
    file.values.railway.sp_bf_day_2 = 0.15;
    const std::string target = path("comma.noisecalc");
    // The text that setlocale returns may be overwritten by the next call, so it is copied into a
    // string before the locale changes.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed call leaves the locale as it was, so there is nothing to restore before skipping.
    if (!std::setlocale(LC_ALL, "nl_NL.UTF-8"))
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    // The result is kept and checked after the locale is restored. A fatal check in between would
    // leave the test early, and later tests would run under the wrong locale.
    const std::string written = write_calculation_file(target, file);
    std::setlocale(LC_ALL, "C");
    const file_reading reading = read_calculation_file(target);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(written, "");
    ASSERT_TRUE(reading.file) << reading.refusal;
    EXPECT_TRUE(reading.changes.empty());
    EXPECT_EQ(all_inputs(reading.file->values), all_inputs(file.values));
    EXPECT_NE(contents(target).find("wt_soundpower_1=104.5\n"), std::string::npos);
}

// A save that fails says why and leaves what was there byte for byte.
TEST_F(CalculationFile, FailedSaveLeavesTheOldFile)
{
    calculation_file file;
    file.values.wind.wt_distance_1 = 123;

    // A folder of the target's name.
    fs::create_directory(path("taken.noisecalc"));
    // A file inside makes it visible if the save had emptied or replaced the folder.
    write("taken.noisecalc/inside", "kept");
    EXPECT_NE(write_calculation_file(path("taken.noisecalc"), file), "");
    EXPECT_TRUE(fs::is_directory(path("taken.noisecalc")));
    EXPECT_EQ(contents(path("taken.noisecalc/inside")), "kept");

    // A folder that does not exist.
    EXPECT_NE(write_calculation_file(path("nowhere/new.noisecalc"), file), "");
    // Saving does not make missing folders on the way to its target.
    EXPECT_FALSE(fs::exists(path("nowhere")));

    // No room: files may grow to 100 bytes only, less than the new text.
    const std::string old_text = "[noisecalc]\nversion=1\n# the old file\n";
    // The old text is 37 bytes and is written before the limit is set, so it is whole when the
    // save starts.
    const std::string target = write("full.noisecalc", old_text);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Lowers the soft limit and leaves the hard one, since a process without special rights can
    // raise the soft limit again but not the hard one.
    rlimit small = previous;
    small.rlim_cur = 100;
    // Going over the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the save can report, so this must come before the limit is
    // set.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Nothing but the save runs under the limit. It holds for every file the process writes, a log
    // of the tests included, so it is lifted before the checks.
    const std::string why = write_calculation_file(target, file);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_NE(why, "");
    EXPECT_EQ(contents(target), old_text);
    // The two entries are the folder taken.noisecalc and the file full.noisecalc.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
        << "no temporary file is left behind";

    // A folder that cannot be written to (not for the superuser, who can).
    if (geteuid() != 0) {
        fs::create_directory(path("locked"));
        const std::string locked = write("locked/old.noisecalc", old_text);
        // The folder can be listed and entered but not changed. The old file itself could still be
        // written, so the failure expected next shows that a save needs to make a new file beside
        // it.
        fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_NE(write_calculation_file(locked, file), "");
        // Rights are given back so that the folder's content can be removed at the end of the
        // test.
        fs::permissions(path("locked"), fs::perms::owner_all);
        EXPECT_EQ(contents(locked), old_text);
    }
    // The same target that failed before, so the failed save may not have left anything that
    // blocks a later one.
    EXPECT_EQ(write_calculation_file(target, file), "") << "with room again the save succeeds";
    EXPECT_NE(contents(target).find("wt_distance_1=123\n"), std::string::npos);
}

// The rows of a file: every input and result of every page, with the texts
// the window shows but always a decimal point.
TEST_F(CalculationFile, ResultsTableOfAFile)
{
    EXPECT_EQ(results_csv_header(), "file,page,id,label,value,unit,row\n");
    calculation_file file;
    file.values.industry.in_soundpower = 15; // a preset: 110 dB(A) written into the free entry
    file.values.industry.in_soundpower_other = 80;
    // The comma and the quotes in the name force the first column of every row to be quoted.
    const std::string name = path("a, \"quoted\" name.noisecalc");
    ASSERT_EQ(write_calculation_file(name, file), "");

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Without the locale the test goes on in the current one, since the rows are worth checking
    // anyway; a note is printed further down.
    const bool comma = std::setlocale(LC_ALL, "nl_NL.UTF-8") != nullptr;
    // Made under the comma locale where there is one, so that a decimal comma in the rows would be
    // caught. The locale is restored before the first check.
    const results_csv_reading csv = results_csv_rows(name);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(csv.refusal, "");
    EXPECT_TRUE(csv.changes.empty());
    if (!comma)
        std::cout << "nl_NL.UTF-8 is not installed: the rows are made in the C locale only\n";

    // Splitting at line ends works because no value here holds one. Notes of several lines would
    // spread one row over several entries.
    std::vector<std::string> rows;
    std::istringstream lines(csv.rows);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // Counts results as well as inputs, since each field of a page has its row, and the project
    // details come on top.
    std::size_t fields = 0;
    for_each_page([&](const auto& page) { fields += page.field_count; });
    EXPECT_EQ(rows.size(), std::size(project_items) + fields);

    // As CSV asks, the field is put in quotes and each quote within it is doubled.
    const std::string quoted = "\"" + folder.path() + "/a, \"\"quoted\"\" name.noisecalc\"";
    // A choice gives the text of its row as value and the row number in the last column, which
    // stays empty for the others. The level of 110.0 shows the preset and not the 80 set above.
    // The text ++++ gets an apostrophe in front, as a spreadsheet would take a leading + for a
    // formula.
    for (const char* row : {
             ",project,name,Project,,,",
             ",project,notes,Notes,,,",
             ",wind,wt_soundpower_1,Section 1: Sound power level Lw,105.0,dB(A),",
             ",wind,wt_laeq_1,Section 1: LAeq at the observer,37.52,dB(A),",
             ",cumulation,cum_highly_road,Road traffic: highly annoyed,10.3,%,",
             ",industry,in_soundpower,Kind of source,Pile driving (110 dB(A) per m²),,15",
             ",industry,in_soundpower_other,Sound power level,110.0,dB(A),",
             ",industry,in_fraction,Ground factor,0.50,,",
             ",industry,industry_output,Level at the observer,77.61,dB(A),",
             ",railway,sp_e_day,Emission day,78.2,dB,",
             ",road,mb_day,\"Motorcycles per hour, day\",10,vehicles/h,",
             ",road,height_object_C,Emission corrections,\"'++++\",,",
             ",road,rt_total_etmaal,Lden at the observer,59.5,dB,",
             ",road,eventbox10,Lden at the observer: colour,#FFCF00,,",
             ",road,rt_back_distance,Distance to background,436.7,m,",
         }) {
        // The whole line has to match, so a wrong unit or an extra column fails as much as a wrong
        // value.
        const std::string expected = quoted + row;
        EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
    }

    // Refused as in read_calculation_file(): the reason is given and the rows stay empty.
    const results_csv_reading missing = results_csv_rows(path("missing.noisecalc"));
    EXPECT_EQ(missing.rows, "");
    EXPECT_NE(missing.refusal.find("was not found"), std::string::npos);
}

} // namespace

namespace {

// The page shown is kept by its key beside the version; a file without the
// key names no page and that is no change; a key that names no page is one.
TEST_F(CalculationFile, ThePageShownIsKeptByItsKey)
{
    for (const char* key : {"wind", "cumulation", "industry", "railway", "road"}) {
        calculation_file file;
        file.page = key;
        const std::string text = calculation_file_text(file);
        // The key must come straight after the version, within the [noisecalc] group.
        EXPECT_NE(text.find(std::string("[noisecalc]\nversion=2\npage=") + key + "\n"), std::string::npos) << key;
        ASSERT_EQ(write_calculation_file(path("page.noisecalc"), file), "");
        const file_reading reading = read_calculation_file(path("page.noisecalc"));
        ASSERT_TRUE(reading.file) << key;
        EXPECT_EQ(reading.file->page, key);
        EXPECT_EQ(reading.changes, std::vector<std::string>{}) << key;
        // Were the page also kept as an unknown entry, the next save would write the key a second
        // time.
        EXPECT_TRUE(reading.file->unknown.empty()) << key << ": the page is no unknown key";
    }

    const calculation_file none;
    EXPECT_EQ(calculation_file_text(none).find("page="), std::string::npos) << "no page named, no key";
    const file_reading without = read_calculation_file(write("without.noisecalc", calculation_file_text(none)));
    ASSERT_TRUE(without.file);
    // An absent key leaves the page empty without a message, so older files open with nothing
    // listed.
    EXPECT_EQ(without.file->page, "");
    EXPECT_EQ(without.changes, std::vector<std::string>{});

    // Road differs from a valid key by its capital alone, so keys are compared exactly. The empty
    // text shows that a key present without a value is a change, where an absent key is none.
    for (const char* odd : {"aircraft", "Road", ""}) {
        calculation_file file;
        const std::string text = calculation_file_text(file);
        // The line version=2 has ten characters with its newline, so both cuts fall right after it
        // and the added key lands in the [noisecalc] group.
        const std::string with_odd =
            text.substr(0, text.find("version=2\n") + 10) + "page=" + odd + "\n" + text.substr(text.find("version=2\n") + 10);
        const file_reading reading = read_calculation_file(write("odd.noisecalc", with_odd));
        ASSERT_TRUE(reading.file) << odd;
        EXPECT_EQ(reading.file->page, "") << odd;
        // This stops the test on a wrong count, because the next lines read the first entry.
        ASSERT_EQ(reading.changes.size(), 1u) << odd;
        EXPECT_NE(reading.changes[0].find(std::string("\u201c") + odd + "\u201d"), std::string::npos) << reading.changes[0];
        EXPECT_NE(reading.changes[0].find("first page"), std::string::npos) << reading.changes[0];
    }
}

} // namespace

namespace {

// Details that a key file must escape or that a reader could take for
// something else, one per detail.
project_details awkward_details()
{
    project_details details;
    // Spaces at the start of a value are dropped by a key file unless escaped; the equals sign and
    // brackets could pass for a key or a group.
    details.name = "  Bypass = \"north\" [phase 2]  ";
    // Has characters beyond ASCII, the semicolon that separates lists in key files and the # that
    // opens a comment at the start of a line.
    details.location = "51\u00b038'N 4\u00b051'E; Dorpsstraat 12 # back";
    // Starts as a formula would in a spreadsheet, which the table of results must defuse, and
    // holds a backslash and a tab, which a key file escapes.
    details.client = "=SUM(A1) \\ municipality\ttab";
    details.author = "J. de Vries";
    // Mixes both kinds of line end with an empty line and a newline at the very end, none of which
    // may be evened out or trimmed.
    details.notes = "First line\nsecond line\r\n\nafter an empty one\n";
    return details;
}

} // namespace

TEST_F(CalculationFile, ProjectDetailsSurviveTheRoundTrip)
{
    calculation_file file;
    file.project = awkward_details();
    const std::string target = path("project.noisecalc");
    ASSERT_EQ(write_calculation_file(target, file), "");
    const std::string text = contents(target);
    EXPECT_NE(text.find("\n[project]\n# Project\nname="), std::string::npos) << text.substr(0, 400);

    const file_reading reading = read_calculation_file(target);
    ASSERT_TRUE(reading.file) << reading.refusal;
    // The first change is fetched only when the check fails, and then the list has one.
    EXPECT_TRUE(reading.changes.empty()) << reading.changes.front();
    // Compares item by item, so that a failure names the key concerned.
    for (const project_item& item : project_items)
        EXPECT_EQ(reading.file->project.*item.text, file.project.*item.text) << item.key;
    EXPECT_EQ(all_inputs(reading.file->values), all_inputs(file.values));
    ASSERT_EQ(write_calculation_file(target, *reading.file), "");
    // Equal bytes after a second save show that escaping does not pile up, as it would if a
    // backslash were escaped again on each save.
    EXPECT_EQ(contents(target), text);
}

TEST_F(CalculationFile, ProjectGroupReadAsTheFileHasIt)
{
    std::string pages;
    {
        const std::string text = calculation_file_text(calculation_file{});
        // Takes everything from the wind group on, so each case can put its own project group in
        // front. All inputs are given, so every change listed comes from the project group.
        pages = text.substr(text.find("\n[wind]\n"));
    }
    // Project texts that are missing stay empty and are not listed, unlike missing inputs. An
    // unknown key is listed but not counted as replaced. A value with an escape the reader does
    // not know keeps its text as written and counts as one.
    const struct {
        const char* name;
        const char* project; // the [project] group, or nothing
        project_details read;
        std::vector<std::string> said; // a part of each change listed
        std::size_t substituted;
        const char* kept; // a line written again on saving
    } cases[] = {
        {"no group", "", {}, {}, 0, ""},
        {"empty group", "[project]\n", {}, {}, 0, ""},
        {"some keys", "[project]\nname=Site\nnotes=a\\nb\n", {"Site", "", "", "", "a\nb"}, {}, 0, ""},
        {"unknown key", "[project]\nname=Site\nphase=2\n", {"Site", "", "", "", ""},
         {"Unknown key phase in [project]"}, 0, "phase=2\n"},
        {"repeated key", "[project]\nclient=A\nclient=B\n", {"", "", "B", "", ""},
         {"(client): given 2 times; the last, \u201cB\u201d, is read"}, 1, ""},
        {"bad escape", "[project]\nauthor=C:\\q\n", {"", "", "", "C:\\q", ""},
         {"(author): \u201cC:\\q\u201d holds a backslash"}, 1, ""},
    };
    for (const auto& c : cases) {
        const std::string target = write("case.noisecalc", std::string(header) + c.project + pages);
        const file_reading reading = read_calculation_file(target);
        ASSERT_TRUE(reading.file) << c.name << ": " << reading.refusal;
        // Compares all five texts at once; the message prints two of them as a hint.
        EXPECT_TRUE(reading.file->project == c.read) << c.name << ": " << reading.file->project.name << "|"
                                                     << reading.file->project.client;
        EXPECT_EQ(reading.changes.size(), c.said.size()) << c.name;
        for (const std::string& part : c.said)
            EXPECT_TRUE(mentions(reading.changes, part)) << c.name << ": " << part;
        EXPECT_EQ(reading.substituted, c.substituted) << c.name;
        const std::string again = calculation_file_text(*reading.file);
        // An empty entry means that the case has no line to look for; an empty text would be found
        // anywhere.
        if (*c.kept) {
            EXPECT_NE(again.find(c.kept), std::string::npos) << c.name;
        }
        // What was read is written back as read.
        const file_reading reread = read_calculation_file(write("again.noisecalc", again));
        ASSERT_TRUE(reread.file) << c.name;
        // Compared with the expected texts and not with the first reading, so an error made twice
        // in the same way still shows.
        EXPECT_TRUE(reread.file->project == c.read) << c.name;
    }
}

TEST_F(CalculationFile, ResultsTableBeginsWithTheProjectDetails)
{
    calculation_file file;
    file.project = awkward_details();
    const std::string name = path("p.noisecalc");
    ASSERT_EQ(write_calculation_file(name, file), "");
    // The second argument is what the first column shows in place of the full path, so the rows
    // expected do not depend on the test's folder.
    const results_csv_reading csv = results_csv_rows(name, "p.noisecalc");
    ASSERT_EQ(csv.refusal, "");
    // Quotes, line ends and leading spaces put a value in quotes, while a semicolon or # does not.
    // The client's text gets an apostrophe before its = so that a spreadsheet shows it as text.
    // The last part checks that the wind rows follow directly after the five details.
    const std::string expected = "p.noisecalc,project,name,Project,\"  Bypass = \"\"north\"\" [phase 2]  \",,\n"
                                 "p.noisecalc,project,location,Location,51\u00b038'N 4\u00b051'E; Dorpsstraat 12 # "
                                 "back,,\n"
                                 "p.noisecalc,project,client,Client,\"'=SUM(A1) \\ municipality\ttab\",,\n"
                                 "p.noisecalc,project,author,Author,J. de Vries,,\n"
                                 "p.noisecalc,project,notes,Notes,\"First line\nsecond line\r\n\nafter an empty "
                                 "one\n\",,\n"
                                 "p.noisecalc,wind,";
    EXPECT_EQ(csv.rows.substr(0, expected.size()), expected);
    // One page asked for: its rows only.
    csv_style road;
    // Pages are numbered in tab order from 0, so 4 is the road page.
    road.page = 4;
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // rows begin with the road page. The project details are then left out too.
    EXPECT_EQ(results_csv_rows(name, "p.noisecalc", road).rows.rfind("p.noisecalc,road,", 0), 0u);
}
