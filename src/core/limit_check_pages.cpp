#include "core/limit_check_pages.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A page's inputs as numbers, in the order of its fields: the key of a kept
// search, with the inputs its level function does not read set to 0 in
// `read` beforehand (the observer's distance, which the search varies,
// always). Every input left in belongs there unless it is known not to be
// read.
template <class Inputs, std::size_t N>
std::vector<double> inputs_key(const page_field<Inputs> (&fields)[N], const Inputs& read)
{
    std::vector<double> key;
    key.reserve(N);
    for (const auto& field : fields)
        if (field.is_input())
            key.push_back(field.value(read));
    return key;
}

} // namespace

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

// The searches of sections 1, 3 and 4, each kept by its section's sound
// power: the Lden at a distance reads nothing else. It falls with distance
// (spreading and air absorption alike).
thread_local limit_check::kept_search section_searches[3];

limit_check::outcome check_section(const inputs& in, int section, limit_check::kept_search& kept)
{
    const double soundpower = section_soundpower(in, section);
    return kept.check({soundpower}, [soundpower](double d) { return lden_at(soundpower, d); },
                      in.*section_distance(section), 0, in.wt_limit, in.wt_rounding != 0, {true, {}});
}

} // namespace

double section_lden_at(const inputs& in, int section, double distance)
{
    return lden_at(section_soundpower(in, section), distance);
}

limit_check_results check_limit(const inputs& in)
{
    return {check_section(in, 1, section_searches[0]), check_section(in, 3, section_searches[1]),
            check_section(in, 4, section_searches[2])};
}

} // namespace wind

namespace industrial {

double observer_level_at(const inputs& in, double distance)
{
    return level_at(in, distance);
}

namespace {

thread_local limit_check::kept_search level_search;

} // namespace

// The level falls with distance: every term of the attenuation grows with
// the path (the ground and height terms, where they take off, never below
// 0), and nothing else depends on it.
limit_check_results check_limit(const inputs& in)
{
    inputs read = in;
    read.in_distance = 0;
    return {level_search.check(inputs_key(fields, read), [&in](double d) { return observer_level_at(in, d); },
                               in.in_distance, 0, in.in_limit, in.in_rounding != 0, {true, {}})};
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

namespace {

thread_local limit_check::kept_search lden_search, night_search;

// What levels_at reads but the observer's distance: the page's inputs but
// the screen's height and the background level (which only the screen's
// estimate and the background's search read), the observer's emission and
// the heavy shares carried.
std::vector<double> search_key(const inputs& in, const memory& kept, const emission& at_observer)
{
    inputs read = in;
    read.rt_distance_observer = 0;
    read.screen_height = 0;
    read.rt_back_lden = 0;
    std::vector<double> key = inputs_key(fields, read);
    key.insert(key.end(), {at_observer.day, at_observer.evening, at_observer.night, at_observer.emission_24h,
                           at_observer.intersection, at_observer.reflection, at_observer.night_surface});
    key.insert(key.end(), std::begin(kept.heavy_share), std::end(kept.heavy_share));
    return key;
}

} // namespace

// The received levels fall with distance, as the attenuation grows with the
// path (each term of the transfer does, the ground and height terms never
// below 0), except where the correction for reflecting objects starts: a
// reflecting object reflects toward an observer at least a quarter of its
// distance away, and from there out the emission is that much higher.
limit_check_results check_limit(const inputs& in, const memory& kept)
{
    const bool rounding = in.rt_rounding != 0;
    const emission at_observer = observer_emission(in, kept);
    const std::vector<double> key = search_key(in, kept, at_observer);
    const limit_check::level_course course{true, {in.rt_distance_object / 4}};
    limit_check_results out;
    out.lden = lden_search.check(key, [&](double d) { return levels_at(in, kept, at_observer, d).lden; },
                                 in.rt_distance_observer, in.rt_deduction, in.rt_limit, rounding, course);
    if (in.rt_check_night != 0)
        out.night = night_search.check(key, [&](double d) { return levels_at(in, kept, at_observer, d).night; },
                                       in.rt_distance_observer, in.rt_deduction, in.rt_limit_night, rounding,
                                       course);
    return out;
}

} // namespace road_noise
