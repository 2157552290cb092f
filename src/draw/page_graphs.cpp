/*
 * Turns the inputs and results of the calculation pages into graph descriptions and hands them to
 * the general drawing calls. A draw function builds its page's graph, which comes from an "alone"
 * builder; when a reference is given, the same builder runs on the reference's values and the two
 * are merged. Curves carry functions that compute a level at any distance, while markers and lines
 * refer to curves and lines by index, so the order of adding matters. Result ids tie the written
 * figures to the page. No graph is kept between calls.
 */
#include "draw/page_graphs.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "core/common.h"
#include "core/translation.h"

namespace {

// The pages' backgrounds, as the window paints them.
const graph_colour wind_page = graph_colour_of("#929FD6");
const graph_colour cumulation_page = graph_colour_of("#C5C214");
const graph_colour industry_page = graph_colour_of("#D9AF9D");
const graph_colour railway_page = graph_colour_of("#E8C891");
const graph_colour road_page = graph_colour_of("#BDE4A3");

// Behind the curves: the page's colour, nearly white.
graph_colour plot_of(const graph_colour& page) { return lighter(page, 0.88); }

// Dark enough to read on the plot and on the level bands.
const graph_colour lden_colour = graph_colour_of("#1A5F8A");
const graph_colour night_colour = graph_colour_of("#8E2456");
const graph_colour observer_colour = graph_colour_of("#404040");
const graph_colour background_colour = graph_colour_of("#2E7D32");
// Indexed by the section number less one, so section 3 takes the third colour. Section 2 has no
// curve and uses its colour for its wanted level.
const graph_colour section_colours[4] = {graph_colour_of("#1F3A93"), graph_colour_of("#7B1FA2"),
                                         graph_colour_of("#B5401A"), graph_colour_of("#2E7D32")};
const graph_colour industry_colour = graph_colour_of("#8B2E12");
// The limits of the check, day-evening-night and night.
const graph_colour limit_colour = graph_colour_of("#202020");
const graph_colour night_limit_colour = graph_colour_of("#4A148C");

// The format of a page's result, as its results list gives it.
template <class Results, std::size_t N>
const char* format_of(const result_format<Results> (&table)[N], const char* id)
{
    // An entry with the right id but a null format is passed over, and the search ends at the
    // default below. The pointer returned is the table's own, and curves and bars store it
    // uncopied, so the table must outlive the graph.
    for (const result_format<Results>& r : table)
        if (std::strcmp(r.id, id) == 0 && r.format)
            return r.format;
    return "%.1f";
}

// The format in which a page's spin button shows its number.
template <class Inputs, std::size_t N>
std::string input_format(const page_field<Inputs> (&fields)[N], const char* id)
{
    for (const page_field<Inputs>& f : fields)
        if (std::strcmp(f.id, id) == 0) {
            // "%%" leaves a percent sign and "%d" the number of digits, so a field with 1 digit
            // gives "%.1f". The return copies the buffer into a string before the buffer goes
            // away.
            char format[16];
            std::snprintf(format, sizeof format, "%%.%df", f.digits);
            return format;
        }
    // An id that is not among the fields gets the shortest general form instead of a fixed number
    // of decimals.
    return "%g";
}

// The observer's distance as a marker, written as the page writes it, with
// each of the levels that its curves reach there and the results that show
// them.
distance_marker observer_marker(double distance, std::string distance_format, std::vector<marked_level> levels)
{
    // on_line keeps its default of -1, which makes this a vertical line across the graph. The
    // curve indexes in levels must match the order in which the page added its curves.
    distance_marker observer;
    observer.name = _("Observer");
    observer.colour = observer_colour;
    observer.distance = distance;
    observer.distance_format = std::move(distance_format);
    observer.levels = std::move(levels);
    return observer;
}

// The limit of a check as a dashed line at the level that the page's curve
// reaches there (the limit with the deduction, which the curve does not
// take off), and where the limit is met a point on it with that distance,
// written as the page writes it.
struct limit_crossing {
    std::string name; // may be empty
    graph_colour colour;
    // Points into the results given by the caller. add_limit copies the distance out of it, so it
    // has to stay valid only during that call.
    const limit_check::figure* found;
    const char* distance_result;
};

// Adds the line in every case, and a point on it for each crossing that has a distance. Call it
// after the lines that a page refers to by a fixed index, because it appends to the same list.
void add_limit(distance_graph& g, const std::string& line_name, const graph_colour& colour, double level,
               const std::vector<limit_crossing>& crossings)
{
    // Taken before the line is appended, so it is the index the line will get. On the road page
    // with a background level, which holds index 0, the limit gets 1 and the night limit 2;
    // without one they get 0 and 1.
    const int line = static_cast<int>(g.lines.size());
    g.lines.push_back({line_name, colour, level});
    for (const limit_crossing& c : crossings) {
        const limit_check::figure& found = *c.found;
        // With any other outcome there is no distance to mark, so the line stands without this
        // point.
        if (found.distance.outcome != limit_check::distance_outcome::at_distance)
            continue;
        distance_marker crossing;
        crossing.name = c.name;
        crossing.colour = c.colour;
        crossing.distance = found.distance.distance;
        // Makes the marker a point on the new line rather than a vertical line. Its
        // distance_format is left at the default, "%.1f".
        crossing.on_line = line;
        crossing.distance_result = c.distance_result;
        g.markers.push_back(std::move(crossing));
    }
}

// Adds the curves of a reference's graph to a page's graph: thinner and
// dashed, in the same colours, named as the reference's.
distance_graph with_reference(distance_graph graph, const distance_graph& reference)
{
    // Each curve is copied because the reference is const and the copy is renamed. Only curves are
    // taken over: the reference's markers hold indexes into its own lists, which would point at
    // the page's curves and lines here.
    for (distance_curve curve : reference.curves) {
        // TRANSLATORS: a curve of the reference in a graph's legend and
        // readout, after the curve's name.
        curve.name = format_text(_("%s, reference"), curve.name);
        curve.reference = true;
        // Appending leaves the indexes of the page's own curves as they were, so its markers still
        // fit. It also puts the reference's curves last, and so on top in the drawing.
        graph.curves.push_back(std::move(curve));
    }
    return graph;
}

// Each page's graph without its reference.
distance_graph wind_alone(const wind::inputs& in, const wind::results& out)
{
    distance_graph g;
    g.distance_title = _("Distance to the turbine (m)");
    g.level_title = "Lden (dB)";
    g.page = wind_page;
    g.plot = plot_of(wind_page);
    // One row for each section that has a curve. The sound power of section 1 is an input, while
    // those of sections 3 and 4 are results, so the inputs and results given must belong together.
    const struct {
        int section;
        double soundpower;
        double distance;
        const char* distance_id;
        const char* lden_id;
    } sections[] = {
        {1, in.wt_soundpower_1, in.wt_distance_1, "wt_distance_1", "wt_lden_1"},
        {3, out.wt_soundpower_3, in.wt_distance_3, "wt_distance_3", "wt_lden_3"},
        {4, out.wt_soundpower_4, in.wt_distance_4, "wt_distance_4", "wt_lden_4"},
    };
    g.curves.reserve(std::size(sections));
    g.markers.reserve(std::size(sections) + 1);
    for (const auto& s : sections) {
        const graph_colour colour = section_colours[s.section - 1];
        // A local copy for the function below to capture: the table of sections is gone once this
        // function returns, but the curve is still called while drawing.
        const double soundpower = s.soundpower;
        const std::string name = format_text(_("Section %s"), std::to_string(s.section));
        g.curves.push_back({name, colour, format_of(wind::result_formats, s.lden_id),
                            [soundpower](double d) { return wind::lden_at(soundpower, d); }});
        distance_marker m;
        // The same name as the curve, which lets the description in words leave it out after the
        // level.
        m.name = name;
        m.colour = colour;
        m.distance = s.distance;
        m.distance_format = input_format(wind::fields, s.distance_id);
        // The curve was appended just above, so the last index is its own: 0, 1 and 2 for sections
        // 1, 3 and 4. Appending the marker's level before the curve would give the wrong index.
        m.levels.push_back({g.curves.size() - 1, s.lden_id});
        g.markers.push_back(std::move(m));
    }
    g.lines.push_back({_("Section 2, wanted Lden"), section_colours[1], in.wt_lden_2});
    distance_marker wanted;
    wanted.name = format_text(_("Section %s"), "2");
    wanted.colour = section_colours[1];
    // This distance is an input, so distance_result stays empty: no result shows it.
    wanted.distance = in.wt_distance_2;
    wanted.distance_format = input_format(wind::fields, "wt_distance_2");
    wanted.on_line = 0;
    g.markers.push_back(std::move(wanted));
    // Where each section meets the limit: a point in the section's colour.
    add_limit(g, _("Limit"), limit_colour, in.wt_limit,
              {{"", section_colours[0], &out.wt_distance_limit_1, "wt_distance_limit_1"},
               {"", section_colours[2], &out.wt_distance_limit_3, "wt_distance_limit_3"},
               {"", section_colours[3], &out.wt_distance_limit_4, "wt_distance_limit_4"}});
    return g;
}

// Builds the bars from the results alone, in the order of the table. cumulation_graph relies on
// that fixed order to pair a reference's figures with the page's bars.
bar_graph cumulation_alone(const cum::results& out)
{
    bar_graph g;
    g.level_title = _("Equivalent road-traffic level (dB)");
    g.share_title = _("Highly annoyed");
    g.page = cumulation_page;
    g.plot = plot_of(cumulation_page);
    g.share_colour = graph_colour_of("#8F2020");
    const graph_colour source = graph_colour_of("#E93333");
    // Pointers to members let one loop read a level and a share for every row, with the ids beside
    // them for the formats and marks. N_ only marks a name for translation; the loop translates it
    // with _ on each call, in the language then in use.
    const struct {
        const char* name;
        double cum::results::*level;
        const char* level_id;
        double cum::results::*share;
        const char* share_id;
    } bars[] = {
        {N_("Road traffic"), &cum::results::cum_annoyed_rt, "cum_annoyed_rt", &cum::results::cum_highly_road,
         "cum_highly_road"},
        {N_("Railway"), &cum::results::cum_annoyed_tn, "cum_annoyed_tn", &cum::results::cum_highly_train,
         "cum_highly_train"},
        {N_("Aircraft"), &cum::results::cum_annoyed_an, "cum_annoyed_an", &cum::results::cum_highly_air,
         "cum_highly_air"},
        {N_("Industry"), &cum::results::cum_annoyed_in, "cum_annoyed_in", &cum::results::cum_highly_industry,
         "cum_highly_industry"},
        {N_("Impulse noise"), &cum::results::cum_annoyed_imp, "cum_annoyed_imp", &cum::results::cum_highly_impuls,
         "cum_highly_impuls"},
        {N_("Wind turbines"), &cum::results::cum_annoyed_wt, "cum_annoyed_wt", &cum::results::cum_highly_wind,
         "cum_highly_wind"},
        {N_("Cumulative level"), &cum::results::cum_result, "cum_result", &cum::results::cum_result2, "cum_result2"},
    };
    for (const auto& b : bars) {
        // The cumulative bar is told from the sources by which member it reads, not by its
        // position, so rows can be moved without changing its colour.
        const bool cumulative = b.level == &cum::results::cum_result;
        // In out.*b.level the member pointer b.level is read first and then applied to the
        // results. The values are copied, so the bars do not depend on the results afterwards.
        g.bars.push_back({_(b.name), cumulative ? graph_colour_of("#33E9E9") : source, out.*b.level,
                          format_of(cum::result_formats, b.level_id), b.level_id, out.*b.share,
                          format_of(cum::result_formats, b.share_id), b.share_id});
    }
    return g;
}

// The curve needs only the inputs; the results serve for the distance at which the limit is met.
distance_graph industry_alone(const industrial::inputs& in, const industrial::results& out)
{
    distance_graph g;
    g.distance_title = _("Distance to the source (m)");
    g.level_title = _("Level (dB(A))");
    g.page = industry_page;
    g.plot = plot_of(industry_page);
    // The function captures its own copy of the inputs, so the graph can be returned and drawn
    // after the caller's inputs have changed or gone.
    g.curves.push_back({_("Level at the observer"), industry_colour,
                        format_of(industrial::result_formats, "industry_output"),
                        [in](double d) { return industrial::level_at(in, d); }});
    // Index 0 is the curve just added, the only one of the page itself.
    g.markers.push_back(observer_marker(in.in_distance, input_format(industrial::fields, "in_distance"),
                                        {{0, "industry_output"}}));
    add_limit(g, _("Limit"), limit_colour, in.in_limit,
              {{_("Limit"), limit_colour, &out.in_distance_limit, "in_distance_limit"}});
    return g;
}

// Both curves need the results as well as the inputs, so their functions hold copies of both. The
// results must come from these inputs, or the limit's points, taken from the results, would not
// lie where the curves cross the limit.
distance_graph railway_alone(const rail::inputs& in, const rail::results& out)
{
    distance_graph g;
    g.distance_title = _("Distance to the track (m)");
    g.level_title = _("Level (dB(A))");
    g.page = railway_page;
    g.plot = plot_of(railway_page);
    g.band_colour = rail::level_colour;
    // Lden has to come first and the night level second: the observer's marker below refers to
    // them as 0 and 1.
    g.curves.push_back({"Lden", lden_colour, format_of(rail::result_formats, "sp_lden_dba"),
                        [in, out](double d) { return rail::lden_at(in, out, d); }});
    g.curves.push_back({_("Night level"), night_colour, format_of(rail::result_formats, "sp_night_dba"),
                        [in, out](double d) { return rail::night_at(in, out, d); }});
    g.markers.push_back(observer_marker(in.sp_dist_obs, input_format(rail::fields, "sp_dist_obs"),
                                        {{0, "sp_lden_dba"}, {1, "sp_night_dba"}}));
    add_limit(g, _("Limit"), limit_colour, in.sp_limit,
              {{_("Limit"), limit_colour, &out.sp_distance_limit, "sp_distance_limit"}});
    // Without the night check its line and point are left out altogether, while the night curve
    // stays.
    if (in.sp_check_night != 0)
        add_limit(g, _("Night limit"), night_limit_colour, in.sp_limit_night,
                  {{_("Night limit"), night_limit_colour, &out.sp_distance_limit_night, "sp_distance_limit_night"}});
    return g;
}

// Inputs, memory and results must belong to one computation: the curves are worked out from the
// first two, while the distances marked on the level lines are read from the results.
distance_graph road_alone(const road_noise::inputs& in, const road_noise::memory& kept,
                          const road_noise::results& out)
{
    distance_graph g;
    g.distance_title = _("Distance to the road (m)");
    g.level_title = _("Level (dB)");
    g.page = road_page;
    g.plot = plot_of(road_page);
    g.band_colour = road_noise::level_colour;
    // The emission as the page's computation had it: computed again from
    // the memory it left, which a second computation leaves as it is.
    road_noise::memory again = kept;
    // Works on the copy, so the page's memory is untouched. The emission does not depend on the
    // distance, so it is computed once here and captured by both curves, which then compute only
    // what is received at each distance.
    const road_noise::emission e = road_noise::compute_emission(in, again);
    g.curves.push_back({"Lden", lden_colour, format_of(road_noise::result_formats, "rt_total_etmaal"),
                        [in, e](double d) { return road_noise::received_at(in, e, d).lden; }});
    g.curves.push_back({_("Night level"), night_colour, format_of(road_noise::result_formats, "rt_total_night"),
                        [in, e](double d) { return road_noise::received_at(in, e, d).night; }});
    // The two levels are written where curves 0 and 1 meet the observer's distance, each tied to
    // the result that shows the same figure.
    g.markers.push_back(observer_marker(in.rt_distance_observer,
                                        input_format(road_noise::fields, "rt_distance_observer"),
                                        {{0, "rt_total_etmaal"}, {1, "rt_total_night"}}));
    if (road_noise::background_given(in.rt_back_lden)) {
        g.lines.push_back({_("Background level"), background_colour, in.rt_back_lden});
        distance_marker background;
        background.name = _("Background");
        background.colour = background_colour;
        background.distance = out.rt_back_distance;
        // This distance is a result and not an input, so its format comes from the results' table
        // rather than from a spin button.
        background.distance_format = format_of(road_noise::result_formats, "rt_back_distance");
        background.on_line = 0;
        background.distance_result = "rt_back_distance";
        g.markers.push_back(std::move(background));
    }
    // The deduction is added back because the curve does not subtract it: a limit of 50 with a
    // deduction of 2 puts the line at 52.
    add_limit(g, _("Limit"), limit_colour, in.rt_limit + in.rt_deduction,
              {{_("Limit"), limit_colour, &out.rt_distance_limit, "rt_distance_limit"}});
    // The night limit is raised by the same deduction, and is drawn only when its check is on.
    if (in.rt_check_night != 0)
        add_limit(g, _("Night limit"), night_limit_colour, in.rt_limit_night + in.rt_deduction,
                  {{_("Night limit"), night_limit_colour, &out.rt_distance_limit_night, "rt_distance_limit_night"}});
    return g;
}

} // namespace

