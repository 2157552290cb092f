// Time of one input change per page, from code: a spin button's value set,
// the page's whole recomputation and every widget write it makes, without a
// redraw. Each page is measured against its floor: the same value set on the
// same spin button, followed by the same writes that the page's change makes
// (each label and entry whose text changes, each swatch whose colour
// changes), with the texts and colours prepared beforehand, so with no
// computation at all.
//
// Everything runs in one main window built as the program builds it, shown
// on the page of the input. Each change is timed alone and the window is
// settled (laid out and redrawn) after it, outside the time. The page's
// changes and the floor's take turns within each run, so that both meet the
// same state of the machine; a run's ratio compares the two.
//
// Besides, the time of opening a calculation file in the window: every input
// set and every page computed once (main_window::open_file), the files
// taking turns with one change of the road page (the change through
// rt_distance_observer, measured below against its floor), against which
// it is compared.
//
// Prints one tab-separated row per measure (what, unit, median of the
// measured, median of what it is compared with, what that is, median of the
// runs' ratios) on standard output; Google Benchmark's own report goes to
// standard error.
#include "gui/main_window.h"

#include <memory>

#include <benchmark/benchmark.h>

#include <glib/gstdio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// The output widgets of each page, from its widget list.
#define BENCH_NO_INPUT(Type, id)
#define BENCH_OUTPUT(Type, id) #id,
const std::vector<const char*> wind_outputs = {WIND_TURBINE_WIDGETS(BENCH_NO_INPUT, BENCH_OUTPUT)};
const std::vector<const char*> cum_outputs = {CUMULATION_WIDGETS(BENCH_NO_INPUT, BENCH_OUTPUT)};
const std::vector<const char*> industry_outputs = {INDUSTRY_WIDGETS(BENCH_NO_INPUT, BENCH_OUTPUT)};
const std::vector<const char*> train_outputs = {TRAIN_WIDGETS(BENCH_NO_INPUT, BENCH_OUTPUT)};
const std::vector<const char*> road_outputs = {ROAD_WIDGETS(BENCH_NO_INPUT, BENCH_OUTPUT)};
#undef BENCH_NO_INPUT
#undef BENCH_OUTPUT

// One measured change: a spin button of a page set alternately to two
// values. Each page's input reaches many of its results; the road page is
// measured once more with an input that changes one result while the whole
// page is computed again.
struct page_change {
    const char* name;
    const char* input;
    double values[2];
    const std::vector<const char*>* outputs;
};

const page_change changes[] = {
    {"wind", "wt_electricalpower", {2000, 3000}, &wind_outputs},
    {"cumulation", "cum_road", {55, 60}, &cum_outputs},
    {"industry", "in_distance", {100, 150}, &industry_outputs},
    {"railway", "sp_speed_train_1", {120, 140}, &train_outputs},
    {"road", "rt_distance_observer", {50, 100}, &road_outputs},
    {"road, one result", "screen_height", {2, 3}, &road_outputs},
};

// The change of the road page that an opening is compared with.
const page_change& road_change = changes[4];

// Turns in one run of a benchmark, each of four changes: the page's two and
// the floor's two, or the two files' openings and two road changes.
// bench/run.sh sets the number of runs.
constexpr int turns_per_run = 50;

void settle()
{
    gdk_display_sync(gdk_display_get_default());
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
}

// The main window as the program builds it, shown; one for the whole run, as
// in the program.
class shown_window {
public:
    shown_window()
    {
        builder_ = Gtk::Builder::create();
        builder_->add_from_file("./glade/varkelin.ui");
        const std::string problems = check_interface(builder_);
        if (!problems.empty()) {
            std::fprintf(stderr, "%s\n", problems.c_str());
            std::exit(2);
        }
        window_ = std::make_unique<main_window>(builder_);
        for (const page_change& change : changes)
            first_values_[change.input] = spin(change.input)->get_value();
        first_calculation_ = window_->read_calculation();
        window_->window().show();
        settle();
    }

    GObject* object(const char* id) { return gtk_builder_get_object(builder_->gobj(), id); }

    main_window& program_window() { return *window_; }

    // Every input back as the window opened, after files were opened in it.
    void show_first_calculation()
    {
        window_->show_calculation(first_calculation_);
        settle();
    }

