/*
 * Checks how noise limit presets are read from grouped key=value text, looked up, and traced back
 * from a limit. Text goes through parse_limit_presets and a file through read_limit_presets; both
 * give a reading with the usable presets, a problem list for groups left out, and a refusal that
 * stays empty unless the whole input is turned down. The presets then feed presets_for, applies_on
 * and preset_of_limit, which take days as year-month-day text. The tests share no changing state,
 * so they can run in any order.
 */
#include "io/limit_presets.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Pins the data file itself: changing a value, a date or the number of presets there fails this
// test until the table below is changed too.
TEST(LimitPresets, ShippedFileHoldsTheConfirmedLimitsWithTheirDates)
{
    // The source directory comes from a macro set by the build, so the result does not depend on
    // the folder the test is started from.
    const limit_presets_reading reading =
        read_limit_presets(std::string(NOISECALC_SOURCE_DIR) + "/data/" + limit_presets_file_name);
    EXPECT_EQ(reading.refusal, "");
    EXPECT_TRUE(reading.problems.empty());
    const struct {
        const char* page;
        const char* indicator;
        double value;
        const char* valid_from;
    } expected[] = {
        {"road", "Lden", 48, "2007-01-01"},   {"railway", "Lden", 55, "2007-01-01"},
        {"industry", "level", 50, ""},       {"wind", "Lden", 47, "2011-01-01"},
        {"wind", "Lnight", 41, "2011-01-01"},
    };
    // Together with the check for exactly one match per pair, this count shows that the file holds
    // no preset beyond the five listed.
    ASSERT_EQ(reading.presets.size(), std::size(expected));
    for (const auto& e : expected) {
        const std::vector<limit_preset> found = presets_for(reading.presets, e.page, e.indicator);
        // This must stop the test, because front() on an empty vector is undefined.
        ASSERT_EQ(found.size(), 1u) << e.page << " " << e.indicator;
        const limit_preset& preset = found.front();
        EXPECT_EQ(preset.value, e.value) << preset.id;
        EXPECT_EQ(preset.valid_from, e.valid_from) << preset.id;
        // The Omgevingswet took over on 1 January 2024.
        EXPECT_EQ(preset.valid_until, "2023-12-31") << preset.id;
        // The last day is inclusive: 2023-12-31 still applies and the next day does not.
        EXPECT_TRUE(applies_on(preset, "2023-12-31")) << preset.id;
        EXPECT_FALSE(applies_on(preset, "2024-01-01")) << preset.id;
        EXPECT_FALSE(preset.name.empty()) << preset.id;
        EXPECT_FALSE(preset.name_nl.empty()) << preset.id;
        EXPECT_NE(preset.name, preset.name_nl) << preset.id;
        // A source without a Dutch text falls back to the English one, so a difference here shows
        // that the file gives its own Dutch text.
        EXPECT_NE(preset.source, preset.source_nl) << preset.id;
    }
    EXPECT_TRUE(presets_for(reading.presets, "road", "Lnight").empty());
    EXPECT_TRUE(presets_for(reading.presets, "railway", "Lnight").empty());
}

// Used by two tests. It has no source[nl], to exercise the fallback, and a name[de], which must
// raise no problem. The empty valid_until leaves the end open, yet the key has to be there.
constexpr const char* good_group = "[good]\npage=road\nindicator=Lden\nvalue=48.5\nname=Good\n"
                                   "name[nl]=Goed\nname[de]=Gut\nsource=A rule\n"
                                   "valid_from=2007-01-01\nvalid_until=\n";

