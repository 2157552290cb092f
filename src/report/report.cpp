/*
 * Turns the pages of a calculation into a flow of measured items, places them on sheets and draws
 * the sheets with Cairo. The report_layout constructor measures the texts and appends items in
 * reading order, and paginate then gives them a sheet and a height on it. Since draw reads that
 * result without changing it, sheets can be drawn in any order and more than once. Measuring and
 * drawing share the same Pango layouts, so what was measured is what is shown. write_report_pdf
 * runs the whole chain into a temporary file and commits it at the end, when Cairo reports
 * success.
 */
#include "report/report.h"

#include "io/output_file.h"

#include <cairo-pdf.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/translation.h"

#ifndef NOISECALC_VERSION
// Stands in when the build passes no version, so that the heading still compiles and reads
// "noisecalc 0".
#define NOISECALC_VERSION "0"
#endif

namespace {

using layout_ref = std::shared_ptr<PangoLayout>;

// Pango font descriptions with sizes in points. They match the paper's units as long as the
// context's resolution is 72.
constexpr const char* body_font = "Sans 9.5";
constexpr const char* heading_font = "Sans Bold 15";
constexpr const char* section_font = "Sans Bold 11";
constexpr const char* small_font = "Sans 8";
constexpr const char* caption_font = "Sans Bold 8";
// Added by paginate below an item; it is not part of the item's own height.
constexpr double row_gap = 2.5;
// The side of a row's colour square. It also shifts the unit column, both in the constructor and
// in draw.
constexpr double swatch_size = 9;

// Makes a layout that wraps at the given width and releases itself with its last holder. Widths
// below 1 are raised to 1, because Pango takes a width of -1 as "do not wrap" and a narrow sheet
// can make a column's width negative.
layout_ref text_layout(PangoContext* context, const std::string& text, const char* font, double width,
                       PangoAlignment alignment = PANGO_ALIGN_LEFT)
{
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // Everything wraps within its column, a long number too.
    pango_layout_set_width(layout, static_cast<int>(std::max(width, 1.0) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignment);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout_ref(layout, g_object_unref);
}

// Where a text wraps inside parentheses, it breaks before the opening one
// instead: "Dense asphalt concrete (reference)" stays whole or breaks before
// "(reference)". A parenthesis wider than its column still wraps within.
void keep_parentheses_whole(const layout_ref& layout)
{
    // One break is moved per pass, because new text changes where all later lines start. The cap
    // bounds the work: at most 16 parentheses of a text are moved.
    for (int tries = 0; tries < 16; ++tries) {
        std::string text = pango_layout_get_text(layout.get());
        bool moved = false;
        GSList* lines = pango_layout_get_lines_readonly(layout.get());
        // The first line is skipped, as nothing can be open before it. start_index counts bytes,
        // like the indexes of the string, so the two can be compared in UTF-8 text.
        for (GSList* line = lines ? lines->next : nullptr; line && !moved; line = line->next) {
            const int start = static_cast<PangoLayoutLine*>(line->data)->start_index;
            int depth = 0, open = -1;
            // Finds the outermost parenthesis still open where this line starts. In "Asphalt (old
            // type)" with a second line starting at "type", byte 13, the scan ends with depth 1
            // and open 8, so the space at byte 7 becomes a line break.
            for (int at = 0; at < start && at < static_cast<int>(text.size()); ++at) {
                if (text[at] == '(' && depth++ == 0)
                    open = at;
                else if (text[at] == ')' && depth > 0)
                    --depth;
            }
            // The test for a space also ends the work on a parenthesis wider than its column:
            // after the first move a line break stands before it, not a space, so it is left to
            // wrap within.
            if (depth > 0 && open > 0 && text[open - 1] == ' ') {
                text[open - 1] = '\n';
                moved = true;
            }
        }
        if (!moved)
            return;
        // Replacing the text discards the layout's lines, so this waits until the walk over them
        // has ended.
        pango_layout_set_text(layout.get(), text.c_str(), -1);
    }
}

// A text of a row or a table's cell: its parentheses kept whole.
layout_ref cell_layout(PangoContext* context, const std::string& text, const char* font, double width,
                       PangoAlignment alignment = PANGO_ALIGN_LEFT)
{
    layout_ref layout = text_layout(context, text, font, width, alignment);
    keep_parentheses_whole(layout);
    return layout;
}

// The width of a text on one line.
double natural_width(PangoContext* context, const std::string& text, const char* font)
{
    // The width of 1 is a placeholder, removed on the next line: -1 turns wrapping off and gives
    // the full length of the text.
    const layout_ref layout = text_layout(context, text, font, 1);
    pango_layout_set_width(layout.get(), -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return width;
}

// The parts of a text between which a line may break: at spaces and
// after hyphens.
std::vector<std::string> breakable_parts(const std::string& text)
{
    // Starts with one part, so back() is valid from the first character. "Sub-base type" gives
    // "Sub-", "base" and "type"; a hyphen stays with the part before it. Two spaces in a row, or a
    // hyphen at the end, leave an empty part, which adds nothing to a widest width.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ' ') {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
        if (c == '-')
            parts.emplace_back();
    }
    return parts;
}

// In whole units, over all wrapped lines. An empty text still has the height of one line, so blank
// lines of the notes keep their place.
double height_of(const layout_ref& layout)
{
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return height;
}

// Puts the layout's top left corner at x, y in the current source colour. The update lets Pango
// follow the transformation of the cairo_t, which may differ from the one the text was measured
// under.
void show(cairo_t* cr, const layout_ref& layout, double x, double y)
{
    cairo_move_to(cr, x, y);
    pango_cairo_update_layout(cr, layout.get());
    pango_cairo_show_layout(cr, layout.get());
}

// Reads "#rrggbb" into parts from 0 to 1: "#ff8000" gives 1, 128 / 255 (about 0.5) and 0. An empty
// text returns false and leaves the outputs alone, which is how a row without a colour gets no
// swatch.
bool parse_colour(const std::string& text, double& r, double& g, double& b)
{
    unsigned value = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x", &value) != 1)
        return false;
    r = ((value >> 16) & 0xff) / 255.0;
    g = ((value >> 8) & 0xff) / 255.0;
    b = (value & 0xff) / 255.0;
    return true;
}

} // namespace

// One piece of the flow from top to bottom. The kind decides which fields count: a text uses first
// and x, a row its three layouts and colour, cells use texts, a graph uses page. The height must
// be set before add, since paginate relies on it; sheet and y are filled in by paginate. Copies
// are cheap, because the layouts are shared.
struct report_layout::item {
    enum kind_t { text, row, graph, rule, space, cells } kind = text;
    int sheet = 0;
    double y = 0;
    double height = 0;
    double x = 0;
    layout_ref first, second, third; // a text, or a row's label, value and unit
    std::string colour;
    int page = 0;
    std::vector<std::pair<double, layout_ref>> texts; // cells: each text with its x
    // The heading of a group of rows, repeated where the group goes on on
    // a new sheet.
    layout_ref continued;
    bool new_sheet = false;
    bool keep_with_next = false;
};

namespace {

// The time a report is made: now, or SOURCE_DATE_EPOCH when that is set,
// so that the same file gives the same document.
std::time_t report_time()
{
    // The variable counts only if the whole of it is a number: with "12x" or an empty value the
    // clock's time stays.
    std::time_t now = std::time(nullptr);
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long seconds = std::strtoll(fixed, &end, 10);
        if (end != fixed && *end == '\0')
            now = static_cast<std::time_t>(seconds);
    }
    return now;
}

} // namespace

