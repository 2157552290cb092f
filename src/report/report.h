// The report of a calculation: every input and result of the pages asked
// for, each page from a new sheet, laid out with Pango to fit the sheets'
// printable area, drawn with Cairo: on a printer's pages or into a PDF.
#pragma once

#include "io/project_details.h"
#include "report/report_content.h"

#include <cairo.h>
#include <pango/pango.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Draws a page's graph into a box of the given size at the origin;
// receives the page's number (0 to 4).
using report_graph_painter = std::function<void(cairo_t*, double width, double height, int page)>;

struct report_request {
    std::vector<page_content> pages;
    std::string heading; // program, version, date and time, file
    std::string name;    // the calculation's file name; empty before it is saved
    project_details project; // shown on the first sheet
    report_graph_painter graph; // may be empty: no graphs
};

// The heading of a report: program and version, the date with its year in
// four digits and the time, in the user's language (from SOURCE_DATE_EPOCH
// when set, for reproducible documents), and the file's name, "Untitled"
// when there is none; then the project's name where it has one.
std::string report_heading(const std::string& file_name, const std::string& project_name = {});

// The day a report is made (YYYY-MM-DD, local): today, or that of
// SOURCE_DATE_EPOCH when set. The presets of limits that apply on it name
// a limit's source.
std::string report_day();

// A sheet of paper in points: its size and the margins of its printable
// area. A4 portrait with 36 pt margins unless a page setup says otherwise.
struct report_paper {
    double width = 210 / 25.4 * 72;
    double height = 297 / 25.4 * 72;
    double left = 36, top = 36, right = 36, bottom = 36;
    double printable_width() const { return width - left - right; }
    double printable_height() const { return height - top - bottom; }
};

// The report laid out for a printable area, with text measured in a Pango
// context whose resolution matches the surface (72 for points).
class report_layout {
public:
    report_layout(const report_request& request, PangoContext* context, double width, double height);
    ~report_layout();
    report_layout(const report_layout&) = delete;
    report_layout& operator=(const report_layout&) = delete;

    int sheets() const { return sheets_; }
    // Draws one sheet (0 first) with the printable area's top left corner
    // at the origin.
    void draw(cairo_t* cr, int sheet) const;

private:
    struct item;
    // Adds an item to the flow: from a new sheet, or kept on the sheet of
    // the item after it (a heading with its first rows).
    void add(item made, bool new_sheet = false, bool keep_with_next = false);
    void add_table(const report_table& table);
    // The check against a limit under its heading: a row per item, a
    // column per level checked.
    void add_check(const report_check& check);
    // Rows with the reference's value beside the current one, and with
    // `differences` the difference after them, under a line of captions.
    void add_compared_rows(const std::vector<report_row>& rows, bool differences,
                           const std::shared_ptr<PangoLayout>& continued);
    // Gives every item its sheet and place.
    void paginate();

    report_graph_painter graph_;
    PangoContext* context_ = nullptr;
    std::shared_ptr<PangoLayout> heading_;
    double footer_height_ = 0;
    double width_, height_;
    std::vector<item> items_;
    int sheets_ = 1;
    double body_top_ = 0;
    double body_bottom_ = 0;
};

// The title of a report's document: the calculation's name (its file name
// without the extension), "Untitled" when it has none.
std::string report_title(const report_request& request);
// What a report's document is about: the pages it holds.
std::string report_subject(const report_request& request);

// Writes the report as a PDF, with the title and subject above in its
// properties. The document is written to a temporary file
// in the same folder and renamed over the target only when complete, so a
// failure leaves no half-written file under the name. Returns the reason
// of a failure, or an empty string.
std::string write_report_pdf(const std::string& path, const report_request& request,
                             const report_paper& paper = {});