TEST(LimitPresets, GroupsWithProblemsAreLeftOutAndSaidWhy)
{
    // Seven faulty groups follow the good one. Lnight is accepted for road but not for industry,
    // so an indicator is judged together with its page. 2024-02-30 has the right shape but is no
    // day, as February 2024 ends on the 29th.
    const std::string text = std::string("# comment\n") + good_group
                             + "[no-value]\npage=wind\nindicator=Lden\nname=A\nname[nl]=B\nsource=C\n"
                               "valid_from=\nvalid_until=\n"
                               "[comma]\npage=wind\nindicator=Lden\nvalue=4,5\nname=A\nname[nl]=B\nsource=C\n"
                               "valid_from=\nvalid_until=\n"
                               "[pages]\npage=tram\nindicator=Lden\nvalue=50\nname=A\nname[nl]=B\nsource=C\n"
                               "valid_from=\nvalid_until=\n"
                               "[indicator]\npage=industry\nindicator=Lnight\nvalue=40\nname=A\nname[nl]=B\n"
                               "source=C\nvalid_from=\nvalid_until=\n"
                               "[dates]\npage=road\nindicator=Lnight\nvalue=40\nname=A\nname[nl]=B\nsource=C\n"
                               "valid_from=2024-02-30\nvalid_until=31-12-2023\n"
                               "[reversed]\npage=road\nindicator=Lden\nvalue=40\nname=A\nname[nl]=B\nsource=C\n"
                               "valid_from=2024-01-01\nvalid_until=2023-12-31\n"
                               "[misspelt]\npage=road\nindicator=Lden\nvalue=40\nname=A\nname[nl]=B\nsource=C\n"
                               "valid_from=\nvalid_untill=2023-12-31\n";
    const limit_presets_reading reading = parse_limit_presets(text);
    // Faults inside groups cost only those groups; they do not refuse the text.
    EXPECT_EQ(reading.refusal, "");
    ASSERT_EQ(reading.presets.size(), 1u);
    const limit_preset& good = reading.presets.front();
    EXPECT_EQ(good.id, "good");
    EXPECT_EQ(good.value, 48.5);
    EXPECT_EQ(good.name_nl, "Goed");
    EXPECT_EQ(good.source_nl, "A rule"); // none in Dutch: the English one
    EXPECT_TRUE(applies_on(good, "2100-01-01"));
    EXPECT_FALSE(applies_on(good, "2006-12-31"));

    // The order matters, as problems are compared by position. The misspelt group gives two: first
    // the unknown valid_untill, then valid_until as missing, since the wrong spelling does not
    // count for it.
    const struct {
        const char* group;
        const char* key;
        preset_problem::kind what;
        const char* value;
    } expected[] = {
        {"no-value", "value", preset_problem::missing, ""},
        {"comma", "value", preset_problem::not_number, "4,5"},
        {"pages", "page", preset_problem::unknown_page, "tram"},
        {"indicator", "indicator", preset_problem::unknown_indicator, "Lnight"},
        {"dates", "valid_from", preset_problem::not_date, "2024-02-30"},
        {"dates", "valid_until", preset_problem::not_date, "31-12-2023"},
        {"reversed", "valid_until", preset_problem::dates_reversed, "2023-12-31"},
        {"misspelt", "valid_untill", preset_problem::unknown_key, "2023-12-31"},
        {"misspelt", "valid_until", preset_problem::missing, ""},
    };
    // Stops on a different count, so that the loop cannot index past the end of the problems.
    ASSERT_EQ(reading.problems.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(reading.problems[i].group, expected[i].group) << i;
        EXPECT_EQ(reading.problems[i].key, expected[i].key) << i;
        EXPECT_EQ(reading.problems[i].what, expected[i].what) << i;
        EXPECT_EQ(reading.problems[i].value, expected[i].value) << i;
    }
}

TEST(LimitPresets, FileThatCannotBeReadIsRefused)
{
    const temp_folder made;
    // With an empty path the files below would be named relative to the working directory and
    // written there.
    ASSERT_FALSE(made.path().empty());
    const fs::path folder = made.path();

    const limit_presets_reading missing = read_limit_presets((folder / "none").string());
    EXPECT_NE(missing.refusal, "");
    EXPECT_TRUE(missing.presets.empty());

    // A key before the first group refuses everything, even the good group after it. The temporary
    // stream closes at the end of the statement, so the text is on disk before it is read.
    std::ofstream(folder / "not-keys") << "page=road\n" << good_group;
    const limit_presets_reading not_keys = read_limit_presets((folder / "not-keys").string());
    EXPECT_NE(not_keys.refusal, "");
    EXPECT_TRUE(not_keys.presets.empty());

    // The same group without the stray key is read, which ties the refusal above to that line.
    std::ofstream(folder / "limits") << good_group;
    const limit_presets_reading read = read_limit_presets((folder / "limits").string());
    EXPECT_EQ(read.refusal, "");
    ASSERT_EQ(read.presets.size(), 1u);
    EXPECT_EQ(read.presets.front().value, 48.5);
}

} // namespace

