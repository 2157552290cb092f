/*
 * Computes the page from its held inputs, writes the figures and the verdict into the widgets, and
 * keeps inputs and results together in graphed_inputs_ and graphed_results_, from which the graph
 * and its spoken description are made.
 */
#include "gui/industry_page.h"

#include "draw/page_graphs.h"

#include "core/translation.h"

void industry_page::compute()
{
    if (writing_preset_)
        return;
    const industrial::inputs read = held_inputs;
    const industrial::results shown = industrial::compute(read);
    // Null at the first computation, when graphed_results_ holds nothing that was written into the
    // widgets yet.
    const industrial::results* written = results_written_ ? &graphed_results_ : nullptr;
    NC_WRITE_RESULTS(INDUSTRY_RESULTS)
    NC_PAINT_VERDICT(in, )
    limit_presets.show_matching(read.in_limit);
    in_soundpower_other->set_sensitive(read.in_soundpower == industrial::free_entry_row);
    if (shown.in_soundpower_other) {
        writing_preset_ = true;
        in_soundpower_other->set_value(*shown.in_soundpower_other);
        writing_preset_ = false;
    }
    // Replaced only after the widgets are written: `written` points at graphed_results_, which
    // must still hold the computation before until then.
    graphed_inputs_ = read;
    graphed_results_ = shown;
    results_written_ = true;
    graph.changed();
}

void industry_page::attach_graph(const Glib::RefPtr<Gtk::Builder>& builder)
{
    graph.attach(builder, "graph_industry",
                 graph_area::of_page([](auto&... drawn) { return draw_industry_graph(drawn...); },
                                     graphed_inputs_, graphed_results_, reference),
                 _("Graph: level against distance to the source"),
                 [this] { return describe_distance_graph(industry_graph(graphed_inputs_, graphed_results_)); });
}

