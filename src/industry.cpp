#include "industry.h"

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

double rekenoverdracht(double distance, double height_obs, double height_source, double fraction)
{
    const double ho = height_obs;
    const double hs = height_source;
    const double r = std::sqrt(distance * distance + (ho - hs) * (ho - hs));

    const double spreading = r > 0.0 ? 10.0 * std::log10(2.0 * nc_pi_8 * r * r) : 0.0;
    const double air = 0.035 * std::pow(r, 0.75);

    // Ground: the source height is offset by 0.075 m here.
    double ground =
        ((std::exp(-0.65 * (hs + 0.075)) + std::exp(-0.65 * ho)) * 4.0 * (1.0 - std::exp(-0.04 * r)) + 2.0) *
        fraction;
    if (ground < 0.05)
        ground = 0.0;

    double height = 3.5 - 3.5 * std::exp(-0.04 * r / (ho + hs + 0.75));
    if (height < 0.0)
        height = 0.0;

    return spreading + air + ground + height;
}

namespace industrial {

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
    if (f > 1.01)
        f /= 100.0;
    if (f < 0.0 || f > 100.0)
        f = 0.0;
    return f;
}

double time_correction(double t, double t_total, double t_night)
{
    double k = 0.0;
    if (t_total > 0.0)
        k += 10.0 * std::log10(t / t_total);
    // 8 hours at night add 10 dB, 0.8 hours nothing.
    if (t_night > 0.0 && t_night < 9.0)
        k += 10.0 * std::log10(10.0 * t_night / 8.0);
    return k;
}

double level(const inputs& in)
{
    double lw = in.soundpower > 0.0 ? in.soundpower : 0.0;
    if (in.area > 0.0)
        lw += 10.0 * std::log10(in.area);
    const double k = time_correction(in.time, in.time_total, in.time_night);
    return (lw - rekenoverdracht(in.distance, in.height_obs, in.height_source,
                                 normalised_fraction(in.fraction))) +
           k;
}

} // namespace industrial

double industry::get_input()
{
    const int row = in_soundpower->get_active_row_number();
    const double lw = industrial::soundpower(row, in_soundpower_other->get_value());
    // Shows the preset in the free-entry field. When this changes the field,
    // its handler recomputes the page once more from in here; that pass
    // writes the same value again, which changes nothing and emits nothing.
    if (industrial::is_preset(row))
        in_soundpower_other->set_value(lw);
    return lw;
}

double industry::compute_form()
{
    industrial::inputs in;
    in.area = in_number_m2->get_value();
    in.soundpower = get_input();
    in.height_source = in_height->get_value();
    in.height_obs = in_height_obs->get_value();
    in.fraction = in_fraction->get_value();
    in.distance = in_distance->get_value();
    in.time = in_operational_time->get_value();
    in.time_total = in_operational_time_total->get_value();
    in.time_night = in_operational_time_night->get_value();
    return industrial::level(in);
}
