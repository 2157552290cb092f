/*
 * Asks for a table, a page and a place for the results, computes the rows and reports how it went.
 * compute_table_in_window gathers the choices in two dialogs and hands them to
 * run_table_in_window, which opens both files, drives a table_computation from an idle handler
 * while a modal progress dialog runs, and then abandons or commits the output. Both return a
 * table_outcome whose default kind is cancelled, so leaving a chooser early needs no further
 * marking. The computation uses files and locals of run_table_in_window, so the idle handler has
 * to be disconnected before the input is closed.
 */
#include "gui/table_dialog.h"

#include "io/output_file.h"
#include "io/page_table.h"

#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/translation.h"

namespace {

// At most this many lines are listed at the end; the rest are counted.
constexpr std::size_t listed_lines = 1000;

std::string shown_name(const std::string& path) { return Glib::filename_display_basename(path); }

void show_error(Gtk::Window& parent, const std::string& primary, const std::string& reason)
{
    // The first false turns markup off, so a file name holding & or < is shown literally. The
    // dialog is modal and run() blocks until it is dismissed, so callers can return straight
    // afterwards.
    Gtk::MessageDialog dialog(parent, primary, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
    dialog.set_secondary_text(reason);
    dialog.run();
}

// The summary: how many rows were computed and how many had problems, with
// every line said listed as opening a file lists its changes.
void show_summary(Gtk::Window& parent, const std::string& table, const table_outcome& outcome, std::size_t unlisted)
{
    const std::string rows = format_text(
        nc_plural("%s row of \u201c%s\u201d was computed", "%s rows of \u201c%s\u201d were computed", outcome.rows),
        std::to_string(outcome.rows), shown_name(table));
    std::string secondary;
    // problem_rows counts rows, whereas problems can also hold lines about missing columns. With
    // no problem rows the list may therefore still have entries, so the wording looks at both,
    // while the warning icon depends on the list alone.
    if (outcome.problem_rows == 0)
        secondary = outcome.problems.empty() ? _("Every value was used as written.")
                                             : _("No row had a problem; what the table lacks is listed here.");
    else
        secondary = format_text(nc_plural("%s row had a problem, listed here.", "%s rows had a problem, listed here.",
                                          outcome.problem_rows),
                                std::to_string(outcome.problem_rows));
    if (outcome.unusable_rows > 0)
        secondary += " " + format_text(nc_plural("The results of %s row are left empty.",
                                                 "The results of %s rows are left empty.", outcome.unusable_rows),
                                       std::to_string(outcome.unusable_rows));
    secondary += " " + format_text(_("The results are in \u201c%s\u201d."), shown_name(outcome.output));
    Gtk::MessageDialog dialog(parent, rows, false,
                              outcome.problems.empty() ? Gtk::MESSAGE_INFO : Gtk::MESSAGE_WARNING,
                              Gtk::BUTTONS_CLOSE, true);
    dialog.set_secondary_text(secondary);
    std::string list;
    for (const std::string& line : outcome.problems)
        list += "\u2022 " + line + "\n";
    // Lines dropped at the limit are still counted here, so a shortened list does not pass for a
    // complete one.
    if (unlisted > 0)
        list += format_text(nc_plural("(and %s more line, not listed)", "(and %s more lines, not listed)", unlisted),
                            std::to_string(unlisted)) +
                "\n";
    // Declared outside the condition because the dialog uses them until run() returns, and after
    // the dialog so that they are destroyed before it.
    Gtk::TextView text;
    Gtk::ScrolledWindow scroll;
    if (!list.empty()) {
        // A long list scrolls.
        text.get_buffer()->set_text(list);
        text.set_editable(false);
        text.set_cursor_visible(false);
        text.set_wrap_mode(Gtk::WRAP_WORD);
        scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
        scroll.set_shadow_type(Gtk::SHADOW_IN);
        // The height grows by 18 pixels a line and stops at 300: 5 lines give 150, while 14 would
        // give 312 and are held to 300, where scrolling takes over.
        scroll.set_size_request(480, std::min(60 + 18 * static_cast<int>(outcome.problems.size()), 300));
        scroll.add(text);
        dialog.get_vbox()->pack_start(scroll, true, true, 6);
        scroll.show_all();
    }
    dialog.run();
}

} // namespace

// Works on the base name, so a dot in a folder name is not taken for an extension, and cuts at the
// last dot: "a.b.csv" gives "a.b-results.csv". A name without a dot is kept whole, and so is one
// whose last dot comes first, as in ".csv", which gives ".csv-results.csv".
std::string table_results_name(const std::string& table)
{
    std::string name = Glib::path_get_basename(table);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return Glib::build_filename(Glib::path_get_dirname(table), name + "-results.csv");
}

// Each early return sets outcome.how and, except on cancelling, has already told the user why, so
// a caller need not show the error again. base is kept by address in the options and must outlive
// the call.
table_outcome run_table_in_window(Gtk::Window& parent, const std::string& table, const std::string& page_key,
                                  const calculation& base, const std::string& base_name, const std::string& output,
                                  long rows)
{
    table_outcome outcome;
    outcome.output = output;
    // Asked before either file is opened, with the table passed along, so that a refused output
    // leaves nothing to close or undo.
    const std::string refusal = output_refusal(output, {}, table);
    if (!refusal.empty()) {
        outcome.how = table_outcome::refused;
        show_error(parent, format_text(_("Could not write \u201c%s\u201d"), shown_name(output)), refusal);
        return outcome;
    }
    std::FILE* in = g_fopen(table.c_str(), "rb");
    if (!in) {
        outcome.how = table_outcome::failed;
        show_error(parent, format_text(_("Could not read \u201c%s\u201d"), shown_name(table)), g_strerror(errno));
        return outcome;
    }
    GStatBuf status;
    // The size serves the progress bar alone. If it cannot be read or is not positive it becomes
    // 0, which leaves the fraction untouched instead of dividing by zero; the row count is still
    // shown.
    const double size = g_stat(table.c_str(), &status) == 0 && status.st_size > 0 ? double(status.st_size) : 0;
    // Opened before the computation is built, since that takes the output's stream. From here on
    // the input is open too, so this failure path must close it.
    output_file file;
    const std::string refused = file.open(output);
    if (!refused.empty()) {
        std::fclose(in);
        outcome.how = table_outcome::failed;
        show_error(parent, format_text(_("Could not write \u201c%s\u201d"), shown_name(output)), refused);
        return outcome;
    }
    table_computation::options chosen;
    chosen.page_key = page_key;
    chosen.base = &base;
    chosen.base_name = base_name;
    table_computation run(in, file.stream(), chosen);

    std::size_t unlisted = 0;
    // Caps the list at listed_lines and counts the rest, so that a table with a problem in each
    // row cannot fill the summary without bound.
    const auto take_said = [&] {
        for (const std::string& line : run.said())
            if (outcome.problems.size() < listed_lines)
                outcome.problems.push_back(line);
            else
                ++unlisted;
    };

    Gtk::Dialog progress(_("Computing Table"), parent, true);
    progress.set_border_width(6);
    progress.set_resizable(false);
    Gtk::Label what(format_text(_("Computing the rows of \u201c%s\u201d\u2026"), shown_name(table)));
    what.set_alignment(0, 0.5);
    Gtk::ProgressBar bar;
    bar.set_name(table_progress_widget);
    bar.set_size_request(360, -1);
    Gtk::VBox box(false, 12);
    box.set_border_width(6);
    box.pack_start(what, false, false);
    box.pack_start(bar, false, false);
    progress.get_vbox()->pack_start(box, true, true);
    progress.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    box.show_all();

    // The columns missing are listed after the rows' problems, which are
    // what needs looking at.
    table_computation::state state = run.start();
    const std::vector<std::string> missing = run.said();
    // A slice of rows per turn of the main loop, so that the window stays
    // responsive and Cancel is heard.
    sigc::connection slices = Glib::signal_idle().connect([&] {
        // state is shared with the code after the dialog, which reads it to tell a finished
        // computation from an interrupted one.
        state = run.step(rows);
        take_said();
        // The fraction is the read position over the file's size: 50000 of 200000 bytes gives
        // 0.25. It is held to 1 in case the file has grown since its size was taken.
        if (size > 0)
            bar.set_fraction(std::min(1.0, double(std::ftell(in)) / size));
        bar.set_text(format_text(nc_plural("%s row", "%s rows", run.rows()), std::to_string(run.rows())));
        if (state == table_computation::state::running)
            return true;
        // Answers the dialog in the user's place, which ends progress.run() with OK; returning
        // false then removes the idle handler.
        progress.response(Gtk::RESPONSE_OK);
        return false;
    });
    // If start() already ended the computation, the dialog is not run at all, as no slice would be
    // needed to finish it. Otherwise OK comes from the last slice, and any other response, such as
    // Cancel or closing the window, counts as cancelling.
    const bool cancelled = state == table_computation::state::running && progress.run() != Gtk::RESPONSE_OK;
    // After Cancel, or when the dialog was skipped, the handler is still connected. It must go
    // before the input is closed: the main loop of a later error dialog would otherwise run
    // another step on a closed file.
    slices.disconnect();
    progress.hide();
    std::fclose(in);
    // Copied before the outcome is decided, so that a cancelled or failed run also reports how far
    // it came.
    outcome.rows = run.rows();
    outcome.problem_rows = run.rows_with_problems();
    outcome.unusable_rows = run.unusable_rows();
    if (cancelled) {
        file.abandon();
        outcome.how = table_outcome::cancelled;
        return outcome;
    }
    if (state != table_computation::state::done) {
        file.abandon();
        // A refusal by the computation is kept apart from other failures; both show the reason it
        // gives.
        outcome.how = state == table_computation::state::refused ? table_outcome::refused : table_outcome::failed;
        show_error(parent, format_text(_("Could not compute \u201c%s\u201d"), shown_name(table)), run.refusal());
        return outcome;
    }
    // The results are put in place here, so the outcome becomes done only after this has
    // succeeded. A failed commit is reported as a failure even though the rows were computed.
    const std::string failure = file.commit();
    if (!failure.empty()) {
        outcome.how = table_outcome::failed;
        show_error(parent, format_text(_("Could not write \u201c%s\u201d"), shown_name(output)), failure);
        return outcome;
    }
    outcome.how = table_outcome::done;
    // The missing columns share the limit with the rows' problems: with 998 lines listed and 5
    // columns missing, 2 are added and 3 counted as unlisted.
    for (const std::string& line : missing)
        if (outcome.problems.size() < listed_lines)
            outcome.problems.push_back(line);
        else
            ++unlisted;
    show_summary(parent, table, outcome, unlisted);
    return outcome;
}

table_outcome compute_table_in_window(Gtk::Window& parent, const calculation& base, const std::string& base_name,
                                      int page_shown, const std::string& folder)
{
    // The table and the page.
    Gtk::Dialog choose(_("Compute Table"), parent, true);
    choose.set_border_width(6);
    Gtk::Table grid(3, 2);
    grid.set_border_width(6);
    grid.set_row_spacings(6);
    grid.set_col_spacings(12);
    Gtk::FileChooserButton file(_("Choose a Table"), Gtk::FILE_CHOOSER_ACTION_OPEN);
    file.set_name(table_file_widget);
    Gtk::FileFilter tables;
    tables.set_name(_("Tables (*.csv, *.tsv, *.txt)"));
    // Both cases are listed because the patterns are case-sensitive; a name such as "data.Csv" is
    // found under "All files".
    for (const char* pattern : {"*.csv", "*.CSV", "*.tsv", "*.TSV", "*.txt", "*.TXT"})
        tables.add_pattern(pattern);
    file.add_filter(tables);
    Gtk::FileFilter all;
    all.set_name(_("All files"));
    all.add_pattern("*");
    file.add_filter(all);
    file.set_current_folder(folder);
    Gtk::Label file_label(_("_Table:"), true);
    file_label.set_mnemonic_widget(file);
    file_label.set_alignment(0, 0.5);
    Gtk::ComboBoxText page;
    page.set_name(table_page_widget);
    for_each_page([&](const auto& description) { page.append_text(_(description.title)); });
    // A page number outside 0 to 4 selects the first page, so the box starts with a valid choice.
    page.set_active(page_shown >= 0 && page_shown < 5 ? page_shown : 0);
    Gtk::Label page_label(_("_Page:"), true);
    page_label.set_mnemonic_widget(page);
    page_label.set_alignment(0, 0.5);
    Gtk::Label note(_("A row per scenario, a column per input by its key in calculation files. What the table "
                      "has no column for comes from the calculation shown."));
    note.set_line_wrap(true);
    note.set_alignment(0, 0.5);
    note.set_size_request(420, -1);
    grid.attach(file_label, 0, 1, 0, 1, Gtk::FILL, Gtk::FILL);
    grid.attach(file, 1, 2, 0, 1);
    grid.attach(page_label, 0, 1, 1, 2, Gtk::FILL, Gtk::FILL);
    grid.attach(page, 1, 2, 1, 2);
    grid.attach(note, 0, 2, 2, 3);
    choose.get_vbox()->pack_start(grid, true, true);
    choose.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    Gtk::Button* compute = choose.add_button(_("C_ompute\u2026"), Gtk::RESPONSE_OK);
    choose.set_default_response(Gtk::RESPONSE_OK);
    // Once a table is chosen, Enter computes it.
    file.signal_file_set().connect([compute] { compute->grab_focus(); });
    grid.show_all();
    std::string table;
    // Confirming without a file shows an error over this dialog and asks again, keeping the page
    // chosen. Any response but OK leaves with the default outcome, cancelled.
    while (table.empty()) {
        if (choose.run() != Gtk::RESPONSE_OK)
            return {};
        table = file.get_filename();
        if (table.empty()) {
            show_error(choose, _("No table chosen"), _("Choose the table whose rows are to be computed."));
        }
    }
    const std::vector<std::string> keys = page_table::page_keys();
    // The row in the box serves as index into keys, so for_each_page and page_keys must give the
    // pages in the same order. With no active row the number is -1, and the first page is taken.
    const int chosen_page = page.get_active_row_number();
    const std::string page_key = keys.at(chosen_page >= 0 ? chosen_page : 0);
    choose.hide();

    // Where the results go.
    Gtk::FileChooserDialog save(parent, _("Save Results As"), Gtk::FILE_CHOOSER_ACTION_SAVE);
    save.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    save.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_ACCEPT);
    save.set_default_response(Gtk::RESPONSE_ACCEPT);
    save.set_do_overwrite_confirmation(true);
    Gtk::FileFilter csv;
    csv.set_name(_("Tables (*.csv, *.tsv, *.txt)"));
    for (const char* pattern : {"*.csv", "*.CSV", "*.tsv", "*.TSV", "*.txt", "*.TXT"})
        csv.add_pattern(pattern);
    save.add_filter(csv);
    const std::string offered = table_results_name(table);
    // The folder is set as a path but the name as display text, so the offered path is split and
    // its base name converted.
    save.set_current_folder(Glib::path_get_dirname(offered));
    save.set_current_name(Glib::filename_display_basename(offered));
    if (save.run() != Gtk::RESPONSE_ACCEPT)
        return {};
    const std::string output = save.get_filename();
    save.hide();
    // The chooser gives an empty name when the choice has no local path; this ends as cancelled.
    if (output.empty())
        return {};
    return run_table_in_window(parent, table, page_key, base, base_name, output);
}