// Takes the same time source as the heading, so a fixed time fixes both.
std::string report_day() { return local_day(report_time()); }

std::string report_heading(const std::string& file_name, const std::string& project_name)
{
    const std::time_t now = report_time();
    std::tm local{};
    localtime_r(&now, &local);
    // The locale's order of day, month and year, with the year in full.
    std::string format = nl_langinfo(D_FMT);
    // "%m/%d/%y" becomes "%m/%d/%Y". The search goes on from the replaced place, which no longer
    // matches, so the loop ends.
    for (std::size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at))
        format.replace(at, 2, "%Y");
    format += " %H:%M";
    char when[128];
    // On 0 the buffer's contents are undefined, so it is emptied before it is used as a string.
    if (std::strftime(when, sizeof when, format.c_str(), &local) == 0)
        when[0] = '\0';
    const std::string file = file_name.empty() ? std::string(_("Untitled")) : file_name;
    std::string heading = std::string("noisecalc ") + NOISECALC_VERSION + " \u00b7 " + when + " \u00b7 " + file;
    // One line: a name written on several is joined by spaces.
    std::string project = project_name;
    for (char& c : project)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    if (!project.empty())
        heading += " \u00b7 " + project;
    return heading;
}

// The order matters: the heading and footer are measured first, because they fix body_top_ and
// body_bottom_, which the graphs' heights and paginate need. Then come the items in reading order,
// and paginate last. The painter is copied and the texts go into layouts, so the request need not
// outlive the constructor.
report_layout::report_layout(const report_request& request, PangoContext* context, double width,
                             double height)
    : graph_(request.graph), width_(width), height_(height)
{
    // Held until the destructor, since draw still makes a layout in this context for the sheet's
    // number.
    g_object_ref(context);
    context_ = context;
    // Every sheet: the heading and a rule at the top, the sheet's number at
    // the bottom.
    heading_ = text_layout(context, request.heading, small_font, width);
    body_top_ = height_of(heading_) + 8;
    // Measured with a sample, as the number of sheets is not known before paginate has run.
    footer_height_ = height_of(text_layout(context, "0 / 0", small_font, width)) + 6;
    // At least 1 below the top, so that the body's height stays positive on a very small printable
    // area.
    body_bottom_ = std::max(body_top_ + 1, height - footer_height_);

    // The columns of a plain row. draw repeats the fractions, so both must change together. At a
    // width of 500 the label takes 0 to 250, the value 260 to 380, the swatch starts at 390 and
    // the unit at 404.
    const double label_width = width * 0.5;
    const double value_width = width * 0.24;
    const double unit_x = width * 0.78 + swatch_size + 5, unit_width = std::max(1.0, width - unit_x);
    const auto heading_item = [&](const std::string& text, const char* font, double below) {
        item heading;
        heading.first = text_layout(context, text, font, width);
        heading.height = height_of(heading.first) + below;
        return heading;
    };

    // The project on the first sheet, above the first page.
    const auto details = project_rows(request.project);
    if (!details.empty()) {
        add(heading_item(_("Project details"), section_font, 2), false, true);
        const double detail_x = width * 0.22;
        for (const auto& [label, value] : details) {
            // A line of the notes each, so that long notes go on on the
            // next sheet.
            std::string shown = label;
            std::size_t at = 0;
            // Line breaks at the end are cut, so they make no blank rows. A value of nothing but
            // line breaks becomes an empty text.
            std::size_t end = value.find_last_not_of("\r\n");
            const std::string text = end == std::string::npos ? std::string() : value.substr(0, end + 1);
            // Runs at least once, so an empty value still shows its label. "A\n\nB" gives the rows
            // "A", "" and "B": at goes from 0 to 2, 3 and then 5, which is past the size of 4.
            do {
                end = std::min(text.find('\n', at), text.size());
                std::string line = text.substr(at, end - at);
                // Lines that end in "\r\n" leave the "\r" behind when split at "\n".
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                item row;
                row.kind = item::cells;
                row.texts = {{0, cell_layout(context, shown, body_font, detail_x - 6)},
                             {detail_x, cell_layout(context, line, body_font, width - detail_x)}};
                row.height = std::max(height_of(row.texts[0].second), height_of(row.texts[1].second));
                add(row);
                // The label stands beside the first line of its value; the rows after it have an
                // empty one.
                shown.clear();
                at = end + 1;
            } while (at <= text.size());
        }
        item space;
        space.kind = item::space;
        space.height = 8;
        add(space);
    }

    bool first_page = true;
    for (const page_content& page : request.pages) {
        // The first page asks for no new sheet, so it follows the project details on theirs.
        add(heading_item(page.title, heading_font, 0), !first_page, true);
        first_page = false;

        const struct {
            const char* heading;
            const std::vector<report_row>* rows;
            bool inputs;
        } groups[] = {{_("Inputs"), &page.inputs, true}, {_("Results"), &page.results, false}};
        for (const auto& group : groups) {
            add(heading_item(group.heading, section_font, 2), false, true);
            // One layout shared by the rows of the group. paginate shows it when a sheet ends
            // between them.
            const layout_ref continued =
                text_layout(context, format_text(_("%s (continued)"), group.heading), section_font, width);
            if (group.inputs)
                for (const report_table& table : page.tables)
                    add_table(table);
            // With a reference, the results go into comparison columns and the plain loop below is
            // skipped. Rows marked in_check are left out on both ways.
            if (!group.inputs && page.with_reference) {
                std::vector<report_row> shown;
                for (const report_row& r : *group.rows)
                    if (!r.in_check)
                        shown.push_back(r);
                add_compared_rows(shown, true, continued);
                continue;
            }
            for (const report_row& r : *group.rows) {
                if (r.in_table || r.in_check)
                    continue;
                item row;
                row.kind = item::row;
                row.first = cell_layout(context, r.label, body_font, label_width);
                row.second = cell_layout(context, r.value, body_font, value_width, PANGO_ALIGN_RIGHT);
                row.third = cell_layout(context, r.unit, body_font, unit_width);
                row.colour = r.colour;
                row.height = std::max({height_of(row.first), height_of(row.second), height_of(row.third)});
                row.continued = continued;
                add(row);
            }
            // Without differences the heading stands alone as a statement, so it is not tied to
            // the item after it.
            if (group.inputs && page.with_reference) {
                const std::string heading = page.differing.empty() ? _("No input differs from the reference")
                                                                   : _("Inputs that differ from the reference");
                add(heading_item(heading, section_font, 2), false, !page.differing.empty());
                if (!page.differing.empty())
                    add_compared_rows(page.differing, false,
                                      text_layout(context, format_text(_("%s (continued)"), heading), section_font,
                                                  width));
            }
        }
        if (page.check)
            add_check(*page.check);
        // An empty painter must not be called, so no graph item is made without one; draw relies
        // on this.
        if (graph_) {
            item graph;
            graph.kind = item::graph;
            graph.page = report_page_index(page.key);
            // Half the width, but at most 45% of the body, so that a wide, low sheet keeps room
            // for more than the graph.
            graph.height = std::min(width * 0.5, (body_bottom_ - body_top_) * 0.45);
            add(graph);
        }
        add(heading_item(_("Formulas"), section_font, 2), false, true);
        for (const std::string& line : page.formulas) {
            item formula;
            formula.first = text_layout(context, line, body_font, width - 10);
            formula.x = 10;
            formula.height = height_of(formula.first);
            add(formula);
        }
    }
    // Must come after the last add, because placing a heading looks ahead at the items that follow
    // it.
    paginate();
}

