// The calculation file: the inputs of every page in a UTF-8 key file,
// extension .noisecalc. A group [noisecalc] holds the version of the format
// and the page shown at saving (page=road; left out when none is named);
// then one group per page ([wind], [cumulation], [industry], [railway],
// [road]) holds its inputs by widget ID: a number with a decimal point, a
// choice as its row (0 first). A page's reference follows its group in a
// group of its own with the same keys ([road.reference]); a page without a
// reference has none. A comment above each key gives the field's label and
// unit.
#pragma once

#include "core/calculation.h"
#include "io/project_details.h"

#include <optional>
#include <string>
#include <vector>

constexpr const char* calculation_file_extension = ".noisecalc";
// Version 2 added the check against a limit: the keys that
// calculation_key_version gives as 2. A key that a file's version did not
// have yet takes its example figure, without a change.
constexpr int calculation_file_version = 2;

// The version of the format that first had a page's key; 1 for the keys of
// the first version and for any key not known.
int calculation_key_version(const char* key);
// Larger files are refused before they are read.
constexpr long long calculation_file_limit = 1024 * 1024;

// A group and key of a file that this version does not know, with its value
// as written; kept so that saving again writes it back. A group without
// keys has an empty key.
struct unknown_entry {
    std::string group;
    std::string key;
    std::string value;
};

struct calculation_file {
    calculation values; // fresh: the example figures
    // The key of the page shown (wind, cumulation, industry, railway,
    // road); empty when the file names none.
    std::string page;
    project_details project; // empty unless the file gives them
    std::vector<unknown_entry> unknown;
};

struct file_reading {
    // The calculation read, or nothing when the file was refused.
    std::optional<calculation_file> file;
    // Why the file was refused; empty when it was read.
    std::string refusal;
    // Every change made to what a usable file says, one line each: a value
    // held to its field's range or rounded to the decimals the field shows,
    // a missing, unreadable or repeated value, a truncated last line, an
    // unknown group or key kept, an unknown page.
    std::vector<std::string> changes;
    // How many of the changes replaced a value the file gives or lacks (all
    // but the unknown groups and keys kept): the file's figures were not
    // all used as written.
    std::size_t substituted = 0;
};

// Reads a calculation file. Starts from the example figures, so the same
// file always gives the same inputs. A file is refused as a whole, changing
// nothing, when it is not found, unreadable, a folder, empty, larger than
// calculation_file_limit, not text, not a key file, not a calculation, or
// made by a newer version.
file_reading read_calculation_file(const std::string& path);

// The text of a calculation file.
std::string calculation_file_text(const calculation_file& file);

// Writes a calculation file as an output_file: through a temporary file
// that replaces the target only when complete, keeping the target's
// permissions and following a symbolic link. Returns the reason of a
// failure, or an empty string.
std::string write_calculation_file(const std::string& path, const calculation_file& file);
