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

class industry {
public:
    INDUSTRY_WIDGETS(NC_FIELD_IN, NC_FIELD_OUT)

    double get_input();
    double compute_form();
};