namespace {

// Builds a preset with just the fields that the matching test needs; names and sources keep their
// defaults. An empty date leaves that end open.
limit_preset preset(const char* id, const char* page, const char* indicator, double value, const char* from,
                    const char* until)
{
    limit_preset made;
    made.id = id;
    made.page = page;
    made.indicator = indicator;
    made.value = value;
    made.valid_from = from;
    made.valid_until = until;
    return made;
}

// The preset a limit comes from: by page, indicator and value; among
// several, the one that applies on the day, else the one that ended last,
// else the one that starts first; none for an own value.
TEST(LimitPresets, ALimitComesFromThePresetWithItsValue)
{
    // The list order is part of the test: wind-a and wind-b both apply in 2026, and the earlier
    // entry wins.
    const std::vector<limit_preset> presets = {
        preset("old-road", "road", "Lden", 48, "1990-01-01", "2006-12-31"),
        preset("former-road", "road", "Lden", 48, "2007-01-01", "2023-12-31"),
        preset("road-night", "road", "Lnight", 48, "", ""),
        preset("rail", "railway", "Lden", 55, "2007-01-01", "2023-12-31"),
        preset("rail-next", "railway", "Lden", 55, "2030-01-01", ""),
        preset("rail-later", "railway", "Lden", 55, "2035-01-01", ""),
        preset("wind-a", "wind", "Lden", 47, "", ""),
        preset("wind-b", "wind", "Lden", 47, "2011-01-01", ""),
        preset("industry", "industry", "level", 50, "", "2023-12-31"),
    };
    // For railway 55 on 2026-12-11, rail ended in 2023 and rail-next starts in 2030, so none
    // applies and the ended one is chosen. Industry on 1900-01-01 matches because its start is
    // open.
    const struct {
        const char* page;
        const char* indicator;
        double limit;
        const char* day;
        const char* found; // null: own value
    } cases[] = {
        {"road", "Lden", 48, "2010-05-01", "former-road"},
        {"road", "Lden", 48, "2000-05-01", "old-road"},
        {"road", "Lden", 48, "2026-12-11", "former-road"}, // ended last
        {"road", "Lden", 48, "1980-01-01", "old-road"},    // none yet: the first to start
        {"road", "Lnight", 48, "2026-12-11", "road-night"},
        {"road", "Lden", 48.5, "2010-05-01", nullptr},
        {"road", "Lden", 55, "2010-05-01", nullptr},       // a railway's value
        {"railway", "Lden", 55, "2026-12-11", "rail"},     // ended, before those to come
        {"railway", "Lden", 55, "2031-01-01", "rail-next"},
        {"railway", "Lden", 55, "2036-01-01", "rail-next"}, // both apply: the file's first
        {"railway", "Lnight", 55, "2010-05-01", nullptr},
        {"wind", "Lden", 47, "2026-12-11", "wind-a"},
        {"industry", "level", 50, "2026-12-11", "industry"},
        {"industry", "level", 50, "1900-01-01", "industry"},
        {"industry", "Lden", 50, "2000-01-01", nullptr},
    };
    for (const auto& c : cases) {
        const limit_preset* found = preset_of_limit(presets, c.page, c.indicator, c.limit, c.day);
        // Null on either side becomes the same words, so no null pointer is read and a mismatch
        // prints readable names.
        EXPECT_EQ(found ? found->id : "own value", c.found ? c.found : "own value")
            << c.page << " " << c.indicator << " " << c.limit << " on " << c.day;
    }
    // An empty list gives null, just as an own value does.
    EXPECT_EQ(preset_of_limit({}, "road", "Lden", 48, "2010-05-01"), nullptr);
}

} // namespace
