// Time of one input change per page from the change until the window has
// drawn it: the spin button's value set, the page's computation and writes,
// the layout that follows, the painting of everything the change touched
// (the page's graph included) and the display's drawing of it, waited for
// with a round trip. Each page is measured with its graph shown against the
// same page with its graph hidden, which is then neither laid out nor
// drawn.
//
// Everything runs in one main window built as the program builds it, shown
// at its opening size on the page of the input. Within each run the two
// take turns (with the graph to A and to B, without it to A and to B; the
// graph is shown or hidden and the window settled between, outside the
// time), so that both meet the same state of the machine; a run's ratio
// compares the two.
//
//   nc_paint [RUNS [PAGE]]
//
// With a PAGE (wind, cumulation, industry, railway, road) only that page is
// measured.
//
// Prints two tab-separated rows per page (what, unit, median of the runs
// with the graph, median of the runs without it, what that is, median of the
// runs' ratios) on standard output: the time from the change until the
// display has drawn it, and the processor time spent meanwhile by the
// program (all its threads) and the display server together (from their
// threads' /proc/PID/task/TID/schedstat), which moves less with the load of
// the machine.
#include "gui/main_window.h"

#include <dirent.h>
#include <gdk/gdkx.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct page_change {
    const char* name;
    const char* input;
    double values[2];
    graph_area& (*graph)(main_window&);
};

// The same inputs as the changes measured against their floors; each moves
// its page's curves, bars or marker.
const page_change changes[] = {
    {"wind", "wt_electricalpower", {2000, 3000}, [](main_window& w) -> graph_area& { return w.wind.graph; }},
    {"cumulation", "cum_road", {55, 60}, [](main_window& w) -> graph_area& { return w.cumulation.graph; }},
    {"industry", "in_distance", {100, 150}, [](main_window& w) -> graph_area& { return w.industry.graph; }},
    {"railway", "sp_speed_train_1", {120, 140}, [](main_window& w) -> graph_area& { return w.railway.graph; }},
    {"road", "rt_distance_observer", {50, 100}, [](main_window& w) -> graph_area& { return w.road.graph; }},
};

constexpr int turns_per_run = 20;

// CPU time of a process so far, all its threads together, in seconds, from
// /proc/PID/task/TID/schedstat (time spent running, in nanoseconds).
double cpu_seconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return 0;
    double ns = 0;
    while (const dirent* task = readdir(folder)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + task->d_name + "/schedstat");
        double running = 0;
        if (stat >> running)
            ns += running;
    }
    closedir(folder);
    return ns * 1e-9;
}