// The reference goes through the same builder, so its curves get the names and colours of the
// page's own, and with_reference then tells them apart.
distance_graph wind_graph(const wind::inputs& in, const wind::results& out,
                          const graph_reference<wind::inputs, wind::results>& reference)
{
    if (!reference)
        return wind_alone(in, out);
    return with_reference(wind_alone(in, out), wind_alone(reference->inputs, reference->results));
}

// The inputs are left unnamed because the bars are read from the results alone.
bar_graph cumulation_graph(const cum::inputs&, const cum::results& out,
                           const graph_reference<cum::inputs, cum::results>& reference)
{
    bar_graph graph = cumulation_alone(out);
    if (!reference)
        return graph;
    const bar_graph kept = cumulation_alone(reference->results);
    // Both graphs come from the same table, so entry i here belongs to bar i of the page. The two
    // lists are filled together and stay equally long.
    for (const level_bar& bar : kept.bars) {
        graph.reference_levels.push_back(bar.level);
        graph.reference_shares.push_back(bar.share);
    }
    // Set only with a reference; otherwise the name and both lists stay empty, which means that
    // there is none.
    graph.reference_name = _("Reference");
    return graph;
}

distance_graph industry_graph(const industrial::inputs& in, const industrial::results& out,
                              const graph_reference<industrial::inputs, industrial::results>& reference)
{
    if (!reference)
        return industry_alone(in, out);
    return with_reference(industry_alone(in, out), industry_alone(reference->inputs, reference->results));
}

