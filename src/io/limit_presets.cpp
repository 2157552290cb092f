/*
 * Turns the key file of limit presets into checked records and answers questions about them.
 * installed_limit_presets finds the file, read_limit_presets loads it, and parse_limit_presets
 * hands its groups one by one to read_group, which adds either a preset or the group's problems to
 * the shared reading. The remaining functions work on the finished presets without changing them:
 * they select by page and indicator, trace a limit back to its preset, or word a preset for
 * display. Dates stay texts throughout, which works because is_day admits a single fixed-width
 * form.
 */
#include "io/limit_presets.h"

#include "io/number_text.h"

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "core/translation.h"

namespace {

struct key_file_deleter {
    void operator()(GKeyFile* keys) const { g_key_file_free(keys); }
};
using key_file = std::unique_ptr<GKeyFile, key_file_deleter>;

struct text_deleter {
    void operator()(gchar* text) const { g_free(text); }
};
// GLib's lists of names own their strings: g_strfreev frees these with the list, where g_free
// would release the list alone.
struct list_deleter {
    void operator()(gchar** list) const { g_strfreev(list); }
};

// The indicators of each page's levels.
struct page_indicators {
    const char* page;
    std::vector<const char*> indicators;
};
const page_indicators pages[] = {
    {"wind", {"Lden", "Lnight"}},
    {"industry", {"level"}},
    {"railway", {"Lden", "Lnight"}},
    {"road", {"Lden", "Lnight"}},
};

// The keys of a group; name and source may also come in other languages.
const char* const known_keys[] = {"page", "indicator", "value", "name", "name[nl]", "source", "source[nl]",
                                  "valid_from", "valid_until"};

// A key with another language, such as name[fr], passes by its prefix and closing bracket, so
// adding a translation to the file does not cost the group its preset.
bool known_key(const char* key)
{
    for (const char* known : known_keys)
        if (std::strcmp(key, known) == 0)
            return true;
    // Translations into other languages of the texts.
    for (const char* text : {"name[", "source["})
        if (std::strncmp(key, text, std::strlen(text)) == 0 && g_str_has_suffix(key, "]"))
            return true;
    return false;
}

// Keeps a missing key (nullopt) apart from an empty value (an empty string); the dates in
// read_group depend on that difference.
std::optional<std::string> value_of(GKeyFile* keys, const char* group, const char* key)
{
    std::unique_ptr<gchar, text_deleter> value(g_key_file_get_string(keys, group, key, nullptr));
    if (!value)
        return std::nullopt;
    return std::string(value.get());
}

// A day of the calendar written YYYY-MM-DD.
bool is_day(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // With digits proven at these eight places, the std::stoi calls below cannot throw.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!g_ascii_isdigit(text[i]))
            return false;
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    // The shape alone is not enough: 2023-02-30 gets this far and fails in g_date_valid_dmy. The
    // month is checked before its cast to GLib's enumeration.
    return month >= 1 && month <= 12 && day >= 1 && year >= 1
           && g_date_valid_dmy(static_cast<GDateDay>(day), static_cast<GDateMonth>(month),
                               static_cast<GDateYear>(year));
}

const page_indicators* page_named(const std::string& page)
{
    for (const page_indicators& known : pages)
        if (page == known.page)
            return &known;
    return nullptr;
}

// Collects the problems of one group in a local list and goes on after each, so that a group with
// three mistakes reports all three at once. The list decides at the end whether the preset is
// taken.
void read_group(GKeyFile* keys, const char* group, limit_presets_reading& reading)
{
    std::vector<preset_problem> problems;
    const auto problem = [&](const char* key, preset_problem::kind what, const std::string& value) {
        problems.push_back({group, key, what, value});
    };

    std::unique_ptr<gchar*, list_deleter> names(g_key_file_get_keys(keys, group, nullptr, nullptr));
    for (gchar** name = names.get(); name && *name; ++name)
        if (!known_key(*name))
            problem(*name, preset_problem::unknown_key, value_of(keys, group, *name).value_or(""));

    limit_preset preset;
    preset.id = group;
    // A text that must be there and not empty.
    const auto text = [&](const char* key, std::string& into) {
        std::optional<std::string> value = value_of(keys, group, key);
        if (!value || value->empty())
            problem(key, preset_problem::missing, "");
        else
            into = *value;
        return value.has_value() && !value->empty();
    };

    // Read in a statement of its own, so that a missing page and a missing indicator are both
    // reported. An indicator can be judged only against a page, hence the test of page_given after
    // it.
    const bool page_given = text("page", preset.page);
    if (text("indicator", preset.indicator) && page_given) {
        const page_indicators* page = page_named(preset.page);
        if (!page)
            problem("page", preset_problem::unknown_page, preset.page);
        else {
            bool known = false;
            for (const char* indicator : page->indicators)
                known = known || preset.indicator == indicator;
            if (!known)
                problem("indicator", preset_problem::unknown_indicator, preset.indicator);
        }
    }
    std::string value;
    if (text("value", value)) {
        const number_reading number = read_number_text(value);
        // A number beyond the doubles, such as 1e999, reads as too_large and is reported as
        // not_number too.
        if (number.kind != number_reading::number)
            problem("value", preset_problem::not_number, value);
        else
            preset.value = number.value;
    }
    text("name", preset.name);
    text("name[nl]", preset.name_nl);
    text("source", preset.source);
    // Unlike name[nl], this key may be absent or empty without a problem; the English source then
    // fills the field, so preset_source needs no check of its own.
    preset.source_nl = value_of(keys, group, "source[nl]").value_or("");
    if (preset.source_nl.empty())
        preset.source_nl = preset.source;

    // The dates: present, each either empty or a day.
    bool days = true;
    // The key must be there even when its day is not known: "valid_until=" leaves the end open,
    // while a group without the key is left out.
    for (auto [key, into] : {std::pair{"valid_from", &preset.valid_from}, std::pair{"valid_until", &preset.valid_until}}) {
        std::optional<std::string> day = value_of(keys, group, key);
        if (!day) {
            problem(key, preset_problem::missing, "");
            days = false;
        } else if (!day->empty() && !is_day(*day)) {
            problem(key, preset_problem::not_date, *day);
            days = false;
        } else
            *into = *day;
    }
    // Days written YYYY-MM-DD compare as texts.
    if (days && !preset.valid_from.empty() && !preset.valid_until.empty() && preset.valid_until < preset.valid_from)
        problem("valid_until", preset_problem::dates_reversed, preset.valid_until);

    // All or nothing: a group with a single problem adds no preset, so that no half-filled record
    // reaches the list.
    if (problems.empty())
        reading.presets.push_back(preset);
    else
        reading.problems.insert(reading.problems.end(), problems.begin(), problems.end());
}

} // namespace

