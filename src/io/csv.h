// Comma-separated values: one record per line, a field quoted when it holds
// a comma, a double quote, a line break or spaces at either end.
#pragma once

#include <string>
#include <vector>

// A field as it goes into a record; a double quote inside is doubled.
std::string csv_field(const std::string& text);

// A record of fields, ended by a line break ("\n").
std::string csv_record(const std::vector<std::string>& fields);
