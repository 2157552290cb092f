// The pages' graphs in a report, drawn as the window draws them.
#pragma once

#include "report/report.h"

// Draws the graph of a page of this calculation; the road page carries
// over the heavy shares of `road_memory` as the window does.
report_graph_painter report_graphs(const calculation& values, const road_noise::memory& road_memory = {});
