/*
 * Turns the traffic, speeds and braking shares of the train categories into an emission per
 * period, folds the three periods into a 24-hour value, and adds the transfer of the path to get
 * the Lden and the night level at the observer. compute_levels runs that chain and compute adds
 * the limit check, which needs its results first. The check goes back to lden_at and night_at for
 * trial distances, so the emission is worked out once and only the path varies. Nothing is kept
 * between calls.
 */
#include "core/railway.h"

#include "core/limit_check_pages.h"

#include "core/common.h"

#include <cmath>
#include <cstdio>

namespace rail {

const double emission_constant[10][3] = {
    {0, 0, 0},       {0, 14.9, 16.4}, {0, 18.8, 19.6}, {0, 20.5, 20.5}, {0, 24.3, 23.8},
    {0, 46.0, 47.0}, {0, 20.5, 20.5}, {0, 18.0, 18.0}, {0, 25.7, 25.7}, {0, 22.0, 22.0},
};

const double speed_coefficient[10][3] = {
    {0, 0, 0},       {0, 23.6, 25.3}, {0, 22.3, 23.9}, {0, 19.6, 19.6}, {0, 20.0, 22.4},
    {0, 10.0, 10.0}, {0, 19.6, 19.6}, {0, 22.0, 22.0}, {0, 16.1, 16.1}, {0, 18.3, 18.3},
};

const double rail_correction[4][categories + 1] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 2, 3, 1, 2, 1, 1, 1},
    {0, 4, 5, 3, 5, 2, 3, 3},
    {0, 6, 7, 5, 7, 4, 5, 5},
};

namespace {

// The correction set of each rail type; index 0 stands for no rail type.
constexpr int set_of_rail_type[train_rail_type_rows + 1] = {0, 0, 1, 2, 3, 0, 1, 2, 2};

} // namespace

const double* corrections(int rail_type)
{
    // A choice of none arrives as type 0 and takes the zero set through the same route as a type
    // out of range. Type 4 picks set 3; type 5 has the zero set as well.
    if (rail_type < 1 || rail_type > train_rail_type_rows)
        rail_type = 0;
    return rail_correction[set_of_rail_type[rail_type]];
}

double part_level(int category, double speed, double trains, double correction)
{
    // The logarithm needs a speed other than 0 and trains above 0; category_energy sees to both.
    // One train of category 1 at speed 100 without correction gives 14.9 + 23.6 * 2 + 0 = 62.1.
    const int column = speed > 0 ? 1 : 2;
    return emission_constant[category][column] +
           speed_coefficient[category][column] * std::log10(std::fabs(speed)) +
           10.0 * std::log10(trains) + correction;
}

double category_energy(int category, double traffic, double speed, double braking_speed,
                       double braking_fraction, double correction)
{
    // Negated so that traffic that is not a number adds nothing either.
    if (!(traffic > 0))
        return 0;
    const struct {
        double speed;
        double share;
    } parts[] = {{speed, 1.0 - braking_fraction}, {braking_speed, braking_fraction}};
    double energy = 0;
    // With traffic 10 and a braking fraction of 0.3, 7 trains count at the normal speed and 3 at
    // the braking speed. A negative share has to be skipped: its logarithm is not a number and
    // would spoil the whole period's sum.
    for (const auto& part : parts)
        if (part.speed != 0 && part.share > 0)
            energy += std::pow(10.0, part_level(category, part.speed, traffic * part.share, correction) / 10.0);
    return energy;
}

double period_emission(const double traffic[], const double speed[], const double braking_speed[],
                       const double braking_fraction[], const double correction[])
{
    double energy = 0;
    for (int c = 1; c <= categories; ++c)
        energy += category_energy(c, traffic[c], speed[c], braking_speed[c], braking_fraction[c],
                                  correction[c]);
    // The logarithm of an energy of 0 would be minus infinity, so a period without trains is given
    // as 0 dB and enters emission_24h as that level.
    return energy > 0 ? 10.0 * std::log10(energy) : 0.0;
}

double emission_24h(double day, double evening, double night)
{
    // The same level L in all three periods gives L + 6.4. Three periods at 0 therefore come out
    // at 6.4, not at 0.
    return 10.0 * std::log10((12.0 * std::pow(10.0, day / 10.0) +
                              4.0 * std::pow(10.0, (evening + 5.0) / 10.0) +
                              8.0 * std::pow(10.0, (night + 10.0) / 10.0)) /
                             24.0);
}

// The result is added to the emission, so attenuation comes out negative. The road's transfer has
// the opposite sign and is subtracted.
double transfer(double s, double r, double ht, double ho, double a)
{
    // A correction outside 0 to 1, or one that is not a number, counts as 0.
    const double reflection = (a >= 0 && a <= 1) ? a : 0.0;
    const double R = std::sqrt(r * r + (ho - ht) * (ho - ht));
    // Observer and track at the same point: the logarithm below would be minus infinity.
    if (R <= 0)
        return 0;
    const double spreading = 10.0 * std::log10(R);
    const double distance = 0.016 * std::pow(R, 0.9);
    // Not clamped: close to the track the height ratio is below 5 and the
    // term raises the level.
    const double height = 3.5 * (1.0 - std::exp(-0.04 * (R / (0.6 * ht + ho + 0.5) - 5.0)));
    const double g1 = 3.0 * std::sqrt(s) * (1.0 - std::exp(-0.03 * R)) *
                      (std::exp(-0.9 * ho) + 1.25 * std::exp(-0.75 * (0.6 * ht + 0.5)));
    const double g2 = 1.6 * s - 1.8;
    const double g3 = 3.0 * (1.0 - s) * (1.0 - std::exp(-0.01 * R / (ht + ho + 0.4)));
    // Can be negative and then raises the level: with s = 0 it runs from -1.8 near the track to
    // -4.8 far away.
    const double ground = g1 + g2 - g3;
    return reflection - spreading - distance - ground - height;
}