// Adds a line of captions tied to the first row, then the rows. The captions are not repeated on a
// later sheet; the continued heading is. It places its own x for each cell, so draw needs to know
// nothing of these columns.
void report_layout::add_compared_rows(const std::vector<report_row>& rows, bool differences,
                                     const layout_ref& continued)
{
    PangoContext* context = context_;
    const double width = width_;
    // Label, reference, current, difference (of a result), unit.
    const double label_width = width * 0.42;
    const double column = width * 0.15;
    // The units follow the last number column: at a width of 500 they start at 441 with
    // differences and at 366 without.
    const double unit_x = label_width + column * (differences ? 3 : 2) + 6;
    const auto number = [&](const std::string& text, int n, const char* font) {
        return std::make_pair(label_width + column * n, cell_layout(context, text, font, column - 6, PANGO_ALIGN_RIGHT));
    };
    item captions;
    captions.kind = item::cells;
    captions.texts = {number(_("Reference"), 0, caption_font), number(_("Current"), 1, caption_font)};
    if (differences)
        captions.texts.push_back(number(_("Difference"), 2, caption_font));
    captions.height = height_of(captions.texts[0].second) + 2;
    add(captions, false, true);
    for (const report_row& r : rows) {
        // Where no differences are asked for, a row without a label is dropped; with them it is
        // kept.
        if (!differences && r.label.empty())
            continue;
        item row;
        row.kind = item::cells;
        row.texts = {{0, cell_layout(context, r.label, body_font, label_width - 6)},
                     number(r.reference, 0, body_font), number(r.value, 1, body_font)};
        if (differences)
            row.texts.push_back(number(r.difference, 2, body_font));
        row.texts.push_back({unit_x, cell_layout(context, r.unit, body_font, std::max(1.0, width - unit_x))});
        row.height = 0;
        for (const auto& text : row.texts)
            row.height = std::max(row.height, height_of(text.second));
        row.continued = continued;
        add(row);
    }
}

