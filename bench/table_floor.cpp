// The floor of computing a table: the same table read and written again with
// the program's own table code, computing nothing.
//   nc_table_floor IN OUT
// prints the rows copied, the seconds taken and the peak memory.
#include "io/table.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nc_table_floor IN OUT\n");
        return 1;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!in || !out) {
        std::perror("nc_table_floor");
        return 1;
    }
    table_reader reader(in);
    std::vector<std::string> cells;
    long rows = 0;
    if (reader.read_header(cells) != table_reader::outcome::record)
        return 1;
    table_writer writer(out, reader.dialect());
    do {
        for (const std::string& cell : cells)
            writer.text(cell);
        if (!writer.end_record())
            return 1;
        ++rows;
    } while (reader.read_record(cells) == table_reader::outcome::record);
    if (!writer.finish() || std::fclose(out) != 0)
        return 1;
    std::fclose(in);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("floor: %ld rows, %.3f s, %.2f us per row, peak %ld KiB\n", rows - 1, seconds,
                rows > 1 ? seconds * 1e6 / static_cast<double>(rows - 1) : 0.0, usage.ru_maxrss);
    return 0;
}
