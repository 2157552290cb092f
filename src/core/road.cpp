/*
 * Turns the traffic of four vehicle classes into an emission per period and a 24-hour value, then
 * subtracts the attenuation of the path to get the levels at the observer. compute runs the whole
 * chain and adds the screen estimate, the distance at which the level meets the background, and
 * the limit check. The caller's memory carries the heavy shares from one call to the next, along
 * with the last emission and the values it was made from. The emission has to come before the
 * check, which works from the memory as the emission left it. The last background search is kept
 * separately, per thread.
 */
#include "core/road.h"

#include "core/common.h"
#include "core/limit_check_pages.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace road_noise {

namespace {

// Emission constants of a vehicle class: E = a + b lg(v / reference) - 10 lg v + 10 lg(q + 0.001).
struct class_constants {
    double a;
    double b;
    double reference_speed;
};
// The rows follow the column order of intensity_inputs and speed_inputs, since one class index
// reads all three.
const class_constants emission_constants[classes] = {
    {15, 29, 1},      // motorcycles
    {69.4, 27.6, 80}, // light
    {73.2, 19, 70},   // medium-heavy
    {76, 17.9, 70},   // heavy
};

// Periods whose low speeds are raised to the floor speed.
const bool speed_floor_applies[periods] = {true, false, true};
constexpr double floor_speed = 40;

// The screen table: per height step (0 to 20) and screen step (1 to 5) a
// cell that gives a . ln d' + b, with one pair below a distance threshold
// and another at and beyond it (below and at it for an inclusive threshold).
struct screen_term {
    // Factor of ln d'; 0 marks a constant, for which screen_estimate skips the logarithm.
    double a;
    double b;
};
struct screen_cell {
    // Compared with the distance as given, whereas d' in the formula is raised to at least 20.
    double threshold;
    bool inclusive;
    screen_term below;
    screen_term beyond;
};
// Cell makers: k(b) a constant; lt and le a strict or inclusive threshold;
// all one entry for every distance.
constexpr screen_term k(double b) { return {0, b}; }
constexpr screen_cell lt(double threshold, screen_term below, screen_term beyond)
{
    return {threshold, false, below, beyond};
}
constexpr screen_cell le(double threshold, screen_term below, screen_term beyond)
{
    return {threshold, true, below, beyond};
}
// Both sides hold the same term, so the threshold of 0 decides nothing.
constexpr screen_cell all(screen_term term) { return {0, false, term, term}; }

constexpr int highest_height_step = 20;
// Steps below 0 have no row in the table: down to here screen_estimate answers -1, and beyond it
// 0.
constexpr int lowest_height_step = -6;
constexpr int screen_steps = 5;
constexpr double nearest_screen_distance = 20;

// The row is the observer's height above the road in whole metres, the column the screen step
// minus 1.
const screen_cell screen_table[highest_height_step + 1][screen_steps] = {
    /*  0 */ {le(60, {-3, 14}, k(2)), lt(80, {-3, 19}, k(6)), lt(50, {-6, 33.5}, k(10)),
              lt(50, {-6, 35}, k(12)), lt(60, {-6, 37.4}, k(13))},
    /*  1 */ {le(60, {-3, 14}, k(2)), lt(80, {-3, 19}, k(6)), lt(50, {-6, 33.5}, k(10)),
              lt(50, {-6, 35}, k(12)), lt(60, {-6, 37.4}, k(13))},
    /*  2 */ {all(k(1)), lt(70, {-3, 17}, k(5)), lt(40, {-6, 30.5}, k(9)),
              lt(40, {-3, 23.7}, k(12)), lt(60, {-6, 37.4}, k(13))},
    /*  3 */ {all(k(1)), lt(50, k(3), k(4)), all(k(8)), lt(80, {-3, 22.7}, k(14)),
              lt(50, {-3, 23.7}, k(12))},
    /*  4 */ {le(40, k(0), k(1)), le(50, {3, -8}, k(4)), lt(40, {7, -18}, k(7)), all(k(9)),
              lt(50, {-3, 22.7}, k(11))},
    /*  5 */ {lt(50, k(0), k(1)), lt(60, {3, -9}, k(4)), le(50, {5, -13.4}, k(6)),
              lt(40, {7, -18}, k(8)), all(k(10))},
    /*  6 */ {lt(60, k(0), k(1)), lt(60, {3, -9.5}, k(4)), le(100, {2.3, -4.5}, k(6)),
              lt(60, {5, -12.5}, k(8)), lt(40, {7, -15}, k(10))},
    /*  7 */ {lt(70, k(0), k(1)), lt(100, {3, -10}, k(4)), all({2.3, -5.2}),
              lt(90, {5, -13.6}, k(8)), lt(60, {7, -18.5}, k(10))},
    /*  8 */ {lt(80, k(0), k(1)), lt(100, {3, -10}, k(4)), all({2.3, -5.9}),
              lt(70, {5, -14.5}, k(7)), lt(60, {7, -19.3}, k(9))},
    /*  9 */ {lt(90, k(0), k(1)), lt(120, {3, -11}, k(4)), all({2.3, -6.5}),
              lt(80, {5, -15.5}, k(7)), lt(65, {7, -20.4}, k(9))},
    /* 10 */ {lt(100, k(0), k(1)), lt(130, {2.3, -8}, k(4)), all({2.3, -6.7}), all({3.3, -9}),
              lt(80, {8, -26}, k(9))},
    /* 11 */ {lt(110, k(0), k(1)), lt(130, {2.3, -8}, k(4)), all({2.3, -6.7}), all({3.3, -10}),
              lt(80, {8, -26}, k(9))},
    /* 12 */ {lt(120, k(0), k(1)), lt(140, {2.3, -9}, k(4)), all({2.3, -7.2}),
              all({3.3, -10.2}), lt(100, {5, -16}, k(9))},
    /* 13 */ {lt(130, k(0), k(1)), lt(140, {2.3, -9}, k(4)), all({2.3, -7.2}),
              all({3.3, -10.2}), lt(100, {5, -16}, k(9))},
    /* 14 */ {lt(140, k(0), k(1)), all({2.3, -8.7}), all({2.3, -7.5}), all({3.3, -11.2}),
              all({3.3, -9})},
    /* 15 */ {lt(150, k(0), k(1)), all({2.3, -9}), all({2.3, -7.8}), all({3.3, -11}),
              lt(100, {3.3, -9.5}, {5, -17.5})},
    /* 16 */ {lt(160, k(0), k(1)), all({2.3, -9}), all({2.3, -7.8}), all({3.3, -11}),
              lt(100, {3.3, -9.5}, {5, -17.5})},
    /* 17 */ {lt(170, k(0), k(1)), all({2.3, -10}), all({2.3, -8}), all({3.3, -11.7}),
              all({4.5, -15.6})},
    /* 18 */ {lt(180, k(0), k(1)), all({2.3, -10}), all({2.3, -8}), all({3.3, -11.7}),
              all({4.5, -15.6})},
    /* 19 */ {lt(190, k(0), k(1)), all({2.3, -10}), all({2.3, -8.4}), all({3.3, -12}),
              lt(120, {3.3, -11.5}, {4, -13.5})},
    /* 20 */ {lt(200, k(0), k(1)), all({2.3, -10}), all({2.3, -8.4}), all({3.3, -12}),
              lt(120, {3.3, -11.5}, {4, -13.5})},
};

constexpr double start_factor = 10;
constexpr double step_divisor = 50;
// In dB: the background search ends once the level is this close to the background.
constexpr double tolerance = 0.05;

} // namespace

