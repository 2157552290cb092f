// Start-up time and peak resident memory of the program against the floor.
//
//   nc_startup PAIRS PROGRAM FLOOR MODULE
//
// Runs PROGRAM and FLOOR in turn, PAIRS times each after one pair to warm
// the file cache, the first of each pair alternating, from the current
// folder, with MODULE in GTK_MODULES to end each at the first idle after its
// main window has painted. Times run from just before the fork to the exit
// seen by wait4, whose resource usage gives the peak resident memory. Prints
// one tab-separated row per measure: what, unit, median of the program,
// median of the floor, median of the pairwise ratios.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct run_result {
    double milliseconds;
    double peak_mib;
};

// Runs one program to its end; exits the benchmark when it fails or hangs.
run_result run(const char* program)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        alarm(60); // a program that never shows its window is ended
        execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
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
        std::fprintf(stderr, "%s did not end normally (status %d)\n", program, status);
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

void print_row(const char* what, const char* unit, const std::vector<double>& program,
               const std::vector<double>& floor)
{
    std::vector<double> ratios;
    for (std::size_t k = 0; k < program.size(); ++k)
        ratios.push_back(program[k] / floor[k]);
    std::printf("%s\t%s\t%.1f\t%.1f\t%.3f\n", what, unit, median(program), median(floor),
                median(ratios));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s PAIRS PROGRAM FLOOR MODULE\n", argv[0]);
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const char* program = argv[2];
    const char* floor = argv[3];
    setenv("GTK_MODULES", argv[4], 1);

    run(program);
    run(floor);
    std::vector<double> program_ms, floor_ms, program_mib, floor_mib;
    for (int k = 0; k < pairs; ++k) {
        // Which goes first changes from pair to pair, so that neither always
        // follows the other.
        run_result p, f;
        if (k % 2 == 0) {
            p = run(program);
            f = run(floor);
        } else {
            f = run(floor);
            p = run(program);
        }
        program_ms.push_back(p.milliseconds);
        floor_ms.push_back(f.milliseconds);
        program_mib.push_back(p.peak_mib);
        floor_mib.push_back(f.peak_mib);
    }
    print_row("start-up", "ms", program_ms, floor_ms);
    print_row("peak memory", "MiB", program_mib, floor_mib);
    return 0;
}
