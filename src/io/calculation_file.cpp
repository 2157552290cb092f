#include "io/calculation_file.h"

#include "io/field_value.h"
#include "io/number_text.h"
#include "io/output_file.h"

#include "core/format.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "core/translation.h"

int calculation_key_version(const char* key)
{
    // The check against a limit.
    static const char* const since_2[] = {
        "wt_limit",       "wt_rounding",    "in_limit",     "in_rounding",    "sp_limit",
        "sp_rounding",    "sp_limit_night", "sp_check_night", "rt_limit",     "rt_rounding",
        "rt_limit_night", "rt_check_night", "rt_deduction",
    };
    for (const char* added : since_2)
        if (std::strcmp(added, key) == 0)
            return 2;
    return 1;
}

namespace {

constexpr const char* version_group = "noisecalc";
constexpr const char* version_key = "version";
constexpr const char* page_key = "page";
constexpr const char* project_group = "project";

// The file's name for messages, in the user's encoding of file names.
std::string shown_name(const std::string& path)
{
    // Bytes that cannot be converted are replaced here, so the result suits messages but not
    // opening the file.
    gchar* name = g_filename_display_name(path.c_str());
    std::string shown = std::string("\u201c") + name + "\u201d";
    g_free(name);
    return shown;
}

// Leaves reading.file empty, which is how callers tell a refusal from a calculation.
file_reading refused(std::string why)
{
    file_reading reading;
    reading.refusal = std::move(why);
    return reading;
}

// Lets each early return of read_calculation_file free the key file.
struct key_file_deleter {
    void operator()(GKeyFile* keys) const { g_key_file_free(keys); }
};
using key_file = std::unique_ptr<GKeyFile, key_file_deleter>;

// A value of the key file as written, or nothing when the key is missing.
std::optional<std::string> raw_value(GKeyFile* keys, const char* group, const char* key)
{
    // The raw value keeps escapes such as \s as they stand in the file. Unknown entries are later
    // written as plain key=value lines, so unescaping here would change them on saving.
    gchar* value = g_key_file_get_value(keys, group, key, nullptr);
    if (!value)
        return std::nullopt;
    std::string text = value;
    g_free(value);
    return text;
}

// The keys of a group, each once: the key file lists a key given twice
// twice.
std::vector<std::string> keys_of(GKeyFile* keys, const char* group)
{
    std::vector<std::string> found;
    std::set<std::string> seen;
    gchar** list = g_key_file_get_keys(keys, group, nullptr, nullptr);
    for (gchar** key = list; key && *key; ++key)
        if (seen.insert(*key).second)
            found.push_back(*key);
    g_strfreev(list);
    return found;
}

std::string number_text(double value) { return shortest_number_text(value); }

// A key that this version does not know, kept for the next save.
std::string unknown_key(const std::string& key, const std::string& group)
{
    return format_text(_("Unknown key %s in [%s]: kept, and written again on saving"), key, group);
}

// The keys that a text gives more than once within a group (a group given
// twice counts as one, as the key file joins them), with every value as
// written, in order. The key file itself keeps only the last.
using repeats = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;
repeats repeated_keys(const std::string& text)
{
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> all;
    std::string group;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = text.find_first_not_of(" \t\r", at);
        if (first != std::string::npos && first < end && text[first] != '#') {
            if (text[first] == '[') {
                const std::size_t close = text.find(']', first);
                if (close != std::string::npos && close < end)
                    group = text.substr(first + 1, close - first - 1);
            } else {
                const std::size_t equals = text.find('=', first);
                if (equals != std::string::npos && equals < end) {
                    std::size_t key_end = equals;
                    while (key_end > first && (text[key_end - 1] == ' ' || text[key_end - 1] == '\t'))
                        --key_end;
                    std::size_t value_at = text.find_first_not_of(" \t", equals + 1);
                    if (value_at == std::string::npos || value_at > end)
                        value_at = end;
                    std::size_t value_end = end;
                    if (value_end > value_at && text[value_end - 1] == '\r')
                        --value_end;
                    all[{group, text.substr(first, key_end - first)}].push_back(
                        text.substr(value_at, value_end - value_at));
                }
            }
        }
        at = end + 1;
    }
    repeats found;
    for (auto& [where, values] : all)
        if (values.size() > 1)
            found.emplace(where, std::move(values));
    return found;
}

