// Industrial noise page: level at an observer from a source sound power, an
// area term, the point-source transfer and operating-time corrections.
#pragma once

#include "form.h"

// The page's widgets in field and lookup order.
#define INDUSTRY_WIDGETS(IN, OUT)                                              \
    NC_COMBO(IN, in_soundpower) NC_SPIN(IN, in_soundpower_other)               \
    NC_SPIN(IN, in_number_m2) NC_SPIN(IN, in_height) NC_SPIN(IN, in_distance)  \
    NC_SPIN(IN, in_fraction) NC_SPIN(IN, in_height_obs)                        \
    NC_SPIN(IN, in_operational_time) NC_SPIN(IN, in_operational_time_total)    \
    NC_SPIN(IN, in_operational_time_night) NC_ENTRY(OUT, industry_output)

// Rows of in_soundpower: 23 presets and the free-entry row.
constexpr int industry_soundpower_rows = 24;

// Transfer attenuation in dB between a point source and an observer.
double rekenoverdracht(double distance, double height_obs, double height_source,
                       double fraction);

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

// Correction in dB for operating time t within a period t_total (left out
// when t_total is not positive) and for t_night hours at night (only for
// 0 < t_night < 9).
double time_correction(double t, double t_total, double t_night);

// Everything the page reads, as entered.
struct inputs {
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
double level(const inputs& in);

} // namespace industrial

class industry {
public:
    INDUSTRY_WIDGETS(NC_FIELD_IN, NC_FIELD_OUT)

    double get_input();
    double compute_form();
};
