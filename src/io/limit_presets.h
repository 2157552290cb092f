// The presets of the check against a limit: the file `limits` installed
// with the program, a UTF-8 key file with one group per preset (see the
// file's own head for its keys). Changed rules are a change of that file.
#pragma once

#include <ctime>
#include <string>
#include <vector>

constexpr const char* limit_presets_file_name = "limits";

struct limit_preset {
    std::string id;        // the group's name
    std::string page;      // wind, industry, railway or road
    std::string indicator; // Lden or Lnight; level on the industry page
    double value = 0;      // in the page's unit
    std::string name;      // English
    std::string name_nl;   // Dutch
    std::string source;    // English
    std::string source_nl; // Dutch; the English one where the file has none
    std::string valid_from;  // YYYY-MM-DD, or empty where not known
    std::string valid_until; // YYYY-MM-DD, the last day; empty while it applies
};

// Why a group was not taken as a preset; a group may have several.
struct preset_problem {
    enum kind {
        missing,           // the key is not there (or empty where it may not be)
        not_number,        // value is not a number with a decimal point
        not_date,          // not a date YYYY-MM-DD of the calendar
        unknown_page,      // page is none of the four
        unknown_indicator, // the page has no level of that indicator
        dates_reversed,    // valid_until lies before valid_from
        unknown_key,       // a key this program does not read
    };
    std::string group;
    std::string key;
    kind what;
    std::string value; // as written; empty for a missing key
};

struct limit_presets_reading {
    // Why the file could not be read at all (GLib's message); empty when it
    // was read.
    std::string refusal;
    // The presets of the groups without problems, in the file's order.
    std::vector<limit_preset> presets;
    // Every problem of the groups left out.
    std::vector<preset_problem> problems;
};

limit_presets_reading read_limit_presets(const std::string& path);
limit_presets_reading parse_limit_presets(const std::string& text);

// The presets of a page and indicator, in the file's order.
std::vector<limit_preset> presets_for(const std::vector<limit_preset>& presets, const std::string& page,
                                      const std::string& indicator);

// Whether a preset applied on a day (YYYY-MM-DD): from valid_from, where
// given, to valid_until, where given, both included.
bool applies_on(const limit_preset& preset, const std::string& day);

// The preset a limit comes from: of the page and indicator, with the
// limit's value. Where several have it, the first that applies on `day`
// (YYYY-MM-DD); where none applies then, the one that ended last; where
// none has ended yet, the one that starts first. Null where no preset has
// the value: the limit is the user's own value.
const limit_preset* preset_of_limit(const std::vector<limit_preset>& presets, const std::string& page,
                                    const std::string& indicator, double limit, const std::string& day);

// A day as YYYY-MM-DD in the local time zone.
std::string local_day(std::time_t when);

// A preset's name and its source in the language of the program's texts.
std::string preset_name(const limit_preset& preset);
std::string preset_source(const limit_preset& preset);
// When a preset applied, in the user's language ("Valid from … to …");
// empty where the file gives neither day.
std::string preset_validity(const limit_preset& preset);

// The presets installed with the program: the file `limits` in the folder
// the program runs in (the installed data folder), data/limits there (a
// build run from the sources), or the file beside the program (a build
// run from anywhere). A file that cannot be read, or groups left out of
// it, are said on standard error; the pages then offer what was read.
std::vector<limit_preset> installed_limit_presets();
