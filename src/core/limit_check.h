// The check of a computed level against a limit value: the assessed level
// (the level less a deduction, rounded to whole decibels as the Dutch rules
// do or left unrounded), the margin to the limit, the verdict, and the
// outermost distance from the source at which the limit is met.
#pragma once

#include "core/common.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace limit_check {

// A level rounded to whole decibels, a half to the even number: 47.49 gives
// 47, 47.5 gives 48, 48.5 gives 48, 46.5 gives 46. The decision is taken on
// the value as computed, without any allowance: 47.4999 gives 47. An
// infinity or a NaN stays what it is.
double round_as_rules(double level);

enum class verdict {
    meets,      // the assessed level is at or below the limit
    exceeds,    // the assessed level is above the limit, by the margin
    no_verdict, // the level or the limit is not a number
};

// The word of a verdict in files and tables, in every language: "meets",
// "exceeds"; empty for no verdict.
const char* verdict_word(verdict outcome);

struct assessment {
    double assessed; // level - deduction, rounded as the rules do when asked
    double margin;   // assessed - limit: above 0 the limit is exceeded by it
    verdict outcome;
    double reduced = 0; // level - deduction, never rounded
    double limit = 0;
};

// Checks a level against a limit. With rounding the assessed level is whole
// decibels and so is the margin against a whole limit; without, both are as
// computed (the window shows them with one decimal).
assessment assess(double level, double deduction, double limit, bool rounding);

// The distances searched for the limit: from the source outward.
constexpr double nearest_distance = 0.1;    // m
constexpr double farthest_distance = 10000; // m
// The distances found are shown to 0.1 m; the search finds them to 1 mm, so
// that the figure shown is the crossing's, however the search went.
constexpr double distance_resolution = 0.1;  // m
constexpr double distance_precision = 0.001; // m
// The search's logarithmic grid: 1,000 points per factor 10 of distance,
// of which the scan from 10 km inward visits every 20th (50 per factor 10,
// steps of 4.7 %, over which a level falling 6 dB per doubling changes by
// 0.4 dB). The scan only has to land on each side of a crossing: the grid's
// points between are then halved down to the two next to it, and the
// distance between those halved to the resolution. A crossing is missed
// only where the level rises above the limit and falls back below it within
// one step of the scan; the pages' levels are smooth and slowly varying, and
// where they rise with distance (reflecting buildings across a road, a
// raised track) they stay up over far more than a step.
constexpr int grid_points_per_decade = 1000;
constexpr int scan_step = 20; // grid points

enum class distance_outcome {
    at_distance,    // the limit is met from `distance` outward up to 10 km
    met_everywhere, // the limit is met at every distance from 0.1 m to 10 km
    not_met,        // the limit is exceeded at 10 km: not met within 10 km
    no_level,       // the level is not a number at some distance searched
};

struct limit_distance {
    distance_outcome outcome;
    double distance = 0; // m; only with at_distance
};

// The outermost distance between 0.1 m and 10 km at which level(distance)
// less the deduction reaches the limit; with rounding, where the rounded
// level falls to the limit (the unrounded one to the limit + 0.5 for a whole
// limit). The level need not fall with distance: the search scans inward
// from 10 km on a logarithmic grid, finds the outermost pair of neighbouring
// points between which the verdict changes from meets to exceeds, and
// halves that interval until it is narrower than the precision. The
// distance given is the interval's outer end, where the limit is met, so it
// lies within 1 mm beyond the crossing.
//
// What a page knows of its level's course can spare the scan: see
// level_course.
struct level_course {
    // The level never rises going outward, except perhaps at the distances
    // in `rises`, where it may step up (the level at such a distance is that
    // outside it). The crossing is then found by halving directly, on the
    // logarithm of the distance, within the outermost stretch between those
    // distances where the limit is exceeded at its inner end.
    bool falls = false;
    std::vector<double> rises; // m
};
limit_distance distance_to_limit(const std::function<double(double)>& level, double deduction,
                                 double limit, bool rounding, const level_course& course = {});

// A level checked at the observer and the distance at which the limit is met.
struct outcome {
    assessment at_observer;
    limit_distance distance;
};

// Checks level(observer_distance) and searches the distance, with the same
// level function: the page's level at any distance, every other input as
// given.
outcome check(const std::function<double(double)>& level, double observer_distance,
              double deduction, double limit, bool rounding);

// The last distance searched by one check, kept with the search's key:
// every input its level function reads but the observer's distance, as
// numbers. A search with the same key, deduction, limit and rounding, bit for
// bit, gives the distance kept; any other is made and kept instead. A change
// of the observer's distance alone then needs no search.
class kept_search {
  public:
    outcome check(const std::vector<double>& key, const std::function<double(double)>& level,
                  double observer_distance, double deduction, double limit, bool rounding,
                  const level_course& course = {});

  private:
    nc_kept_by_key<limit_distance> found_;
};

// One figure of a check as a page shows it: the assessed level, the margin,
// the verdict or the distance at which the limit is met, or nothing for a
// check that is off (the night check unticked).
struct figure {
    enum class kind { none, level, margin, verdict, distance };
    kind what = kind::none;
    // The level or the margin; for the verdict, the margin it exceeds by.
    double value = std::numeric_limits<double>::quiet_NaN();
    // Whole decibels (rounding on), or one decimal.
    bool whole = true;
    verdict outcome = verdict::no_verdict;
    limit_distance distance{distance_outcome::no_level};
    // A level or a margin before rounding: the level less the deduction,
    // and that less the limit. Differences between variants are taken of
    // these and rounded after subtracting.
    double unrounded = std::numeric_limits<double>::quiet_NaN();

    bool operator==(const figure& other) const;
    bool operator!=(const figure& other) const { return !(*this == other); }
};

// The four figures of an outcome, with rounding on or off.
struct figures {
    figure assessed, margin, verdict, distance;
};
figures figures_of(const outcome& checked, bool rounding);
// The same into the four results of a page.
void put_figures(const outcome& checked, bool rounding, figure& assessed, figure& margin, figure& verdict,
                 figure& distance);

// A figure as text. In the window (c_locale false): a level or margin in
// the user's locale (the margin with its sign), "meets" or "exceeds by N dB"
// in the user's language, a distance in metres or "met at every distance" /
// "not met within 10 km"; a dash for a check that is off or has no level.
// In files and tables (c_locale true): numbers in the C locale, the verdict
// as its word ("meets", "exceeds"), the distance as its number or its text
// as the window shows it; empty for a check that is off or has no level.
std::string figure_text(const figure& shown, bool c_locale);

} // namespace limit_check