distance_graph railway_graph(const rail::inputs& in, const rail::results& out,
                             const graph_reference<rail::inputs, rail::results>& reference)
{
    if (!reference)
        return railway_alone(in, out);
    return with_reference(railway_alone(in, out), railway_alone(reference->inputs, reference->results));
}

// The memory belongs to the page's own computation and is used for its curves only; the reference
// never sees it.
distance_graph road_graph(const road_noise::inputs& in, const road_noise::memory& kept,
                          const road_noise::results& out,
                          const graph_reference<road_noise::inputs, road_noise::results>& reference)
{
    if (!reference)
        return road_alone(in, kept, out);
    // The reference is computed from a fresh start.
    return with_reference(road_alone(in, kept, out),
                          road_alone(reference->inputs, road_noise::memory{}, reference->results));
}

// The graph is a temporary that lives until the drawing call returns. The marks handed back own
// their strings, so they stay valid after it.
std::vector<graph_mark> draw_wind_graph(cairo_t* cr, double width, double height, const wind::inputs& in,
                                        const wind::results& out,
                                        const graph_reference<wind::inputs, wind::results>& reference,
                                        const graph_pointer* pointer, const graph_look& look,
                                        graph_background* background)
{
    return draw_distance_graph(cr, width, height, wind_graph(in, out, reference), look, pointer, background);
}

