// Wind turbine page: four independent estimates between sound power level,
// distance, LAeq and Lden.
#pragma once

#include "core/wind.h"
#include "gui/graph_area.h"
#include "gui/limit_preset_choice.h"
#include "gui/page_view.h"

// The page's widgets, section by section, in field and lookup order.
#define WIND_TURBINE_SECTION_1(IN, OUT)                                        \
    NC_SPIN(IN, wt_soundpower_1) NC_SPIN(IN, wt_distance_1)                    \
    NC_LABEL(OUT, wt_laeq_1) NC_LABEL(OUT, wt_lden_1)
#define WIND_TURBINE_SECTION_2(IN, OUT)                                        \
    NC_SPIN(IN, wt_distance_2) NC_SPIN(IN, wt_lden_2)                          \
    NC_LABEL(OUT, wt_laeq_2) NC_LABEL(OUT, wt_soundpower_2)
#define WIND_TURBINE_SECTION_3(IN, OUT)                                        \
    NC_SPIN(IN, wt_electricalpower) NC_SPIN(IN, wt_distance_3)                 \
    NC_LABEL(OUT, wt_soundpower_3) NC_LABEL(OUT, wt_laeq_3)                    \
    NC_LABEL(OUT, wt_lden_3)
#define WIND_TURBINE_SECTION_4(IN, OUT)                                        \
    NC_SPIN(IN, wt_rotordiameter) NC_SPIN(IN, wt_distance_4)                   \
    NC_LABEL(OUT, wt_soundpower_4) NC_LABEL(OUT, wt_laeq_4)                    \
    NC_LABEL(OUT, wt_lden_4)
#define WIND_TURBINE_CHECK(IN, OUT)                                            \
    NC_LIMIT_CHECK_INPUTS(IN, wt) NC_LIMIT_CHECK_FIGURES(OUT, wt, _1)          \
    NC_LIMIT_CHECK_FIGURES(OUT, wt, _3) NC_LIMIT_CHECK_FIGURES(OUT, wt, _4)
#define WIND_TURBINE_WIDGETS(IN, OUT)                                          \
    WIND_TURBINE_SECTION_1(IN, OUT) WIND_TURBINE_SECTION_2(IN, OUT)            \
    WIND_TURBINE_SECTION_3(IN, OUT) WIND_TURBINE_SECTION_4(IN, OUT)            \
    WIND_TURBINE_CHECK(IN, OUT)

// The page's view: a change of any input computes the page and writes
// every result that changed.
class wind_page {
public:
    NC_PAGE_VIEW(WIND_TURBINE_WIDGETS, wind)

    void compute();

    // The page's graph, drawn from what the last computation read and gave.
    graph_area graph;

    // The presets beside the limit, filled as the window starts.
    limit_preset_choice limit_presets;
    void attach_graph(const Glib::RefPtr<Gtk::Builder>& builder);

private:
    wind::inputs graphed_inputs_;
    wind::results graphed_results_;
    // Whether graphed_results_ were written into the widgets.
    bool results_written_ = false;
};