void report_layout::add_check(const report_check& check)
{
    PangoContext* context = context_;
    const double width = width_;
    const std::string title = _("Check against a limit");
    item heading;
    heading.first = text_layout(context, title, section_font, width);
    heading.height = height_of(heading.first) + 2;
    add(heading, false, true);
    const layout_ref continued =
        text_layout(context, format_text(_("%s (continued)"), title), section_font, width);
    // The labels, then a column per level checked; a text for every level
    // spans their columns.
    const double label_width = width * 0.34;
    // At least 1, so that the division below is defined and a check without level columns still
    // has one for its texts.
    const std::size_t columns = std::max<std::size_t>(1, check.columns.size());
    const double column_width = (width - label_width) / columns;
    const auto cells_of = [&](const std::string& label, const std::vector<std::string>& cells,
                              const char* font) {
        item row;
        row.kind = item::cells;
        row.continued = continued;
        row.texts.push_back({0, cell_layout(context, label, font, label_width - 6)});
        // A single cell gets all the space right of the labels. With a width of 500 and three
        // columns, the labels take 170 and a column 110, while a single cell has 330, less the gap
        // of 6. Cells beyond the number of columns are not shown.
        const double cell_width = cells.size() == 1 ? width - label_width : column_width;
        for (std::size_t n = 0; n < cells.size() && n < columns; ++n)
            row.texts.push_back({label_width + n * column_width, cell_layout(context, cells[n], font, cell_width - 6)});
        for (const auto& text : row.texts)
            row.height = std::max(row.height, height_of(text.second));
        return row;
    };
    // The block is kept on one sheet: its rows go with their captions.
    if (!check.columns.empty())
        add(cells_of("", check.columns, caption_font), false, true);
    // The last row is tied to what follows only when compared rows come next. The chain then runs
    // on through their captions to the first of them.
    for (std::size_t n = 0; n < check.rows.size(); ++n)
        add(cells_of(check.rows[n].label, check.rows[n].cells, body_font), false,
            n + 1 < check.rows.size() || !check.compared.empty());
    if (!check.compared.empty())
        add_compared_rows(check.compared, true, continued);
    item space;
    space.kind = item::space;
    space.height = 4;
    add(space);
}