// A text that GLib cannot parse gives a refusal and no presets; problems inside groups leave the
// refusal empty and the other groups usable. GLib merges groups of the same name, so a preset's id
// occurs once in a reading.
limit_presets_reading parse_limit_presets(const std::string& text)
{
    limit_presets_reading reading;
    key_file keys(g_key_file_new());
    GError* error = nullptr;
    // Translations are kept: name[nl] is read whatever the user's language.
    if (!g_key_file_load_from_data(keys.get(), text.data(), text.size(), G_KEY_FILE_KEEP_TRANSLATIONS, &error)) {
        reading.refusal = error->message;
        g_error_free(error);
        return reading;
    }
    std::unique_ptr<gchar*, list_deleter> groups(g_key_file_get_groups(keys.get(), nullptr));
    for (gchar** group = groups.get(); group && *group; ++group)
        read_group(keys.get(), *group, reading);
    return reading;
}

limit_presets_reading read_limit_presets(const std::string& path)
{
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
        limit_presets_reading reading;
        reading.refusal = error->message;
        g_error_free(error);
        return reading;
    }
    // Built with the length, not up to the first null byte, so the parser gets the file's whole
    // contents.
    const std::string text(contents, length);
    g_free(contents);
    return parse_limit_presets(text);
}

std::vector<limit_preset> presets_for(const std::vector<limit_preset>& presets, const std::string& page,
                                      const std::string& indicator)
{
    std::vector<limit_preset> found;
    for (const limit_preset& preset : presets)
        if (preset.page == page && preset.indicator == indicator)
            found.push_back(preset);
    return found;
}

