#include "core/limit_check.h"

#include <cmath>

namespace limit_check {

double round_as_rules(double level)
{
    if (!std::isfinite(level))
        return level;
    // The fraction is exact in a double, so an exact half is recognised as
    // such and nothing else is.
    if (std::fabs(level - std::trunc(level)) == 0.5)
        return 2.0 * std::round(level / 2.0);
    return std::round(level);
}

const char* verdict_word(verdict outcome)
{
    switch (outcome) {
    case verdict::meets:
        return "meets";
    case verdict::exceeds:
        return "exceeds";
    case verdict::no_verdict:
        break;
    }
    return "";
}

assessment assess(double level, double deduction, double limit, bool rounding)
{
    assessment out;
    const double reduced = level - deduction;
    out.assessed = rounding ? round_as_rules(reduced) : reduced;
    out.margin = out.assessed - limit;
    if (std::isnan(out.margin))
        out.outcome = verdict::no_verdict;
    else
        out.outcome = out.margin > 0 ? verdict::exceeds : verdict::meets;
    return out;
}

namespace {

// Point i of the search's grid, i = 0 at 10 km to the last point at 0.1 m.
constexpr int decades = 5; // 10 km / 0.1 m = 10^5
constexpr int grid_intervals = decades * grid_points_per_decade;

double grid_distance(int i)
{
    if (i >= grid_intervals)
        return nearest_distance;
    return farthest_distance * std::pow(10.0, -static_cast<double>(i) / grid_points_per_decade);
}

} // namespace

limit_distance distance_to_limit(const std::function<double(double)>& level, double deduction,
                                 double limit, bool rounding)
{
    const auto verdict_at = [&](double distance) {
        return assess(level(distance), deduction, limit, rounding).outcome;
    };

    double outer = farthest_distance; // the limit is met here
    switch (verdict_at(outer)) {
    case verdict::exceeds:
        return {distance_outcome::not_met};
    case verdict::no_verdict:
        return {distance_outcome::no_level};
    case verdict::meets:
        break;
    }
    for (int i = 1; i <= grid_intervals; ++i) {
        double inner = grid_distance(i);
        const verdict here = verdict_at(inner);
        if (here == verdict::no_verdict)
            return {distance_outcome::no_level};
        if (here == verdict::meets) {
            outer = inner;
            continue;
        }
        // Exceeded at inner, met at outer: halve down to the resolution.
        while (outer - inner > distance_resolution / 2) {
            const double middle = inner + (outer - inner) / 2;
            const verdict there = verdict_at(middle);
            if (there == verdict::no_verdict)
                return {distance_outcome::no_level};
            (there == verdict::exceeds ? inner : outer) = middle;
        }
        return {distance_outcome::at_distance, outer};
    }
    return {distance_outcome::met_everywhere};
}

outcome check(const std::function<double(double)>& level, double observer_distance,
              double deduction, double limit, bool rounding)
{
    return {assess(level(observer_distance), deduction, limit, rounding),
            distance_to_limit(level, deduction, limit, rounding)};
}

} // namespace limit_check