// Expects an entry in table.groups for each column. Without rows or columns the grid is skipped,
// but the note on what was left out and the closing space are still added.
void report_layout::add_table(const report_table& table)
{
    PangoContext* context = context_;
    const double width = width_;
    const std::size_t columns = table.columns.size();
    if (!table.rows.empty() && columns > 0) {
        // The row labels, then a column each, as the window has them: the
        // columns as wide as the widest of their words and values, the
        // labels as wide as they need where the sheet has room for both.
        double label_need = natural_width(context, table.corner, caption_font);
        for (const report_table::row& r : table.rows)
            label_need = std::max(label_need, natural_width(context, r.label, body_font));
        // The same gap of 6 is taken off again where the labels are laid out, as are the 3 added
        // to the columns below.
        label_need += 6;
        double column_need = 0;
        for (const std::string& caption : table.columns)
            for (const std::string& word : breakable_parts(caption))
                column_need = std::max(column_need, natural_width(context, word, small_font));
        for (const report_table::row& r : table.rows)
            for (const std::string& cell : r.cells)
                column_need = std::max(column_need, natural_width(context, cell, body_font));
        column_need += 3;
        double label_width = label_need;
        double column_width = (width - label_width) / columns;
        // The labels give way first, down to a quarter of the width. At a width of 500 with labels
        // of 200 and 6 columns needing 55, a column would get 50, so the labels shrink to 170 and
        // the columns get 55. With 7 columns the labels stop at 125 and a column gets about 53.6,
        // so its widest texts wrap.
        if (column_width < column_need) {
            label_width = std::max(width * 0.25, width - columns * column_need);
            column_width = (width - label_width) / columns;
        }
        const auto column_x = [&](std::size_t n) { return label_width + n * column_width; };
        const auto row_of = [](item made) {
            made.kind = item::cells;
            for (const auto& text : made.texts)
                made.height = std::max(made.height, height_of(text.second));
            return made;
        };
        // The captions of the groups, each over its columns.
        item groups;
        // Neighbouring columns with the same group share one centred caption: groups A, A, B give
        // a caption two columns wide and one of a single column. A name that comes back later,
        // after another, gets a caption of its own.
        for (std::size_t n = 0; n < columns;) {
            std::size_t end = n + 1;
            while (end < columns && table.groups[end] == table.groups[n])
                ++end;
            groups.texts.push_back({column_x(n), cell_layout(context, table.groups[n], caption_font,
                                                             (end - n) * column_width - 3, PANGO_ALIGN_CENTER)});
            n = end;
        }
        // Group captions, column captions and rule are chained, so they move to a new sheet
        // together with the first row.
        add(row_of(groups), false, true);
        item captions;
        captions.texts.push_back({0, cell_layout(context, table.corner, caption_font, label_width - 6)});
        for (std::size_t n = 0; n < columns; ++n)
            captions.texts.push_back({column_x(n), cell_layout(context, table.columns[n], small_font,
                                                               column_width - 3, PANGO_ALIGN_RIGHT)});
        add(row_of(captions), false, true);
        item rule;
        rule.kind = item::rule;
        rule.height = 3;
        add(rule, false, true);
        for (const report_table::row& r : table.rows) {
            item row;
            row.texts.push_back({0, cell_layout(context, r.label, body_font, label_width - 6)});
            // Cells beyond the captions are ignored, and a short row leaves its last columns
            // blank.
            for (std::size_t n = 0; n < r.cells.size() && n < columns; ++n)
                row.texts.push_back({column_x(n), cell_layout(context, r.cells[n], body_font, column_width - 3,
                                                              PANGO_ALIGN_RIGHT)});
            add(row_of(row));
        }
    }
    if (!table.left_out.empty()) {
        item line;
        line.first = text_layout(context, table.left_out, small_font, width);
        line.height = height_of(line.first);
        add(line);
    }
    item space;
    space.kind = item::space;
    space.height = 4;
    add(space);
}

