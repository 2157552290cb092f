// Cumulation page: equivalent levels of six kinds of source, their energetic
// sum and the highly-annoyed percentage of each.
#pragma once

#include "core/field_list.h"
#include "core/format.h"

#include <array>

// The page's results: NUMBER(id, format).
#define CUMULATION_RESULTS(NUMBER, KEPT, SWATCH, TEXT, CHECK)                         \
    NUMBER(cum_annoyed_rt, "%.1f") NUMBER(cum_annoyed_tn, "%.1f")              \
    NUMBER(cum_annoyed_an, "%.1f") NUMBER(cum_annoyed_in, "%.1f")              \
    NUMBER(cum_annoyed_imp, "%.1f") NUMBER(cum_annoyed_wt, "%.1f")             \
    NUMBER(cum_result, "%.1f")                                                 \
    NUMBER(cum_highly_road, "%.1f%%") NUMBER(cum_highly_train, "%.1f%%")       \
    NUMBER(cum_highly_air, "%.1f%%") NUMBER(cum_highly_industry, "%.1f%%")     \
    NUMBER(cum_highly_impuls, "%.1f%%") NUMBER(cum_highly_wind, "%.1f%%")      \
    NUMBER(cum_result2, "%.1f%%")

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

// The page's inputs, by widget: the level of each kind of source. A fresh
// one holds the example figures.
struct inputs {
    CUMULATION_FIELDS(NC_INPUT_SPIN, NC_INPUT_CHOICE, NC_INPUT_NONE, NC_INPUT_NONE)
};

struct results {
    NC_RESULT_MEMBERS(CUMULATION_RESULTS)
};
NC_RESULT_FORMATS(CUMULATION_RESULTS)
NC_PAGE_FIELDS(CUMULATION_FIELDS)

results compute(const inputs& in);

} // namespace cum
