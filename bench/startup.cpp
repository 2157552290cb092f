// Start-up time and peak resident memory of the program against the floor,
// with and without a calculation file, and the time of the table of results
// of one file and of many, and of the report of a file's five pages as a
// PDF, against the window's start-up.
//
//   nc_startup ROUNDS MODULE FLOOR PROGRAM OUTPUT FILE MANY...
//
// Each round runs seven commands once each, from the current folder:
//   the floor                          FLOOR
//   the window                         PROGRAM
//   the window with a file             PROGRAM FILE
//   the window until all its start-up work is done (its deferred idles)
//                                      PROGRAM
//   the results of one file            PROGRAM --results FILE
//   the results of many files          PROGRAM --results MANY...
//   the report of a file, all pages    PROGRAM --report FILE -o OUTPUT.pdf
// one round to warm the file cache first, then ROUNDS rounds, each in an
// order of its own drawn at random (the same in every run of the
// benchmark), so that no command always follows the same one. MODULE, in
// GTK_MODULES, ends each window at the first idle after it has painted.
// Every command writes its standard output into a new file OUTPUT, as
// `noisecalc --results *.noisecalc > table.csv` does; a command that does
// not end with status 0 ends the benchmark. Times run
// from just before the fork to the exit seen by wait4, whose resource usage
// gives the peak resident memory.
//
// Prints one tab-separated row per measure: what, unit, the median of the
// measured command, the median of the command it is compared with, what
// that is, and the median of the rounds' ratios.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct run_result {
    double milliseconds;
    double peak_mib;
};

struct command {
    std::vector<std::string> arguments; // the program first
    std::vector<run_result> runs;       // one per measured round
    bool after_idles = false;           // the window ends after all its start-up work
};

// The file that takes every command's standard output.
const char* output_file = nullptr;

// Runs one command to its end; exits the benchmark when it fails or hangs.
run_result run(const command& what)
{
    // The table of the run before is removed outside the time: truncating
    // it would cost the next command the time of letting its pages go.
    unlink(output_file);
    std::vector<char*> argv;
    for (const std::string& argument : what.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        alarm(60); // a window that never shows is ended
        const int out = open(output_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0) {
            std::perror(output_file);
            _exit(127);
        }
        close(out);
        if (what.after_idles)
            setenv("NC_SHOWN_AFTER_IDLES", "1", 1);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        std::exit(2);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s (%zu arguments) did not end normally (status %d)\n", argv[0],
                     what.arguments.size() - 1, status);
        std::exit(2);
    }
    return {(end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6,
            usage.ru_maxrss / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One row: a measure of `measured` against the same measure of `reference`,
// taken in the same rounds.
void print_row(const char* what, const char* unit, double run_result::*measure,
               const command& measured, const command& reference, const char* reference_name)
{
    std::vector<double> values, reference_values, ratios;
    for (std::size_t k = 0; k < measured.runs.size(); ++k) {
        values.push_back(measured.runs[k].*measure);
        reference_values.push_back(reference.runs[k].*measure);
        ratios.push_back(values.back() / reference_values.back());
    }
    std::printf("%s\t%s\t%.1f\t%.1f\t%s\t%.3f\n", what, unit, median(values),
                median(reference_values), reference_name, median(ratios));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 8 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s ROUNDS MODULE FLOOR PROGRAM OUTPUT FILE MANY...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    setenv("GTK_MODULES", argv[2], 1);
    const std::string floor_program = argv[3], program = argv[4], file = argv[6];
    output_file = argv[5];
    constexpr int first_of_many = 7;

    command floor{{floor_program}, {}};
    command window{{program}, {}};
    command window_with_file{{program, file}, {}};
    command window_all_work{{program}, {}, true};
    command results_of_one{{program, "--results", file}, {}};
    command results_of_many{{program, "--results"}, {}};
    for (int n = first_of_many; n < argc; ++n)
        results_of_many.arguments.push_back(argv[n]);
    const std::string report_file = output_file + std::string(".pdf");
    command report{{program, "--report", file, "-o", report_file}, {}};
    command* const commands[] = {&floor,          &window,          &window_with_file, &window_all_work,
                                 &results_of_one, &results_of_many, &report};

    for (const command* each : commands)
        run(*each);
    std::mt19937 draw(20261217);
    for (int round = 0; round < rounds; ++round) {
        std::vector<command*> order(std::begin(commands), std::end(commands));
        std::shuffle(order.begin(), order.end(), draw);
        for (command* next : order)
            next->runs.push_back(run(*next));
    }
    unlink(output_file);
    unlink(report_file.c_str());

    const std::string many = "--results, " + std::to_string(argc - first_of_many) + " files";
    print_row("start-up", "ms", &run_result::milliseconds, window, floor, "floor");
    print_row("start-up with a file", "ms", &run_result::milliseconds, window_with_file, floor, "floor");
    print_row("peak memory", "MiB", &run_result::peak_mib, window, floor, "floor");
    print_row("peak memory with a file", "MiB", &run_result::peak_mib, window_with_file, floor, "floor");
    print_row("start-up, all its work", "ms", &run_result::milliseconds, window_all_work, floor, "floor");
    print_row("peak memory, all start-up work", "MiB", &run_result::peak_mib, window_all_work, floor, "floor");
    print_row("--results, 1 file", "ms", &run_result::milliseconds, results_of_one, window, "start-up");
    print_row(many.c_str(), "ms", &run_result::milliseconds, results_of_many, window, "start-up");
    print_row("--report, all pages", "ms", &run_result::milliseconds, report, window, "start-up");
    return 0;
}
