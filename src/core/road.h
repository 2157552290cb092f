// Road traffic page: emission of four vehicle classes per period, transfer to
// the observer, received levels, a screen estimate and the distance at which
// the road falls to a background level.
#pragma once

#include "core/field_list.h"
#include "core/format.h"

#include <functional>
#include <optional>
#include <string>

// The page's results: NUMBER(id, format), KEPT(id, format) for a transfer
// term that is left as shown when the ground factor is refused, SWATCH(id)
// TEXT(id) for the fixed mark heading the emission corrections, and
// CHECK(id) for the check of the Lden and (when rt_check_night is on) the
// Lnight, less rt_deduction, against their limits.
#define ROAD_RESULTS(NUMBER, KEPT, SWATCH, TEXT, CHECK)                               \
    NUMBER(road_surface_C, "%.1f") NUMBER(intersection_C, "%.1f")              \
    NUMBER(object_fraction_C, "%.1f") TEXT(height_object_C)                    \
    NUMBER(distance_object_C, "%.1f")                                          \
    NUMBER(rt_emission_day, "%.1f") NUMBER(rt_emission_evening, "%.1f")        \
    NUMBER(rt_emission_night, "%.1f") NUMBER(rt_emission_24h, "%.1f")          \
    KEPT(angle_C, "%.1f") KEPT(surface_factor_C, "%.1f")                       \
    KEPT(distance_observer_C, "%.1f") KEPT(height_road_C, "%.1f")              \
    KEPT(height_observer_C, "%.1f")                                            \
    NUMBER(rt_total_C, "%.1f") NUMBER(label_screen_effect, "%.1f")             \
    NUMBER(rt_back_distance, "%.1f")                                           \
    NUMBER(rt_total_night, "%.1f") NUMBER(rt_total_etmaal, "%.1f")             \
    SWATCH(eventbox10) SWATCH(eventbox11)                                      \
    NC_LIMIT_CHECK_RESULTS(CHECK, rt, ) NC_LIMIT_CHECK_RESULTS(CHECK, rt, _night)

// Rows of rt_road_surface that carry a surface correction (codes 1 to 4).
constexpr int road_surface_rows = 4;

// The road formulas, free of widgets. Periods are day, evening, night
// (index 0 to 2), vehicle classes motorcycles, light, medium-heavy and heavy
// vehicles (index 0 to 3; the enumerators keep the names of the fields).
namespace road_noise {

constexpr int periods = 3;
constexpr int classes = 4;
enum vehicle_class { motorbike, car, van, truck };
enum period { day_period, evening_period, night_period };

// Day and night speeds above 0 and below 40 count as 40; evening speeds
// stay as they are. Raises them in place.
void raise_speeds(double (&speed)[periods][classes]);

// Share of the medium-heavy and heavy classes in a period's traffic, in
// percent; a period without traffic keeps the share it had before.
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
double emission_24h(double day, double evening, double night);

// An emission value less the transfer attenuation, never below 0.
double received_level(double emission, double transfer);

// The ground factor is accepted from 0 to 100; outside that the transfer
// is not computed at all.
bool ground_factor_accepted(double surface_factor);
// A ground factor above 1.01 is a percentage; up to 1.01 it is a fraction.
double ground_fraction(double surface_factor);

// The five terms of the transfer attenuation from road to observer.
struct transfer_terms {
    double spreading;    // distance term, 10 lg of the slant distance
    double distance;     // air absorption, 0.035 r^0.75
    double ground;       // soft ground
    double height_ratio; // meteorological correction, 3.5 - 3.5 e^(-0.04 r / (hr + ho + 0.75))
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


// The text heading the emission corrections.
constexpr const char* corrections_mark = "++++";

// The page's inputs, by widget; a fresh one holds the example figures.
// rt_road_surface is a row, the surface code minus 1: -1 when none is
// chosen.
struct inputs {
    ROAD_FIELDS(NC_INPUT_SPIN, NC_INPUT_CHOICE, NC_INPUT_NONE, NC_INPUT_NONE)
};

// The transfer terms are empty when the ground factor is refused: the page
// leaves them as shown, and the total attenuation is 0.
struct results {
    NC_RESULT_MEMBERS(ROAD_RESULTS)
};
NC_RESULT_FORMATS(ROAD_RESULTS)
NC_PAGE_FIELDS(ROAD_FIELDS)

// The page's emission: the three period levels with their corrections, the
// 24-hour value, and the corrections of the night period.
struct emission {
    double day, evening, night;
    double emission_24h;
    double intersection, reflection, night_surface;
};

// Everything the emission is computed from: the traffic and speed of every
// class in every period, the six inputs of the intersection and reflection
// corrections, the surface code and the heavy share of each period before.
constexpr int emission_reads = 2 * periods * classes + 6 + 1 + periods;

// What the page carries from one computation to the next: the heavy share
// of each period, kept by a period without traffic, and the last emission
// with what it was computed from. A fresh memory is that of a fresh start.
struct memory {
    double heavy_share[periods] = {0, 0, 0};

    // Most changes of the page (the transfer, the screen, the background)
    // leave the emission's inputs as they were, and computing it costs more
    // than the rest of the page; it is computed again only when one of them
    // differs, bit for bit.
    bool emission_made = false;
    double emission_read[emission_reads] = {};
    emission last_emission = {};
    double heavy_share_after[periods] = {0, 0, 0};
};

emission compute_emission(const inputs& in, memory& kept);

// The whole page: the emission once, then the transfer, the received levels,
// the screen estimate and the background search from it.
results compute(const inputs& in, memory& kept);

// The transfer attenuation from the road at any distance, with the page's
// heights, ground factor and angle; 0 at every distance for a refused
// ground factor.
double attenuation_at(const inputs& in, double distance);

// The received levels at any distance from the road, for the page's
// emission: the curves of the page's graph. At rt_distance_observer they
// are rt_total_etmaal and rt_total_night.
struct received_levels {
    double lden;
    double night;
};
received_levels received_at(const inputs& in, const emission& e, double distance);

} // namespace road_noise
