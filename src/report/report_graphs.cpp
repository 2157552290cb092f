/*
 * Makes a painter that draws the graph of one page of a calculation, chosen by its number in tab
 * order. Results and reference are computed anew at every call, from the inputs held inside the
 * painter.
 */
#include "report/report_graphs.h"

#include "draw/page_graphs.h"

#include <tuple>

report_graph_painter report_graphs(const calculation& values, const road_noise::memory& road_memory,
                                   const graph_look& look)
{
    // Captured by value, so the painter can be kept and called after the arguments are gone.
    return [values, road_memory, look](cairo_t* cr, double width, double height, int page) {
        // Each page with its reference, when it has one.
        const auto reference = [&values](auto number) {
            // std::get needs its index at compile time, so each case passes its number as a type.
            return reference_variant(std::get<decltype(number)::value>(calculation_pages), values);
        };
        switch (page) {
        case 0:
            draw_wind_graph(cr, width, height, values.wind, wind::compute(values.wind),
                            reference(std::integral_constant<int, 0>()), nullptr, look);
            break;
        case 1:
            draw_cumulation_graph(cr, width, height, values.cumulation, cum::compute(values.cumulation),
                                  reference(std::integral_constant<int, 1>()), nullptr, look);
            break;
        case 2:
            draw_industry_graph(cr, width, height, values.industry, industrial::compute(values.industry),
                                reference(std::integral_constant<int, 2>()), nullptr, look);
            break;
        case 3:
            draw_railway_graph(cr, width, height, values.railway, rail::compute(values.railway),
                               reference(std::integral_constant<int, 3>()), nullptr, look);
            break;
        case 4: {
            // A fresh copy per call lets every drawing start from the same memory; after compute
            // it goes on to the graph.
            road_noise::memory kept = road_memory;
            const road_noise::results shown = road_noise::compute(values.road, kept);
            draw_road_graph(cr, width, height, values.road, kept, shown, reference(std::integral_constant<int, 4>()),
                            nullptr, look);
            break;
        }
        // Any other number draws nothing.
        default:
            break;
        }
    };
}
