// The pages' graphs in a report, drawn as the window draws them.
#pragma once

#include "draw/graph.h"
#include "report/report.h"

// The look of a graph on a sheet: one unit is a point.
inline graph_look report_graph_look()
{
    graph_look look;
    look.resolution = 72;
    return look;
}

// Draws the graph of a page of this calculation, as the window draws it,
// in the look given; the road page carries over the heavy shares of
// `road_memory` as the window does.
report_graph_painter report_graphs(const calculation& values, const road_noise::memory& road_memory = {},
                                   const graph_look& look = report_graph_look());
