/*
 * Judges a level against a limit, searches for the outermost distance at which the limit is met,
 * and turns both into figures and text. assess is the single place where a verdict is taken: the
 * observer's check and every step of the search go through it, so they agree on deduction and
 * rounding. The search works inward from 10 km, by direct halving when the level's course is known
 * and by a scan of a logarithmic grid otherwise. An outcome then passes through figures_of to the
 * page and through figure_text to the window or a file. Only kept_search holds state between
 * calls.
 */
#include "core/limit_check.h"

#include "core/common.h"
#include "core/format.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/translation.h"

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
    // The margin is taken from the assessed level, so rounding can change the verdict. A level of
    // 52.4 less 5 against a limit of 47 is 47.4: rounded, the margin is 0 and the limit is met;
    // unrounded, it is 0.4 and the limit is exceeded.
    out.margin = out.assessed - limit;
    out.reduced = reduced;
    out.limit = limit;
    // A NaN compares false with everything, so without this test it would end up as meets.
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
    // Returns the end point exactly, free of the rounding error of pow. Between the ends, point 20
    // is about 9550 m and point 1000 is 1000 m.
    if (i >= grid_intervals)
        return nearest_distance;
    return farthest_distance * std::pow(10.0, -static_cast<double>(i) / grid_points_per_decade);
}

} // namespace

namespace {

// Halves the interval between a distance where the limit is exceeded and one
// farther out where it is met, each time at the middle given, until it is
// narrower than the search's precision; the outer end, where the limit is
// met.
template <class Middle, class Verdict>
limit_distance halved(double inner, double outer, Middle middle_of, Verdict verdict_at)
{
    // The limit stays exceeded at inner and met at outer throughout, so the outer end returned is
    // a distance whose verdict was computed as meets. Callers must pass ends that already satisfy
    // this.
    while (outer - inner > distance_precision) {
        const double middle = middle_of(inner, outer);
        const verdict there = verdict_at(middle);
        if (there == verdict::no_verdict)
            return {distance_outcome::no_level};
        (there == verdict::exceeds ? inner : outer) = middle;
    }
    return {distance_outcome::at_distance, outer};
}

} // namespace

limit_distance distance_to_limit(const std::function<double(double)>& level, double deduction,
                                 double limit, bool rounding, const level_course& course)
{
    const auto verdict_at = [&](double distance) {
        return assess(level(distance), deduction, limit, rounding).outcome;
    };

    double outer = farthest_distance; // the limit is met here
    // Both searches below rely on the limit being met at their outer starting point, which is
    // settled here first.
    switch (verdict_at(outer)) {
    case verdict::exceeds:
        return {distance_outcome::not_met};
    case verdict::no_verdict:
        return {distance_outcome::no_level};
    case verdict::meets:
        break;
    }
    if (course.falls) {
        // The stretches from 10 km inward, each ending inward at a rise or
        // at 0.1 m. Met at a stretch's inner end, the limit is met over all
        // of it, and just inside it too, where the level is no higher.
        std::vector<double> inner_ends;
        for (double rise : course.rises)
            if (rise > nearest_distance && rise < farthest_distance)
                inner_ends.push_back(rise);
        // Sorted from far to near, with the nearest distance last, so that the first end found
        // exceeded belongs to the outermost crossing. A rise listed twice only costs one more
        // evaluation.
        std::sort(inner_ends.begin(), inner_ends.end(), std::greater<double>());
        inner_ends.push_back(nearest_distance);
        // The middle on a logarithmic scale: between 0.1 m and 10 km it is 31.6 m, where the
        // arithmetic one would be about 5 km.
        const auto geometric_middle = [](double inner, double outer) { return std::sqrt(inner * outer); };
        for (double inner : inner_ends) {
            switch (verdict_at(inner)) {
            case verdict::meets:
                outer = inner;
                // Moves on to the next stretch inward, which now starts at this end.
                continue;
            case verdict::no_verdict:
                return {distance_outcome::no_level};
            case verdict::exceeds:
                return halved(inner, outer, geometric_middle, verdict_at);
            }
        }
        return {distance_outcome::met_everywhere};
    }
    const auto arithmetic_middle = [](double inner, double outer) { return inner + (outer - inner) / 2; };
    int outer_point = 0;
    // Ends once the nearest point itself has been found met, after at most 250 points. The clamp
    // below keeps the last step on the grid should the step no longer divide the number of
    // intervals.
    for (int i = scan_step; outer_point < grid_intervals; i += scan_step) {
        int inner_point = i < grid_intervals ? i : grid_intervals;
        const verdict here = verdict_at(grid_distance(inner_point));
        if (here == verdict::no_verdict)
            return {distance_outcome::no_level};
        if (here == verdict::meets) {
            outer_point = inner_point;
            continue;
        }
        // Exceeded at the inner point, met at the outer: halve down to two
        // neighbouring points of the grid, then to the resolution.
        while (inner_point - outer_point > 1) {
            const int middle = outer_point + (inner_point - outer_point) / 2;
            const verdict there = verdict_at(grid_distance(middle));
            if (there == verdict::no_verdict)
                return {distance_outcome::no_level};
            (there == verdict::exceeds ? inner_point : outer_point) = middle;
        }
        return halved(grid_distance(inner_point), grid_distance(outer_point), arithmetic_middle, verdict_at);
    }
    return {distance_outcome::met_everywhere};
}