// A speed of 0 stays 0, as it marks a class that does not drive and class_emission tests for it. A
// speed of 30 becomes 40 by day and by night but stays 30 in the evening.
void raise_speeds(double (&speed)[periods][classes])
{
    for (int p = 0; p < periods; ++p)
        if (speed_floor_applies[p])
            for (double& v : speed[p])
                if (v > 0 && v < floor_speed)
                    v = floor_speed;
}

// In percent: 80 cars, 15 vans and 5 trucks give 20. A period without traffic has no share of its
// own and keeps the one handed in, so its surface correction still has a value to work with.
double heavy_share(const double (&intensity)[classes], double previous)
{
    const double total = intensity[motorbike] + intensity[car] + intensity[van] + intensity[truck];
    if (total > 0)
        return (intensity[van] + intensity[truck]) * 100 / total;
    return previous;
}

double class_emission(int vehicle, double q, double v)
{
    // A class without traffic or speed counts as 1 dB, not as no energy. Four such classes add up
    // to 7.0 dB in traffic_level, whose logarithm thus never meets a sum of 0 from empty classes.
    if (!(v > 0 && q > 0))
        return 1;
    // 1000 light vehicles at speed 80 give 69.4 + 0 - 19.0 + 30.0 = 80.4.
    const class_constants& c = emission_constants[vehicle];
    return c.a + c.b * std::log10(v / c.reference_speed) - 10 * std::log10(v)
           + 10 * std::log10(q + 0.001);
}