report_layout::~report_layout() { g_object_unref(context_); }

// Sets both flags from the arguments, so values put in the item beforehand are lost.
void report_layout::add(item made, bool new_sheet, bool keep_with_next)
{
    made.new_sheet = new_sheet;
    made.keep_with_next = keep_with_next;
    items_.push_back(std::move(made));
}

// Walks the items once from top to bottom. The result goes to a second list, because headings of
// continued groups are inserted on the way.
void report_layout::paginate()
{
    std::vector<item> placed;
    placed.reserve(items_.size());
    double y = body_top_;
    int sheet = 0;
    const auto next_sheet = [&] {
        ++sheet;
        y = body_top_;
    };
    // Copies rather than moves, so items_ stays whole until it is replaced at the end.
    const auto put = [&](item& it) {
        it.sheet = sheet;
        it.y = y;
        y += it.height + row_gap;
        placed.push_back(it);
    };
    for (std::size_t n = 0; n < items_.size(); ++n) {
        item& it = items_[n];
        // A heading goes with what it heads, to the first row after it.
        double needed = it.height;
        // Adds up the chain of kept items to the first one that is not tied to its next. A heading
        // of 20, captions of 12 and a row of 14 need 20 + 2.5 + 12 + 2.5 + 14 = 51. The chain
        // stops before an item that starts a new sheet anyway.
        for (std::size_t next = n; next + 1 < items_.size() && items_[next].keep_with_next &&
                                   !items_[next + 1].new_sheet;
             ++next)
            needed += row_gap + items_[next + 1].height;
        // At the top of a sheet nothing is moved on, whatever its height. This keeps an item
        // taller than the body from leaving a blank sheet before it, and a page that starts a new
        // sheet from skipping a fresh one.
        if (y > body_top_ && (it.new_sheet || y + needed > body_bottom_)) {
            next_sheet();
            if (it.continued) {
                item heading;
                heading.first = it.continued;
                heading.height = height_of(heading.first) + 2;
                put(heading);
            }
        }
        put(it);
    }
    items_ = std::move(placed);
    // sheet is the index of the last sheet, so even a report without items has one, with its
    // heading and number.
    sheets_ = sheet + 1;
}

