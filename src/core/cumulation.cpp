/*
 * Converts the level of each kind of source to an equivalent road-traffic level, sums these
 * energetically and gives a highly-annoyed percentage for each and for the sum. Two constant
 * tables drive the loop in compute: one holds the conversion rules, the other the member pointers
 * to the inputs and results. Both are indexed by cum::source, so their rows must keep the order of
 * that enum.
 */
#include "core/cumulation.h"

#include <cmath>
#include <limits>

namespace {

// E = (slope * a + offset) / divisor when a > threshold, otherwise 0.
struct conversion {
    double threshold;
    double slope;
    double offset;
    double divisor;
};

// Lies below every finite level, so road traffic passes even when its level is zero or negative.
constexpr double always = -std::numeric_limits<double>::infinity();

// By cum::source. Road traffic is the reference and passes unchanged.
constexpr conversion conversions[cum::source_count] = {
    {always, 1.0, 0.0, 1.0},    // road
    {0.0, 2.1, -3.1, 2.22},     // train
    {0.0, 2.05, 45.0, 2.22},    // air
    {10.0, 1.0, 3.0, 1.0},      // industry
    {0.0, 1.0, 12.0, 1.0},      // impulse
    {10.0, 4.1, -70.0, 2.22},   // wind
};

// The input and the two results of one kind of source, by cum::source.
struct source_fields {
    double cum::inputs::*level;
    double cum::results::*equivalent;
    double cum::results::*annoyed;
};

constexpr source_fields source_fields_by_kind[cum::source_count] = {
    {&cum::inputs::cum_road, &cum::results::cum_annoyed_rt, &cum::results::cum_highly_road},
    {&cum::inputs::cum_train, &cum::results::cum_annoyed_tn, &cum::results::cum_highly_train},
    {&cum::inputs::cum_air, &cum::results::cum_annoyed_an, &cum::results::cum_highly_air},
    {&cum::inputs::cum_industry, &cum::results::cum_annoyed_in, &cum::results::cum_highly_industry},
    {&cum::inputs::cum_impuls, &cum::results::cum_annoyed_imp, &cum::results::cum_highly_impuls},
    {&cum::inputs::cum_wind, &cum::results::cum_annoyed_wt, &cum::results::cum_highly_wind},
};

} // namespace

namespace cum {

double equivalent_level(source kind, double a)
{
    const conversion& rule = conversions[kind];
    // Negated so that a NaN gives 0 as well. A train level of 60 passes and becomes (2.1 * 60 -
    // 3.1) / 2.22 = 55.4.
    if (!(a > rule.threshold))
        return 0.0;
    return (rule.slope * a + rule.offset) / rule.divisor;
}

double cumulative_level(const levels& equivalent)
{
    double sum = 0.0;
    for (double e : equivalent)
        sum += std::pow(10.0, e / 10.0);
    return 10.0 * std::log10(sum);
}

double highly_annoyed(double level)
{
    double p = 0.0;
    // At 52 dB, b is 10 and p is 0.99 - 1.44 + 5.12 = 4.67.
    if (level > 42.0) {
        const double b = level - 42.0;
        p = 0.0009868 * b * b * b - 0.01436 * b * b + 0.5118 * b;
    }
    // The cubic passes 75 a little above 85 dB and would keep rising.
    if (p > 75.0)
        p = 75.0;
    if (p < 0.0)
        p = 0.0;
    return p;
}

results compute(const inputs& in)
{
    results out;
    levels equivalent;
    for (int s = 0; s < source_count; ++s) {
        equivalent[s] = equivalent_level(source(s), in.*source_fields_by_kind[s].level);
        out.*source_fields_by_kind[s].equivalent = equivalent[s];
        out.*source_fields_by_kind[s].annoyed = highly_annoyed(equivalent[s]);
    }
    out.cum_result = cumulative_level(equivalent);
    out.cum_result2 = highly_annoyed(out.cum_result);
    return out;
}

} // namespace cum
