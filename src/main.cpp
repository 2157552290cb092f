// noisecalc: the window, or with --results the figures of calculation files
// without one.
#include "gui/main_window.h"
#include "io/calculation_file.h"
#include "io/output_file.h"
#include "io/page_table.h"
#include "io/results_csv.h"
#include "report/report_graphs.h"

#include <clocale>
#include <cstdio>
#include <iostream>

#include <gtk/gtk.h>
#include <sys/stat.h>

#include "core/translation.h"

namespace {

// A path given on the command line, counted from the folder the command
// was started in: the installed command changes folder before it starts
// the program and names the folder it came from.
std::string from_caller(const std::string& path)
{
    if (path.empty() || Glib::path_is_absolute(path))
        return path;
    const char* caller = g_getenv("NOISECALC_CALLER_DIR");
    return Glib::build_filename(caller && *caller ? caller : Glib::get_current_dir(), path);
}

struct options {
    bool results = false;
    bool version = false;
    bool strict = false;
    bool csv_locale = false;
    bool wide = false;
    bool labels = false;
    std::string table;
    std::string base;
    std::string report;
    std::string output;
    Glib::ustring page;
    std::vector<std::string> files;
};

// Exit statuses: every value used as written; a file refused or nothing
// written; written, but with values replaced.
constexpr int status_exact = 0;
constexpr int status_failed = 1;
constexpr int status_substituted = 2;

int fail(const std::string& what, const std::string& why)
{
    std::fprintf(stderr, "noisecalc: %s: %s\n", what.c_str(), why.c_str());
    return status_failed;
}

// Writes on standard error each change reading made, one line each,
// headed by the file as it was given.
void say_changes(const std::string& file, const std::vector<std::string>& changes)
{
    for (const std::string& change : changes)
        std::fprintf(stderr, "%s: %s\n", file.c_str(), change.c_str());
}

// The refusal of a file read with changes under --strict.
std::string strict_refusal(std::size_t substituted)
{
    return format_text(nc_plural("refused (--strict): %s value was not used as written",
                                 "refused (--strict): %s values were not used as written", substituted),
                       std::to_string(substituted));
}

// The rows of --results --wide: one record per file, with the file's name,
// then each page's inputs as used and its results, as a table's rows are
// written.
class wide_rows {
public:
    wide_rows(std::FILE* out, const table_dialect& dialect, int page) : writer_(out, dialect)
    {
        for (int n = 0; n < report_page_count; ++n)
            if (page < 0 || n == page)
                pages_.push_back(page_table::whole_page(n, dialect));
    }
    bool header()
    {
        writer_.text("file");
        for (const page_table& table : pages_)
            table.write_header_cells(writer_, false);
        return writer_.end_record();
    }
    bool row(const std::string& file, const calculation& values)
    {
        writer_.text(file);
        for (const page_table& table : pages_) {
            page_table::row_of(values, table.field_count(), row_);
            table.write_cells(writer_, row_);
        }
        return writer_.end_record();
    }
    bool finish() { return writer_.finish(); }

private:
    table_writer writer_;
    std::vector<page_table> pages_;
    table_row row_;
};

// The dialect of --results --wide: the C locale's, or with --csv-locale
// the separator and decimal mark of the user's locale.
table_dialect wide_dialect(const csv_style& style)
{
    if (style.separator() == ';')
        return table_dialect::semicolon();
    return table_dialect::comma();
}

// Writes the rows of every file to the output (standard output unless -o
// names a file); a file that cannot be used gives one line on standard
// error, each value not used as written one line too.
int print_results(const options& chosen)
{
    if (chosen.files.empty())
        return fail("--results", _("no calculation file given"));
    csv_style style;
    style.user_locale = chosen.csv_locale;
    if (!chosen.page.empty()) {
        style.page = report_page_index(chosen.page);
        if (style.page < 0)
            return fail(chosen.page, _("no such page (wind, cumulation, industry, railway or road)"));
    }
    const std::string target = chosen.output.empty() || chosen.output == "-" ? std::string("-")
                                                                               : from_caller(chosen.output);
    const std::string shown_target = chosen.output.empty() ? _("standard output") : chosen.output;
    std::vector<std::string> inputs;
    for (const std::string& file : chosen.files)
        inputs.push_back(from_caller(file));
    const std::string refusal = output_refusal(target, inputs);
    if (!refusal.empty())
        return fail(shown_target, refusal);
    output_file output;
    const std::string refused = output.open(target);
    if (!refused.empty())
        return fail(shown_target, refused);

    std::optional<wide_rows> wide;
    if (chosen.wide) {
        wide.emplace(output.stream(), wide_dialect(style), style.page);
        wide->header();
    } else {
        output.write(results_csv_header(style));
    }
    bool any_refused = false, any_substituted = false, any_written = false;
    for (std::size_t n = 0; n < chosen.files.size(); ++n) {
        const std::string& file = chosen.files[n];
        // Rows name the file as it was given.
        results_csv_reading reading;
        file_reading values;
        if (wide) {
            values = read_calculation_file(inputs[n]);
            reading.changes = std::move(values.changes);
            reading.substituted = values.substituted;
            reading.refusal = values.refusal;
        } else {
            reading = results_csv_rows(inputs[n], file, style);
        }
        // What is written so far comes before the file's lines.
        if (output.is_stream()) {
            if (wide)
                wide->finish();
            output.flush();
        }
        say_changes(file, reading.changes);
        if (!reading.refusal.empty()) {
            fail(file, reading.refusal);
            any_refused = true;
            continue;
        }
        if (chosen.strict && reading.substituted > 0) {
            fail(file, strict_refusal(reading.substituted));
            any_refused = true;
            continue;
        }
        any_substituted = any_substituted || reading.substituted > 0;
        if (wide)
            wide->row(file, values.file->values);
        else
            output.write(reading.rows);
        any_written = true;
    }
    if (wide)
        wide->finish();
    if (!any_written && !output.is_stream()) {
        // An old file is not replaced by a table without rows.
        output.abandon();
        return status_failed;
    }
    const std::string failure = output.commit();
    if (!failure.empty())
        return fail(shown_target, failure);
    if (any_refused)
        return status_failed;
    return any_substituted ? status_substituted : status_exact;
}

// Computes a table of scenarios of one page into the output (standard
// output unless -o names a file), through a temporary file that replaces
// the target only when the whole table is written. Every column missing and
// every cell not used as written gives one line on standard error.
int compute_table(const options& chosen)
{
    if (chosen.page.empty())
        return fail(chosen.table, _("no page given (--page wind, cumulation, industry, railway or road)"));
    if (!chosen.files.empty())
        return fail(chosen.files.front(), _("no calculation files with --table (see --base)"));
    const std::string table_path = from_caller(chosen.table);
    const std::string target = chosen.output.empty() || chosen.output == "-" ? std::string("-")
                                                                               : from_caller(chosen.output);
    const std::string shown_target = chosen.output.empty() ? _("standard output") : chosen.output;
    std::vector<std::string> inputs;
    if (!chosen.base.empty())
        inputs.push_back(from_caller(chosen.base));
    const std::string refusal = output_refusal(target, inputs, table_path);
    if (!refusal.empty())
        return fail(shown_target, refusal);

    bool substituted = false;
    std::optional<file_reading> base;
    if (!chosen.base.empty()) {
        base = read_calculation_file(inputs.front());
        say_changes(chosen.base, base->changes);
        if (!base->file)
            return fail(chosen.base, base->refusal);
        if (chosen.strict && base->substituted > 0)
            return fail(chosen.base, strict_refusal(base->substituted));
        substituted = base->substituted > 0;
    }
    std::FILE* in = std::fopen(table_path.c_str(), "rb");
    if (!in)
        return fail(chosen.table, format_text(_("the table cannot be read: %s"), g_strerror(errno)));
    struct stat status;
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(in);
        return fail(chosen.table, _("it is a folder"));
    }
    output_file output;
    const std::string refused = output.open(target);
    if (!refused.empty()) {
        std::fclose(in);
        return fail(shown_target, refused);
    }
    std::FILE* out = output.stream();
    table_computation::options run_options;
    run_options.page_key = chosen.page;
    run_options.base = base ? &base->file->values : nullptr;
    run_options.base_name = chosen.base;
    run_options.labels = chosen.labels;
    run_options.strict = chosen.strict;
    table_computation run(in, out, run_options);
    // Each line names the table as it was given; what is written so far
    // comes first.
    const auto say = [&](bool replaced) {
        if (run.said().empty())
            return;
        if (output.is_stream()) {
            std::fflush(out);
            output.flush();
        }
        for (const std::string& line : run.said())
            std::fprintf(stderr, "%s: %s\n", chosen.table.c_str(), line.c_str());
        substituted = substituted || replaced;
    };
    // A column missing takes the example's figure, or the base's when a
    // base is given, which is then what was asked for.
    table_computation::state state = run.start();
    say(!base);
    while (state == table_computation::state::running) {
        state = run.step(1000);
        say(true);
    }
    std::fclose(in);
    switch (state) {
    case table_computation::state::done:
        break;
    case table_computation::state::stopped:
        output.abandon();
        return fail(chosen.table, output.is_stream() ? _("stopped (--strict): a value is not used as written")
                                                     : _("stopped (--strict): a value is not used as written; "
                                                         "no output written"));
    case table_computation::state::refused:
    case table_computation::state::failed:
    case table_computation::state::running:
        output.abandon();
        return fail(chosen.table, run.refusal());
    }
    const std::string failure = output.commit();
    if (!failure.empty())
        return fail(shown_target, failure);
    return substituted ? status_substituted : status_exact;
}

