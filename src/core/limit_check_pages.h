// The check against a limit on each page that computes a level at an
// observer: the page's level at any observer distance, from the page's own
// formulas with every other input as given, and the check's inputs and
// results.
//
// The check's inputs are fields of the page's inputs, and its figures
// results of the page's computation, by these names:
//   wind turbine, inputs wt_limit, wt_rounding (0/1); per section 1, 3 and 4,
//     against wt_limit, the results wt_assessed_<n>, wt_margin_<n>,
//     wt_verdict_<n>, wt_distance_limit_<n>;
//   industry, inputs in_limit, in_rounding; results in_assessed, in_margin,
//     in_verdict, in_distance_limit;
//   railway, inputs sp_limit, sp_rounding, sp_limit_night,
//     sp_check_night (0/1); results sp_assessed, sp_margin, sp_verdict,
//     sp_distance_limit, and with the night check sp_assessed_night,
//     sp_margin_night, sp_verdict_night, sp_distance_limit_night;
//   road, the same with the prefix rt_, and the input rt_deduction
//     (0 to 5 dB), taken off the Lden and the night level alike.
// In each outcome, at_observer.assessed is <prefix>_assessed, .margin
// <prefix>_margin, .outcome <prefix>_verdict, and distance
// <prefix>_distance_limit.
#pragma once

#include "core/industry.h"
#include "core/limit_check.h"
#include "core/railway.h"
#include "core/road.h"
#include "core/wind.h"

#include <optional>

namespace wind {

// The sections with an observer: 1, 3 and 4.
constexpr int observer_sections[] = {1, 3, 4};

// The Lden of section 1, 3 or 4 at a distance, from the section's sound
// power as the page computes it: the section's Lden when the distance
// is the section's own. NaN for any other section.
double section_lden_at(const inputs& in, int section, double distance);

struct limit_check_results {
    limit_check::outcome section_1, section_3, section_4;
};

limit_check_results check_limit(const inputs& in);

} // namespace wind

namespace industrial {

// The level at the observer at a distance: the page's inputs with
// in_distance set to it, through the page's formulas.
double observer_level_at(const inputs& in, double distance);

struct limit_check_results {
    limit_check::outcome level;
};

limit_check_results check_limit(const inputs& in);

} // namespace industrial

namespace rail {

// The Lden and the night level at a distance from the track: the page's
// inputs with sp_dist_obs set to it, through the page's formulas.
struct observer_levels {
    double lden;
    double night;
};
observer_levels observer_levels_at(const inputs& in, double distance);
// The same for the emission of `levels`, the page's levels computed from
// the same inputs: the search's many distances need it once.
observer_levels observer_levels_at(const inputs& in, const results& levels, double distance);

struct limit_check_results {
    limit_check::outcome lden;
    std::optional<limit_check::outcome> night; // with sp_check_night only
};

limit_check_results check_limit(const inputs& in);
// The same with the page's levels computed already.
limit_check_results check_limit(const inputs& in, const results& levels);

} // namespace rail

namespace road_noise {

// The Lden and the night level at a horizontal distance from the road: the
// page's inputs with rt_distance_observer set to it, through the page's
// emission (which the reflection correction makes depend on that distance)
// and transfer, with a copy of what the page carries over.
received_levels observer_levels_at(const inputs& in, const memory& kept, double distance);

struct limit_check_results {
    limit_check::outcome lden;
    std::optional<limit_check::outcome> night; // with rt_check_night only
};

// `kept` is the page's memory after its computation.
limit_check_results check_limit(const inputs& in, const memory& kept);

} // namespace road_noise
