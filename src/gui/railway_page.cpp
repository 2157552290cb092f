#include "gui/railway_page.h"

#include "draw/page_graphs.h"

void railway_page::compute()
{
    const rail::inputs read = read_inputs();
    const rail::results shown = rail::compute(read);
    NC_WRITE_RESULTS(RAILWAY_RESULTS)
    graphed_inputs_ = read;
    graphed_results_ = shown;
    graph.changed();
}

void railway_page::attach_graph(const Glib::RefPtr<Gtk::Builder>& builder)
{
    graph.attach(builder, "graph_railway",
                 [this](cairo_t* cr, double width, double height, const graph_pointer* pointer, const graph_look& look,
                        graph_cache* cache) {
                     return draw_railway_graph(cr, width, height, graphed_inputs_, graphed_results_, pointer, look, cache);
                 });
}
