// Computing a table of roads, against its floor (bench/table_floor.cpp):
//   nc_table make ROWS OUT [semicolon]   writes a road table of ROWS rows,
//                                        every input of the page varied
//   nc_table compute IN OUT [PAGE]       computes it (the road page unless
//                                        PAGE is given) as the command line
//                                        does, and prints the rows, the
//                                        seconds, the time per row and the
//                                        peak memory
#include "io/page_table.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int make(long rows, const char* path, bool semicolon)
{
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror("nc_table");
        return 1;
    }
    const table_dialect dialect = semicolon ? table_dialect::semicolon() : table_dialect::comma();
    table_writer writer(out, dialect);
    writer.text("name");
    for (const auto& field : road_noise::fields)
        if (field.is_input())
            writer.text(field.id);
    writer.end_record();
    // A fixed sequence, so that every run computes the same table.
    unsigned long long state = 12345;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (long row = 0; row < rows; ++row) {
        writer.text("road " + std::to_string(row + 1));
        for (const auto& field : road_noise::fields) {
            if (!field.is_input())
                continue;
            if (field.kind == field_kind::choice) {
                writer.number(std::to_string(static_cast<int>(next() * (field.upper + 1))));
                continue;
            }
            // Around the example figure, within the range.
            double value = field.example * (0.5 + next());
            if (value < field.lower)
                value = field.lower;
            if (value > field.upper)
                value = field.upper;
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", field.digits, value);
            writer.number(text);
        }
        if (!writer.end_record())
            return 1;
    }
    return writer.finish() && std::fclose(out) == 0 ? 0 : 1;
}

int compute(const char* in_path, const char* out_path, const char* page)
{
    const auto begin = std::chrono::steady_clock::now();
    std::FILE* in = std::fopen(in_path, "rb");
    std::FILE* out = std::fopen(out_path, "wb");
    if (!in || !out) {
        std::perror("nc_table");
        return 1;
    }
    table_computation::options options;
    options.page_key = page;
    table_computation run(in, out, options);
    table_computation::state state = run.start();
    while (state == table_computation::state::running)
        state = run.step(1000);
    if (state != table_computation::state::done || std::fclose(out) != 0) {
        std::fprintf(stderr, "nc_table: %s\n", run.refusal().c_str());
        return 1;
    }
    std::fclose(in);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("compute: %ld rows, %ld with problems, %.3f s, %.2f us per row, peak %ld KiB\n", run.rows(),
                run.rows_with_problems(), seconds,
                run.rows() > 0 ? seconds * 1e6 / static_cast<double>(run.rows()) : 0.0, usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 4 && std::strcmp(argv[1], "make") == 0)
        return make(std::atol(argv[2]), argv[3], argc > 4 && std::strcmp(argv[4], "semicolon") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "compute") == 0)
        return compute(argv[2], argv[3], argc > 4 ? argv[4] : "road");
    std::fprintf(stderr, "usage: nc_table make ROWS OUT [semicolon] | nc_table compute IN OUT [PAGE]\n");
    return 1;
}
