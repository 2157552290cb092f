/*
 * Compares, tests and lists a project's details by walking one table of member pointers,
 * project_items, so that the loops name no member themselves. project_text() builds on
 * project_rows(), which has already left out the empty details and translated the labels. A new
 * detail needs an entry in the table, or equality, any() and the texts pass over it.
 */
#include "io/project_details.h"

#include "core/translation.h"

const project_item project_items[5] = {
    {"name", N_("Project"), &project_details::name},
    {"location", N_("Location"), &project_details::location},
    {"client", N_("Client"), &project_details::client},
    {"author", N_("Author"), &project_details::author},
    {"notes", N_("Notes"), &project_details::notes},
};

bool project_details::operator==(const project_details& other) const
{
    for (const project_item& item : project_items)
        if (this->*item.text != other.*item.text)
            return false;
    return true;
}

bool project_details::any() const
{
    for (const project_item& item : project_items)
        if (!(this->*item.text).empty())
            return true;
    return false;
}

std::vector<std::pair<std::string, std::string>> project_rows(const project_details& details)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const project_item& item : project_items)
        if (!(details.*item.text).empty())
            rows.emplace_back(_(item.label), details.*item.text);
    return rows;
}

std::string project_text(const project_details& details)
{
    std::string text;
    for (auto [label, value] : project_rows(details)) {
        // A value of nothing but line breaks ends up empty here and still gives one line with its
        // label.
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        std::string shown = label;
        std::size_t at = 0;
        // With <= an empty value gets its one pass. “a\n\nb” gives three lines, the middle one
        // empty, and only the first carries the label.
        while (at <= value.size()) {
            std::size_t end = value.find('\n', at);
            if (end == std::string::npos)
                end = value.size();
            std::string line = value.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A tab inside the value would add a column to the line.
            for (char& c : line)
                if (c == '\t')
                    c = ' ';
            text += shown + "\t" + line + "\t\n";
            shown.clear();
            at = end + 1;
        }
    }
    return text;
}
