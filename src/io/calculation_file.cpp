#include "io/calculation_file.h"

#include "io/number_text.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <set>

#include "core/translation.h"

namespace {

constexpr const char* version_group = "noisecalc";
constexpr const char* version_key = "version";
constexpr const char* page_key = "page";

// The file's name for messages, in the user's encoding of file names.
std::string shown_name(const std::string& path)
{
    gchar* name = g_filename_display_name(path.c_str());
    std::string shown = std::string("\u201c") + name + "\u201d";
    g_free(name);
    return shown;
}

file_reading refused(std::string why)
{
    file_reading reading;
    reading.refusal = std::move(why);
    return reading;
}

struct key_file_deleter {
    void operator()(GKeyFile* keys) const { g_key_file_free(keys); }
};
using key_file = std::unique_ptr<GKeyFile, key_file_deleter>;

// A value of the key file as written, or nothing when the key is missing.
std::optional<std::string> raw_value(GKeyFile* keys, const char* group, const char* key)
{
    gchar* value = g_key_file_get_value(keys, group, key, nullptr);
    if (!value)
        return std::nullopt;
    std::string text = value;
    g_free(value);
    return text;
}

std::vector<std::string> keys_of(GKeyFile* keys, const char* group)
{
    std::vector<std::string> found;
    gchar** list = g_key_file_get_keys(keys, group, nullptr, nullptr);
    for (gchar** key = list; key && *key; ++key)
        found.push_back(*key);
    g_strfreev(list);
    return found;
}

std::string number_text(double value) { return shortest_number_text(value); }

// A key that this version does not know, kept for the next save.
std::string unknown_key(const std::string& key, const std::string& group)
{
    return format_text(_("Unknown key %s in [%s]: kept, and written again on saving."), key, group);
}

// Reads the inputs of one page from its group, starting from the example
// figures; notes each change to what the file says, in the user's language.
template <class Page>
void read_page(GKeyFile* keys, const Page& page, calculation_file& file, std::vector<std::string>& changes)
{
    auto& inputs = file.values.*page.inputs;
    if (!g_key_file_has_group(keys, page.key)) {
        changes.push_back(format_text(_("%s: the file has no [%s] group; the page keeps its example figures."),
                                      _(page.title), page.key));
        return;
    }
    std::set<std::string> known;
    for (const auto& field : page) {
        if (!field.is_input())
            continue;
        known.insert(field.id);
        const bool choice = field.kind == field_kind::choice;
        const auto change = [&](const std::string& what) {
            // TRANSLATORS: a change made on opening a file: the page, the
            // field's label, its key in the file, and what was changed.
            changes.push_back(format_text(_("%s, %s (%s): %s"), _(page.title), _(field.label), field.id, what));
        };
        // Written only into a change: most files change nothing.
        const auto example = [&field] { return number_text(field.example); };
        const std::optional<std::string> text = raw_value(keys, page.key, field.id);
        if (!text) {
            change(format_text(choice ? _("missing; the example row %s is used.")
                                      : _("missing; the example value %s is used."),
                               example()));
            continue;
        }
        const number_reading read = read_number_text(*text);
        if (read.kind == number_reading::not_number) {
            change(format_text(choice ? _("\u201c%s\u201d is not a number; the example row %s is used.")
                                      : _("\u201c%s\u201d is not a number; the example value %s is used."),
                               *text, example()));
            continue;
        }
        if (choice && read.kind == number_reading::number && std::trunc(read.value) != read.value) {
            change(format_text(_("\u201c%s\u201d is not a row number; the example row %s is used."), *text,
                               example()));
            continue;
        }
        double value = read.value;
        if (value < field.lower) {
            change(format_text(choice ? _("\u201c%s\u201d is below the lowest row %s, which is used.")
                                      : _("\u201c%s\u201d is below the lowest value %s, which is used."),
                               *text, number_text(field.lower)));
            value = field.lower;
        } else if (value > field.upper) {
            change(format_text(choice ? _("\u201c%s\u201d is above the highest row %s, which is used.")
                                      : _("\u201c%s\u201d is above the highest value %s, which is used."),
                               *text, number_text(field.upper)));
            value = field.upper;
        }
        field.set(inputs, value);
    }
    for (const std::string& key : keys_of(keys, page.key)) {
        if (known.count(key))
            continue;
        file.unknown.push_back({page.key, key, raw_value(keys, page.key, key.c_str()).value_or("")});
        changes.push_back(unknown_key(key, page.key));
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
    const std::string text(contents, length);
    g_free(contents);
    if (text.empty())
        return refused(format_text(_("%s is empty."), name));
    if (text.size() > static_cast<unsigned long long>(calculation_file_limit))
        return refused(too_large);
    if (text.find('\0') != std::string::npos)
        return refused(format_text(_("%s is not a text file: not a calculation file."), name));
    if (!g_utf8_validate(text.data(), text.size(), nullptr))
        return refused(format_text(_("%s is not UTF-8 text: not a calculation file."), name));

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
    calculation_file file;
    std::set<std::string> known_groups = {version_group};
    for_each_page([&](const auto& page) {
        known_groups.insert(page.key);
        read_page(keys.get(), page, file, reading.changes);
    });
    if (const std::optional<std::string> shown = raw_value(keys.get(), version_group, page_key)) {
        for_each_page([&](const auto& page) {
            if (*shown == page.key)
                file.page = *shown;
        });
        if (file.page.empty())
            reading.changes.push_back(format_text(_("The page \u201c%s\u201d that [noisecalc] names is unknown; the "
                                                    "first page is shown."),
                                                  *shown));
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
                                                        "on saving.",
                                                        "Unknown group [%s] with %s keys: kept, and written again "
                                                        "on saving.",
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
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return "# " + text + "\n";
}

// The unknown entries of one group, as key=value lines.
std::string unknown_lines(const calculation_file& file, const std::string& group)
{
    std::string lines;
    for (const unknown_entry& entry : file.unknown)
        if (entry.group == group && !entry.key.empty())
            lines += entry.key + "=" + entry.value + "\n";
    return lines;
}

} // namespace

// The file is the same in every language: its comments are in English.
std::string calculation_file_text(const calculation_file& file)
{
    std::string text = comment("A noisecalc calculation. Numbers are written with a decimal point; a choice is "
                               "its row, 0 being the first.");
    text += std::string("[") + version_group + "]\n" + version_key + "=" +
            std::to_string(calculation_file_version) + "\n";
    if (!file.page.empty())
        text += std::string(page_key) + "=" + file.page + "\n";
    text += unknown_lines(file, version_group);
    std::set<std::string> written = {version_group};
    for_each_page([&](const auto& page) {
        written.insert(page.key);
        const auto& inputs = file.values.*page.inputs;
        text += std::string("\n[") + page.key + "]\n";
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
        text += unknown_lines(file, page.key);
    });
    for (const unknown_entry& entry : file.unknown) {
        if (written.count(entry.group))
            continue;
        written.insert(entry.group);
        text += "\n[" + entry.group + "]\n" + unknown_lines(file, entry.group);
    }
    return text;
}

std::string write_calculation_file(const std::string& path, const calculation_file& file)
{
    const std::string text = calculation_file_text(file);
    GError* error = nullptr;
    if (g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), &error))
        return {};
    const std::string why = format_text(_("%s cannot be saved: %s."), shown_name(path), error->message);
    g_error_free(error);
    return why;
}
