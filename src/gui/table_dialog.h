// File › Compute Table…: a table of scenarios of one page computed in the
// window, with the calculation shown as its base. The user chooses the table
// and the page, then where the results go; the rows are computed a slice at
// a time while the main loop runs, under a progress bar with Cancel, and a
// summary ends it with the problems listed.
#pragma once

#include "core/calculation.h"

#include <gtkmm.h>

#include <string>
#include <vector>

// Widget names inside the dialog, for finding its parts.
constexpr const char* table_file_widget = "table_file";
constexpr const char* table_page_widget = "table_page";
constexpr const char* table_progress_widget = "table_progress";

struct table_outcome {
    enum kind { cancelled, done, refused, failed } how = cancelled;
    std::string output;   // the file written (when done)
    long rows = 0;        // rows computed
    long problem_rows = 0;
    long unusable_rows = 0;
    std::vector<std::string> problems; // what was said, in order
};

// Runs the whole command: asks for the table, the page (`page_shown` at
// first) and the output, computes and shows how it went. `base` is the
// calculation shown, named `base_name` in what is said; `folder` is where
// the table chooser opens.
table_outcome compute_table_in_window(Gtk::Window& parent, const calculation& base, const std::string& base_name,
                                      int page_shown, const std::string& folder);

// Computes `table` on the page `page_key` into `output` (through a file put
// in place only when complete) under a progress dialog with Cancel, `rows`
// rows per turn of the main loop; then shows the summary.
table_outcome run_table_in_window(Gtk::Window& parent, const std::string& table, const std::string& page_key,
                                  const calculation& base, const std::string& base_name, const std::string& output,
                                  long rows = 200);

// The name offered for a table's results: NAME-results.csv beside it.
std::string table_results_name(const std::string& table);
