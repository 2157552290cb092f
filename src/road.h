// Road traffic page: emission of four vehicle classes per period, transfer to
// the observer, received levels, a screen estimate and the distance at which
// the road falls to a background level.
#pragma once

#include "form.h"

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
