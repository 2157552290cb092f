/*
 * Computes the railway page from its held inputs, writes what changed into the widgets, and keeps
 * inputs and results for the graph and for the next computation's comparison.
 */
#include "gui/railway_page.h"

#include "draw/page_graphs.h"

#include "core/translation.h"

void railway_page::compute()
{
    const rail::inputs read = held_inputs;
    const rail::results shown = rail::compute(read);
    // Null on the first call, so no result counts as unchanged then. Later it points to
    // graphed_results_ itself, which must keep the old values until the writes and verdict paints
    // below are done.
    const rail::results* written = results_written_ ? &graphed_results_ : nullptr;
    NC_WRITE_RESULTS(RAILWAY_RESULTS)
    NC_PAINT_VERDICT(sp, )
    NC_PAINT_VERDICT(sp, _night)
    limit_presets.show_matching(read.sp_limit);
    sp_limit_night->set_sensitive(read.sp_check_night != 0);
    graphed_inputs_ = read;
    graphed_results_ = shown;
    results_written_ = true;
    graph.changed();
}

void railway_page::attach_graph(const Glib::RefPtr<Gtk::Builder>& builder)
{
    graph.attach(builder, "graph_railway",
                 graph_area::of_page([](auto&... drawn) { return draw_railway_graph(drawn...); },
                                     graphed_inputs_, graphed_results_, reference),
                 _("Graph: Lden and night level against distance to the track"),
                 [this] { return describe_distance_graph(railway_graph(graphed_inputs_, graphed_results_)); });
}

