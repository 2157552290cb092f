// Railway page: emission of seven train categories per period, the 24-hour
// emission value, the transfer to an observer and a colour per result.
#pragma once

#include "core/field_list.h"
#include "core/format.h"

#include <string>

// The page's results: NUMBER(id, format) and SWATCH(id), each swatch behind
// the result of the same place, and CHECK(id) for the check of the Lden and
// (when sp_check_night is on) the Lnight against their limits.
#define RAILWAY_RESULTS(NUMBER, KEPT, SWATCH, TEXT, CHECK)                            \
    NUMBER(sp_e_day, "%.1f") NUMBER(sp_e_evening, "%.1f")                      \
    NUMBER(sp_e_night, "%.1f") NUMBER(sp_e_etmaal, "%.1f")                     \
    NUMBER(sp_night_dba, "%.1f") NUMBER(sp_lden_dba, "%.1f")                   \
    SWATCH(eventbox12) SWATCH(eventbox13) SWATCH(eventbox14)                   \
    SWATCH(eventbox15) SWATCH(eventbox16) SWATCH(eventbox17)                   \
    NC_LIMIT_CHECK_RESULTS(CHECK, sp, ) NC_LIMIT_CHECK_RESULTS(CHECK, sp, _night)

// Rows of sp_rail_type: rail types 1 to 8.
constexpr int train_rail_type_rows = 8;

// The railway formulas. Arrays indexed by category or period start at 1;
// index 0 is unused.
namespace rail {

constexpr int categories = 7; // categories with inputs on the page
constexpr int periods = 3;    // 1 day, 2 evening, 3 night

// Emission coefficients [category][column]: column 1 for a positive speed,
// column 2 for a negative one. Rows 8 and 9 have no inputs on the page.
extern const double emission_constant[10][3];
extern const double speed_coefficient[10][3];

// The four sets of rail corrections in dB, [set][category]. Set 0 is all
// zero.
extern const double rail_correction[4][categories + 1];

// The corrections of a rail type (1 to 8), [category]; a rail type outside
// 1 to 8 gets the all-zero set.
const double* corrections(int rail_type);

// Level of `trains` per hour of a category (1 to 9) at `speed`, plus its
// correction. The sign of the speed picks the coefficient column, its
// magnitude enters the formula.
double part_level(int category, double speed, double trains, double correction);

// Energy (sum of 10^(L/10)) that a category adds to a period: its
// non-braking part at `speed` and its braking part at `braking_speed`,
// split by the braking fraction. Traffic of 0 or less, a speed of 0 or a
// share of 0 or less leave the part out.
double category_energy(int category, double traffic, double speed, double braking_speed,
                       double braking_fraction, double correction);

// Emission of one period from the values of categories 1 to 7; exactly 0
// when no part contributes.
double period_emission(const double traffic[], const double speed[], const double braking_speed[],
                       const double braking_fraction[], const double correction[]);

// 24-hour emission value: 12, 4 and 8 hours, evening +5 dB, night +10 dB.
double emission_24h(double day, double evening, double night);

// Transfer in dB from track to observer: absorbing ground fraction s,
// horizontal distance r, track height ht, observer height ho, reflection
// correction a (used only from 0 to 1).
double transfer(double s, double r, double ht, double ho, double a);

// Swatch colour of a level as "#RRGGBB": green below 50, yellow at 50, red
// from 100. Empty for a level that is not a number.
std::string level_colour(double level);

// The page's inputs, by widget; a fresh one holds the example figures.
// sp_rail_type is a row, the rail type minus 1: -1 when none is chosen.
struct inputs {
    RAILWAY_FIELDS(NC_INPUT_SPIN, NC_INPUT_CHOICE, NC_INPUT_NONE, NC_INPUT_NONE)
};

// A swatch colour left empty keeps the colour it has: the level behind it
// is not a number.
struct results {
    NC_RESULT_MEMBERS(RAILWAY_RESULTS)
};
NC_RESULT_FORMATS(RAILWAY_RESULTS)
NC_PAGE_FIELDS(RAILWAY_FIELDS)

// The levels and their check against the limits.
results compute(const inputs& in);
// The same without the check.
results compute_levels(const inputs& in);

// The levels at any distance from the track, from the page's emission
// results and its path inputs: the curves of the page's graph, sp_lden_dba
// and sp_night_dba at sp_dist_obs.
double lden_at(const inputs& in, const results& out, double distance);
double night_at(const inputs& in, const results& out, double distance);

} // namespace rail