// Writes the report of a calculation file as a PDF: all pages or the one
// named. One line on standard error and status 1 on any failure, with no
// output file left behind.
int write_report(const options& chosen)
{
    if (chosen.output.empty())
        return fail(chosen.report, _("no output file given (-o OUT.pdf)"));
    if (!chosen.files.empty())
        return fail(chosen.files.front(), _("one calculation file at a time with --report"));
    int only = -1;
    if (!chosen.page.empty()) {
        only = report_page_index(chosen.page);
        if (only < 0)
            return fail(chosen.page, _("no such page (wind, cumulation, industry, railway or road)"));
    }
    const std::string input = from_caller(chosen.report);
    const std::string target = chosen.output == "-" ? chosen.output : from_caller(chosen.output);
    const std::string refusal = output_refusal(target, {input});
    if (!refusal.empty())
        return fail(chosen.output, refusal);
    const file_reading reading = read_calculation_file(input);
    say_changes(chosen.report, reading.changes);
    if (!reading.file)
        return fail(chosen.report, reading.refusal);
    if (chosen.strict && reading.substituted > 0)
        return fail(chosen.report, strict_refusal(reading.substituted));
    report_request request;
    const limit_sources limits{installed_limit_presets(), report_day()};
    for (int page = 0; page < report_page_count; ++page)
        if (only < 0 || page == only)
            request.pages.push_back(describe_page(page, reading.file->values, {}, limits));
    request.heading = report_heading(Glib::path_get_basename(chosen.report), reading.file->project.name);
    request.name = Glib::path_get_basename(chosen.report);
    request.project = reading.file->project;
    request.graph = report_graphs(reading.file->values);
    const std::string failure = write_report_pdf(target, request);
    if (!failure.empty())
        return fail(chosen.output, failure);
    return reading.substituted > 0 ? status_substituted : status_exact;
}