double traffic_level(const double (&intensity)[classes], const double (&speed)[classes])
{
    double energy = 0;
    for (int k = 0; k < classes; ++k)
        energy += std::pow(10, class_emission(k, intensity[k], speed[k]) / 10);
    return 10 * std::log10(energy);
}

// Here p is the heavy share in percent, and the speed is the one after raise_speeds.
double surface_correction(int road_surface, double p, double car_speed)
{
    switch (road_surface) {
    case 1:
        return p < 30 && car_speed >= 70 ? -3 : 0;
    case 3:
        // Falls evenly from 3 without heavy traffic to 0 at a share of 40, so there is no jump
        // there; a share of 20 gives 1.5.
        return p < 40 ? 3 - 3 * p / 40 : 0;
    case 4:
        // Runs from 4.5 down to 1 at a share of 40, where it meets the constant.
        return p > 40 ? 1 : 4.5 - 3.5 * p / 40;
    default: // 2 (the reference surface), none, and any further row
        return 0;
    }
}

double intersection_correction(double distance)
{
    // A distance of 0 or less gives no correction. The line reaches 0 at 150, so the correction
    // ends without a jump; at 50 it is 1.6.
    return distance > 0 && distance < 150 ? 2.4 - 0.016 * distance : 0;
}

double reflection_correction(double object_fraction, double height_object, double height_observer,
                             double distance_object, double distance_observer)
{
    // The factor 4 is tied to check_limit of this page, which tells its search that the level may
    // jump at a quarter of the object's distance. Change one and the other must follow. For an
    // object at 40 the correction starts with the observer at 10.
    const bool reflects = height_object > height_observer && distance_object <= 100
                          && distance_object <= 4 * distance_observer;
    if (!reflects || !(object_fraction > 1.01))
        return 0;
    // The fraction is a percentage: 50 gives 0.75 dB and 100 gives 1.5 dB.
    return 1.5 * object_fraction / 100;
}

double emission_24h(double day, double evening, double night)
{
    // The weights are 8, 4 and 12 hours out of 24. The same level L in every period gives L + 6.4.
    double energy = (1.0 / 3) * std::pow(10, (night + 10) / 10);
    energy += (1.0 / 6) * std::pow(10, (evening + 5) / 10);
    energy += 0.5 * std::pow(10, day / 10);
    return 10 * std::log10(energy);
}

double received_level(double emission, double transfer)
{
    const double level = emission - transfer;
    // Levels below 0 are given as 0. One that is not a number fails the comparison and passes
    // through.
    return level < 0 ? 0 : level;
}

// compute and attenuation_at both ask this first, and both take an attenuation of 0 when the
// answer is no, so the levels shown and the searched ones agree.
bool ground_factor_accepted(double surface_factor)
{
    return !(surface_factor < 0 || surface_factor > 100);
}

double ground_fraction(double surface_factor)
{
    // Takes a fraction or a percentage: up to 1.01 the value is used as it stands, above that it
    // is divided by 100. So 1 means fully absorbing and 50 means 0.5.
    return surface_factor > 1.01 ? surface_factor / 100 : surface_factor;
}

// A positive total lowers the level, as received_level subtracts it.
double transfer_terms::total() const { return spreading + distance + ground + height_ratio + angle; }

transfer_terms transfer(double distance, double height_road, double height_observer,
                        double ground_fraction, double angle)
{
    // The slanted path between road and observer. The distance enters squared, so its sign makes
    // no difference; the background search can try negative ones.
    const double r = std::sqrt(std::pow(distance, 2) + std::pow(height_observer - height_road, 2));
    transfer_terms t;
    t.spreading = r > 0 ? 10 * std::log10(r) : 0;
    t.distance = 0.035 * std::pow(r, 0.75);
    // Grows with r for a fraction above 0. The limit check's search is told that the level falls
    // with distance, so a term that shrinks with r would break what it relies on.
    t.ground = ((std::exp(-0.65 * height_observer) + std::exp(-0.65 * (height_road + 0.75))) * 4
                    * (1 - std::exp(-0.04 * r))
                + 2)
               * ground_fraction;
    // Small values are dropped to 0, so the term starts with a small step upward, still in the
    // direction the search expects.
    if (t.ground < 0.05)
        t.ground = 0;
    // At the road itself (r = 0) the term is 0 for any heights, also where
    // the heights add up to -0.75 and the quotient would be 0/0.
    t.height_ratio =
        r == 0 ? 0 : 3.5 - 3.5 * std::exp(-0.04 * r / (height_road + height_observer + 0.75));
    // Negative only when the heights add up to less than -0.75, where the exponent turns positive.
    if (t.height_ratio < 0)
        t.height_ratio = 0;
    // An angle of 127 costs nothing, and half of it, 63.5, costs 3.0 dB. An angle of 0 or less
    // leaves the term out.
    t.angle = angle > 0 ? 10 * std::log10(127 / angle) : 0;
    return t;
}

