// What a calculation is for: the project, where it lies, for whom and by
// whom it is made, and notes. Kept in the calculation file, shown in the
// window's title, the report and the copied and printed results.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct project_details {
    std::string name;
    std::string location; // an address or coordinates
    std::string client;
    std::string author;
    std::string notes; // may hold line breaks

    bool operator==(const project_details& other) const;
    bool operator!=(const project_details& other) const { return !(*this == other); }
    // Whether any detail is set.
    bool any() const;
};

// One detail: its key in the file's [project] group and in --results, its
// label (untranslated), its member.
struct project_item {
    const char* key;
    const char* label;
    std::string project_details::*text;
};

// The details in the order in which they are shown.
extern const project_item project_items[5];

// The details that are set, each with its label in the user's language,
// in the order of project_items.
std::vector<std::pair<std::string, std::string>> project_rows(const project_details& details);

// The details that are set as lines of text: label and value separated by
// a tab, then a tab (the unit column of copied results); a line of the
// notes after the first on a line of its own, with an empty label.
std::string project_text(const project_details& details);