// The group of a page's reference: [road.reference].
std::string reference_group(const char* page) { return std::string(page) + ".reference"; }

// Reads the inputs of one page from a group (the page's own, or that of its
// reference), starting from the example figures; notes each change to what
// the file says, in the user's language, under the page's title as given.
// A key newer than the file's version takes its example figure unsaid.
template <class Page, class Inputs>
void read_group(GKeyFile* keys, const Page& page, const std::string& group_name, const std::string& title,
                Inputs& inputs, const repeats& repeated, int version, calculation_file& file,
                file_reading& reading)
{
    const char* const group = group_name.c_str();
    std::vector<std::string>& changes = reading.changes;
    std::set<std::string> known;
    for (const auto& field : page) {
        if (!field.is_input())
            continue;
        known.insert(field.id);
        const bool choice = field.kind == field_kind::choice;
        const auto change = [&](const std::string& what) {
            // TRANSLATORS: a change made on opening a file: the page, the
            // field's label, its key in the file, and what was changed.
            changes.push_back(format_text(_("%s, %s (%s): %s"), title, _(field.label), field.id, what));
            ++reading.substituted;
        };
        // Written only into a change: most files change nothing.
        const auto example = [&field] { return number_text(field.example); };
        const std::optional<std::string> text = raw_value(keys, group, field.id);
        if (!text) {
            // A key newer than the file keeps its example figure: nothing
            // the file says is replaced.
            if (calculation_key_version(field.id) <= version)
                change(format_text(choice ? _("missing; row %s is used") : _("missing; %s is used"), example()));
            continue;
        }
        const auto again = repeated.find({group_name, field.id});
        if (again != repeated.end())
            change(format_text(_("given %s times; the last, \u201c%s\u201d, is read"),
                               std::to_string(again->second.size()), *text));
        const field_value read =
            field_value_of(read_number_text(*text), choice, field.lower, field.upper, field.digits);
        switch (read.kind) {
        case field_value::not_number:
            change(format_text(choice ? _("\u201c%s\u201d is not a row number; row %s is used")
                                      : _("\u201c%s\u201d is not a number; %s is used"),
                               *text, example()));
            continue;
        case field_value::not_row:
            change(format_text(_("\u201c%s\u201d is not a row number; row %s is used"), *text, example()));
            continue;
        case field_value::below:
            if (choice)
                change(format_text(_("\u201c%s\u201d is before the first row %s; row %s is used"), *text,
                                   number_text(field.lower), number_text(field.lower)));
            else
                change(value_change_text(read.kind, *text, number_text(read.value), field.unit));
            break;
        case field_value::above:
            if (choice)
                change(format_text(_("\u201c%s\u201d is beyond the last row %s; row %s is used"), *text,
                                   number_text(field.upper), number_text(field.upper)));
            else
                change(value_change_text(read.kind, *text, number_text(read.value), field.unit));
            break;
        case field_value::rounded:
            change(value_change_text(read.kind, *text, number_text(read.value), field.unit));
            break;
        case field_value::as_given:
            break;
        }
        field.set(inputs, read.value);
    }
    for (const std::string& key : keys_of(keys, group)) {
        if (known.count(key))
            continue;
        file.unknown.push_back({group, key, raw_value(keys, group, key.c_str()).value_or("")});
        changes.push_back(unknown_key(key, group));
    }
}

