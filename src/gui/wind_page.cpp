/*
 * Turns the page's held inputs into results and limit verdicts, then keeps both as the snapshot
 * that the graph's text description reads.
 */
#include "gui/wind_page.h"

#include "draw/page_graphs.h"

#include "core/translation.h"

void wind_page::compute()
{
    const wind::inputs read = held_inputs;
    const wind::results shown = wind::compute(read);
    // Null until a first run has finished. It points at graphed_results_ itself, so the writes
    // below must come before that field takes the new results.
    const wind::results* written = results_written_ ? &graphed_results_ : nullptr;
    WIND_RESULTS_1(NC_WRITE_NUMBER)
    WIND_RESULTS_2(NC_WRITE_NUMBER)
    WIND_RESULTS_3(NC_WRITE_NUMBER)
    WIND_RESULTS_4(NC_WRITE_NUMBER)
    WIND_RESULTS_CHECK(NC_WRITE_CHECK)
    NC_PAINT_VERDICT(wt, _1)
    NC_PAINT_VERDICT(wt, _3)
    NC_PAINT_VERDICT(wt, _4)
    limit_presets.show_matching(read.wt_limit);
    graphed_inputs_ = read;
    graphed_results_ = shown;
    results_written_ = true;
    // Comes last, so that a redraw finds the new snapshot.
    graph.changed();
}

void wind_page::attach_graph(const Glib::RefPtr<Gtk::Builder>& builder)
{
    // The description lambda captures this and reads the snapshot when called, so the page must
    // not move or be destroyed while it is attached.
    graph.attach(builder, "graph_wind",
                 graph_area::of_page([](auto&... drawn) { return draw_wind_graph(drawn...); },
                                     graphed_inputs_, graphed_results_, reference),
                 _("Graph: Lden against distance to the turbine"),
                 [this] { return describe_distance_graph(wind_graph(graphed_inputs_, graphed_results_)); });
}

