// The floor of computing a table: everything the computation does but the
// computing. The same table is read with the program's own table code,
// every cell is read as a number and taken into its field's range as a row
// is read, and a table of the output's shape is written: the name, every
// input as used at its field's decimals, and as many result columns,
// formatted with the results' own formats (from the inputs' values, since
// nothing is computed).
//   nc_table_floor IN OUT [PAGE]
// prints the rows, the seconds taken, the time per row and the peak memory.
#include "core/calculation.h"
#include "io/field_value.h"
#include "io/table.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

template <class Page> bool copy_table(const Page& page, table_reader& reader, std::FILE* out, long& rows)
{
    std::vector<std::string> cells;
    if (reader.read_header(cells) != table_reader::outcome::record)
        return false;
    const table_dialect dialect = reader.dialect();
    // Which column gives each input; the name's column.
    std::map<std::string, std::size_t> column_of;
    for (std::size_t j = 0; j < cells.size(); ++j)
        column_of[cells[j]] = j;
    std::vector<long> column(page.field_count, -1);
    for (std::size_t k = 0; k < page.field_count; ++k)
        if (page.fields[k].is_input() && column_of.count(page.fields[k].id))
            column[k] = static_cast<long>(column_of[page.fields[k].id]);
    const long name = column_of.count("name") ? static_cast<long>(column_of["name"]) : -1;

    table_writer writer(out, dialect);
    writer.text("name");
    for (const auto& field : page)
        if (field.is_input())
            writer.text(field.id);
    for (const auto& field : page) {
        const auto* format = field.is_input() ? nullptr : page.format_of(field.id);
        if (format && format->kind != result_kind::text)
            writer.text(field.id);
    }
    if (!writer.end_record())
        return false;

    const calculation fresh;
    const auto& example = fresh.*page.inputs;
    std::vector<double> values(page.field_count, 0);
    while (reader.read_record(cells) == table_reader::outcome::record) {
        ++rows;
        writer.text(name >= 0 && static_cast<std::size_t>(name) < cells.size() ? cells[name] : std::string());
        char format[16];
        double last = 0;
        for (std::size_t k = 0; k < page.field_count; ++k) {
            const auto& field = page.fields[k];
            if (!field.is_input())
                continue;
            double value = field.value(example);
            if (column[k] >= 0 && static_cast<std::size_t>(column[k]) < cells.size()) {
                const table_number number = read_table_number(cells[column[k]], dialect);
                const field_value taken = field_value_of(as_number_reading(number), field.kind == field_kind::choice,
                                                         field.lower, field.upper, field.digits);
                value = taken.value;
            }
            values[k] = last = value;
            if (field.kind == field_kind::choice) {
                writer.number(std::to_string(static_cast<int>(value)));
            } else {
                std::snprintf(format, sizeof format, "%%.%df", field.digits);
                writer.number(nc_format_c(format, value));
            }
        }
        for (const auto& field : page) {
            const auto* shown = field.is_input() ? nullptr : page.format_of(field.id);
            if (!shown || shown->kind == result_kind::text)
                continue;
            if (shown->kind == result_kind::swatch) {
                char colour[16];
                std::snprintf(colour, sizeof colour, "#%02X%02X00", static_cast<unsigned>(rows % 256),
                              static_cast<unsigned>(last) % 256);
                writer.text(colour);
            } else {
                writer.number(nc_format_c(shown->format, last));
            }
        }
        if (!writer.end_record())
            return false;
    }
    return writer.finish();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: nc_table_floor IN OUT [PAGE]\n");
        return 1;
    }
    const char* wanted = argc == 4 ? argv[3] : "road";
    const auto begin = std::chrono::steady_clock::now();
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!in || !out) {
        std::perror("nc_table_floor");
        return 1;
    }
    table_reader reader(in);
    long rows = 0;
    bool copied = false, found = false;
    for_each_page([&](const auto& page) {
        if (std::strcmp(page.key, wanted) == 0) {
            found = true;
            copied = copy_table(page, reader, out, rows);
        }
    });
    if (!found || !copied || std::fclose(out) != 0) {
        std::fprintf(stderr, "nc_table_floor: %s\n", found ? "the table could not be copied" : "no such page");
        return 1;
    }
    std::fclose(in);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("floor: %ld rows, %.3f s, %.2f us per row, peak %ld KiB\n", rows, seconds,
                rows > 0 ? seconds * 1e6 / static_cast<double>(rows) : 0.0, usage.ru_maxrss);
    return 0;
}
