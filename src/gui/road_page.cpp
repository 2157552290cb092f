/*
 * Computes the road page from its held inputs and the memory carried between computations, writes
 * what changed into the widgets, and keeps a matching set of inputs, memory and results for the
 * graph.
 */
#include "gui/road_page.h"

#include "draw/page_graphs.h"

#include "core/translation.h"

void road_page::compute()
{
    const road_noise::inputs read = held_inputs;
    const road_noise::results shown = road_noise::compute(read, kept);
    const road_noise::results* written = results_written_ ? &graphed_results_ : nullptr;
    NC_WRITE_RESULTS(ROAD_RESULTS)
    NC_PAINT_VERDICT(rt, )
    NC_PAINT_VERDICT(rt, _night)
    limit_presets.show_matching(read.rt_limit);
    rt_limit_night->set_sensitive(read.rt_check_night != 0);
    // The three members are replaced together, after the writes above have compared against the
    // old graphed_results_ and before graph.changed().
    graphed_inputs_ = read;
    graphed_memory_ = kept;
    graphed_results_ = shown;
    results_written_ = true;
    graph.changed();
}

void road_page::attach_graph(const Glib::RefPtr<Gtk::Builder>& builder)
{
    graph.attach(builder, "graph_road",
                 graph_area::of_page([](auto&... drawn) { return draw_road_graph(drawn...); },
                                     graphed_inputs_, graphed_memory_, graphed_results_, reference),
                 _("Graph: Lden and night level against distance to the road"), [this] {
                     return describe_distance_graph(road_graph(graphed_inputs_, graphed_memory_, graphed_results_));
                 });
}