// Compares the days as texts. With valid_until 2024-12-31 the preset applies on 2024-12-31 and no
// longer on 2025-01-01.
bool applies_on(const limit_preset& preset, const std::string& day)
{
    return (preset.valid_from.empty() || preset.valid_from <= day)
           && (preset.valid_until.empty() || day <= preset.valid_until);
}

// The pointer returned points into `presets`: it holds only as long as that vector lives and is
// not changed.
const limit_preset* preset_of_limit(const std::vector<limit_preset>& presets, const std::string& page,
                                    const std::string& indicator, double limit, const std::string& day)
{
    const limit_preset* ended = nullptr;  // the one that ended last
    const limit_preset* to_come = nullptr; // the one that starts first
    for (const limit_preset& preset : presets) {
        // The limit must equal the preset's value exactly: 48.0 finds a preset of 48, 48.01 finds
        // none.
        if (preset.page != page || preset.indicator != indicator || preset.value != limit)
            continue;
        if (applies_on(preset, day))
            return &preset;
        // Days written YYYY-MM-DD compare as texts; a preset that does not
        // apply and has no last day starts after `day`.
        if (!preset.valid_until.empty() && preset.valid_until < day) {
            // For the day 2024-06-01, presets that ended on 2020-12-31 and 2022-12-31 leave the
            // second here. The strict comparison keeps the earlier one in the list when two ended
            // on the same day.
            if (!ended || ended->valid_until < preset.valid_until)
                ended = &preset;
        } else if (!to_come || preset.valid_from < to_come->valid_from)
            to_come = &preset;
    }
    // Reached only when no match applies on the day; a preset that has ended goes before one still
    // to come.
    return ended ? ended : to_come;
}

std::string local_day(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char day[32];
    // A failed conversion gives an empty text, which sorts before every written day.
    if (std::strftime(day, sizeof day, "%Y-%m-%d", &local) == 0)
        return {};
    return day;
}

namespace {

// The presets' texts in Dutch where the program's texts are.
bool in_dutch()
{
    // TRANSLATORS: the code of this catalogue's language (en, nl); the
    // presets of limits are named in it.
    return std::string(_("en")) == "nl";
}

} // namespace

// Falls back to the English name when a preset has no Dutch one; read_group lets no such preset
// through, but a caller may build one itself.
std::string preset_name(const limit_preset& preset)
{
    return in_dutch() && !preset.name_nl.empty() ? preset.name_nl : preset.name;
}

std::string preset_source(const limit_preset& preset) { return in_dutch() ? preset.source_nl : preset.source; }

std::string preset_validity(const limit_preset& preset)
{
    if (!preset.valid_from.empty() && !preset.valid_until.empty())
        return format_text(_("Valid from %s to %s"), preset.valid_from, preset.valid_until);
    if (!preset.valid_until.empty())
        return format_text(_("Valid until %s"), preset.valid_until);
    if (!preset.valid_from.empty())
        return format_text(_("Valid from %s"), preset.valid_from);
    return {};
}

// Tries three places in turn; the first two are relative, so they depend on the folder the program
// was started in.
std::vector<limit_preset> installed_limit_presets()
{
    std::string path = limit_presets_file_name;
    if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
        // The path keeps this value when the file is not beside the program either; reading it
        // then fails, and the refusal is reported below.
        path = std::string("data/") + limit_presets_file_name;
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
            if (gchar* program = g_file_read_link("/proc/self/exe", nullptr)) {
                gchar* folder = g_path_get_dirname(program);
                gchar* beside = g_build_filename(folder, limit_presets_file_name, nullptr);
                if (g_file_test(beside, G_FILE_TEST_EXISTS))
                    path = beside;
                g_free(beside);
                g_free(folder);
                g_free(program);
            }
    }
    limit_presets_reading reading = read_limit_presets(path);
    if (!reading.refusal.empty())
        std::fprintf(stderr, _("noisecalc: no presets of limits: %s\n"), reading.refusal.c_str());
    for (const preset_problem& problem : reading.problems)
        std::fprintf(stderr, _("noisecalc: %s: preset [%s] left out, at its key %s\n"), path.c_str(),
                     problem.group.c_str(), problem.key.c_str());
    // A plain return would copy the list, since it is a member of a local variable and not the
    // variable itself.
    return std::move(reading.presets);
}
