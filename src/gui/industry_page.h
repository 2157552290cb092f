// Industrial noise page: level at an observer from a source sound power, an
// area term, the point-source transfer and operating-time corrections.
#pragma once

#include "core/industry.h"
#include "gui/graph_area.h"
#include "gui/limit_preset_choice.h"
#include "gui/page_view.h"

// The page's widgets in field and lookup order.
#define INDUSTRY_WIDGETS(IN, OUT)                                              \
    NC_COMBO(IN, in_soundpower) NC_SPIN(IN, in_soundpower_other)               \
    NC_SPIN(IN, in_number_m2) NC_SPIN(IN, in_height) NC_SPIN(IN, in_distance)  \
    NC_SPIN(IN, in_fraction) NC_SPIN(IN, in_height_obs)                        \
    NC_SPIN(IN, in_operational_time) NC_SPIN(IN, in_operational_time_total)    \
    NC_SPIN(IN, in_operational_time_night) NC_ENTRY(OUT, industry_output)     \
    NC_LIMIT_CHECK_INPUTS(IN, in) NC_LIMIT_CHECK_FIGURES(OUT, in, )

// The page's view. On a preset row the computation writes the preset into
// the free-entry field, which is greyed out then; the change that this
// write causes in that field finds the page computing and computes nothing
// again.
class industry_page {
public:
    NC_PAGE_VIEW(INDUSTRY_WIDGETS, industrial)

    void compute();

    // The page's graph, drawn from what the last computation read and gave.
    graph_area graph;

    // The presets beside the limit, filled as the window starts.
    limit_preset_choice limit_presets;
    void attach_graph(const Glib::RefPtr<Gtk::Builder>& builder);

private:
    bool writing_preset_ = false;
    industrial::inputs graphed_inputs_;
    industrial::results graphed_results_;
    // Whether graphed_results_ were written into the widgets.
    bool results_written_ = false;
};
