// Cumulation page: equivalent levels of six kinds of source, their energetic
// sum and the highly-annoyed percentage of each.
#pragma once

#include "form.h"

#include <array>

// The page's widgets in field and lookup order.
#define CUMULATION_WIDGETS(IN, OUT)                                            \
    NC_SPIN(IN, cum_road) NC_SPIN(IN, cum_train) NC_SPIN(IN, cum_air)          \
    NC_SPIN(IN, cum_industry) NC_SPIN(IN, cum_impuls) NC_SPIN(IN, cum_wind)    \
    NC_LABEL(OUT, cum_annoyed_rt) NC_LABEL(OUT, cum_annoyed_tn)                \
    NC_LABEL(OUT, cum_annoyed_an) NC_LABEL(OUT, cum_annoyed_in)                \
    NC_LABEL(OUT, cum_annoyed_imp) NC_LABEL(OUT, cum_annoyed_wt)               \
    NC_LABEL(OUT, cum_result)                                                  \
    NC_LABEL(OUT, cum_highly_road) NC_LABEL(OUT, cum_highly_train)             \
    NC_LABEL(OUT, cum_highly_air) NC_LABEL(OUT, cum_highly_industry)           \
    NC_LABEL(OUT, cum_highly_impuls) NC_LABEL(OUT, cum_highly_wind)            \
    NC_LABEL(OUT, cum_result2)

namespace cum {

// The kinds of source, in the order of the page's inputs.
enum source { road, train, air, industry, impulse, wind };
constexpr int source_count = 6;

using levels = std::array<double, source_count>;

// The road-traffic level that annoys as much as level a of this kind of
// source; 0 where a is not above the kind's threshold.
double equivalent_level(source kind, double a);

// Energetic sum of the equivalent levels. A source at 0 dB still adds
// 10^0 to the sum, so six sources at 0 dB give 10 lg 6.
double cumulative_level(const levels& equivalent);

// Percentage of people highly annoyed at an (equivalent) level, 0 to 75.
double highly_annoyed(double level);

} // namespace cum

class cumulation {
public:
    CUMULATION_WIDGETS(NC_FIELD_IN, NC_FIELD_OUT)

    void compute_form();
    double compute_eh(double level);
};