    // The input of a change, on screen as the user sees it when changing it,
    // set to the change's second value and settled; every other measured
    // input is back at its first value, so that each change meets the same
    // page whatever ran before.
    Gtk::SpinButton* show_input(const page_change& change)
    {
        for (const page_change& other : changes)
            spin(other.input)->set_value(first_values_[other.input]);
        Gtk::SpinButton* input = spin(change.input);
        Gtk::Notebook* notebook = nullptr;
        builder_->get_widget("notebook1", notebook);
        for (Gtk::Widget* w = input; w; w = w->get_parent())
            if (w->get_parent() == notebook)
                notebook->set_current_page(notebook->page_num(*w));
        input->set_value(change.values[1]);
        settle();
        return input;
    }

private:
    Gtk::SpinButton* spin(const char* id)
    {
        Gtk::SpinButton* found = nullptr;
        builder_->get_widget(id, found);
        return found;
    }

    Glib::RefPtr<Gtk::Builder> builder_;
    std::unique_ptr<main_window> window_;
    std::map<std::string, double> first_values_;
    calculation first_calculation_;
};

shown_window* window;

// What one output widget shows: its text, or its normal-state background.
struct shown_output {
    std::string text;
    bool coloured = false;
    GdkColor colour{};

    bool operator==(const shown_output& o) const
    {
        return text == o.text && coloured == o.coloured &&
               (!coloured || (colour.red == o.colour.red && colour.green == o.colour.green &&
                              colour.blue == o.colour.blue));
    }
    bool operator!=(const shown_output& o) const { return !(*this == o); }
};

shown_output read_output(GObject* object)
{
    shown_output shown;
    if (GTK_IS_LABEL(object)) {
        shown.text = gtk_label_get_text(GTK_LABEL(object));
    } else if (GTK_IS_ENTRY(object)) {
        shown.text = gtk_entry_get_text(GTK_ENTRY(object));
    } else {
        const GdkColor* set = nc_background(Glib::wrap(GTK_WIDGET(object)));
        shown.coloured = set != nullptr;
        if (set)
            shown.colour = *set;
    }
    return shown;
}

std::vector<shown_output> read_outputs(const page_change& change)
{
    std::vector<shown_output> all;
    for (const char* id : *change.outputs)
        all.push_back(read_output(window->object(id)));
    return all;
}

// The writes of the floor: every output that differs between the page's
// results for the two values, with both of its texts or colours ready.
class floor_writes {
public:
    void add(GObject* object, const shown_output (&shown)[2])
    {
        write w;
        if (GTK_IS_LABEL(object))
            w.label = Glib::wrap(GTK_LABEL(object));
        else if (GTK_IS_ENTRY(object))
            w.entry = Glib::wrap(GTK_ENTRY(object));
        else
            w.box = Glib::wrap(GTK_EVENT_BOX(object));
        for (int k = 0; k < 2; ++k) {
            w.text[k] = shown[k].text;
            w.colour[k] = Gdk::Color(const_cast<GdkColor*>(&shown[k].colour), true);
        }
        writes_.push_back(w);
    }

    std::size_t size() const { return writes_.size(); }

    // The change to the other value: its texts and colours, nothing else.
    void show_other()
    {
        shown_ ^= 1;
        for (write& w : writes_) {
            if (w.label)
                w.label->set_text(w.text[shown_]);
            else if (w.entry)
                w.entry->set_text(w.text[shown_]);
            else
                w.box->modify_bg(Gtk::STATE_NORMAL, w.colour[shown_]);
        }
    }

private:
    struct write {
        Gtk::Label* label = nullptr;
        Gtk::Entry* entry = nullptr;
        Gtk::EventBox* box = nullptr;
        Glib::ustring text[2];
        Gdk::Color colour[2];
    };
    std::vector<write> writes_;
    int shown_ = 1;
};

// The page's own handlers of an input, blocked while the floor has its turn.
class page_handlers {
public:
    // Every handler of the input's changes connected so far.
    explicit page_handlers(Gtk::SpinButton* input) : spin_(input->gobj())
    {
        const auto unblocked = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
        for (const char* signal : {"changed", "value-changed"}) {
            const guint id = g_signal_lookup(signal, G_OBJECT_TYPE(spin_));
            while (const gulong handler =
                       g_signal_handler_find(spin_, unblocked, id, 0, nullptr, nullptr, nullptr)) {
                g_signal_handler_block(spin_, handler);
                handlers_.push_back(handler);
            }
        }
        unblock();
    }

    bool empty() const { return handlers_.empty(); }

    void block()
    {
        for (gulong handler : handlers_)
            g_signal_handler_block(spin_, handler);
    }

    void unblock()
    {
        for (gulong handler : handlers_)
            g_signal_handler_unblock(spin_, handler);
    }

private:
    GtkSpinButton* spin_;
    std::vector<gulong> handlers_;
};

// One change from code, by the page or by the floor. Kept out of line so
// that a profile can count each apart (bench/profile.sh).
__attribute__((noinline)) void change_by_page(Gtk::SpinButton* input, double value)
{
    input->set_value(value);
}