std::vector<graph_mark> draw_cumulation_graph(cairo_t* cr, double width, double height, const cum::inputs& in,
                                              const cum::results& out,
                                              const graph_reference<cum::inputs, cum::results>& reference,
                                              const graph_pointer* pointer, const graph_look& look,
                                              graph_background* background)
{
    return draw_bar_graph(cr, width, height, cumulation_graph(in, out, reference), look, pointer, background);
}

std::vector<graph_mark> draw_industry_graph(cairo_t* cr, double width, double height,
                                            const industrial::inputs& in, const industrial::results& out,
                                            const graph_reference<industrial::inputs, industrial::results>& reference,
                                            const graph_pointer* pointer, const graph_look& look,
                                            graph_background* background)
{
    return draw_distance_graph(cr, width, height, industry_graph(in, out, reference), look, pointer, background);
}

std::vector<graph_mark> draw_railway_graph(cairo_t* cr, double width, double height, const rail::inputs& in,
                                           const rail::results& out,
                                           const graph_reference<rail::inputs, rail::results>& reference,
                                           const graph_pointer* pointer, const graph_look& look,
                                           graph_background* background)
{
    return draw_distance_graph(cr, width, height, railway_graph(in, out, reference), look, pointer, background);
}

// Builds the graph anew on each call, the emission included, even when the background's picture
// can be laid again.
std::vector<graph_mark> draw_road_graph(cairo_t* cr, double width, double height, const road_noise::inputs& in,
                                        const road_noise::memory& kept, const road_noise::results& out,
                                        const graph_reference<road_noise::inputs, road_noise::results>& reference,
                                        const graph_pointer* pointer, const graph_look& look,
                                        graph_background* background)
{
    return draw_distance_graph(cr, width, height, road_graph(in, kept, out, reference), look, pointer,
                               background);
}
