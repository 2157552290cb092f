#include "core/limit_check_pages.h"

#include <cmath>
#include <limits>

namespace wind {

namespace {

double inputs::*section_distance(int section)
{
    switch (section) {
    case 1:
        return &inputs::wt_distance_1;
    case 3:
        return &inputs::wt_distance_3;
    case 4:
        return &inputs::wt_distance_4;
    default:
        return nullptr;
    }
}

// The section's sound power, as compute_levels has it; NaN for a section
// without an observer.
double section_soundpower(const inputs& in, int section)
{
    switch (section) {
    case 1:
        return in.wt_soundpower_1;
    case 3:
        return soundpower_from_power(in.wt_electricalpower);
    case 4:
        return soundpower_from_diameter(in.wt_rotordiameter);
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

limit_check::outcome check_section(const inputs& in, int section)
{
    const double soundpower = section_soundpower(in, section);
    return limit_check::check([soundpower](double d) { return lden_at(soundpower, d); },
                              in.*section_distance(section), 0, in.wt_limit, in.wt_rounding != 0);
}

} // namespace

double section_lden_at(const inputs& in, int section, double distance)
{
    return lden_at(section_soundpower(in, section), distance);
}

limit_check_results check_limit(const inputs& in)
{
    return {check_section(in, 1), check_section(in, 3), check_section(in, 4)};
}

} // namespace wind

namespace industrial {

double observer_level_at(const inputs& in, double distance)
{
    return level_at(in, distance);
}

limit_check_results check_limit(const inputs& in)
{
    return {limit_check::check([&in](double d) { return observer_level_at(in, d); }, in.in_distance, 0,
                               in.in_limit, in.in_rounding != 0)};
}

} // namespace industrial

namespace rail {

observer_levels observer_levels_at(const inputs& in, double distance)
{
    inputs moved = in;
    moved.sp_dist_obs = distance;
    const results out = compute_levels(moved);
    return {out.sp_lden_dba, out.sp_night_dba};
}

// The emission does not depend on the distance; the levels at a distance
// are the emission plus the path to it, as at the observer.
observer_levels observer_levels_at(const inputs& in, const results& levels, double distance)
{
    return {lden_at(in, levels, distance), night_at(in, levels, distance)};
}

limit_check_results check_limit(const inputs& in) { return check_limit(in, compute_levels(in)); }

limit_check_results check_limit(const inputs& in, const results& levels)
{
    const bool rounding = in.sp_rounding != 0;
    limit_check_results out;
    out.lden = limit_check::check([&](double d) { return observer_levels_at(in, levels, d).lden; },
                                  in.sp_dist_obs, 0, in.sp_limit, rounding);
    if (in.sp_check_night != 0)
        out.night = limit_check::check([&](double d) { return observer_levels_at(in, levels, d).night; },
                                       in.sp_dist_obs, 0, in.sp_limit_night, rounding);
    return out;
}

} // namespace rail

namespace road_noise {

namespace {

// The levels at a distance, given the emission at the observer. The
// emission depends on the distance only through the correction for
// reflecting objects: at a distance with the observer's correction it is
// the observer's.
received_levels levels_at(const inputs& in, const memory& kept, const emission& at_observer, double distance)
{
    inputs moved = in;
    moved.rt_distance_observer = distance;
    if (reflection_correction(in.rt_object_fraction, in.rt_height_object, in.rt_height_observer,
                              in.rt_distance_object, distance) == at_observer.reflection)
        return received_at(moved, at_observer, distance);
    memory carried = kept;
    return received_at(moved, compute_emission(moved, carried), distance);
}

emission observer_emission(const inputs& in, const memory& kept)
{
    memory carried = kept;
    return compute_emission(in, carried);
}

} // namespace

received_levels observer_levels_at(const inputs& in, const memory& kept, double distance)
{
    return levels_at(in, kept, observer_emission(in, kept), distance);
}

limit_check_results check_limit(const inputs& in, const memory& kept)
{
    const bool rounding = in.rt_rounding != 0;
    const emission at_observer = observer_emission(in, kept);
    limit_check_results out;
    out.lden = limit_check::check([&](double d) { return levels_at(in, kept, at_observer, d).lden; },
                                  in.rt_distance_observer, in.rt_deduction, in.rt_limit, rounding);
    if (in.rt_check_night != 0)
        out.night = limit_check::check([&](double d) { return levels_at(in, kept, at_observer, d).night; },
                                       in.rt_distance_observer, in.rt_deduction, in.rt_limit_night, rounding);
    return out;
}

} // namespace road_noise
