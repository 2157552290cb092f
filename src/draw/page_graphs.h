// The graph of each page, from the page's inputs and results as the window
// shows them: what it draws (for the tests, and for anything that draws a
// page elsewhere) and the drawing itself into a Cairo context.
//
// Where a curve meets a marked distance it takes the page's own formula
// with the page's own inputs, so the figure written there is the one the
// page's result shows; the figures written are returned, each with the ID of
// that result. A background given keeps the picture of the graph's
// background from one drawing to the next (see graph_background).
#pragma once

#include "core/cumulation.h"
#include "core/industry.h"
#include "core/railway.h"
#include "core/road.h"
#include "core/variants.h"
#include "core/wind.h"
#include "draw/graph.h"

#include <optional>
#include <vector>

// Each graph below is drawn with the page's reference when it has one: the
// reference's curves thinner and dashed in the same colours, named as the
// reference's in the legend and the readout (for the bars: a dashed outline
// at the reference's level). Without a reference, the page's graph alone.
template <class Inputs, class Results> using graph_reference = std::optional<page_variant<Inputs, Results>>;

// Lden against distance for sections 1, 3 and 4, each from its sound power
// level and marked at its distance; section 2's wanted Lden as a level line
// with its distance marked on it.
distance_graph wind_graph(const wind::inputs& in, const wind::results& out,
                          const graph_reference<wind::inputs, wind::results>& reference = std::nullopt);
// The six equivalent levels and the cumulative level, each with its share
// of highly annoyed people.
bar_graph cumulation_graph(const cum::inputs& in, const cum::results& out,
                           const graph_reference<cum::inputs, cum::results>& reference = std::nullopt);
// The level against distance from the source, marked at the observer.
distance_graph industry_graph(
    const industrial::inputs& in, const industrial::results& out,
    const graph_reference<industrial::inputs, industrial::results>& reference = std::nullopt);
// Lden and the night level against distance from the track, marked at the
// observer, over the swatches' level bands.
distance_graph railway_graph(const rail::inputs& in, const rail::results& out,
                             const graph_reference<rail::inputs, rail::results>& reference = std::nullopt);
// Lden and the night level against distance from the road, marked at the
// observer; the background level as a level line with the background
// distance on it; over the swatches' level bands. `kept` is the page's
// memory as its computation left it.
distance_graph road_graph(const road_noise::inputs& in, const road_noise::memory& kept,
                          const road_noise::results& out,
                          const graph_reference<road_noise::inputs, road_noise::results>& reference = std::nullopt);

// The drawings, with the page's reference or without it (std::nullopt).
std::vector<graph_mark> draw_wind_graph(cairo_t* cr, double width, double height, const wind::inputs& in,
                                        const wind::results& out,
                                        const graph_reference<wind::inputs, wind::results>& reference,
                                        const graph_pointer* pointer, const graph_look& look = graph_look{},
                                        graph_background* background = nullptr);
std::vector<graph_mark> draw_cumulation_graph(cairo_t* cr, double width, double height, const cum::inputs& in,
                                              const cum::results& out,
                                              const graph_reference<cum::inputs, cum::results>& reference,
                                              const graph_pointer* pointer, const graph_look& look = graph_look{},
                                              graph_background* background = nullptr);
std::vector<graph_mark> draw_industry_graph(cairo_t* cr, double width, double height,
                                            const industrial::inputs& in, const industrial::results& out,
                                            const graph_reference<industrial::inputs, industrial::results>& reference,
                                            const graph_pointer* pointer, const graph_look& look = graph_look{},
                                            graph_background* background = nullptr);
std::vector<graph_mark> draw_railway_graph(cairo_t* cr, double width, double height, const rail::inputs& in,
                                           const rail::results& out,
                                           const graph_reference<rail::inputs, rail::results>& reference,
                                           const graph_pointer* pointer, const graph_look& look = graph_look{},
                                           graph_background* background = nullptr);
std::vector<graph_mark> draw_road_graph(cairo_t* cr, double width, double height, const road_noise::inputs& in,
                                        const road_noise::memory& kept, const road_noise::results& out,
                                        const graph_reference<road_noise::inputs, road_noise::results>& reference,
                                        const graph_pointer* pointer, const graph_look& look = graph_look{},
                                        graph_background* background = nullptr);
