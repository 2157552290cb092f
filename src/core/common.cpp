/*
 * Finds a choice's row text by linear search through a table expanded from one macro list, and
 * clamps numbers to colour channels.
 */
#include "core/common.h"
#include "core/field_list.h"

#include <vector>

namespace {

struct choice_rows {
    const char* id;
    std::vector<const char*> rows;
};
#define NC_CHOICE_ROWS(id, ...) {#id, {__VA_ARGS__}},
const choice_rows all_choice_rows[] = {CHOICE_ROW_TEXTS(NC_CHOICE_ROWS)};
#undef NC_CHOICE_ROWS

} // namespace

const char* choice_row_text(const char* id, int row)
{
    for (const choice_rows& choice : all_choice_rows)
        if (std::strcmp(choice.id, id) == 0 && row >= 0 && row < static_cast<int>(choice.rows.size()))
            return choice.rows[static_cast<std::size_t>(row)];
    return nullptr;
}

unsigned nc_colour_channel(double value, unsigned lowest)
{
    // Negated so that a NaN, for which >= is false, returns here too; with lowest 16, 16.9 gives
    // 16.
    if (!(value >= lowest + 1.0))
        return lowest;
    if (value >= 255)
        return 255;
    return static_cast<unsigned>(value);
}
