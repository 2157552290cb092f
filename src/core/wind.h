// Wind turbine page: four independent estimates between sound power level,
// distance, LAeq and Lden.
#pragma once

#include "core/field_list.h"
#include "core/format.h"

// The page's results by section: NUMBER(id, format).
#define WIND_RESULTS_1(NUMBER) NUMBER(wt_laeq_1, "%.2f") NUMBER(wt_lden_1, "%.2f")
#define WIND_RESULTS_2(NUMBER) NUMBER(wt_laeq_2, "%.2f") NUMBER(wt_soundpower_2, "%.2f")
#define WIND_RESULTS_3(NUMBER)                                                 \
    NUMBER(wt_soundpower_3, "%.2f") NUMBER(wt_laeq_3, "%.2f") NUMBER(wt_lden_3, "%.2f")
#define WIND_RESULTS_4(NUMBER)                                                 \
    NUMBER(wt_soundpower_4, "%.2f") NUMBER(wt_laeq_4, "%.2f") NUMBER(wt_lden_4, "%.2f")
// The check of sections 1, 3 and 4 against the limit: CHECK(id).
#define WIND_RESULTS_CHECK(CHECK)                                              \
    NC_LIMIT_CHECK_RESULTS(CHECK, wt, _1) NC_LIMIT_CHECK_RESULTS(CHECK, wt, _3) \
    NC_LIMIT_CHECK_RESULTS(CHECK, wt, _4)
#define WIND_RESULTS(NUMBER, KEPT, SWATCH, TEXT, CHECK)                        \
    WIND_RESULTS_1(NUMBER) WIND_RESULTS_2(NUMBER) WIND_RESULTS_3(NUMBER)       \
    WIND_RESULTS_4(NUMBER) WIND_RESULTS_CHECK(CHECK)

namespace wind {

// LAeq at distance d from a sound power level lw.
double laeq(double lw, double d);
// Lden from LAeq and back.
double lden(double laeq);
double laeq_from_lden(double lden);
// Lden at distance d from a sound power level lw: a section's curve in the
// page's graph, the section's Lden at its own distance.
double lden_at(double lw, double d);
// Sound power level that gives this LAeq at distance d.
double soundpower_for(double laeq, double d);
// Sound power level from the electrical power.
double soundpower_from_power(double power);
// Swept area of a rotor of diameter D, and its sound power level.
double swept_area(double diameter);
double soundpower_from_diameter(double diameter);

// The page's inputs, by widget; a fresh one holds the example figures.
struct inputs {
    WIND_FIELDS(NC_INPUT_SPIN, NC_INPUT_CHOICE, NC_INPUT_NONE, NC_INPUT_NONE)
};

struct results {
    NC_RESULT_MEMBERS(WIND_RESULTS)
};
NC_RESULT_FORMATS(WIND_RESULTS)
NC_PAGE_FIELDS(WIND_FIELDS)

// All four sections; each section's results depend on its own inputs only.
// The check of sections 1, 3 and 4 against wt_limit depends on the
// section's inputs and the check's.
results compute(const inputs& in);
// The same without the check: the levels alone.
results compute_levels(const inputs& in);

} // namespace wind
