// Railway page: emission of seven train categories per period, the 24-hour
// emission value, the transfer to an observer and a colour per result.
#pragma once

#include "core/railway.h"
#include "gui/graph_area.h"
#include "gui/limit_preset_choice.h"
#include "gui/page_view.h"

// The eight inputs of train category n.
#define TRAIN_CATEGORY(IN, n)                                                  \
    NC_SPIN(IN, sp_qins_day_##n) NC_SPIN(IN, sp_qins_evening_##n)              \
    NC_SPIN(IN, sp_qins_night_##n) NC_SPIN(IN, sp_speed_train_##n)            \
    NC_SPIN(IN, sp_speed_break_##n) NC_SPIN(IN, sp_bf_day_##n)                 \
    NC_SPIN(IN, sp_bf_evening_##n) NC_SPIN(IN, sp_bf_night_##n)

// The page's widgets in field and lookup order.
#define TRAIN_WIDGETS(IN, OUT)                                                 \
    TRAIN_CATEGORY(IN, 1) TRAIN_CATEGORY(IN, 2) TRAIN_CATEGORY(IN, 3)          \
    TRAIN_CATEGORY(IN, 4) TRAIN_CATEGORY(IN, 5) TRAIN_CATEGORY(IN, 6)          \
    TRAIN_CATEGORY(IN, 7)                                                      \
    NC_COMBO(IN, sp_rail_type)                                                 \
    NC_SPIN(IN, sp_abs_soil_fraction) NC_SPIN(IN, sp_dist_obs)                 \
    NC_SPIN(IN, sp_height_track) NC_SPIN(IN, sp_height_obs)                   \
    NC_SPIN(IN, sp_reflection)                                                 \
    NC_ENTRY(OUT, sp_e_day) NC_ENTRY(OUT, sp_e_evening)                        \
    NC_ENTRY(OUT, sp_e_night) NC_ENTRY(OUT, sp_e_etmaal)                       \
    NC_ENTRY(OUT, sp_night_dba) NC_ENTRY(OUT, sp_lden_dba)                     \
    NC_EVENTBOX(OUT, eventbox12) NC_EVENTBOX(OUT, eventbox13)                  \
    NC_EVENTBOX(OUT, eventbox14) NC_EVENTBOX(OUT, eventbox15)                  \
    NC_EVENTBOX(OUT, eventbox16) NC_EVENTBOX(OUT, eventbox17)                  \
    NC_LIMIT_CHECK_INPUTS(IN, sp) NC_CHECK_BUTTON(IN, sp_check_night)          \
    NC_SPIN(IN, sp_limit_night) NC_LIMIT_CHECK_FIGURES(OUT, sp, )              \
    NC_LIMIT_CHECK_FIGURES(OUT, sp, _night)

// The page's view: any change reads the page once, computes it and writes
// every result and swatch.
class railway_page {
public:
    NC_PAGE_VIEW(TRAIN_WIDGETS, rail)

    void compute();

    // The page's graph, drawn from what the last computation read and gave.
    graph_area graph;

    // The presets beside the limit, filled as the window starts.
    limit_preset_choice limit_presets;
    void attach_graph(const Glib::RefPtr<Gtk::Builder>& builder);

private:
    rail::inputs graphed_inputs_;
    rail::results graphed_results_;
    // Whether graphed_results_ were written into the widgets.
    bool results_written_ = false;
};
