// Cumulation page: equivalent levels of six kinds of source, their energetic
// sum and the highly-annoyed percentage of each.
#pragma once

#include "core/cumulation.h"
#include "gui/graph_area.h"
#include "gui/page_view.h"

// The page's widgets in field and lookup order.
#define CUMULATION_WIDGETS(IN, OUT)                                            \
    NC_SPIN(IN, cum_road) NC_SPIN(IN, cum_train) NC_SPIN(IN, cum_air)          \
    NC_SPIN(IN, cum_industry) NC_SPIN(IN, cum_impuls) NC_SPIN(IN, cum_wind)    \
    NC_LABEL(OUT, cum_annoyed_rt) NC_LABEL(OUT, cum_annoyed_tn)                \
    NC_LABEL(OUT, cum_annoyed_an) NC_LABEL(OUT, cum_annoyed_in)                \
    NC_LABEL(OUT, cum_annoyed_imp) NC_LABEL(OUT, cum_annoyed_wt)               \
    NC_LABEL(OUT, cum_result)                                                  \
    NC_LABEL(OUT, cum_highly_road) NC_LABEL(OUT, cum_highly_train)             \
    NC_LABEL(OUT, cum_highly_air) NC_LABEL(OUT, cum_highly_industry)           \
    NC_LABEL(OUT, cum_highly_impuls) NC_LABEL(OUT, cum_highly_wind)            \
    NC_LABEL(OUT, cum_result2)

// The page's view: any change recomputes and rewrites the whole page.
class cumulation_page {
public:
    NC_PAGE_VIEW(CUMULATION_WIDGETS, cum)

    void compute();

    // The page's graph, drawn from what the last computation read and gave.
    graph_area graph;
    void attach_graph(const Glib::RefPtr<Gtk::Builder>& builder);

private:
    cum::inputs graphed_inputs_;
    cum::results graphed_results_;
    // Whether graphed_results_ were written into the widgets.
    bool results_written_ = false;
};
