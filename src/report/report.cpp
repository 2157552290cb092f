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
#define NOISECALC_VERSION "0"
#endif

namespace {

using layout_ref = std::shared_ptr<PangoLayout>;

constexpr const char* body_font = "Sans 9.5";
constexpr const char* heading_font = "Sans Bold 15";
constexpr const char* section_font = "Sans Bold 11";
constexpr const char* small_font = "Sans 8";
constexpr double row_gap = 2.5;
constexpr double swatch_size = 9;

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

double height_of(const layout_ref& layout)
{
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return height;
}

void show(cairo_t* cr, const layout_ref& layout, double x, double y)
{
    cairo_move_to(cr, x, y);
    pango_cairo_update_layout(cr, layout.get());
    pango_cairo_show_layout(cr, layout.get());
}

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

struct report_layout::item {
    enum kind_t { text, row, graph, rule } kind = text;
    int sheet = 0;
    double y = 0;
    double height = 0;
    double x = 0;
    layout_ref first, second, third; // a text, or a row's label, value and unit
    std::string colour;
    int page = 0;
};

namespace {

// The time a report is made: now, or SOURCE_DATE_EPOCH when that is set,
// so that the same file gives the same document.
std::time_t report_time()
{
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

std::string report_heading(const std::string& file_name)
{
    const std::time_t now = report_time();
    std::tm local{};
    localtime_r(&now, &local);
    // The locale's order of day, month and year, with the year in full.
    std::string format = nl_langinfo(D_FMT);
    for (std::size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at))
        format.replace(at, 2, "%Y");
    format += " %H:%M";
    char when[128];
    if (std::strftime(when, sizeof when, format.c_str(), &local) == 0)
        when[0] = '\0';
    const std::string file = file_name.empty() ? std::string(_("Untitled")) : file_name;
    return std::string("noisecalc ") + NOISECALC_VERSION + " \u00b7 " + when + " \u00b7 " + file;
}

report_layout::report_layout(const report_request& request, PangoContext* context, double width,
                             double height)
    : graph_(request.graph), width_(width), height_(height)
{
    g_object_ref(context);
    context_ = context;
    // Every sheet: the heading and a rule at the top, the sheet's number at
    // the bottom.
    heading_ = text_layout(context, request.heading, small_font, width);
    body_top_ = height_of(heading_) + 8;
    footer_height_ = height_of(text_layout(context, "0 / 0", small_font, width)) + 6;
    body_bottom_ = std::max(body_top_ + 1, height - footer_height_);
    y_ = body_top_;

    const double label_width = width * 0.5;
    const double value_width = width * 0.24;
    const double unit_x = width * 0.78 + swatch_size + 5, unit_width = std::max(1.0, width - unit_x);

    bool first_page = true;
    for (const page_content& page : request.pages) {
        item title;
        title.first = text_layout(context, page.title, heading_font, width);
        title.height = height_of(title.first);
        place(title, !first_page);
        first_page = false;

        const struct {
            const char* heading;
            const std::vector<report_row>* rows;
        } groups[] = {{_("Inputs"), &page.inputs}, {_("Results"), &page.results}};
        for (const auto& group : groups) {
            item heading;
            heading.first = text_layout(context, group.heading, section_font, width);
            heading.height = height_of(heading.first) + 2;
            place(heading, false);
            for (const report_row& r : *group.rows) {
                item row;
                row.kind = item::row;
                row.first = text_layout(context, r.label, body_font, label_width);
                row.second = text_layout(context, r.value, body_font, value_width, PANGO_ALIGN_RIGHT);
                row.third = text_layout(context, r.unit, body_font, unit_width);
                row.colour = r.colour;
                row.height = std::max({height_of(row.first), height_of(row.second), height_of(row.third)});
                place(row, false);
            }
        }
        if (graph_) {
            item graph;
            graph.kind = item::graph;
            graph.page = report_page_index(page.key);
            graph.height = std::min(width * 0.5, (body_bottom_ - body_top_) * 0.45);
            place(graph, false);
        }
        item formulas;
        formulas.first = text_layout(context, _("Formulas"), section_font, width);
        formulas.height = height_of(formulas.first) + 2;
        place(formulas, false);
        for (const std::string& line : page.formulas) {
            item formula;
            formula.first = text_layout(context, line, body_font, width - 10);
            formula.x = 10;
            formula.height = height_of(formula.first);
            place(formula, false);
        }
    }
}

report_layout::~report_layout() { g_object_unref(context_); }

void report_layout::place(item& made, bool new_sheet)
{
    if ((new_sheet && y_ > body_top_) || (y_ + made.height > body_bottom_ && y_ > body_top_)) {
        ++sheets_;
        y_ = body_top_;
    }
    made.sheet = sheets_ - 1;
    made.y = y_;
    y_ += made.height + row_gap;
    items_.push_back(made);
}

void report_layout::draw(cairo_t* cr, int sheet) const
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    show(cr, heading_, 0, 0);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, 0, body_top_ - 4);
    cairo_line_to(cr, width_, body_top_ - 4);
    cairo_stroke(cr);
    const std::string number = std::to_string(sheet + 1) + " / " + std::to_string(sheets_);
    show(cr, text_layout(context_, number, small_font, width_, PANGO_ALIGN_RIGHT), 0,
         height_ - footer_height_ + 6);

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
                const double top = it.y + std::max(0.0, (std::min(it.height, 14.0) - swatch_size) / 2);
                cairo_rectangle(cr, swatch_x, top, swatch_size, swatch_size);
                cairo_set_source_rgb(cr, r, g, b);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_stroke(cr);
            }
            break;
        }
        case item::graph:
            cairo_save(cr);
            cairo_translate(cr, 0, it.y);
            cairo_rectangle(cr, 0, 0, width_, it.height);
            cairo_clip(cr);
            graph_(cr, width_, it.height, it.page);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            break;
        case item::rule:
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
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write_to_output, &output, paper.width,
                                                                   paper.height);
    // The document's own dates are the report's time too.
    const std::time_t made = report_time();
    std::tm utc{};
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
    pango_cairo_context_set_resolution(context, 72);
    {
        const report_layout layout(request, context, paper.printable_width(), paper.printable_height());
        for (int sheet = 0; sheet < layout.sheets(); ++sheet) {
            cairo_save(cr);
            cairo_translate(cr, paper.left, paper.top);
            layout.draw(cr, sheet);
            cairo_restore(cr);
            cairo_show_page(cr);
        }
    }
    g_object_unref(context);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        const std::string kept = output.failed() ? output.commit() : std::string();
        output.abandon();
        if (!kept.empty())
            return kept;
        return format_text(_("the document could not be written (%s)"), cairo_status_to_string(status));
    }
    return output.commit();
}
