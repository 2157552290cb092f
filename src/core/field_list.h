// The fields of every page, listed once in fields.inc (generated from the
// interface tables by tools/make_ui.py), and what is made of those lists:
// the members of a page's inputs struct, and one table per page of all its
// fields in reading order.
#pragma once

#include "core/fields.inc"

#include <cstddef>

// Expansions of a page's field list into the members of its `inputs`
// struct, each holding the example figure as a fresh start does.
#define NC_INPUT_SPIN(id, label, unit, lower, upper, step, digits, example) double id = example;
#define NC_INPUT_CHOICE(id, label, rows, example_row) int id = example_row;
#define NC_INPUT_NONE(...)

enum class field_kind { spin, choice, result, swatch };

// The text of a choice's row as the field list gives it (untranslated), by
// the choice's id; null for another id or a row it does not have.
const char* choice_row_text(const char* id, int row);

// One field of a page. An input (spin or choice) reaches its member of the
// page's inputs; a result or swatch is found in the page's result formats
// by its id.
template <class Inputs> struct page_field {
    field_kind kind;
    const char* id; // the widget's ID, the key in a calculation file
    const char* label;
    const char* unit; // may be empty
    double lower;     // inputs: the range; a choice's rows are 0 to rows - 1
    double upper;
    int digits; // decimals the window shows of a spin value
    double example;
    double Inputs::*number; // a spin's member
    int Inputs::*row;       // a choice's member

    bool is_input() const { return number || row; }
    double value(const Inputs& in) const { return number ? in.*number : in.*row; }
    // Sets an input to a value within its range (for a choice, a whole row).
    void set(Inputs& in, double value) const
    {
        if (number)
            in.*number = value;
        else
            in.*row = static_cast<int>(value);
    }
};

#define NC_FIELD_SPIN(id, label, unit, lower, upper, step, digits, example)    \
    {field_kind::spin, #id, label, unit, lower, upper, digits, example, &inputs::id, nullptr},
#define NC_FIELD_CHOICE(id, label, rows, example_row)                          \
    {field_kind::choice, #id, label, "", 0, (rows) - 1, 0, example_row, nullptr, &inputs::id},
#define NC_FIELD_RESULT(id, label, unit)                                       \
    {field_kind::result, #id, label, unit, 0, 0, 0, 0, nullptr, nullptr},
#define NC_FIELD_SWATCH(id, label)                                             \
    {field_kind::swatch, #id, label, "", 0, 0, 0, 0, nullptr, nullptr},
#define NC_FIELD_RESULT_EXISTS(id, ...)                                        \
    static_assert(sizeof(results::id) > 0, "a result of the page");
#define NC_FIELD_SKIP(...)

// Within a page's namespace, after its inputs and results: the table of
// its fields, with a check that each result and swatch is a member of its
// results.
#define NC_PAGE_FIELDS(LIST)                                                   \
    LIST(NC_FIELD_SKIP, NC_FIELD_SKIP, NC_FIELD_RESULT_EXISTS, NC_FIELD_RESULT_EXISTS) \
    inline const page_field<inputs> fields[] = {                               \
        LIST(NC_FIELD_SPIN, NC_FIELD_CHOICE, NC_FIELD_RESULT, NC_FIELD_SWATCH)};
