/*
 * Computes the page from its held inputs, writes the results into the widgets and keeps both for
 * the graph, whose painter and description read those kept members.
 */
#include "gui/cumulation_page.h"

#include "draw/page_graphs.h"

#include "core/translation.h"

void cumulation_page::compute()
{
    const cum::inputs read = held_inputs;
    const cum::results shown = cum::compute(read);
    const cum::results* written = results_written_ ? &graphed_results_ : nullptr;
    NC_WRITE_RESULTS(CUMULATION_RESULTS)
    graphed_inputs_ = read;
    // Replaced only after the writes, because `written` points at this member and must still show
    // the previous results there.
    graphed_results_ = shown;
    results_written_ = true;
    graph.changed();
}

void cumulation_page::attach_graph(const Glib::RefPtr<Gtk::Builder>& builder)
{
    graph.attach(builder, "graph_cumulation",
                 graph_area::of_page([](auto&... drawn) { return draw_cumulation_graph(drawn...); },
                                     graphed_inputs_, graphed_results_, reference),
                 _("Graph: annoyance-equivalent level and highly annoyed per source"),
                 [this] { return describe_bar_graph(cumulation_graph(graphed_inputs_, graphed_results_)); });
}

