// Comma-separated values: one record per line, a field quoted when it holds
// the separator, a double quote, a line break or spaces at either end. A
// text that a spreadsheet would take for a formula (beginning with =, +, -,
// @, a tab or a carriage return) is quoted with an apostrophe in front, so
// that it stays text; a number is written as it is.
#pragma once

#include <string>
#include <vector>

// A field of a record: a text, or a number written as text.
struct csv_cell {
    csv_cell(std::string value, bool is_number = false) : text(std::move(value)), number(is_number) {}
    csv_cell(const char* value) : text(value) {}
    std::string text;
    bool number = false;
};

// A field as it goes into a record; a double quote inside is doubled.
std::string csv_field(const csv_cell& cell, char separator = ',');

// A record of fields, ended by a line break ("\n").
std::string csv_record(const std::vector<csv_cell>& cells, char separator = ',');