// Reads a page from its group, and its reference from the reference's
// group where the file has one.
template <class Page>
void read_page(GKeyFile* keys, const Page& page, const repeats& repeated, int version, calculation_file& file,
               file_reading& reading)
{
    if (!g_key_file_has_group(keys, page.key)) {
        reading.changes.push_back(format_text(_("%s: the file has no [%s] group; the page keeps its example "
                                                "figures"),
                                              _(page.title), page.key));
        ++reading.substituted;
    } else {
        read_group(keys, page, page.key, _(page.title), file.values.*page.inputs, repeated, version, file, reading);
    }
    const std::string reference = reference_group(page.key);
    if (g_key_file_has_group(keys, reference.c_str())) {
        auto& kept = file.values.*page.reference;
        kept.emplace();
        // TRANSLATORS: the title of a page's reference in the changes made
        // on opening a file.
        read_group(keys, page, reference, format_text(_("%s (reference)"), _(page.title)), *kept, repeated,
                   version, file, reading);
    }
}

// Reads the project details, texts with the key file's escapes (\n a line
// break). A file without the group has none, and nothing is changed.
void read_project(GKeyFile* keys, const repeats& repeated, calculation_file& file, file_reading& reading)
{
    if (!g_key_file_has_group(keys, project_group))
        return;
    std::set<std::string> known;
    for (const project_item& item : project_items) {
        known.insert(item.key);
        const auto change = [&](const std::string& what) {
            reading.changes.push_back(format_text(_("%s, %s (%s): %s"), _("Project details"), _(item.label),
                                                  item.key, what));
            ++reading.substituted;
        };
        const auto again = repeated.find({project_group, item.key});
        if (again != repeated.end())
            change(format_text(_("given %s times; the last, \u201c%s\u201d, is read"),
                               std::to_string(again->second.size()), again->second.back()));
        GError* error = nullptr;
        gchar* text = g_key_file_get_string(keys, project_group, item.key, &error);
        if (error && error->code == G_KEY_FILE_ERROR_INVALID_VALUE) {
            // A backslash that starts no escape: the text as written.
            const std::string written = raw_value(keys, project_group, item.key).value_or("");
            file.project.*item.text = written;
            change(format_text(_("\u201c%s\u201d holds a backslash that starts no escape; it is read as "
                                 "written"),
                               written));
        } else if (text) {
            file.project.*item.text = text;
        }
        g_free(text);
        if (error)
            g_error_free(error);
    }
    for (const std::string& key : keys_of(keys, project_group)) {
        if (known.count(key))
            continue;
        file.unknown.push_back({project_group, key, raw_value(keys, project_group, key.c_str()).value_or("")});
        reading.changes.push_back(unknown_key(key, project_group));
    }
}

// Says each key given more than once in a group that no page reads.
void note_unknown_repeats(const repeats& repeated, const std::set<std::string>& pages, file_reading& reading)
{
    for (const auto& [where, values] : repeated) {
        if (pages.count(where.first))
            continue;
        reading.changes.push_back(format_text(_("Key %s in [%s] is given %s times; the last, \u201c%s\u201d, "
                                                "is kept"),
                                              where.second, where.first, std::to_string(values.size()),
                                              values.back()));
        ++reading.substituted;
    }
}

} // namespace

