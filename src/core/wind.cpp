/*
 * Converts between sound power level, distance, LAeq and Lden with closed formulas and fills the
 * page's results from them. compute_levels chains the formulas within each section, one result
 * feeding the next; section 2 runs the chain backwards, from Lden to sound power. compute starts
 * from those levels and adds the limit check's figures for sections 1, 3 and 4.
 */
#include "core/wind.h"

#include "core/common.h"
#include "core/limit_check_pages.h"

#include <cmath>

namespace {
constexpr double lden_offset = 4.7;
} // namespace

namespace wind {

double laeq(double lw, double d)
{
    // The distance must be above 0 for a finite logarithm. 105 at 100 m gives 94 - 40 - 0.5 =
    // 53.5.
    return (lw - 11.0) - 20.0 * std::log10(d) - 0.005 * d;
}

double lden(double laeq) { return laeq + lden_offset; }

double laeq_from_lden(double lden) { return lden - lden_offset; }

double lden_at(double lw, double d) { return lden(laeq(lw, d)); }

double soundpower_for(double laeq, double d)
{
    // Undoes laeq term by term, so the constants of both must change together: 53.5 at 100 m gives
    // 64.5 + 40 + 0.5 = 105.
    return (laeq + 11.0) + 20.0 * std::log10(d) + 0.005 * d;
}

double soundpower_from_power(double power) { return 10.0 * std::log10(power) + 75.0; }

double swept_area(double diameter) { return (nc_pi_8 * diameter) * diameter / 4.0; }

double soundpower_from_diameter(double diameter)
{
    // Ten times the diameter is a hundred times the area, so 20 dB more.
    return 10.0 * std::log10(swept_area(diameter)) + 71.0;
}

results compute_levels(const inputs& in)
{
    results out;
    out.wt_laeq_1 = laeq(in.wt_soundpower_1, in.wt_distance_1);
    out.wt_lden_1 = lden(out.wt_laeq_1);

    out.wt_laeq_2 = laeq_from_lden(in.wt_lden_2);
    out.wt_soundpower_2 = soundpower_for(out.wt_laeq_2, in.wt_distance_2);

    out.wt_soundpower_3 = soundpower_from_power(in.wt_electricalpower);
    out.wt_laeq_3 = laeq(out.wt_soundpower_3, in.wt_distance_3);
    out.wt_lden_3 = lden(out.wt_laeq_3);

    out.wt_soundpower_4 = soundpower_from_diameter(in.wt_rotordiameter);
    out.wt_laeq_4 = laeq(out.wt_soundpower_4, in.wt_distance_4);
    out.wt_lden_4 = lden(out.wt_laeq_4);
    return out;
}

results compute(const inputs& in)
{
    results out = compute_levels(in);
    const bool rounding = in.wt_rounding != 0;
    // The check takes the inputs, not the levels already in out.
    const limit_check_results checked = check_limit(in);
    limit_check::put_figures(checked.section_1, rounding, out.wt_assessed_1, out.wt_margin_1, out.wt_verdict_1,
                             out.wt_distance_limit_1);
    limit_check::put_figures(checked.section_3, rounding, out.wt_assessed_3, out.wt_margin_3, out.wt_verdict_3,
                             out.wt_distance_limit_3);
    limit_check::put_figures(checked.section_4, rounding, out.wt_assessed_4, out.wt_margin_4, out.wt_verdict_4,
                             out.wt_distance_limit_4);
    return out;
}

} // namespace wind