outcome check(const std::function<double(double)>& level, double observer_distance,
              double deduction, double limit, bool rounding)
{
    // Gives no level_course, so the distance is found by the scan.
    return {assess(level(observer_distance), deduction, limit, rounding),
            distance_to_limit(level, deduction, limit, rounding)};
}

outcome kept_search::check(const std::vector<double>& key, const std::function<double(double)>& level,
                           double observer_distance, double deduction, double limit, bool rounding,
                           const level_course& course)
{
    std::vector<double> searched = key;
    // Deduction, limit and rounding shift the crossing as much as the level does, so they join the
    // key. The course does not: it has to follow from the caller's key, as must everything the
    // level function reads except the distance.
    searched.insert(searched.end(), {deduction, limit, rounding ? 1.0 : 0.0});
    const limit_distance& found = found_.get(
        std::move(searched), [&] { return distance_to_limit(level, deduction, limit, rounding, course); });
    // The observer's assessment is made anew on each call, since its distance is not part of the
    // key.
    return {assess(level(observer_distance), deduction, limit, rounding), found};
}

bool figure::operator==(const figure& other) const
{
    // An unset value is a NaN, which == never finds equal to itself; the doubles are therefore
    // compared with nc_same_bits.
    return what == other.what && nc_same_bits(value, other.value) && whole == other.whole &&
           outcome == other.outcome && distance.outcome == other.distance.outcome &&
           nc_same_bits(distance.distance, other.distance.distance);
}

figures figures_of(const outcome& checked, bool rounding)
{
    figures out;
    const assessment& at = checked.at_observer;
    // The values are matched to figure's members by position, so reordering those members changes
    // what is stored here.
    out.assessed = {figure::kind::level, at.assessed, rounding, at.outcome, checked.distance, at.reduced};
    out.margin = {figure::kind::margin, at.margin, rounding, at.outcome, checked.distance, at.reduced - at.limit};
    // Carries the margin as its value, for the text "exceeds by N dB". Like the distance, it
    // leaves unrounded at NaN.
    out.verdict = {figure::kind::verdict, at.margin, rounding, at.outcome, checked.distance};
    out.distance = {figure::kind::distance, checked.distance.distance, rounding, at.outcome, checked.distance};
    return out;
}

void put_figures(const outcome& checked, bool rounding, figure& assessed, figure& margin, figure& verdict,
                 figure& distance)
{
    const figures out = figures_of(checked, rounding);
    assessed = out.assessed;
    margin = out.margin;
    verdict = out.verdict;
    distance = out.distance;
}

std::string figure_text(const figure& shown, bool c_locale)
{
    const char* const nothing = c_locale ? "" : "\u2014";
    const char* const decibels = shown.whole ? "%.0f" : "%.1f";
    switch (shown.what) {
    case figure::kind::none:
        return nothing;
    case figure::kind::level:
        return nc_format_for(c_locale, decibels, shown.value);
    case figure::kind::margin:
        return nc_format_for(c_locale, shown.whole ? "%+.0f" : "%+.1f", shown.value);
    case figure::kind::verdict:
        // Files get the untranslated word; only the window goes on to the translated texts below.
        if (c_locale || shown.outcome == verdict::no_verdict)
            return shown.outcome == verdict::no_verdict ? nothing : verdict_word(shown.outcome);
        if (shown.outcome == verdict::meets)
            return _("meets");
        // The margin is above 0 here, so it is written without a sign: 3 gives "exceeds by 3 dB"
        // when whole.
        return format_text(_("exceeds by %s dB"), nc_format(decibels, shown.value));
    case figure::kind::distance:
        switch (shown.distance.outcome) {
        case distance_outcome::at_distance:
            return nc_format_for(c_locale, "%.1f", shown.distance.distance);
        case distance_outcome::met_everywhere:
            return _("met at every distance");
        case distance_outcome::not_met:
            return _("not met within 10 km");
        case distance_outcome::no_level:
            return nothing;
        }
    }
    return nothing;
}

} // namespace limit_check