file_reading read_calculation_file(const std::string& path)
{
    const std::string name = shown_name(path);
    GStatBuf status;
    if (g_stat(path.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return refused(format_text(_("%s was not found."), name));
        return refused(format_text(_("%s cannot be read: %s."), name, g_strerror(error)));
    }
    if (S_ISDIR(status.st_mode))
        return refused(format_text(_("%s is a folder, not a calculation file."), name));
    if (!S_ISREG(status.st_mode))
        return refused(format_text(_("%s is not a regular file."), name));
    const std::string too_large = format_text(_("%s is larger than 1 MiB: not a calculation file."), name);
    if (status.st_size > calculation_file_limit)
        return refused(too_large);

    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
        const std::string why = format_text(_("%s cannot be read: %s."), name, error->message);
        g_error_free(error);
        return refused(why);
    }
    std::string text(contents, length);
    g_free(contents);
    // A byte-order mark, as some editors write at the start of UTF-8.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    if (text.empty())
        return refused(format_text(_("%s is empty."), name));
    if (text.size() > static_cast<unsigned long long>(calculation_file_limit))
        return refused(too_large);
    if (text.find('\0') != std::string::npos)
        return refused(format_text(_("%s is not a text file: not a calculation file."), name));
    if (!g_utf8_validate(text.data(), text.size(), nullptr))
        return refused(format_text(_("%s is not UTF-8 text: not a calculation file."), name));

    // Every line this program writes ends in a line break: a last line
    // without one was cut off, and what it says may be cut short.
    std::string cut_off;
    bool truncated = false;
    if (text.back() != '\n') {
        const std::size_t last = text.rfind('\n');
        const std::size_t from = last == std::string::npos ? 0 : last + 1;
        cut_off = text.substr(from);
        text.erase(from);
        truncated = true;
    }

    key_file keys(g_key_file_new());
    if (!g_key_file_load_from_data(keys.get(), text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
        const std::string why = format_text(_("%s is not a calculation file: %s."), name, error->message);
        g_error_free(error);
        return refused(why);
    }
    if (!g_key_file_has_group(keys.get(), version_group))
        return refused(format_text(_("%s is not a calculation file: it has no [noisecalc] group."), name));
    const std::optional<std::string> version = raw_value(keys.get(), version_group, version_key);
    if (!version)
        return refused(format_text(_("%s is not a calculation file: its [noisecalc] group gives no version."), name));
    const number_reading read = read_number_text(*version);
    const bool whole = read.kind != number_reading::not_number && std::trunc(read.value) == read.value;
    if (whole && read.value > calculation_file_version)
        return refused(format_text(_("%s was made by a newer version of noisecalc (file version %s); this "
                                     "version reads version %s."),
                                   name, *version, std::to_string(calculation_file_version)));
    if (!whole || read.value < 1)
        return refused(format_text(_("%s is not a calculation file: its version \u201c%s\u201d is unknown."), name, *version));

    file_reading reading;
    if (truncated) {
        // At most 60 characters of it.
        const glong length = g_utf8_strlen(cut_off.c_str(), -1);
        gchar* start = g_utf8_substring(cut_off.c_str(), 0, std::min<glong>(length, 60));
        const std::string shown = length > 60 ? std::string(start) + "\u2026" : start;
        g_free(start);
        reading.changes.push_back(format_text(_("The file is truncated: its last line \u201c%s\u201d is cut off "
                                                "and not read"),
                                              shown));
        ++reading.substituted;
    }
    const repeats repeated = repeated_keys(text);
    calculation_file file;
    std::set<std::string> known_groups = {version_group, project_group};
    read_project(keys.get(), repeated, file, reading);
    for_each_page([&](const auto& page) {
        known_groups.insert(page.key);
        known_groups.insert(reference_group(page.key));
        read_page(keys.get(), page, repeated, static_cast<int>(read.value), file, reading);
    });
    std::set<std::string> page_groups = known_groups;
    page_groups.erase(version_group);
    note_unknown_repeats(repeated, page_groups, reading);
    if (const std::optional<std::string> shown = raw_value(keys.get(), version_group, page_key)) {
        for_each_page([&](const auto& page) {
            if (*shown == page.key)
                file.page = *shown;
        });
        if (file.page.empty()) {
            reading.changes.push_back(format_text(_("The page \u201c%s\u201d that [noisecalc] names is unknown; the "
                                                    "first page is shown"),
                                                  *shown));
            ++reading.substituted;
        }
    }
    for (const std::string& key : keys_of(keys.get(), version_group))
        if (key != version_key && key != page_key) {
            file.unknown.push_back({version_group, key, raw_value(keys.get(), version_group, key.c_str()).value_or("")});
            reading.changes.push_back(unknown_key(key, version_group));
        }

    gchar** groups = g_key_file_get_groups(keys.get(), nullptr);
    for (gchar** group = groups; *group; ++group) {
        if (known_groups.count(*group))
            continue;
        const std::vector<std::string> group_keys = keys_of(keys.get(), *group);
        if (group_keys.empty())
            file.unknown.push_back({*group, "", ""});
        for (const std::string& key : group_keys)
            file.unknown.push_back({*group, key, raw_value(keys.get(), *group, key.c_str()).value_or("")});
        reading.changes.push_back(format_text(nc_plural("Unknown group [%s] with %s key: kept, and written again "
                                                        "on saving",
                                                        "Unknown group [%s] with %s keys: kept, and written again "
                                                        "on saving",
                                                        group_keys.size()),
                                              *group, std::to_string(group_keys.size())));
    }
    g_strfreev(groups);
    reading.file = std::move(file);
    return reading;
}

namespace {

// A comment line: '#', then the text on one line.
std::string comment(std::string text)
{
    // A line break inside the text would end the comment, and the rest would be read as a line of
    // the key file.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return "# " + text + "\n";
}

// The unknown entries by group, each as key=value lines in the order read:
// one pass over them, however many groups there are.
std::map<std::string, std::string> unknown_lines(const calculation_file& file)
{
    std::map<std::string, std::string> lines;
    for (const unknown_entry& entry : file.unknown) {
        std::string& group = lines[entry.group];
        if (!entry.key.empty())
            group += entry.key + "=" + entry.value + "\n";
    }
    return lines;
}

// A text as a key file writes it: line breaks, tabs and backslashes as
// escapes, a space at the start kept.
std::string escaped_text(const std::string& text)
{
    key_file keys(g_key_file_new());
    g_key_file_set_string(keys.get(), project_group, "text", text.c_str());
    return raw_value(keys.get(), project_group, "text").value_or("");
}

} // namespace

// The file is the same in every language: its comments are in English.
std::string calculation_file_text(const calculation_file& file)
{
    const std::map<std::string, std::string> unknown = unknown_lines(file);
    const auto lines_of = [&unknown](const std::string& group) {
        const auto found = unknown.find(group);
        return found == unknown.end() ? std::string() : found->second;
    };
    std::string text = comment("A noisecalc calculation. Numbers are written with a decimal point; a choice is "
                               "its row, 0 being the first.");
    text += std::string("[") + version_group + "]\n" + version_key + "=" +
            std::to_string(calculation_file_version) + "\n";
    if (!file.page.empty())
        text += std::string(page_key) + "=" + file.page + "\n";
    text += lines_of(version_group);
    text += std::string("\n[") + project_group + "]\n";
    for (const project_item& item : project_items)
        text += comment(std::string(item.label)) + item.key + "=" + escaped_text(file.project.*item.text) + "\n";
    text += lines_of(project_group);
    std::set<std::string> written = {version_group, project_group};
    for_each_page([&](const auto& page) {
        const auto write_group = [&](const std::string& group, const auto& inputs) {
            written.insert(group);
            text += "\n[" + group + "]\n";
            for (const auto& field : page) {
                if (!field.is_input())
                    continue;
                if (field.kind == field_kind::choice)
                    text += comment(std::string(field.label) + ", row 0 to " + number_text(field.upper));
                else if (*field.unit)
                    text += comment(std::string(field.label) + ", " + field.unit);
                else
                    text += comment(field.label);
                text += std::string(field.id) + "=" + number_text(field.value(inputs)) + "\n";
            }
            text += lines_of(group);
        };
        write_group(page.key, file.values.*page.inputs);
        // The reference with the same keys, in a group of its own.
        if (const auto& reference = file.values.*page.reference)
            write_group(reference_group(page.key), *reference);
        // Keys unknown in the group of a reference forgotten go with it.
        written.insert(reference_group(page.key));
    });
    for (const unknown_entry& entry : file.unknown) {
        if (written.count(entry.group))
            continue;
        written.insert(entry.group);
        text += "\n[" + entry.group + "]\n" + lines_of(entry.group);
    }
    return text;
}

std::string write_calculation_file(const std::string& path, const calculation_file& file)
{
    const std::string failure = write_output(path, calculation_file_text(file));
    if (failure.empty())
        return {};
    return format_text(_("%s cannot be saved: %s."), shown_name(path), failure);
}
