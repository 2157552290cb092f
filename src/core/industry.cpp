/*
 * Computes the noise level of an industrial source at an observer and fills the page's results
 * with it and its limit check. The page's inputs are first gathered into level_inputs; level then
 * takes the source power with its area term, subtracts the attenuation and adds the time
 * correction. compute_level and level_at share this path, so the curve at in_distance equals
 * industry_output. compute adds the check's four figures to what compute_level returns. Nothing is
 * kept between calls.
 */
#include "core/industry.h"

#include "core/common.h"
#include "core/limit_check_pages.h"

#include <cmath>

namespace {

// Sound power of the preset rows of in_soundpower, by row.
constexpr double presets[] = {
    65, 70, 68, 65, 105, 45, 58, 65, 65, 65, 55, 60, //  0 to 11
    70, 65, 70, 110, 61, 65, 53, 60, 65, 55, 50,     // 12 to 22
};
constexpr int preset_count = sizeof presets / sizeof presets[0];
static_assert(preset_count == industrial::free_entry_row, "one preset per row before the free entry");

} // namespace

namespace industrial {

double attenuation(double distance, double height_obs, double height_source, double fraction)
{
    const double ho = height_obs;
    const double hs = height_source;
    const double r = std::sqrt(distance * distance + (ho - hs) * (ho - hs));

    // 2 pi r² is the surface of a half sphere: r = 100 m gives 47.98 dB. At r = 0 the logarithm
    // would be minus infinity, so the term is left out; below about 0.4 m it is negative and
    // raises the level.
    const double spreading = r > 0.0 ? 10.0 * std::log10(2.0 * nc_pi_8 * r * r) : 0.0;
    const double air = 0.035 * std::pow(r, 0.75);

    // Ground: the source height is offset by 0.075 m here.
    double ground =
        ((std::exp(-0.65 * (hs + 0.075)) + std::exp(-0.65 * ho)) * 4.0 * (1.0 - std::exp(-0.04 * r)) + 2.0) *
        fraction;
    // The factor before the fraction is at least 2, so this cut acts only on fractions below
    // 0.025.
    if (ground < 0.05)
        ground = 0.0;

    double height = 3.5 - 3.5 * std::exp(-0.04 * r / (ho + hs + 0.75));
    if (height < 0.0)
        height = 0.0;

    return spreading + air + ground + height;
}

bool is_preset(int row) { return row >= 0 && row < preset_count; }

double soundpower(int row, double typed)
{
    if (is_preset(row))
        return presets[row];
    return row == free_entry_row ? typed : 0.0;
}

double normalised_fraction(double entry)
{
    double f = entry;
    // An entry of 50 becomes 0.5, while 1.01 is still taken as a fraction.
    if (f > 1.01)
        f /= 100.0;
    if (f < 0.0 || f > 100.0)
        f = 0.0;
    return f;
}

double time_correction(double t, double t_total, double t_night)
{
    double k = 0.0;
    // 6 hours out of 12 give -3.01 dB.
    if (t_total > 0.0)
        k += 10.0 * std::log10(t / t_total);
    // 8 hours at night add 10 dB, 0.8 hours nothing.
    if (t_night > 0.0 && t_night < 9.0)
        k += 10.0 * std::log10(10.0 * t_night / 8.0);
    return k;
}

double level(const level_inputs& in)
{
    double lw = in.soundpower > 0.0 ? in.soundpower : 0.0;
    if (in.area > 0.0)
        lw += 10.0 * std::log10(in.area);
    const double k = time_correction(in.time, in.time_total, in.time_night);
    return (lw - attenuation(in.distance, in.height_obs, in.height_source, normalised_fraction(in.fraction))) + k;
}

level_inputs level_inputs_of(const inputs& in)
{
    level_inputs source;
    source.soundpower = soundpower(in.in_soundpower, in.in_soundpower_other);
    source.area = in.in_number_m2;
    source.height_source = in.in_height;
    source.distance = in.in_distance;
    // Handed on as entered, because level normalises it.
    source.fraction = in.in_fraction;
    source.height_obs = in.in_height_obs;
    source.time = in.in_operational_time;
    source.time_total = in.in_operational_time_total;
    source.time_night = in.in_operational_time_night;
    return source;
}

double level_at(const inputs& in, double distance)
{
    level_inputs source = level_inputs_of(in);
    source.distance = distance;
    return level(source);
}

results compute_level(const inputs& in)
{
    results out;
    const level_inputs source = level_inputs_of(in);
    out.industry_output = level(source);
    if (is_preset(in.in_soundpower))
        out.in_soundpower_other = source.soundpower;
    return out;
}

results compute(const inputs& in)
{
    results out = compute_level(in);
    // Only the four check figures are filled here; industry_output stays unrounded whatever
    // in_rounding says.
    limit_check::put_figures(check_limit(in).level, in.in_rounding != 0, out.in_assessed, out.in_margin,
                             out.in_verdict, out.in_distance_limit);
    return out;
}

} // namespace industrial
