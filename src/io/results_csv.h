// The inputs and results of calculation files as comma-separated values:
// one row per input and per result of every page, each with the text the
// window shows for it but with a decimal point whatever the locale; a
// swatch's row holds its colour as #RRGGBB, a choice's its row number. Labels
// and units are in the user's language, the header, pages and ids in
// English whatever the language.
#pragma once

#include "core/calculation.h"

#include <string>
#include <vector>

// The header row: file,page,id,label,value,unit.
std::string results_csv_header();

// The rows of one calculation, computed as a fresh start computes it, with
// `file` in the first column.
std::string results_csv_rows(const std::string& file, const calculation& values);

struct results_csv_reading {
    std::string rows;    // the rows of the file; empty when it was refused
    std::string refusal; // why the file cannot be used; empty when read
    std::vector<std::string> changes; // what reading changed, as when opening it
};

// The rows of a calculation file, or the reason it cannot be used; the
// first column names the file as `name` (the path when empty), e.g. as it
// was given on the command line.
results_csv_reading results_csv_rows(const std::string& path, const std::string& name = {});
