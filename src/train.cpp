#include "train.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>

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
    if (rail_type < 1 || rail_type > train_rail_type_rows)
        rail_type = 0;
    return rail_correction[set_of_rail_type[rail_type]];
}

double part_level(int category, double speed, double trains, double correction)
{
    const int column = speed > 0 ? 1 : 2;
    return emission_constant[category][column] +
           speed_coefficient[category][column] * std::log10(std::fabs(speed)) +
           10.0 * std::log10(trains) + correction;
}

double category_energy(int category, double traffic, double speed, double braking_speed,
                       double braking_fraction, double correction)
{
    if (!(traffic > 0))
        return 0;
    const struct {
        double speed;
        double share;
    } parts[] = {{speed, 1.0 - braking_fraction}, {braking_speed, braking_fraction}};
    double energy = 0;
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
    return energy > 0 ? 10.0 * std::log10(energy) : 0.0;
}

double emission_24h(double day, double evening, double night)
{
    return 10.0 * std::log10((12.0 * std::pow(10.0, day / 10.0) +
                              4.0 * std::pow(10.0, (evening + 5.0) / 10.0) +
                              8.0 * std::pow(10.0, (night + 10.0) / 10.0)) /
                             24.0);
}

double transfer(double s, double r, double ht, double ho, double a)
{
    const double reflection = (a >= 0 && a <= 1) ? a : 0.0;
    const double R = std::sqrt(r * r + (ho - ht) * (ho - ht));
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
    const double ground = g1 + g2 - g3;
    return reflection - spreading - distance - ground - height;
}

std::string level_colour(double level)
{
    if (std::isnan(level))
        return {};
    if (level >= 100)
        return "#FF0000";
    char text[16];
    if (level < 50) // green to yellow: red rises
        std::snprintf(text, sizeof text, "#%XFF00", nc_colour_channel(2.0 * level * 2.56, 16));
    else // yellow to red: green falls
        std::snprintf(text, sizeof text, "#FF%X00", nc_colour_channel(256.0 - (2.0 * level - 100.0) * 2.56, 16));
    return text;
}

} // namespace rail

namespace {

// Place of an input among the eight of its category, in list order.
enum category_input {
    traffic_day = 0, // then evening and night
    speed_at = 3,
    braking_speed_at = 4,
    braking_day = 5, // then evening and night
    inputs_per_category = 8
};

// Place of a path input after the inputs of the categories.
enum path_input { soil_at, distance_at, track_height_at, observer_height_at, reflection_at, path_inputs };

#define TRAIN_COUNT_SPIN(Type, id, handler) +std::is_same<Type, Gtk::SpinButton>::value
#define TRAIN_COUNT_NONE(Type, id)
constexpr int spin_inputs = 0 TRAIN_WIDGETS(TRAIN_COUNT_SPIN, TRAIN_COUNT_NONE);
#undef TRAIN_COUNT_SPIN
#undef TRAIN_COUNT_NONE
static_assert(spin_inputs == rail::categories * inputs_per_category + path_inputs,
              "the page's spin buttons are eight per category and five for the path");

// The values of the page's inputs, gathered in list order.
struct page_values {
    std::array<double, spin_inputs> spin{};
    int filled = 0;
    int row = -1;

    void take(Gtk::SpinButton* button) { spin[filled++] = button->get_value(); }
    void take(Gtk::ComboBox* combo) { row = combo->get_active_row_number(); }
};

} // namespace

void train::get_input()
{
    page_values in;
#define TRAIN_TAKE_IN(Type, id, handler) in.take(id);
#define TRAIN_TAKE_NONE(Type, id)
    TRAIN_WIDGETS(TRAIN_TAKE_IN, TRAIN_TAKE_NONE)
#undef TRAIN_TAKE_IN
#undef TRAIN_TAKE_NONE

    for (int c = 1; c <= rail::categories; ++c) {
        const double* category = &in.spin[(c - 1) * inputs_per_category];
        for (int p = 1; p <= rail::periods; ++p) {
            qins[p][c] = category[traffic_day + p - 1];
            bf[p][c] = category[braking_day + p - 1];
        }
        speed_train[c] = category[speed_at];
        speed_break[c] = category[braking_speed_at];
    }
    rail_type = in.row + 1;
    const double* path = &in.spin[rail::categories * inputs_per_category];
    abs_soil_fraction = path[soil_at];
    dist_obs = path[distance_at];
    height_track = path[track_height_at];
    height_obs = path[observer_height_at];
    reflection = path[reflection_at];
}

void train::sub_stndrd1()
{
    const double* correction = rail::corrections(rail_type);
    double emission[rail::periods + 1] = {};
    for (int p = 1; p <= rail::periods; ++p)
        emission[p] = rail::period_emission(qins[p], speed_train, speed_break, bf[p], correction);
    const double emission_24h = rail::emission_24h(emission[1], emission[2], emission[3]);

    const auto show = [this](Gtk::EventBox* swatch, Gtk::Entry* entry, double level) {
        // A level that is not a number has no colour: its swatch keeps the
        // colour it had.
        if (!std::isnan(level))
            nc_paint(swatch, kleur_intensiteit(level));
        nc_show(entry, "%.1f", level);
    };
    show(eventbox15, sp_e_etmaal, emission_24h);
    show(eventbox12, sp_e_day, emission[1]);
    show(eventbox13, sp_e_evening, emission[2]);
    show(eventbox14, sp_e_night, emission[3]);
    const double path = overdracht();
    show(eventbox16, sp_night_dba, emission[3] + path);
    show(eventbox17, sp_lden_dba, emission_24h + path);
}

double train::overdracht()
{
    return rail::transfer(abs_soil_fraction, dist_obs, height_track, height_obs, reflection);
}

Gdk::Color train::kleur_intensiteit(double level)
{
    const std::string text = rail::level_colour(level);
    // A level that is not a number gives an unset colour; the page does not
    // paint it.
    return text.empty() ? Gdk::Color() : Gdk::Color(text);
}