// The display server's process: the peer of the connection to it.
pid_t display_server()
{
    ucred peer{};
    socklen_t size = sizeof peer;
    const int fd = ConnectionNumber(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return peer.pid;
}

pid_t server = 0;
double cpu_total() { return cpu_seconds(getpid()) + (server ? cpu_seconds(server) : 0); }

// Runs the main loop until it has nothing left to do.
void settle()
{
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
}

// Lets the window lay out and paint what is pending, and waits until the
// display has drawn it.
void paint_now()
{
    settle();
    gdk_window_process_all_updates();
    gdk_display_sync(gdk_display_get_default());
    settle();
}

double cpu_used = 0;

double timed_change(Gtk::SpinButton* input, double value)
{
    const double cpu_start = cpu_total();
    const auto start = std::chrono::steady_clock::now();
    input->set_value(value);
    paint_now();
    const auto end = std::chrono::steady_clock::now();
    cpu_used = cpu_total() - cpu_start;
    return std::chrono::duration<double>(end - start).count();
}

// The program's resident memory in KiB, from /proc/self/status.
long resident_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Counts the exposures of a drawing area, each of which draws its graph.
class exposures {
public:
    explicit exposures(Gtk::DrawingArea* area)
    {
        counting_ = area->signal_event().connect([this](GdkEvent* event) {
            count_ += event->type == GDK_EXPOSE;
            return false;
        });
    }
    ~exposures() { counting_.disconnect(); }
    unsigned count() const { return count_; }

private:
    sigc::connection counting_;
    unsigned count_ = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    Gtk::Main kit(argc, argv, true);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    Gtk::RC::add_default_file("./config/gtkrc_tzr");
    Glib::RefPtr<Gtk::Builder> builder = Gtk::Builder::create();
    builder->add_from_file("./glade/varkelin.ui");
    const std::string problems = check_interface(builder);
    if (!problems.empty()) {
        std::fprintf(stderr, "%s\n", problems.c_str());
        return 2;
    }
    server = display_server();
    auto window = std::make_unique<main_window>(builder);
    window->window().show();
    paint_now();
    Gtk::Notebook* notebook = nullptr;
    builder->get_widget("notebook1", notebook);

    for (const page_change& change : changes) {
        if (argc > 2 && std::string(argv[2]) != change.name)
            continue;
        Gtk::SpinButton* input = nullptr;
        builder->get_widget(change.input, input);
        for (Gtk::Widget* w = input; w; w = w->get_parent())
            if (w->get_parent() == notebook)
                notebook->set_current_page(notebook->page_num(*w));
        graph_area& graph = change.graph(*window);
        const exposures drawings(graph.area());
        // Both values once before the runs: the page's first change may
        // draw it whole.
        for (double value : change.values) {
            input->set_value(value);
            paint_now();
        }
        input->set_value(change.values[1]);
        paint_now();

        std::vector<double> with_graph, without_graph, ratios, with_cpu, without_cpu, cpu_ratios;
        for (int run = 0; run < runs; ++run) {
            double shown = 0, hidden = 0, shown_cpu = 0, hidden_cpu = 0;
            for (int turn = 0; turn < turns_per_run; ++turn) {
                const unsigned drawn = drawings.count();
                shown += timed_change(input, change.values[0]);
                shown_cpu += cpu_used;
                shown += timed_change(input, change.values[1]);
                shown_cpu += cpu_used;
                if (drawings.count() != drawn + 2) {
                    std::fprintf(stderr, "%s: the graph was drawn %u times in two changes\n", change.name,
                                 drawings.count() - drawn);
                    return 1;
                }
                graph.area()->hide();
                paint_now();
                hidden += timed_change(input, change.values[0]);
                hidden_cpu += cpu_used;
                hidden += timed_change(input, change.values[1]);
                hidden_cpu += cpu_used;
                graph.area()->show();
                paint_now();
            }
            with_graph.push_back(shown / (2 * turns_per_run) * 1e6);
            without_graph.push_back(hidden / (2 * turns_per_run) * 1e6);
            ratios.push_back(shown / hidden);
            with_cpu.push_back(shown_cpu / (2 * turns_per_run) * 1e6);
            without_cpu.push_back(hidden_cpu / (2 * turns_per_run) * 1e6);
            cpu_ratios.push_back(shown_cpu / hidden_cpu);
        }
        std::printf("paint: %s (%s)\tus\t%.1f\t%.1f\tgraph hidden\t%.3f\n", change.name, change.input,
                    median(with_graph), median(without_graph), median(ratios));
        std::printf("paint, processor time: %s\tus\t%.1f\t%.1f\tgraph hidden\t%.3f\n", change.name,
                    median(with_cpu), median(without_cpu), median(cpu_ratios));
        std::fflush(stdout);
    }

    if (argc > 2)
        return 0;
    // Memory over many changes across the pages.
    std::vector<Gtk::SpinButton*> inputs;
    for (const page_change& change : changes) {
        Gtk::SpinButton* input = nullptr;
        builder->get_widget(change.input, input);
        inputs.push_back(input);
    }
    long after_first = 0;
    for (int k = 1; k <= 10000; ++k) {
        const std::size_t page = static_cast<std::size_t>(k) % inputs.size();
        notebook->set_current_page(static_cast<int>(page));
        inputs[page]->set_value(changes[page].values[(k / 5) % 2]);
        paint_now();
        if (k == 1000)
            after_first = resident_kib();
    }
    const long after_all = resident_kib();
    std::printf("memory: resident after 10,000 changes\tKiB\t%ld\t%ld\tafter 1,000\t%+ld\n", after_all,
                after_first, after_all - after_first);
    return 0;
}