// An option given that the mode chosen does not use: its name, or empty.
std::string option_out_of_place(const options& chosen)
{
    const bool table = !chosen.table.empty();
    const bool report = !chosen.report.empty();
    if (chosen.results + table + report > 1)
        return chosen.results ? (table ? "--table" : "--report") : "--report";
    if (!chosen.results && !table && !report) {
        if (!chosen.output.empty())
            return "--output";
        if (!chosen.page.empty())
            return "--page";
        if (chosen.strict)
            return "--strict";
    }
    if (!chosen.results && chosen.csv_locale)
        return "--csv-locale";
    if (!chosen.results && chosen.wide)
        return "--wide";
    if (!table && chosen.labels)
        return "--labels";
    if (!table && !chosen.base.empty())
        return "--base";
    return {};
}

// Reads the program's own options and takes them out of the arguments; the
// toolkit's are left for it. Returns false after writing why the command
// line cannot be used.
bool read_options(int& argc, char**& argv, options& chosen)
{
    Glib::OptionEntry results;
    results.set_long_name("results");
    results.set_description(_("Print the inputs and results of each FILE as comma-separated values, "
                              "without a window"));
    Glib::OptionEntry version;
    version.set_long_name("version");
    version.set_description(_("Show the program's version"));

    Glib::OptionEntry report;
    report.set_long_name("report");
    report.set_arg_description(_("FILE"));
    report.set_description(_("Write the report of the calculation FILE as a PDF (see -o and --page), "
                             "without a window"));
    Glib::OptionEntry output;
    output.set_long_name("output");
    output.set_short_name('o');
    output.set_arg_description(_("OUT"));
    output.set_description(_("Where --report writes the report, or --results and --table their table (- for "
                             "standard output, their default)"));
    Glib::OptionEntry page;
    page.set_long_name("page");
    page.set_arg_description(_("PAGE"));
    page.set_description(_("Report or print one page only, or the page of a --table: wind, cumulation, "
                           "industry, railway or road"));
    Glib::OptionEntry strict;
    strict.set_long_name("strict");
    strict.set_description(_("Refuse a file of which any value is not used as written (missing, unreadable, "
                             "repeated, out of range or rounded)"));
    Glib::OptionEntry csv_locale;
    csv_locale.set_long_name("csv-locale");
    csv_locale.set_description(_("With --results: numbers with the decimal mark of the user's language, "
                                 "fields separated by ';' where that mark is a comma"));

    Glib::OptionEntry wide;
    wide.set_long_name("wide");
    wide.set_description(_("With --results: one row per FILE, one column per input and result, as --table "
                           "writes them"));
    Glib::OptionEntry table;
    table.set_long_name("table");
    table.set_arg_description(_("TABLE"));
    table.set_description(_("Compute each row of TABLE (CSV, a column per input of the --page) into a row of "
                            "inputs and results, without a window"));
    Glib::OptionEntry base;
    base.set_long_name("base");
    base.set_arg_description(_("FILE"));
    base.set_description(_("With --table: the calculation FILE gives the inputs that the table has no "
                           "column for (else the example figures)"));
    Glib::OptionEntry labels;
    labels.set_long_name("labels");
    labels.set_description(_("With --table: the fields' labels as the header instead of their keys"));

    Glib::OptionGroup group("noisecalc", _("noisecalc options"), _("Show the options of noisecalc"));
    group.add_entry(results, chosen.results);
    group.add_entry_filename(report, chosen.report);
    group.add_entry_filename(output, chosen.output);
    group.add_entry(page, chosen.page);
    group.add_entry(strict, chosen.strict);
    group.add_entry(csv_locale, chosen.csv_locale);
    group.add_entry(wide, chosen.wide);
    group.add_entry_filename(table, chosen.table);
    group.add_entry_filename(base, chosen.base);
    group.add_entry(labels, chosen.labels);
    group.add_entry(version, chosen.version);
    // TRANSLATORS: what follows the options on the command line; FILE is
    // named so in the texts of the options too.
    Glib::OptionContext context(_("[FILE\u2026]"));
    context.set_summary(_("An environmental noise calculator: wind turbines, cumulation, industry, "
                          "railway and road traffic. Opens FILE, a calculation (.noisecalc), in the "
                          "window; with --results prints the figures of each FILE instead, with --table computes "
                          "a table of scenarios."));
    context.set_description(_("Exit status of --results, --report and --table: 0 when every value of every "
                              "file or row was used as written; 2 when the output was written but some value "
                              "was replaced or a row's results are empty (each is said on standard error); 1 "
                              "when a file was refused (or a table) or nothing could be written."));
    context.set_main_group(group);
    context.set_ignore_unknown_options(true);
    try {
        context.parse(argc, argv);
    } catch (const Glib::Error& error) {
        std::cerr << "noisecalc: " << error.what() << std::endl;
        return false;
    }
    return true;
}