// Expects the origin at the printable area's corner and restores the state of cr at the end. A
// sheet number outside the range draws a heading and footer without items.
void report_layout::draw(cairo_t* cr, int sheet) const
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    show(cr, heading_, 0, 0);
    cairo_set_line_width(cr, 0.5);
    // Halfway into the gap of 8 left between the heading and the body.
    cairo_move_to(cr, 0, body_top_ - 4);
    cairo_line_to(cr, width_, body_top_ - 4);
    cairo_stroke(cr);
    const std::string number = std::to_string(sheet + 1) + " / " + std::to_string(sheets_);
    show(cr, text_layout(context_, number, small_font, width_, PANGO_ALIGN_RIGHT), 0,
         height_ - footer_height_ + 6);

    // The same fractions of the width as the constructor used to measure these columns.
    const double value_x = width_ * 0.52;
    const double swatch_x = width_ * 0.78;
    const double unit_x = swatch_x + swatch_size + 5;
    for (const item& it : items_) {
        if (it.sheet != sheet)
            continue;
        switch (it.kind) {
        case item::text:
            show(cr, it.first, it.x, it.y);
            break;
        case item::row: {
            show(cr, it.first, 0, it.y);
            show(cr, it.second, value_x, it.y);
            show(cr, it.third, unit_x, it.y);
            double r = 0, g = 0, b = 0;
            if (parse_colour(it.colour, r, g, b)) {
                // Centres the square within the first 14 units of the row, so beside a label of
                // several lines it stays near the first one: a row 30 high still puts it (14 - 9)
                // / 2 = 2.5 below the top.
                const double top = it.y + std::max(0.0, (std::min(it.height, 14.0) - swatch_size) / 2);
                cairo_rectangle(cr, swatch_x, top, swatch_size, swatch_size);
                cairo_set_source_rgb(cr, r, g, b);
                // Keeps the path, so the black outline is drawn around the same square. Black then
                // remains the colour for the texts that follow.
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_stroke(cr);
            }
            break;
        }
        case item::graph:
            // The painter gets its box at the origin, and the clip keeps its drawing from running
            // into the rows around it. The restore ends both, along with other state it changed.
            cairo_save(cr);
            cairo_translate(cr, 0, it.y);
            cairo_rectangle(cr, 0, 0, width_, it.height);
            cairo_clip(cr);
            graph_(cr, width_, it.height, it.page);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            break;
        case item::cells:
            for (const auto& [x, text] : it.texts)
                show(cr, text, x, it.y);
            break;
        case item::rule:
            cairo_move_to(cr, 0, it.y + 1);
            cairo_line_to(cr, width_, it.y + 1);
            cairo_stroke(cr);
            break;
        case item::space:
            break;
        }
    }
    cairo_restore(cr);
}

