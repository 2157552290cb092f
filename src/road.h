// Road traffic page: emission of four vehicle classes per period, transfer to
// the observer, received levels, a screen estimate and the distance at which
// the road falls to a background level.
#pragma once

#include "form.h"

#include <functional>
#include <string>

// The page's widgets in field order; connect_road looks them up in this order.
#define ROAD_WIDGETS(IN, OUT)                                                  \
    NC_SPIN(IN, mb_day) NC_SPIN(IN, car_day) NC_SPIN(IN, vans_day)             \
    NC_SPIN(IN, truck_day)                                                     \
    NC_SPIN(IN, mb_evening) NC_SPIN(IN, car_evening) NC_SPIN(IN, vans_evening) \
    NC_SPIN(IN, truck_evening)                                                 \
    NC_SPIN(IN, mb_night) NC_SPIN(IN, car_night) NC_SPIN(IN, vans_night)       \
    NC_SPIN(IN, truck_night)                                                   \
    NC_SPIN(IN, mb_speed_day) NC_SPIN(IN, car_speed_day)                       \
    IN(Gtk::SpinButton, vans_speed_day, on_vans_speed_day_day_value_changed)   \
    NC_SPIN(IN, truck_speed_day)                                               \
    NC_SPIN(IN, mb_speed_evening) NC_SPIN(IN, car_speed_evening)               \
    NC_SPIN(IN, vans_speed_evening) NC_SPIN(IN, truck_speed_evening)           \
    NC_SPIN(IN, mb_speed_night) NC_SPIN(IN, car_speed_night)                   \
    NC_SPIN(IN, vans_speed_night) NC_SPIN(IN, truck_speed_night)               \
    NC_COMBO(IN, rt_road_surface)                                              \
    NC_SPIN(IN, rt_intersection) NC_SPIN(IN, rt_object_fraction)               \
    NC_SPIN(IN, rt_height_object) NC_SPIN(IN, rt_distance_object)              \
    NC_SPIN(IN, rt_angle) NC_SPIN(IN, rt_surface_factor)                       \
    NC_SPIN(IN, rt_distance_observer) NC_SPIN(IN, rt_height_road)              \
    NC_SPIN(IN, rt_height_observer)                                            \
    NC_LABEL(OUT, road_surface_C) NC_LABEL(OUT, intersection_C)                \
    NC_LABEL(OUT, object_fraction_C) NC_LABEL(OUT, height_object_C)            \
    NC_LABEL(OUT, distance_object_C) NC_LABEL(OUT, angle_C)                    \
    NC_LABEL(OUT, surface_factor_C) NC_LABEL(OUT, distance_observer_C)         \
    NC_LABEL(OUT, height_road_C) NC_LABEL(OUT, height_observer_C)              \
    NC_LABEL(OUT, rt_total_C)                                                  \
    NC_SPIN(IN, screen_height) NC_SPIN(IN, rt_back_lden)                       \
    NC_LABEL(OUT, label_screen_effect) NC_LABEL(OUT, rt_back_distance)         \
    NC_ENTRY(OUT, rt_total_night) NC_ENTRY(OUT, rt_total_etmaal)               \
    NC_EVENTBOX(OUT, eventbox10) NC_EVENTBOX(OUT, eventbox11)

// Rows of rt_road_surface that carry a surface correction (codes 1 to 4).
constexpr int road_surface_rows = 4;

// Colour of a received road level, green through yellow at 50 to red.
Gdk::Color kleur_intensiteit(double level);

// The road formulas, free of widgets. Periods are day, evening, night
// (index 0 to 2), vehicle classes motorbike, car, van, truck (index 0 to 3).
namespace road_noise {

constexpr int periods = 3;
constexpr int classes = 4;
enum vehicle_class { motorbike, car, van, truck };
enum period { day_period, evening_period, night_period };

// Day and night speeds above 0 and below 40 count as 40; evening speeds
// stay as they are. Raises them in place.
void raise_speeds(double (&speed)[periods][classes]);

// Share of vans and trucks in a period's traffic, in percent; a period
// without traffic keeps the share it had before.
double heavy_share(const double (&intensity)[classes], double previous);

// Emission of one vehicle class at intensity q (vehicles per hour) and
// speed v (km/h); 1 when either is not positive.
double class_emission(int vehicle, double q, double v);

// 10 lg of the energy sum of the four class emissions of one period.
double traffic_level(const double (&intensity)[classes], const double (&speed)[classes]);

// Road surface correction for surface code 1 to 4 (0 for any other code),
// heavy share p in percent and the period's car speed.
double surface_correction(int road_surface, double p, double car_speed);

// Correction for an intersection at this distance.
double intersection_correction(double distance);

// Correction for reflecting objects across the road; object_fraction is a
// percentage (up to 1.01 counts as none).
double reflection_correction(double object_fraction, double height_object, double height_observer,
                             double distance_object, double distance_observer);

// 24-hour (day-evening-night) value of three period levels: evening +5 dB,
// night +10 dB, weighted 1/2, 1/6, 1/3.
double etmaal(double day, double evening, double night);

// An emission value less the transfer attenuation, never below 0.
double received_level(double emission, double transfer);

// The ground factor is accepted from 0 to 100; outside that the transfer
// is not computed at all.
bool ground_factor_accepted(double surface_factor);
// A ground factor above 1.01 is a percentage; up to 1.01 it is a fraction.
double ground_fraction(double surface_factor);

// The five terms of the transfer attenuation from road to observer.
struct transfer_terms {
    double spreading;    // 10 lg of the slant distance
    double distance;     // 0.035 r^0.75
    double ground;       // soft ground
    double height_ratio; // slant distance against the heights
    double angle;        // angle of view
    double total() const; // the sum of the five, in this order
};
transfer_terms transfer(double distance, double height_road, double height_observer,
                        double ground_fraction, double angle);

// Screen estimate from the fixed table by whole metres of observer height
// above the road and of screen height, at the observer's distance.
double screen_estimate(double height_observer, double height_road, double distance,
                       double screen_height);

// The background distance is kept between these bounds; the upper one is
// also the answer when no background level is given (level 0).
constexpr double near_limit = 8;
constexpr double far_limit = 999;
constexpr int search_iterations = 29;
bool background_given(double background);

// Moves a trial distance, starting at 10 (emission - background), until the
// emission less transfer(distance) is within 0.05 dB of the background or
// the iterations run out; returns the last distance, bounded.
double background_distance(double background, double emission,
                           const std::function<double(double)>& transfer);

// A level's colour as #RRGGBB text.
std::string level_colour(double level);

} // namespace road_noise

class road {
public:
    // Working values: copies of the inputs, also used as scratch by the
    // emission, transfer and background search.
    double intensity[3][4]; // [period][vehicle class]
    double speed[3][4];     // [period][vehicle class]
    int road_surface;
    double intersection;
    double object_fraction;
    double height_object;
    double distance_object;
    double angle;
    double surface_factor;
    double distance_observer;
    double height_road;
    double height_observer;
    double heavy_percentage[3]; // [period]

    ROAD_WIDGETS(NC_FIELD_IN, NC_FIELD_OUT)

    void get_input();
    void reken_emissie(double& day, double& etmaal, double& night);
    void bepaal_dagwaarde(double& day, double& etmaal, double& night, double transfer);
    double reken_overdracht(int label_mode);
    double sub_schatscherm(double height_observer, double height_road,
                           double distance_observer, double screen_height);
    void calc_back_distance();
    double iteratie(double background);
    void calc_road_traffic();
};
