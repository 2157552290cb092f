// noisecalc: the window, or with --results the figures of calculation files
// without one.
#include "gui/main_window.h"
#include "io/results_csv.h"
#include "report/report_graphs.h"

#include <clocale>
#include <cstdio>
#include <iostream>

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

// Prints the rows of every file; a file that cannot be used gives one line
// on standard error. Status 1 when any file failed.
int print_results(const std::vector<std::string>& files)
{
    int status = 0;
    std::fputs(results_csv_header().c_str(), stdout);
    for (const std::string& file : files) {
        // Rows name the file as it was given.
        const results_csv_reading reading = results_csv_rows(from_caller(file), file);
        if (!reading.refusal.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "noisecalc: %s: %s\n", file.c_str(), reading.refusal.c_str());
            status = 1;
            continue;
        }
        std::fputs(reading.rows.c_str(), stdout);
    }
    std::fflush(stdout);
    return std::ferror(stdout) ? 1 : status;
}

struct options {
    bool results = false;
    bool version = false;
    std::string report;
    std::string output;
    Glib::ustring page;
    std::vector<std::string> files;
};

// Writes the report of a calculation file as a PDF: all pages or the one
// named. One line on standard error and status 1 on any failure, with no
// output file left behind.
int write_report(const options& chosen)
{
    const auto fail = [](const std::string& what, const std::string& why) {
        std::fprintf(stderr, "noisecalc: %s: %s\n", what.c_str(), why.c_str());
        return 1;
    };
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
    const file_reading reading = read_calculation_file(from_caller(chosen.report));
    if (!reading.file)
        return fail(chosen.report, reading.refusal);
    report_request request;
    for (int page = 0; page < report_page_count; ++page)
        if (only < 0 || page == only)
            request.pages.push_back(describe_page(page, reading.file->values));
    request.heading = report_heading(Glib::path_get_basename(chosen.report));
    request.name = Glib::path_get_basename(chosen.report);
    request.graph = report_graphs(reading.file->values);
    const std::string failure = write_report_pdf(from_caller(chosen.output), request);
    if (!failure.empty())
        return fail(chosen.output, failure);
    return 0;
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
    output.set_arg_description(_("OUT.pdf"));
    output.set_description(_("Where --report writes the report"));
    Glib::OptionEntry page;
    page.set_long_name("page");
    page.set_arg_description(_("PAGE"));
    page.set_description(_("Report one page only: wind, cumulation, industry, railway or road"));

    Glib::OptionGroup group("noisecalc", _("noisecalc options"), _("Show the options of noisecalc"));
    group.add_entry(results, chosen.results);
    group.add_entry_filename(report, chosen.report);
    group.add_entry_filename(output, chosen.output);
    group.add_entry(page, chosen.page);
    group.add_entry(version, chosen.version);
    // TRANSLATORS: what follows the options on the command line; FILE is
    // named so in the texts of the options too.
    Glib::OptionContext context(_("[FILE\u2026]"));
    context.set_summary(_("An environmental noise calculator: wind turbines, cumulation, industry, "
                          "railway and road traffic. Opens FILE, a calculation (.noisecalc), in the "
                          "window; with --results prints the figures of each FILE instead."));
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

} // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    bind_translations();
    Glib::init();
    options chosen;
    if (!read_options(argc, argv, chosen))
        return 1;
    if (chosen.version) {
        std::printf("noisecalc %s\n", program_version);
        return 0;
    }
    if (chosen.results)
        return take_files(argc, argv, chosen) ? print_results(chosen.files) : 1;
    if (!chosen.report.empty())
        return take_files(argc, argv, chosen) ? write_report(chosen) : 1;

    // The toolkit takes its own options (--display and the like) first.
    Gtk::Main kit(argc, argv, true);
    if (!take_files(argc, argv, chosen))
        return 1;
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