std::string level_colour(double level)
{
    // The comparisons below are all false for such a level, which would otherwise get a colour
    // from the last branch.
    if (std::isnan(level))
        return {};
    if (level >= 100)
        return "#FF0000";
    char text[16];
    // A level of 25 asks for a red of 128, and 75 below for a green of 128. %X pads nothing, so
    // the channel must be at least 16 to fill its two digits.
    if (level < 50) // green to yellow: red rises
        std::snprintf(text, sizeof text, "#%XFF00", nc_colour_channel(2.0 * level * 2.56, 16));
    else // yellow to red: green falls
        std::snprintf(text, sizeof text, "#FF%X00", nc_colour_channel(256.0 - (2.0 * level - 100.0) * 2.56, 16));
    return text;
}

namespace {

// The inputs of one train category, by period where they have one.
struct category_fields {
    double inputs::*traffic[periods];
    double inputs::*speed;
    double inputs::*braking_speed;
    double inputs::*braking_fraction[periods];
};

// Pastes the category number onto the field names, so the fields of each category must keep this
// naming.
#define RAILWAY_CATEGORY_FIELDS(n)                                                                       \
    {{&inputs::sp_qins_day_##n, &inputs::sp_qins_evening_##n, &inputs::sp_qins_night_##n},              \
     &inputs::sp_speed_train_##n,                                                                        \
     &inputs::sp_speed_break_##n,                                                                        \
     {&inputs::sp_bf_day_##n, &inputs::sp_bf_evening_##n, &inputs::sp_bf_night_##n}}
// Category c stands at index c - 1, unlike the formula arrays, which start at 1.
const category_fields category_inputs[categories] = {
    RAILWAY_CATEGORY_FIELDS(1), RAILWAY_CATEGORY_FIELDS(2), RAILWAY_CATEGORY_FIELDS(3),
    RAILWAY_CATEGORY_FIELDS(4), RAILWAY_CATEGORY_FIELDS(5), RAILWAY_CATEGORY_FIELDS(6),
    RAILWAY_CATEGORY_FIELDS(7),
};
#undef RAILWAY_CATEGORY_FIELDS

// The transfer from the track to a distance, with the page's path inputs.
double path_at(const inputs& in, double distance)
{
    return transfer(in.sp_abs_soil_fraction, distance, in.sp_height_track, in.sp_height_obs, in.sp_reflection);
}

} // namespace

results compute_levels(const inputs& in)
{
    // By category from index 1, as the formulas take them.
    double traffic[periods + 1][categories + 1] = {};
    double braking_fraction[periods + 1][categories + 1] = {};
    double speed[categories + 1] = {};
    double braking_speed[categories + 1] = {};
    for (int c = 1; c <= categories; ++c) {
        const category_fields& fields = category_inputs[c - 1];
        for (int p = 1; p <= periods; ++p) {
            traffic[p][c] = in.*fields.traffic[p - 1];
            braking_fraction[p][c] = in.*fields.braking_fraction[p - 1];
        }
        speed[c] = in.*fields.speed;
        braking_speed[c] = in.*fields.braking_speed;
    }
    // The input is a row from 0, so 1 is added; the -1 of no choice becomes 0 and gets the zero
    // set.
    const double* correction = corrections(in.sp_rail_type + 1);
    double emission[periods + 1] = {};
    for (int p = 1; p <= periods; ++p)
        emission[p] = period_emission(traffic[p], speed, braking_speed, braking_fraction[p], correction);
    const double path = path_at(in, in.sp_dist_obs);

    results out;
    out.sp_e_day = emission[1];
    out.sp_e_evening = emission[2];
    out.sp_e_night = emission[3];
    out.sp_e_etmaal = emission_24h(emission[1], emission[2], emission[3]);
    // Takes the plain night emission: the 10 dB for the night belong to the 24-hour value only.
    out.sp_night_dba = emission[3] + path;
    out.sp_lden_dba = out.sp_e_etmaal + path;
    out.eventbox12 = level_colour(out.sp_e_day);
    out.eventbox13 = level_colour(out.sp_e_evening);
    out.eventbox14 = level_colour(out.sp_e_night);
    out.eventbox15 = level_colour(out.sp_e_etmaal);
    out.eventbox16 = level_colour(out.sp_night_dba);
    out.eventbox17 = level_colour(out.sp_lden_dba);
    return out;
}

double lden_at(const inputs& in, const results& out, double distance)
{
    return out.sp_e_etmaal + path_at(in, distance);
}

double night_at(const inputs& in, const results& out, double distance)
{
    return out.sp_e_night + path_at(in, distance);
}

results compute(const inputs& in)
{
    results out = compute_levels(in);
    const bool rounding = in.sp_rounding != 0;
    // Hands over the levels just computed, which spares the check a second emission.
    const limit_check_results checked = check_limit(in, out);
    limit_check::put_figures(checked.lden, rounding, out.sp_assessed, out.sp_margin, out.sp_verdict,
                             out.sp_distance_limit);
    // Without the night check its figures stay as a fresh results object has them.
    if (checked.night)
        limit_check::put_figures(*checked.night, rounding, out.sp_assessed_night, out.sp_margin_night,
                                 out.sp_verdict_night, out.sp_distance_limit_night);
    return out;
}

} // namespace rail
