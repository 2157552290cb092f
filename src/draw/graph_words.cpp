/*
 * Puts a distance graph or a bar graph into one line of text, reading the same description that
 * the drawing takes but needing no Cairo context. Each curve, level line reached or bar becomes
 * one part, and the parts are joined at the end. The curves' levels are computed afresh through
 * level_at, so the description alone is enough.
 */
#include "draw/graph.h"

#include "core/format.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/translation.h"

namespace {

// The separator goes in only once the text holds something: "a" and "b" with ", " give "a, b", and
// no parts give an empty text.
std::string joined(const std::vector<std::string>& parts, const char* between)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

// A distance of the axis as people read it: "1", "2000", "0.5".
std::string axis_distance(double distance) { return nc_format("%g", distance); }

} // namespace

std::string describe_distance_graph(const distance_graph& graph)
{
    std::vector<double> marked;
    // Markers on a level line count here too, so their distances can widen the axis and move the
    // ends read out below.
    for (const distance_marker& m : graph.markers)
        marked.push_back(m.distance);
    const distance_range axis = distance_axis(marked);
    std::vector<std::string> parts;
    for (std::size_t c = 0; c < graph.curves.size(); ++c) {
        const distance_curve& curve = graph.curves[c];
        std::vector<std::string> levels;
        for (const distance_marker& m : graph.markers) {
            // A marker on a level line has its own part after the curves.
            if (m.on_line >= 0)
                continue;
            for (const marked_level& ml : m.levels) {
                if (ml.curve != c)
                    continue;
                const std::string level = nc_format(curve.format, curve.level_at(m.distance));
                const std::string distance = nc_format(m.distance_format.c_str(), m.distance);
                // A marker named after its curve says no more than the curve.
                levels.push_back(m.name.empty() || m.name == curve.name
                                     ? format_text(_("%s dB at %s m"), level, distance)
                                     : format_text(_("%s dB at %s m (%s)"), level, distance, m.name));
            }
        }
        // A curve without marked levels, such as a reference's, still gets these two readings.
        for (double end : {axis.lower, axis.upper})
            levels.push_back(format_text(_("%s dB at %s m"), nc_format(curve.format, curve.level_at(end)),
                                         axis_distance(end)));
        parts.push_back(curve.name + ": " + joined(levels, ", "));
    }
    for (const distance_marker& m : graph.markers) {
        // The sign is tested before the cast, and an index past the last line drops the marker
        // instead of reading outside the list.
        if (m.on_line < 0 || static_cast<std::size_t>(m.on_line) >= graph.lines.size())
            continue;
        const level_line& line = graph.lines[m.on_line];
        parts.push_back(format_text(_("%s %s dB reached at %s m"), line.name, nc_format("%.1f", line.level),
                                    nc_format(m.distance_format.c_str(), m.distance)));
    }
    return joined(parts, "; ");
}

std::string describe_bar_graph(const bar_graph& graph)
{
    std::vector<std::string> parts;
    // The pattern writes no percent sign after the share, so the sign has to come from
    // share_format.
    for (const level_bar& bar : graph.bars)
        parts.push_back(format_text(_("%s: %s dB, %s highly annoyed"), bar.name, nc_format(bar.level_format, bar.level),
                                    nc_format(bar.share_format, bar.share)));
    return joined(parts, "; ");
}
