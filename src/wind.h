// Wind turbine page: four independent estimates between sound power level,
// distance, LAeq and Lden.
#pragma once

#include "form.h"

// The page's widgets, section by section, in field and lookup order.
#define WIND_TURBINE_SECTION_1(IN, OUT)                                        \
    NC_SPIN(IN, wt_soundpower_1) NC_SPIN(IN, wt_distance_1)                    \
    NC_LABEL(OUT, wt_laeq_1) NC_LABEL(OUT, wt_lden_1)
#define WIND_TURBINE_SECTION_2(IN, OUT)                                        \
    NC_SPIN(IN, wt_distance_2) NC_SPIN(IN, wt_lden_2)                          \
    NC_LABEL(OUT, wt_laeq_2) NC_LABEL(OUT, wt_soundpower_2)
#define WIND_TURBINE_SECTION_3(IN, OUT)                                        \
    NC_SPIN(IN, wt_electricalpower) NC_SPIN(IN, wt_distance_3)                 \
    NC_LABEL(OUT, wt_soundpower_3) NC_LABEL(OUT, wt_laeq_3)                    \
    NC_LABEL(OUT, wt_lden_3)
#define WIND_TURBINE_SECTION_4(IN, OUT)                                        \
    NC_SPIN(IN, wt_rotordiameter) NC_SPIN(IN, wt_distance_4)                   \
    NC_LABEL(OUT, wt_soundpower_4) NC_LABEL(OUT, wt_laeq_4)                    \
    NC_LABEL(OUT, wt_lden_4)
#define WIND_TURBINE_WIDGETS(IN, OUT)                                          \
    WIND_TURBINE_SECTION_1(IN, OUT) WIND_TURBINE_SECTION_2(IN, OUT)            \
    WIND_TURBINE_SECTION_3(IN, OUT) WIND_TURBINE_SECTION_4(IN, OUT)

namespace wind {
// LAeq at distance d from a sound power level lw.
double laeq(double lw, double d);
// Lden from LAeq and back.
double lden(double laeq);
double laeq_from_lden(double lden);
// Sound power level that gives this LAeq at distance d.
double soundpower_for(double laeq, double d);
// Sound power level from the electrical power.
double soundpower_from_power(double power);
// Swept area of a rotor of diameter D, and its sound power level.
double swept_area(double diameter);
double soundpower_from_diameter(double diameter);
} // namespace wind

class wind_turbine {
public:
    wind_turbine() {}

    WIND_TURBINE_WIDGETS(NC_FIELD_IN, NC_FIELD_OUT)

    void calc_1();
    void calc_2();
    void calc_3();
    void calc_4();
};