double screen_estimate(double height_observer, double height_road, double distance,
                       double screen_height)
{
    // Whole metres, truncated toward zero, kept as doubles: a step outside
    // the table (a NaN or a huge value included) is never converted to int.
    const double height_step = std::trunc(height_observer - height_road);
    // Written as a negated range so that a height that is not a number also ends here with 0.
    if (!(height_step >= lowest_height_step && height_step <= highest_height_step))
        return 0;
    // A screen of 2.9 counts as step 2. Below 1, from 6 on, or not a number, it finds no column
    // and the estimate stays 0.
    const double screen_step = std::trunc(screen_height);
    double value = 0;
    // A difference of -0.5 is truncated to minus zero, which passes this test and uses row 0.
    if (height_step >= 0 && screen_step >= 1 && screen_step <= screen_steps) {
        const screen_cell& cell =
            screen_table[static_cast<int>(height_step)][static_cast<int>(screen_step) - 1];
        // At 50 m, row 5 and step 3 still take the lower term, as that threshold is inclusive: 5 *
        // ln 50 - 13.4 = 6.2. Just beyond it the constant 6 applies.
        const bool below = cell.inclusive ? distance <= cell.threshold : distance < cell.threshold;
        const screen_term& term = below ? cell.below : cell.beyond;
        const double near = distance < nearest_screen_distance ? nearest_screen_distance : distance;
        value = term.a == 0 ? term.b : term.a * std::log(near) + term.b;
    }
    // Row 5 and step 2 at 20 m give 3 * ln 20 - 9 = -0.01, which becomes 0 here. This has to come
    // before the -1 below, which would otherwise be lost.
    if (value < 0)
        value = 0;
    // The observer 1 to 7 m below the road: no estimate.
    if (height_step < 0)
        value = -1;
    return value;
}

// An input of 0 stands for no background; compute then reports far_limit without a search.
bool background_given(double background) { return background != 0; }

// Looks for the distance at which the emission minus the transfer equals the background,
// correcting the distance in proportion to the remaining mismatch.
double background_distance(double background, double emission,
                           const std::function<double(double)>& transfer)
{
    // An emission of 75 and a background of 45 start at 300. Equal values start at 0, and as each
    // step only scales the distance it stays there until the limits below apply.
    double distance = (emission - background) * start_factor;
    // Any value above the tolerance will do: it only lets the first round run.
    double mismatch = 1;
    for (int iteration = 1; iteration <= search_iterations && std::fabs(mismatch) > tolerance;
         ++iteration) {
        const double level = emission - transfer(distance);
        mismatch = background - level;
        // A level 5 dB above the background gives a mismatch of -5 and makes the distance 10
        // percent longer; a level below it shortens the distance.
        distance = distance - (distance / step_divisor) * mismatch;
    }
    // The limits apply to the result only, so the trial distances may lie outside them.
    if (distance > far_limit)
        distance = far_limit;
    else if (distance < near_limit)
        distance = near_limit;
    return distance;
}

std::string level_colour(double level)
{
    char text[nc_text_size];
    // No level is answered early here: one above 100 hands nc_colour_channel a negative value, and
    // its handling of that decides the green digits.
    if (level < 50)
        std::snprintf(text, sizeof text, "#%XFF00", nc_colour_channel(2 * level * 2.56, 16));
    else // also a level that is not a number
        std::snprintf(text, sizeof text, "#FF%X00", nc_colour_channel(256 - (2 * level - 100) * 2.56, 20));
    return text;
}