std::string report_title(const report_request& request)
{
    if (request.name.empty())
        return _("Untitled");
    std::string title = request.name;
    const std::string extension = ".noisecalc";
    // The name must be longer than the extension: "road.noisecalc" becomes "road", but a file
    // called just ".noisecalc" keeps its name instead of an empty title.
    if (title.size() > extension.size() &&
        title.compare(title.size() - extension.size(), extension.size(), extension) == 0)
        title.erase(title.size() - extension.size());
    return title;
}

std::string report_subject(const report_request& request)
{
    std::string pages;
    for (const page_content& page : request.pages)
        pages += (pages.empty() ? "" : ", ") + page.title;
    return format_text(_("Environmental noise estimate: %s"), pages);
}

namespace {

// Called by Cairo with pieces of the document. An error returned here puts the surface in an error
// state, which write_report_pdf reads once the surface is finished.
cairo_status_t write_to_output(void* closure, const unsigned char* data, unsigned int length)
{
    auto* output = static_cast<output_file*>(closure);
    output->write(reinterpret_cast<const char*>(data), length);
    return output->failed() ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string write_report_pdf(const std::string& path, const report_request& request, const report_paper& paper)
{
    // Through a temporary file that replaces the target only when the whole
    // document is written.
    output_file output;
    const std::string refused = output.open(path);
    if (!refused.empty())
        return refused;
    // The surface keeps the address of output and writes to it until it is finished, so output is
    // declared first and outlives it.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write_to_output, &output, paper.width,
                                                                   paper.height);
    // The document's own dates are the report's time too.
    const std::time_t made = report_time();
    std::tm utc{};
    // In UTC, to agree with the "Z" at the end of the format, whatever the local time zone.
    gmtime_r(&made, &utc);
    char iso[32];
    if (std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &utc) > 0) {
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, iso);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, iso);
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "noisecalc");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, report_title(request).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, report_subject(request).c_str());
    cairo_t* cr = cairo_create(surface);
    PangoContext* context = pango_cairo_create_context(cr);
    // At 72 dots per inch a point of text is one unit of the PDF surface. It has to be set before
    // the layout measures anything.
    pango_cairo_context_set_resolution(context, 72);
    {
        const report_layout layout(request, context, paper.printable_width(), paper.printable_height());
        for (int sheet = 0; sheet < layout.sheets(); ++sheet) {
            cairo_save(cr);
            // Moves the origin to the corner of the printable area, as draw expects. The restore
            // keeps the margins from adding up from sheet to sheet.
            cairo_translate(cr, paper.left, paper.top);
            layout.draw(cr, sheet);
            cairo_restore(cr);
            cairo_show_page(cr);
        }
    }
    g_object_unref(context);
    cairo_destroy(cr);
    // Writes what is left of the document through the callback, so errors can still arise here.
    // The status is therefore read after it, and before the surface is released.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        // When the output itself failed, its own message is fetched before it is abandoned, and it
        // goes before Cairo's more general one.
        const std::string kept = output.failed() ? output.commit() : std::string();
        output.abandon();
        if (!kept.empty())
            return kept;
        return format_text(_("the document could not be written (%s)"), cairo_status_to_string(status));
    }
    // Reached when Cairo reported no error; a failure of the commit itself still comes back as the
    // result.
    return output.commit();
}
