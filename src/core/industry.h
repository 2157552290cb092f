// Industrial noise page: level at an observer from a source sound power, an
// area term, the point-source transfer and operating-time corrections.
#pragma once

#include "core/field_list.h"
#include "core/format.h"

#include <optional>

// The page's results: NUMBER(id, format), and CHECK(id) for the check of
// the level against in_limit.
#define INDUSTRY_RESULTS(NUMBER, KEPT, SWATCH, TEXT, CHECK)                    \
    NUMBER(industry_output, "%.2f") NC_LIMIT_CHECK_RESULTS(CHECK, in, )

// Rows of in_soundpower: 23 presets and the free-entry row.
constexpr int industry_soundpower_rows = 24;

namespace industrial {

// The row of in_soundpower whose sound power the user types in.
constexpr int free_entry_row = industry_soundpower_rows - 1;

// Whether a row of in_soundpower is one of the presets.
bool is_preset(int row);

// Source sound power for a row of in_soundpower: the row's preset, the
// typed value on the free-entry row, 0 for any other row (none active).
double soundpower(int row, double typed);

// The fraction as entered, either as a fraction (up to 1.01) or as a
// percentage (above 1.01); 0 when it comes out negative or above 100.
double normalised_fraction(double entry);

// Transfer attenuation in dB between a point source and an observer, for a
// ground fraction already normalised.
double attenuation(double distance, double height_obs, double height_source, double fraction);

// Correction in dB for operating time t within a period t_total (left out
// when t_total is not positive) and for t_night hours at night (only for
// 0 < t_night < 9).
double time_correction(double t, double t_total, double t_night);

// What the level at the observer depends on, as entered.
struct level_inputs {
    double soundpower;  // source sound power; counts as 0 when not positive
    double area;        // m²; adds 10 lg(area) when positive
    double height_source;
    double distance;
    double fraction;    // fraction or percentage, see normalised_fraction
    double height_obs;
    double time;
    double time_total;
    double time_night;
};

// Level at the observer in dB.
double level(const level_inputs& in);

// The page's inputs, by widget; a fresh one holds the example figures.
// in_soundpower is a row: -1 when none is chosen.
struct inputs {
    INDUSTRY_FIELDS(NC_INPUT_SPIN, NC_INPUT_CHOICE, NC_INPUT_NONE, NC_INPUT_NONE)
};

struct results {
    NC_RESULT_MEMBERS(INDUSTRY_RESULTS)
    // On a preset row, the preset's sound power: the page writes it into
    // the free-entry field in_soundpower_other, and it is that field's value
    // from then on. Nothing on the free-entry row and with no row chosen.
    std::optional<double> in_soundpower_other;
};
NC_RESULT_FORMATS(INDUSTRY_RESULTS)
NC_PAGE_FIELDS(INDUSTRY_FIELDS)

// The level at the observer and its check against in_limit.
results compute(const inputs& in);
// The same without the check.
results compute_level(const inputs& in);

// What the level at the observer depends on, from the page's inputs.
level_inputs level_inputs_of(const inputs& in);

// The level at any distance from the source, with the page's other inputs:
// the curve of the page's graph, industry_output at in_distance.
double level_at(const inputs& in, double distance);

} // namespace industrial