namespace {

using traffic_field = double inputs::*;

// Traffic inputs by [period][vehicle class].
#define ROAD_TRAFFIC_FIELDS(period)                                                                \
    {&inputs::mb_##period, &inputs::car_##period, &inputs::vans_##period, &inputs::truck_##period}
#define ROAD_SPEED_FIELDS(period)                                                                  \
    {&inputs::mb_speed_##period, &inputs::car_speed_##period, &inputs::vans_speed_##period,         \
     &inputs::truck_speed_##period}
// The columns must keep the order motorcycle, car, van, truck of the class index, and the rows
// that of the periods.
const traffic_field intensity_inputs[periods][classes] = {
    ROAD_TRAFFIC_FIELDS(day), ROAD_TRAFFIC_FIELDS(evening), ROAD_TRAFFIC_FIELDS(night)};
const traffic_field speed_inputs[periods][classes] = {
    ROAD_SPEED_FIELDS(day), ROAD_SPEED_FIELDS(evening), ROAD_SPEED_FIELDS(night)};
#undef ROAD_TRAFFIC_FIELDS
#undef ROAD_SPEED_FIELDS

} // namespace

namespace {

// The last background-distance search, kept by its inputs bit for bit (a
// NaN included): the background, the emission and every input that
// attenuation_at reads. Its trial transfers cost more than the rest of the
// page's computation, and most changes (the screen height, the distance to
// the observer, the corrections) leave its inputs as they were; the
// distance found last is then given again.
thread_local nc_kept_by_key<double> last_search;

double searched_background_distance(const inputs& in, double emission)
{
    // The distance to the observer is missing from the key on purpose: attenuation_at gets its
    // distance as an argument and does not read that field.
    return last_search.get({in.rt_back_lden, emission, in.rt_height_road, in.rt_height_observer,
                            in.rt_surface_factor, in.rt_angle},
                           [&] {
                               return background_distance(in.rt_back_lden, emission, [&in](double distance) {
                                   return attenuation_at(in, distance);
                               });
                           });
}

} // namespace

namespace {

// Reads every input that the emission is computed from, in a fixed order:
// an input that emission_from reads belongs here too.
void read_for_emission(const inputs& in, const memory& kept, double (&read)[emission_reads])
{
    // The count must end at exactly emission_reads. Fewer values would leave uninitialised ones in
    // the comparison of compute_emission, more would write past the array.
    int n = 0;
    for (int p = 0; p < periods; ++p)
        for (int k = 0; k < classes; ++k) {
            read[n++] = in.*intensity_inputs[p][k];
            read[n++] = in.*speed_inputs[p][k];
        }
    for (double input : {in.rt_intersection, in.rt_object_fraction, in.rt_height_object, in.rt_height_observer,
                         in.rt_distance_object, in.rt_distance_observer})
        read[n++] = input;
    read[n++] = in.rt_road_surface;
    // The shares as they are before the computation, because a period without traffic falls back
    // on them.
    for (double share : kept.heavy_share)
        read[n++] = share;
}

emission emission_from(const inputs& in, memory& kept)
{
    double intensity[periods][classes];
    double speed[periods][classes];
    for (int p = 0; p < periods; ++p)
        for (int k = 0; k < classes; ++k) {
            intensity[p][k] = in.*intensity_inputs[p][k];
            speed[p][k] = in.*speed_inputs[p][k];
        }
    // Must come before the loop below, as both the traffic level and the surface correction use
    // the raised speeds.
    raise_speeds(speed);

    emission e;
    e.intersection = intersection_correction(in.rt_intersection);
    e.reflection = reflection_correction(in.rt_object_fraction, in.rt_height_object, in.rt_height_observer,
                                         in.rt_distance_object, in.rt_distance_observer);
    // The input is a row from 0; -1 for no choice becomes 0 and gets no correction.
    const int road_surface = in.rt_road_surface + 1;
    double level[periods];
    double surface = 0; // ends as the night period's correction
    for (int p = 0; p < periods; ++p) {
        // Replaces the carried share and is read again on the next line, so a period with traffic
        // uses its own share and an empty one that of an earlier call.
        kept.heavy_share[p] = heavy_share(intensity[p], kept.heavy_share[p]);
        surface = surface_correction(road_surface, kept.heavy_share[p], speed[p][car]);
        // The corrections are part of each period's level, so emission_24h already includes them
        // and they must not be added again.
        level[p] = traffic_level(intensity[p], speed[p]) + surface + e.intersection + e.reflection;
    }
    e.day = level[day_period];
    e.evening = level[evening_period];
    e.night = level[night_period];
    e.emission_24h = emission_24h(e.day, e.evening, e.night);
    e.night_surface = surface;
    return e;
}

} // namespace

emission compute_emission(const inputs& in, memory& kept)
{
    double read[emission_reads];
    // Has to happen before emission_from, which overwrites the heavy shares that belong to the
    // key.
    read_for_emission(in, kept, read);
    // Compares bit for bit, so an input that is not a number still matches itself. Zeros of
    // different sign do not match, which costs only another computation.
    if (kept.emission_made && std::memcmp(read, kept.emission_read, sizeof read) == 0) {
        // Leaves the memory as a full computation would. If a call turned a share of 0 into 20,
        // the next one brings 20, differs from the key and computes once more; from then on the
        // same inputs match.
        std::memcpy(kept.heavy_share, kept.heavy_share_after, sizeof kept.heavy_share);
        return kept.last_emission;
    }
    kept.last_emission = emission_from(in, kept);
    std::memcpy(kept.emission_read, read, sizeof read);
    // Taken after emission_from, unlike the key, so that a later match can restore the new shares.
    std::memcpy(kept.heavy_share_after, kept.heavy_share, sizeof kept.heavy_share);
    kept.emission_made = true;
    return kept.last_emission;
}

results compute(const inputs& in, memory& kept)
{
    const emission e = compute_emission(in, kept);
    results out;
    out.intersection_C = e.intersection;
    out.height_object_C = corrections_mark;
    out.road_surface_C = e.night_surface;
    out.object_fraction_C = e.reflection;
    // Holds the sum of the three corrections, with the surface correction of the night.
    out.distance_object_C = e.intersection + e.reflection + e.night_surface;
    out.rt_emission_day = e.day;
    out.rt_emission_evening = e.evening;
    out.rt_emission_night = e.night;
    out.rt_emission_24h = e.emission_24h;

    double attenuation = 0;
    // With a factor that is not accepted the attenuation stays 0 and the single terms keep the
    // values of a fresh results object.
    if (ground_factor_accepted(in.rt_surface_factor)) {
        // Calls transfer directly because the terms are shown one by one. Their total must remain
        // what attenuation_at gives at the same distance, or the levels here and those of the
        // check would part.
        const transfer_terms terms = transfer(in.rt_distance_observer, in.rt_height_road, in.rt_height_observer,
                                              ground_fraction(in.rt_surface_factor), in.rt_angle);
        out.angle_C = terms.angle;
        out.surface_factor_C = terms.ground;
        out.distance_observer_C = terms.spreading;
        out.height_road_C = terms.distance;
        out.height_observer_C = terms.height_ratio;
        attenuation = terms.total();
    }
    out.rt_total_C = attenuation;

    out.rt_total_night = received_level(e.night, attenuation);
    out.rt_total_etmaal = received_level(e.emission_24h, attenuation);
    out.eventbox10 = level_colour(out.rt_total_etmaal);
    out.eventbox11 = level_colour(out.rt_total_night);

    out.label_screen_effect =
        screen_estimate(in.rt_height_observer, in.rt_height_road, in.rt_distance_observer, in.screen_height);
    // The search runs on the 24-hour emission, so the distance found is one for the Lden.
    out.rt_back_distance =
        background_given(in.rt_back_lden) ? searched_background_distance(in, e.emission_24h) : far_limit;

    const bool rounding = in.rt_rounding != 0;
    // Needs the memory after compute_emission above: the check works on copies of it, so its trial
    // distances leave the carried shares alone.
    const limit_check_results checked = check_limit(in, kept);
    limit_check::put_figures(checked.lden, rounding, out.rt_assessed, out.rt_margin, out.rt_verdict,
                             out.rt_distance_limit);
    if (checked.night)
        limit_check::put_figures(*checked.night, rounding, out.rt_assessed_night, out.rt_margin_night,
                                 out.rt_verdict_night, out.rt_distance_limit_night);
    return out;
}

// Reads the inputs that the last background search is kept by: a further
// input read here belongs in its key too.
double attenuation_at(const inputs& in, double distance)
{
    if (!ground_factor_accepted(in.rt_surface_factor))
        return 0.0;
    return transfer(distance, in.rt_height_road, in.rt_height_observer, ground_fraction(in.rt_surface_factor),
                    in.rt_angle)
        .total();
}

received_levels received_at(const inputs& in, const emission& e, double distance)
{
    // The distance argument counts, not the field in the inputs. The emission must already suit
    // that distance, since its reflection correction depends on it; levels_at computes a new one
    // where the correction differs.
    const double attenuation = attenuation_at(in, distance);
    return {received_level(e.emission_24h, attenuation), received_level(e.night, attenuation)};
}

} // namespace road_noise