// The files named after the options have been taken out: anything else
// that looks like an option is refused.
bool take_files(int argc, char** argv, options& chosen)
{
    for (int n = 1; n < argc; ++n) {
        const std::string argument = argv[n];
        if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, _("noisecalc: unknown option %s (see noisecalc --help)\n"), argument.c_str());
            return false;
        }
        chosen.files.push_back(argument);
    }
    return true;
}

// Takes the toolkit's own options (--display and the like) out of the
// arguments without opening the display, so that what is left can be
// checked first.
bool take_toolkit_options(int& argc, char**& argv)
{
    GOptionContext* context = g_option_context_new(nullptr);
    g_option_context_set_ignore_unknown_options(context, TRUE);
    g_option_context_set_help_enabled(context, FALSE);
    g_option_context_add_group(context, gtk_get_option_group(FALSE));
    GError* error = nullptr;
    const bool parsed = g_option_context_parse(context, &argc, &argv, &error);
    g_option_context_free(context);
    if (!parsed) {
        std::fprintf(stderr, "noisecalc: %s\n", error->message);
        g_error_free(error);
    }
    return parsed;
}

} // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    bind_translations();
    Glib::init();
    remove_temporary_output_on_signals();
    options chosen;
    if (!read_options(argc, argv, chosen))
        return 1;
    if (chosen.version) {
        std::printf("noisecalc %s\n", program_version);
        return 0;
    }
    const std::string misplaced = option_out_of_place(chosen);
    if (!misplaced.empty()) {
        std::fprintf(stderr,
                     _("noisecalc: %s does not apply here: -o, --page and --strict go with --results, "
                       "--report or --table, --csv-locale and --wide with --results only, --base and "
                       "--labels with --table only, and one of the three at a time\n"),
                     misplaced.c_str());
        return 1;
    }
    if (chosen.results)
        return take_files(argc, argv, chosen) ? print_results(chosen) : 1;
    if (!chosen.report.empty())
        return take_files(argc, argv, chosen) ? write_report(chosen) : 1;
    if (!chosen.table.empty())
        return take_files(argc, argv, chosen) ? compute_table(chosen) : 1;

    // Every option is known before the display is opened.
    if (!take_toolkit_options(argc, argv) || !take_files(argc, argv, chosen))
        return 1;
    Gtk::Main kit(argc, argv, true);
    if (chosen.files.size() > 1) {
        std::cerr << _("noisecalc: one calculation file at a time in the window") << std::endl;
        return 1;
    }
    Glib::RefPtr<Gtk::Builder> builder = Gtk::Builder::create();
    Gtk::RC::add_default_file("./config/gtkrc_tzr");
    if (load_description(builder) != 0)
        return 1;
    // The window lives until the process ends, as the toolkit's own
    // windows do: taking its widgets apart on the way out costs time and
    // leaves the binding's bookkeeping behind.
    static main_window* const window = new main_window(builder);
    if (!chosen.files.empty()) {
        window->window().show();
        window->open_file(from_caller(chosen.files.front()));
    }
    Gtk::Main::run(window->window());
    return 0;
}
