#include "wind.h"

#include <cmath>

namespace {
constexpr double lden_offset = 4.7;
} // namespace

namespace wind {

double laeq(double lw, double d)
{
    return (lw - 11.0) - 20.0 * std::log10(d) - 0.005 * d;
}

double lden(double laeq) { return laeq + lden_offset; }

double laeq_from_lden(double lden) { return lden - lden_offset; }

double soundpower_for(double laeq, double d)
{
    return (laeq + 11.0) + 20.0 * std::log10(d) + 0.005 * d;
}

double soundpower_from_power(double power) { return 10.0 * std::log10(power) + 75.0; }

double swept_area(double diameter) { return (nc_pi_8 * diameter) * diameter / 4.0; }

double soundpower_from_diameter(double diameter)
{
    return 10.0 * std::log10(swept_area(diameter)) + 71.0;
}

} // namespace wind

void wind_turbine::calc_1()
{
    const double lw = wt_soundpower_1->get_value();
    const double d = wt_distance_1->get_value();
    const double la = wind::laeq(lw, d);
    nc_show(wt_laeq_1, "%.2f", la);
    nc_show(wt_lden_1, "%.2f", wind::lden(la));
}

void wind_turbine::calc_2()
{
    const double d = wt_distance_2->get_value();
    const double ld = wt_lden_2->get_value();
    const double la = wind::laeq_from_lden(ld);
    nc_show(wt_laeq_2, "%.2f", la);
    nc_show(wt_soundpower_2, "%.2f", wind::soundpower_for(la, d));
}

void wind_turbine::calc_3()
{
    const double d = wt_distance_3->get_value();
    const double p = wt_electricalpower->get_value();
    const double lw = wind::soundpower_from_power(p);
    nc_show(wt_soundpower_3, "%.2f", lw);
    const double la = wind::laeq(lw, d);
    nc_show(wt_laeq_3, "%.2f", la);
    nc_show(wt_lden_3, "%.2f", wind::lden(la));
}

void wind_turbine::calc_4()
{
    const double diameter = wt_rotordiameter->get_value();
    const double d = wt_distance_4->get_value();
    const double lw = wind::soundpower_from_diameter(diameter);
    nc_show(wt_soundpower_4, "%.2f", lw);
    const double la = wind::laeq(lw, d);
    nc_show(wt_laeq_4, "%.2f", la);
    nc_show(wt_lden_4, "%.2f", wind::lden(la));
}