__attribute__((noinline)) void change_by_floor(Gtk::SpinButton* input, double value)
{
    input->set_value(value);
}

__attribute__((noinline)) bool open_by_window(main_window& shown, const std::string& path)
{
    return shown.open_file(path);
}

// The time of one change, in seconds; the window is settled after it.
double timed_change(void (*change)(Gtk::SpinButton*, double), Gtk::SpinButton* input, double value)
{
    const auto start = std::chrono::steady_clock::now();
    change(input, value);
    const auto end = std::chrono::steady_clock::now();
    settle();
    return std::chrono::duration<double>(end - start).count();
}

// The time of opening a file, in seconds, or a negative time when the
// window refused it; the window is settled after it.
double timed_open(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    const bool opened = open_by_window(window->program_window(), path);
    const auto end = std::chrono::steady_clock::now();
    settle();
    return opened ? std::chrono::duration<double>(end - start).count() : -1;
}

// Google Benchmark's time is the page's, per change; the counter "floor" is
// the floor's, in microseconds per change, from the same turns.
void change_page(benchmark::State& state, const page_change* change)
{
    Gtk::SpinButton* input = window->show_input(*change);
    std::vector<shown_output> results[2];
    for (int k = 0; k < 2; ++k) {
        input->set_value(change->values[k]);
        settle();
        results[k] = read_outputs(*change);
    }
    floor_writes writes;
    for (std::size_t n = 0; n < change->outputs->size(); ++n)
        if (results[0][n] != results[1][n])
            writes.add(window->object((*change->outputs)[n]), {results[0][n], results[1][n]});
    if (writes.size() == 0) {
        state.SkipWithError("the change shows nothing");
        return;
    }

    page_handlers page(input);
    if (page.empty()) {
        state.SkipWithError("the input has no handlers to block");
        return;
    }
    sigc::connection floor = input->signal_changed().connect(sigc::mem_fun(writes, &floor_writes::show_other));
    floor.block();
    const double* values = change->values;
    double floor_seconds = 0;
    for (auto _ : state) {
        const double page_seconds =
            timed_change(change_by_page, input, values[0]) + timed_change(change_by_page, input, values[1]);
        page.block();
        floor.unblock();
        floor_seconds +=
            timed_change(change_by_floor, input, values[0]) + timed_change(change_by_floor, input, values[1]);
        floor.block();
        page.unblock();
        state.SetIterationTime(page_seconds / 2);
    }
    floor.disconnect();
    state.counters["reference"] = benchmark::Counter(floor_seconds / 2 * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["writes"] = writes.size();
    if (read_outputs(*change) != results[1])
        state.SkipWithError("the floor does not show what the page shows");
}

// The two calculation files that the window opens in turn, both complete,
// so that opening one shows no dialog: the site of the tests, and the same
// with every number one shown digit away and every choice on the next row,
// so that each opening changes every input of every page.
struct calculation_files {
    std::string folder;
    std::string paths[2];
};
calculation_files files;

// The other file's figures: every input changed, within its range.
calculation changed_everywhere(calculation values)
{
    for_each_page([&values](const auto& page) {
        auto& inputs = values.*page.inputs;
        for (const auto& field : page) {
            if (!field.is_input())
                continue;
            const double value = field.value(inputs);
            if (field.kind == field_kind::choice) {
                field.set(inputs, value < field.upper ? value + 1 : field.lower);
                continue;
            }
            // One shown digit away, as the field shows it (0.2 + 0.01 is not
            // 0.21 in a double).
            const double scale = std::pow(10.0, field.digits);
            const double moved = value + 1 / scale <= field.upper ? value + 1 / scale : value - 1 / scale;
            field.set(inputs, std::round(moved * scale) / scale);
        }
    });
    return values;
}

// Writes both files into a new temporary folder; false after saying why
// they cannot be made.
bool make_calculation_files(const char* site)
{
    const file_reading reading = read_calculation_file(site);
    if (!reading.file || !reading.changes.empty()) {
        std::fprintf(stderr, "%s is not a complete calculation file\n", site);
        return false;
    }
    gchar* folder = g_dir_make_tmp("nc_change_XXXXXX", nullptr);
    if (!folder) {
        std::perror("a temporary folder");
        return false;
    }
    files.folder = folder;
    g_free(folder);
    calculation_file other;
    other.values = changed_everywhere(reading.file->values);
    files.paths[0] = files.folder + "/site.noisecalc";
    files.paths[1] = files.folder + "/other.noisecalc";
    for (const auto& [path, contents] : {std::pair(files.paths[0], *reading.file), std::pair(files.paths[1], other)}) {
        const std::string failure = write_calculation_file(path, contents);
        if (!failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return false;
        }
        const file_reading check = read_calculation_file(path);
        if (!check.file || !check.changes.empty()) {
            std::fprintf(stderr, "%s does not read back whole\n", path.c_str());
            for (const std::string& change : check.changes)
                std::fprintf(stderr, "  %s\n", change.c_str());
            return false;
        }
    }
    return true;
}

void remove_calculation_files()
{
    for (const std::string& path : files.paths)
        g_remove(path.c_str());
    g_rmdir(files.folder.c_str());
}

// Google Benchmark's time is the opening's, per file; the counter
// "reference" is the road change's, in microseconds per change, from the
// same turns. The road page is the one on screen.
void open_file(benchmark::State& state)
{
    Gtk::SpinButton* road_input = window->show_input(road_change);
    const double* values = road_change.values;
    double change_seconds = 0;
    for (auto _ : state) {
        // Every input of one file differs from the other's.
        const double open_seconds = timed_open(files.paths[1]) + timed_open(files.paths[0]);
        if (open_seconds < 0) {
            state.SkipWithError("the window refused a file");
            break;
        }
        // The first change after an opening also marks the window
        // modified, which the changes measured against their floors find
        // done: that one is made outside the time.
        road_input->set_value(values[1]);
        settle();
        change_seconds += timed_change(change_by_page, road_input, values[0]) +
                          timed_change(change_by_page, road_input, values[1]);
        state.SetIterationTime(open_seconds / 2);
    }
    state.counters["reference"] = benchmark::Counter(change_seconds / 2 * 1e6, benchmark::Counter::kAvgIterations);
    // The last file opened was the site: with the road input back at the
    // site's value, the window holds the site's inputs.
    const calculation_file site = *read_calculation_file(files.paths[0]).file;
    road_input->set_value(site.values.road.rt_distance_observer);
    calculation_file shown;
    shown.values = window->program_window().read_calculation();
    if (calculation_file_text(shown) != calculation_file_text(site))
        state.SkipWithError("the window does not hold the inputs of the file opened last");
    window->show_first_calculation();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reports as usual and keeps every run's times.
class run_keeper : public benchmark::ConsoleReporter {
public:
    struct runs_of_measure {
        std::vector<double> measured, reference, ratio;
        double writes = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            runs_of_measure& kept = kept_[run.run_name.function_name];
            const double measured = run.GetAdjustedRealTime();
            const double reference = run.counters.at("reference");
            kept.measured.push_back(measured);
            kept.reference.push_back(reference);
            kept.ratio.push_back(measured / reference);
            const auto writes = run.counters.find("writes");
            if (writes != run.counters.end())
                kept.writes = writes->second;
        }
    }

    // The runs of a benchmark by its name; null when none succeeded.
    const runs_of_measure* runs(const std::string& name) const
    {
        const auto found = kept_.find(name);
        return found == kept_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, runs_of_measure> kept_;
};

const char* const open_name = "open a file";

} // namespace

int main(int argc, char* argv[])
{
    if (!make_calculation_files("./tests/data/site.noisecalc")) {
        remove_calculation_files();
        return 2;
    }
    // The files opened go into a recent-files list of the benchmark's own,
    // not the user's.
    g_setenv("XDG_DATA_HOME", files.folder.c_str(), true);
    Gtk::Main kit(argc, argv, true);
    Gtk::RC::add_default_file("./config/gtkrc_tzr");
    benchmark::Initialize(&argc, argv);
    for (const page_change& change : changes)
        benchmark::RegisterBenchmark(change.name, change_page, &change)
            ->UseManualTime()
            ->Iterations(turns_per_run)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(open_name, open_file)
        ->UseManualTime()
        ->Iterations(turns_per_run)
        ->Unit(benchmark::kMicrosecond);
    window = new shown_window;
    run_keeper keeper;
    keeper.SetOutputStream(&std::cerr);
    keeper.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();

    for (const page_change& change : changes)
        if (const auto* runs = keeper.runs(change.name))
            std::printf("change: %s (%s, %.0f write%s)\tus\t%.2f\t%.2f\tfloor\t%.3f\n", change.name,
                        change.input, runs->writes, runs->writes == 1 ? "" : "s", median(runs->measured),
                        median(runs->reference), median(runs->ratio));
    if (const auto* runs = keeper.runs(open_name))
        std::printf("%s (every input changed)\tus\t%.2f\t%.2f\troad change\t%.3f\n", open_name,
                    median(runs->measured), median(runs->reference), median(runs->ratio));
    remove_calculation_files();
    return 0;
}
