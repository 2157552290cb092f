// Road traffic page: emission of four vehicle classes per period, transfer to
// the observer, received levels, a screen estimate and the distance at which
// the road falls to a background level.
#pragma once

#include "core/road.h"
#include "gui/graph_area.h"
#include "gui/limit_preset_choice.h"
#include "gui/page_view.h"

// The page's widgets in field order; connect_road looks them up in this order.
#define ROAD_WIDGETS(IN, OUT)                                                  \
    NC_SPIN(IN, mb_day) NC_SPIN(IN, car_day) NC_SPIN(IN, vans_day)             \
    NC_SPIN(IN, truck_day)                                                     \
    NC_SPIN(IN, mb_evening) NC_SPIN(IN, car_evening) NC_SPIN(IN, vans_evening) \
    NC_SPIN(IN, truck_evening)                                                 \
    NC_SPIN(IN, mb_night) NC_SPIN(IN, car_night) NC_SPIN(IN, vans_night)       \
    NC_SPIN(IN, truck_night)                                                   \
    NC_SPIN(IN, mb_speed_day) NC_SPIN(IN, car_speed_day)                       \
    NC_SPIN(IN, vans_speed_day)   \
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
    NC_LABEL(OUT, distance_object_C) NC_LABEL(OUT, rt_emission_day)            \
    NC_LABEL(OUT, rt_emission_evening) NC_LABEL(OUT, rt_emission_night)        \
    NC_LABEL(OUT, rt_emission_24h) NC_LABEL(OUT, angle_C)                      \
    NC_LABEL(OUT, surface_factor_C) NC_LABEL(OUT, distance_observer_C)         \
    NC_LABEL(OUT, height_road_C) NC_LABEL(OUT, height_observer_C)              \
    NC_LABEL(OUT, rt_total_C)                                                  \
    NC_SPIN(IN, screen_height) NC_SPIN(IN, rt_back_lden)                       \
    NC_LABEL(OUT, label_screen_effect) NC_LABEL(OUT, rt_back_distance)         \
    NC_ENTRY(OUT, rt_total_night) NC_ENTRY(OUT, rt_total_etmaal)               \
    NC_EVENTBOX(OUT, eventbox10) NC_EVENTBOX(OUT, eventbox11)                  \
    NC_LIMIT_CHECK_INPUTS(IN, rt) NC_CHECK_BUTTON(IN, rt_check_night)          \
    NC_SPIN(IN, rt_limit_night) NC_SPIN(IN, rt_deduction)                      \
    NC_LIMIT_CHECK_FIGURES(OUT, rt, ) NC_LIMIT_CHECK_FIGURES(OUT, rt, _night)

// The page's view: any change computes the page once from what its inputs
// hold and writes every result that changed; the heavy shares carry over
// from one computation to the next, until the page is set afresh.
class road_page {
public:
    NC_PAGE_VIEW(ROAD_WIDGETS, road_noise)

    road_noise::memory kept;

    void compute();

    // The page's graph, drawn from what the last computation read, kept and
    // gave.
    graph_area graph;

    // The presets beside the limit, filled as the window starts.
    limit_preset_choice limit_presets;
    void attach_graph(const Glib::RefPtr<Gtk::Builder>& builder);

private:
    road_noise::inputs graphed_inputs_;
    road_noise::memory graphed_memory_;
    road_noise::results graphed_results_;
    // Whether graphed_results_ were written into the widgets.
    bool results_written_ = false;
};
