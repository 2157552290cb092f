// Railway page: emission of seven train categories per period, the 24-hour
// emission value, the transfer to an observer and a colour per result.
#pragma once

#include "form.h"

// The eight inputs of train category n.
#define TRAIN_CATEGORY(IN, n)                                                  \
    NC_SPIN(IN, sp_qins_day_##n) NC_SPIN(IN, sp_qins_evening_##n)              \
    NC_SPIN(IN, sp_qins_night_##n) NC_SPIN(IN, sp_speed_train_##n)            \
    NC_SPIN(IN, sp_speed_break_##n) NC_SPIN(IN, sp_bf_day_##n)                 \
    NC_SPIN(IN, sp_bf_evening_##n) NC_SPIN(IN, sp_bf_night_##n)

// The page's widgets in field and lookup order.
#define TRAIN_WIDGETS(IN, OUT)                                                 \
    TRAIN_CATEGORY(IN, 1) TRAIN_CATEGORY(IN, 2) TRAIN_CATEGORY(IN, 3)          \
    TRAIN_CATEGORY(IN, 4) TRAIN_CATEGORY(IN, 5) TRAIN_CATEGORY(IN, 6)          \
    TRAIN_CATEGORY(IN, 7)                                                      \
    NC_COMBO(IN, sp_rail_type)                                                 \
    NC_SPIN(IN, sp_abs_soil_fraction) NC_SPIN(IN, sp_dist_obs)                 \
    NC_SPIN(IN, sp_height_track) NC_SPIN(IN, sp_height_obs)                   \
    NC_SPIN(IN, sp_reflection)                                                 \
    NC_ENTRY(OUT, sp_e_day) NC_ENTRY(OUT, sp_e_evening)                        \
    NC_ENTRY(OUT, sp_e_night) NC_ENTRY(OUT, sp_e_etmaal)                       \
    NC_ENTRY(OUT, sp_night_dba) NC_ENTRY(OUT, sp_lden_dba)                     \
    NC_EVENTBOX(OUT, eventbox12) NC_EVENTBOX(OUT, eventbox13)                  \
    NC_EVENTBOX(OUT, eventbox14) NC_EVENTBOX(OUT, eventbox15)                  \
    NC_EVENTBOX(OUT, eventbox16) NC_EVENTBOX(OUT, eventbox17)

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

} // namespace rail

class train {
public:
    TRAIN_WIDGETS(NC_FIELD_IN, NC_FIELD_OUT)

    // Working values; index 0 of every dimension is unused.
    double qins[4][8];        // [period][category]
    double speed_train[8];    // [category]
    double speed_break[8];    // [category]
    double bf[4][8];          // [period][category]
    int rail_type;
    double abs_soil_fraction;
    double dist_obs;
    double height_track;
    double height_obs;
    double reflection;

    void get_input();
    void sub_stndrd1();
    double overdracht();
    Gdk::Color kleur_intensiteit(double level);
};
