// Tables of scenarios: the dialects read and written, numbers in a cell,
// the road's rows computed as calculation files are, the traffic-model
// layout, and what is said or refused about columns and cells.
#include "io/calculation_file.h"
#include "io/page_table.h"
#include "io/results_csv.h"
#include "io/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// A text read as a stream.
class text_stream {
public:
    explicit text_stream(const std::string& text) : text_(text)
    {
        // A stream in memory cannot be empty; an empty one is a file
        // without a name.
        file_ = text_.empty() ? std::tmpfile() : fmemopen(text_.data(), text_.size(), "r");
    }
    ~text_stream() { std::fclose(file_); }
    std::FILE* get() const { return file_; }

private:
    std::string text_;
    std::FILE* file_;
};

// A stream written into memory.
class memory_stream {
public:
    memory_stream() { file_ = open_memstream(&data_, &size_); }
    ~memory_stream()
    {
        if (file_)
            std::fclose(file_);
        std::free(data_);
    }
    std::FILE* get() const { return file_; }
    std::string text()
    {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Every record of a table, the header first.
std::vector<std::vector<std::string>> records_of(const std::string& text, table_dialect* dialect = nullptr)
{
    text_stream in(text);
    table_reader reader(in.get());
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> cells;
    if (reader.read_header(cells) != table_reader::outcome::record)
        return records;
    if (dialect)
        *dialect = reader.dialect();
    records.push_back(cells);
    while (reader.read_record(cells) == table_reader::outcome::record)
        records.push_back(cells);
    return records;
}

struct computed {
    table_computation::state state;
    std::string output;
    std::vector<std::string> said;
    std::string refusal;
    long rows = 0, problem_rows = 0, unusable_rows = 0;

    // The output's cells by key, one map per row.
    std::vector<std::map<std::string, std::string>> rows_by_key() const
    {
        const auto records = records_of(output);
        std::vector<std::map<std::string, std::string>> found;
        for (std::size_t r = 1; r < records.size(); ++r) {
            std::map<std::string, std::string> row;
            for (std::size_t c = 0; c < records[0].size() && c < records[r].size(); ++c)
                row[records[0][c]] = records[r][c];
            found.push_back(row);
        }
        return found;
    }
    bool said_line(const std::string& line) const
    {
        for (const std::string& s : said)
            if (s == line)
                return true;
        return false;
    }
};

computed compute(const std::string& table, const std::string& page = "road", const calculation* base = nullptr,
                 bool strict = false)
{
    text_stream in(table);
    memory_stream out;
    table_computation::options options;
    options.page_key = page;
    options.base = base;
    options.base_name = "base.noisecalc";
    options.strict = strict;
    table_computation run(in.get(), out.get(), options);
    computed result;
    result.state = run.start();
    result.said = run.said();
    while (result.state == table_computation::state::running) {
        result.state = run.step(7);
        result.said.insert(result.said.end(), run.said().begin(), run.said().end());
    }
    result.output = out.text();
    result.refusal = run.refusal();
    result.rows = run.rows();
    result.problem_rows = run.rows_with_problems();
    result.unusable_rows = run.unusable_rows();
    return result;
}

// The road page's inputs as a table of one row: the keys, then the values
// of `in` with this separator and decimal mark.
std::string road_table(const road_noise::inputs& in, char separator = ',', char mark = '.')
{
    std::string header = "name", row = "example";
    for (const auto& field : road_noise::fields) {
        if (!field.is_input())
            continue;
        header += separator + std::string(field.id);
        std::string value = shortest_number_text(field.value(in));
        for (char& c : value)
            if (c == '.')
                c = mark;
        row += separator + value;
    }
    return header + "\n" + row + "\n";
}

// Dialects found from the header, with quoted cells, byte-order marks and
// line ends of every kind.
TEST(TableDialect, FoundFromTheHeaderWithQuotedCellsAndLineEnds)
{
    struct reading {
        const char* what;
        std::string text;
        char separator, mark;
        bool byte_order_mark, crlf;
        std::vector<std::vector<std::string>> records;
    };
    const std::vector<reading> readings = {
        {"comma", "name,car_day\nA,12.5\n", ',', '.', false, false, {{"name", "car_day"}, {"A", "12.5"}}},
        {"semicolon with decimal comma", "name;car_day\nA;12,5\n", ';', ',', false, false,
         {{"name", "car_day"}, {"A", "12,5"}}},
        {"tab", "name\tcar_day\nA, B\t12.5\n", '\t', '.', false, false, {{"name", "car_day"}, {"A, B", "12.5"}}},
        {"byte-order mark", "\xEF\xBB\xBFname;car_day\nA;1\n", ';', ',', true, false,
         {{"name", "car_day"}, {"A", "1"}}},
        {"CR LF, and no line end at the end", "name,car_day\r\nA,1\r\nB,2", ',', '.', false, true,
         {{"name", "car_day"}, {"A", "1"}, {"B", "2"}}},
        {"quoted separators, doubled quotes, line breaks", "name;car_day\n\"a;b \"\"c\"\"\r\nd\";\"3,5\"\n", ';',
         ',', false, false, {{"name", "car_day"}, {"a;b \"c\"\r\nd", "3,5"}}},
        {"a quoted header with the other separator inside", "\"a,b\";c;d\n1;2;3\n", ';', ',', false, false,
         {{"a,b", "c", "d"}, {"1", "2", "3"}}},
        {"one column, a blank line", "name\n\nA\n", ',', '.', false, false, {{"name"}, {""}, {"A"}}},
        {"empty cells", "a,b,c\n,,\n", ',', '.', false, false, {{"a", "b", "c"}, {"", "", ""}}},
    };
    for (const reading& r : readings) {
        table_dialect dialect;
        EXPECT_EQ(records_of(r.text, &dialect), r.records) << r.what;
        EXPECT_EQ(dialect.separator, r.separator) << r.what;
        EXPECT_EQ(dialect.decimal_mark, r.mark) << r.what;
        EXPECT_EQ(dialect.byte_order_mark, r.byte_order_mark) << r.what;
        EXPECT_EQ(dialect.crlf, r.crlf) << r.what;
    }
}

// Rows are numbered as a spreadsheet numbers them; a table that ends inside
// quotes is truncated, and a quote closed too early is said.
TEST(TableReader, NumbersRecordsAndSaysWhatIsWrong)
{
    text_stream in("a,b\n\"1\nx\",2\n\"3\"x,4\n\"5,6\n");
    table_reader reader(in.get());
    std::vector<std::string> cells;
    ASSERT_EQ(reader.read_header(cells), table_reader::outcome::record);
    EXPECT_EQ(reader.record_number(), 1);
    ASSERT_EQ(reader.read_record(cells), table_reader::outcome::record);
    EXPECT_EQ(reader.record_number(), 2);
    EXPECT_EQ(reader.problem(), "");
    ASSERT_EQ(reader.read_record(cells), table_reader::outcome::record);
    EXPECT_EQ(reader.record_number(), 3);
    EXPECT_EQ(cells, (std::vector<std::string>{"3x", "4"}));
    EXPECT_EQ(reader.problem(), "cell 1 goes on after its closing quote");
    EXPECT_EQ(reader.read_record(cells), table_reader::outcome::failed);
    EXPECT_EQ(reader.problem(), "the table ends inside a quoted cell: it is truncated");
}

// Text cells quoted when they must be and kept from being formulas; numbers
// with the dialect's decimal mark; the mark and line ends of the dialect.
TEST(TableWriter, WritesCellsInTheDialect)
{
    struct writing {
        table_dialect dialect;
        std::vector<std::pair<bool, std::string>> cells; // number?, text
        std::string written;
    };
    table_dialect dutch_windows = table_dialect::semicolon();
    dutch_windows.byte_order_mark = true;
    dutch_windows.crlf = true;
    const std::vector<writing> writings = {
        {table_dialect::comma(),
         {{false, "plain"}, {false, "a,b"}, {false, "say \"hi\""}, {false, " padded"}, {false, "two\nlines"},
          {true, "-12.5"}, {true, "-inf"}},
         "plain,\"a,b\",\"say \"\"hi\"\"\",\" padded\",\"two\nlines\",-12.5,-inf\n"},
        {table_dialect::comma(),
         {{false, "=2+5"}, {false, "+31 6"}, {false, "-x"}, {false, "@sum"}, {false, "\tt"}, {false, "\rr"},
          {false, "a=b"}},
         "\"'=2+5\",\"'+31 6\",\"'-x\",\"'@sum\",\"'\tt\",\"'\rr\",a=b\n"},
        {table_dialect::semicolon(), {{false, "a;b"}, {false, "1,5"}, {true, "12.5"}, {true, "nan"}},
         "\"a;b\";1,5;12,5;nan\n"},
        {table_dialect::tab(), {{false, "a\tb"}, {false, "a,b"}, {true, "0.5"}}, "\"a\tb\"\ta,b\t0.5\n"},
        {dutch_windows, {{false, "x"}, {false, "y"}}, "\xEF\xBB\xBFx;y\r\nz;1,5\r\n"},
    };
    for (const writing& w : writings) {
        memory_stream out;
        table_writer writer(out.get(), w.dialect);
        for (const auto& [number, text] : w.cells)
            number ? writer.number(text) : writer.text(text);
        EXPECT_TRUE(writer.end_record());
        if (w.dialect.byte_order_mark) {
            writer.text("z");
            writer.number("1.5");
            EXPECT_TRUE(writer.end_record());
        }
        EXPECT_TRUE(writer.finish());
        EXPECT_EQ(out.text(), w.written);
        // What is written reads back as it was given, but for the mark
        // before a formula.
        const auto back = records_of(w.written);
        ASSERT_FALSE(back.empty());
        for (std::size_t n = 0; n < w.cells.size(); ++n) {
            std::string expected = w.cells[n].second;
            if (w.cells[n].first && w.dialect.decimal_mark == ',')
                for (char& c : expected)
                    if (c == '.')
                        c = ',';
            if (!w.cells[n].first && !expected.empty() && std::string("=+-@\t\r").find(expected[0]) != std::string::npos)
                expected = "'" + expected;
            EXPECT_EQ(back[0].at(n), expected);
        }
    }
}

TEST(TableWriter, SaysAFailedWrite)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    table_writer writer(full, table_dialect::comma());
    bool written = true;
    for (int n = 0; n < 10000 && written; ++n) {
        writer.text("a record that fills the stream's buffer");
        written = writer.end_record();
    }
    EXPECT_FALSE(written && writer.finish());
    std::fclose(full);
}

// A cell as a number in each dialect, and what is wrong when it is none.
TEST(TableNumber, ReadsTheDialectsNumbers)
{
    struct reading {
        const char* cell;
        table_dialect dialect;
        table_number::outcome kind;
        double value;
    };
    const table_dialect comma = table_dialect::comma(), semicolon = table_dialect::semicolon();
    const std::vector<reading> readings = {
        {"12.5", comma, table_number::number, 12.5},
        {" -3e2 ", comma, table_number::number, -300},
        {"12,5", semicolon, table_number::number, 12.5},
        {"0,05", semicolon, table_number::number, 0.05},
        {"1000", semicolon, table_number::number, 1000},
        {"12.5", table_dialect::tab(), table_number::number, 12.5},
        {"12.5", semicolon, table_number::other_mark, 0},
        {"1.000", semicolon, table_number::other_mark, 0},
        {"12,5", comma, table_number::other_mark, 0},
        {"1.234,5", semicolon, table_number::not_number, 0},
        {"", comma, table_number::empty, 0},
        {"  ", semicolon, table_number::empty, 0},
        {"abc", comma, table_number::not_number, 0},
        {"nan", comma, table_number::not_number, 0},
        {"0x10", comma, table_number::not_number, 0},
        {"12 m", comma, table_number::not_number, 0},
        {"1e400", comma, table_number::too_large, INFINITY},
        {"-1e400", semicolon, table_number::too_large, -INFINITY},
    };
    for (const reading& r : readings) {
        const table_number read = read_table_number(r.cell, r.dialect);
        EXPECT_EQ(read.kind, r.kind) << r.cell;
        if (r.kind == table_number::number || r.kind == table_number::too_large) {
            EXPECT_EQ(read.value, r.value) << r.cell;
        }
    }
}

// The guide's worked example as a table of one row; in the semicolon
// dialect the same output in that dialect.
TEST(RoadTable, TheGuidesExampleInEitherDialect)
{
    const computed comma = compute(road_table(road_noise::inputs{}));
    ASSERT_EQ(comma.state, table_computation::state::done) << comma.refusal;
    EXPECT_TRUE(comma.said.empty());
    EXPECT_EQ(comma.rows, 1);
    EXPECT_EQ(comma.problem_rows, 0);
    const auto rows = comma.rows_by_key();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("name"), "example");
    EXPECT_EQ(rows[0].at("rt_total_etmaal"), "59.5");
    EXPECT_EQ(rows[0].at("rt_total_night"), "49.6");
    EXPECT_EQ(rows[0].at("rt_back_distance"), "436.7");
    EXPECT_EQ(rows[0].at("eventbox10"), "#FFCF00");
    EXPECT_EQ(rows[0].at("rt_surface_factor"), "0.50");
    EXPECT_EQ(rows[0].count("height_object_C"), 0u) << "the fixed mark is no result";

    const computed semicolon = compute(road_table(road_noise::inputs{}, ';', ','));
    ASSERT_EQ(semicolon.state, table_computation::state::done) << semicolon.refusal;
    std::string expected = comma.output;
    for (char& c : expected)
        c = c == ',' ? ';' : c == '.' ? ',' : c;
    EXPECT_EQ(semicolon.output, expected);

    const computed tab = compute(road_table(road_noise::inputs{}, '\t'));
    expected = comma.output;
    for (char& c : expected)
        c = c == ',' ? '\t' : c;
    EXPECT_EQ(tab.output, expected);
}

// Each row is computed as the results of a calculation file with the same
// values: the same figures in every input and result column, on every page.
TEST(PageTable, RowsAreComputedAsCalculationFiles)
{
    calculation values;
    values.road.car_day = 2500;
    values.road.rt_distance_observer = 12.5;
    values.road.rt_road_surface = 0;
    values.industry.in_soundpower = 15; // a preset written into the free entry
    values.cumulation.cum_road = 66;
    const auto records = records_of(results_csv_rows("f", values));
    for_each_page([&](const auto& page) {
        std::string header = "name", row = "x";
        for (const auto& field : page)
            if (field.is_input()) {
                header += std::string(",") + field.id;
                row += "," + shortest_number_text(field.value(values.*page.inputs));
            }
        const computed table = compute(header + "\n" + row + "\n", page.key);
        ASSERT_EQ(table.state, table_computation::state::done) << page.key << ": " << table.refusal;
        const auto rows = table.rows_by_key();
        ASSERT_EQ(rows.size(), 1u);
        std::size_t compared = 0;
        for (const auto& record : records) {
            if (record.size() < 5 || record[1] != page.key || !rows[0].count(record[2]))
                continue;
            // A choice is its row number in the table, its row text in
            // the results' value column with the number in the last.
            const std::string value = record.size() > 6 && !record[6].empty() ? record[6] : record[4];
            EXPECT_EQ(rows[0].at(record[2]), value) << page.key << " " << record[2];
            ++compared;
        }
        EXPECT_EQ(compared + 1, rows[0].size()) << page.key << ": every column but the name compared";
    });
}

// The traffic model's daily total, hour shares and class shares give the
// example's traffic per hour, and so its results.
TEST(RoadTable, TrafficModelLayoutGivesTheSameResults)
{
    // Cars only: 1000, 300 and 100 cars per hour are 12,000 + 1,200 + 800
    // = 14,000 a day.
    road_noise::inputs cars;
    cars.mb_day = cars.mb_evening = cars.mb_night = 0;
    cars.vans_day = cars.vans_evening = cars.vans_night = 0;
    cars.truck_day = cars.truck_evening = cars.truck_night = 0;
    const computed by_hour = compute(road_table(cars));
    ASSERT_EQ(by_hour.state, table_computation::state::done) << by_hour.refusal;
    const std::string model_header = "name,daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,"
                                     "share_mb,share_car,share_vans,share_truck,speed_mb,speed_car,speed_vans,"
                                     "speed_truck\n";
    const computed by_day = compute(model_header + "example,14000," + shortest_number_text(1000.0 / 140) + "," +
                                    shortest_number_text(300.0 / 140) + "," + shortest_number_text(100.0 / 140) +
                                    ",0,100,0,0,50,50,50,50\n");
    ASSERT_EQ(by_day.state, table_computation::state::done) << by_day.refusal;
    EXPECT_EQ(by_day.problem_rows, 0) << (by_day.said.empty() ? "" : by_day.said.back());
    // The inputs that the model does not give are said missing, as in any
    // table.
    EXPECT_TRUE(by_day.said_line("column rt_angle is missing: the example value 180 is used"));
    EXPECT_FALSE(by_day.said_line("column car_day is missing: the example value 1000 is used"));
    EXPECT_EQ(by_day.rows_by_key(), by_hour.rows_by_key());

    // The whole example: per-period class shares, 15,556 vehicles a day; in
    // the semicolon dialect.
    const double hour[3] = {1110, 335, 112};
    const double daily = 1110 * 12 + 335 * 4 + 112 * 8;
    const road_noise::inputs example;
    const double per_class[4][3] = {{example.mb_day, example.mb_evening, example.mb_night},
                                    {example.car_day, example.car_evening, example.car_night},
                                    {example.vans_day, example.vans_evening, example.vans_night},
                                    {example.truck_day, example.truck_evening, example.truck_night}};
    const char* classes[] = {"mb", "car", "vans", "truck"};
    const char* periods[] = {"day", "evening", "night"};
    const auto dutch = [](double value) {
        std::string text = shortest_number_text(value);
        for (char& c : text)
            if (c == '.')
                c = ',';
        return text;
    };
    std::string header = "name;daily_vehicles", row = "example;" + dutch(daily);
    for (int p = 0; p < 3; ++p) {
        header += std::string(";hour_share_") + periods[p];
        row += ";" + dutch(hour[p] / daily * 100);
    }
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 3; ++p) {
            header += std::string(";share_") + classes[c] + "_" + periods[p];
            row += ";" + dutch(per_class[c][p] / hour[p] * 100);
        }
    const computed model = compute(header + "\n" + row + "\n");
    ASSERT_EQ(model.state, table_computation::state::done) << model.refusal;
    const auto rows = model.rows_by_key();
    ASSERT_EQ(rows.size(), 1u);
    // The output reads back in its own dialect.
    table_dialect dialect;
    const auto records = records_of(model.output, &dialect);
    EXPECT_EQ(dialect.separator, ';');
    std::map<std::string, std::string> cells;
    for (std::size_t n = 0; n < records.at(0).size(); ++n)
        cells[records[0][n]] = records.at(1).at(n);
    EXPECT_EQ(cells.at("car_day"), "1000");
    EXPECT_EQ(cells.at("vans_night"), "5");
    EXPECT_EQ(cells.at("rt_total_etmaal"), "59,5");
    EXPECT_EQ(cells.at("rt_total_night"), "49,6");
    EXPECT_EQ(cells.at("rt_back_distance"), "436,7");
}

// Shares that do not add up to 100 are said for each row; the row is
// computed with them as given.
TEST(RoadTable, SharesThatDoNotAddUpAreSaid)
{
    const std::string header = "daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,"
                               "share_vans,share_truck,share_car_day,share_car_evening,share_car_night\n";
    // Row 2: the night's shares add up to 98; row 3: the hour shares give
    // 12 × 6 + 4 × 3 + 8 × 1 = 92 % of the day; row 4: hour shares of a
    // seventh of a day's twelfth and so on, written with four decimals,
    // give 100.0008 %, which is taken as adding up.
    const computed run = compute(header + "10000,6.25,3.125,1.5625,0,0,0,100,100,98\n"
                                          "10000,6,3,1,0,0,0,100,100,100\n"
                                          "14000,7.1429,2.1429,0.7143,0,0,0,100,100,100\n");
    ASSERT_EQ(run.state, table_computation::state::done) << run.refusal;
    EXPECT_EQ(run.rows, 3);
    EXPECT_EQ(run.problem_rows, 2);
    EXPECT_EQ(run.unusable_rows, 0);
    EXPECT_TRUE(run.said_line("row 2: the class shares of the night add up to 98 %, not 100 %"));
    EXPECT_TRUE(run.said_line("row 3: the hour shares give 92 % of the daily vehicles (12 day, 4 evening and 8 "
                              "night hours), not 100 %"));
    const auto rows = run.rows_by_key();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("car_day"), "625");
    EXPECT_EQ(rows[0].at("car_night"), "153"); // 156.25 × 98 %
    EXPECT_NE(rows[0].at("rt_total_etmaal"), "");
}

// Missing columns come from the base calculation or the example figures,
// said once per column; the other inputs are the row's.
TEST(PageTable, MissingColumnsComeFromTheBase)
{
    const std::string table = "car_day,rt_road_surface\n2000,0\n3000,2\n";
    const computed examples = compute(table);
    ASSERT_EQ(examples.state, table_computation::state::done) << examples.refusal;
    // The inputs of the check against a limit, newer than the first
    // calculation files, are taken unsaid.
    std::size_t inputs = 0;
    for (const auto& field : road_noise::fields)
        inputs += field.is_input() && calculation_key_version(field.id) == 1;
    EXPECT_EQ(examples.said.size(), inputs - 2);
    EXPECT_FALSE(examples.said_line("column rt_limit is missing: the example value 48 is used"));
    EXPECT_TRUE(examples.said_line("column rt_distance_observer is missing: the example value 50 is used"));
    EXPECT_TRUE(examples.said_line("column rt_surface_factor is missing: the example value 0.5 is used"));
    EXPECT_EQ(examples.rows, 2);
    EXPECT_EQ(examples.problem_rows, 0);

    calculation base;
    base.road.rt_distance_observer = 25.5;
    base.road.rt_surface_factor = 0.25;
    base.road.car_day = 1;
    base.road.rt_limit = 53;
    const computed based = compute(table, "road", &base);
    ASSERT_EQ(based.state, table_computation::state::done) << based.refusal;
    EXPECT_EQ(based.said.size(), inputs - 2);
    EXPECT_TRUE(based.said_line("column rt_distance_observer is missing: the value 25.5 of base.noisecalc is used"));
    const auto rows = based.rows_by_key();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("rt_distance_observer"), "25.5");
    EXPECT_EQ(rows[0].at("rt_surface_factor"), "0.25");
    EXPECT_EQ(rows[0].at("rt_limit"), "53.0");
    EXPECT_EQ(rows[0].at("car_day"), "2000");
    EXPECT_EQ(rows[1].at("car_day"), "3000");
    EXPECT_EQ(rows[1].at("rt_road_surface"), "2");
    EXPECT_NE(rows[0].at("rt_total_etmaal"), examples.rows_by_key()[0].at("rt_total_etmaal"));

    // In the semicolon dialect the values said have a decimal comma.
    const computed dutch = compute("car_day;rt_road_surface\n2000;0\n");
    EXPECT_TRUE(dutch.said_line("column rt_surface_factor is missing: the example value 0,5 is used"));

    // A table without any column of the page's is all examples, but for
    // the names.
    const computed names = compute("name\nA\nB\n", "wind");
    ASSERT_EQ(names.state, table_computation::state::done) << names.refusal;
    ASSERT_EQ(names.rows_by_key().size(), 2u);
    EXPECT_EQ(names.rows_by_key()[1].at("name"), "B");
    EXPECT_EQ(names.rows_by_key()[1].at("wt_laeq_1"), "37.52");
}

// A header that cannot be meant as it stands is refused with one line.
TEST(PageTable, RefusesHeadersThatCannotBeMeant)
{
    struct refusal {
        std::string table, page, why;
    };
    const std::vector<refusal> refusals = {
        {"name,car_dya\n", "road", "unknown column \u201ccar_dya\u201d: the Road traffic page has no input with that key"},
        {"car_day,car_day\n", "road", "column car_day is given twice (columns 1 and 2)"},
        {"car_day,,car_night\n", "road", "column 2 of the header has no name"},
        {"car_day,rt_total_etmaal\n", "road", "column rt_total_etmaal is a result of the Road traffic page, not an input"},
        {"car_day\n", "roads", "unknown page \u201croads\u201d: the pages are wind, cumulation, industry, railway, road"},
        {"daily_vehicles\n", "wind", "unknown column \u201cdaily_vehicles\u201d: the Wind turbine page has no input "
                                     "with that key"},
        {"speed_car,car_speed_night\n", "road", "columns speed_car and car_speed_night both give Speed of light vehicles, night"},
        {"daily_vehicles,hour_share_day,hour_share_night,share_car\n", "road",
         "the traffic-model columns need a column hour_share_evening as well"},
        {"daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,share_car,share_vans\n", "road",
         "the traffic-model columns need a column share_truck as well"},
        {"daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,share_car,share_vans,share_truck,"
         "car_night\n",
         "road", "column car_night gives vehicles per hour, which the traffic-model columns give as well"},
        {"daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,share_car,share_vans,share_truck,"
         "share_car_night\n",
         "road", "columns share_car and share_car_night both give share_car_night"},
        {"", "road", "the table is empty: it has no header"},
    };
    for (const refusal& r : refusals) {
        const computed run = compute(r.table.empty() ? r.table : r.table + "1,2,3\n", r.page);
        EXPECT_EQ(run.state, table_computation::state::refused) << r.table;
        EXPECT_EQ(run.refusal, r.why);
        EXPECT_EQ(run.output, "") << "nothing written for a refused table";
    }
}

// A cell that cannot be used is said with its row and column; that row's
// results are left empty, the other rows are computed. A value beyond the
// range is held at its end and said.
TEST(PageTable, UnusableCellsLeaveTheirRowsResultsEmpty)
{
    const std::string table = "name,car_day,rt_road_surface,rt_distance_observer\n"
                              "good,1000,1,50\n"           // row 2
                              "letters,abc,1,50\n"         // row 3
                              "far,1000,1,12000\n"         // row 4
                              "surface,1000,7,50\n"        // row 5
                              "half row,1000,0.5,50\n"     // row 6
                              "empty,,1,50\n"              // row 7
                              "comma,1000,1,\"25,5\"\n"    // row 8
                              "long,1000,1,50,9\n"         // row 9
                              ",,,\n"                      // row 10: blank
                              "short,1000\n"               // row 11
                              "=2+5,1000,1,50\n"           // row 12
                              "decimals,1000,1,25.55\n";   // row 13
    const computed run = compute(table);
    ASSERT_EQ(run.state, table_computation::state::done) << run.refusal;
    for (const char* line : {
             "row 3, column car_day: \u201c" "abc\u201d is not a number",
             "row 4, column rt_distance_observer: \u201c" "12000\u201d is above 5000 m; 5000 is used",
             "row 5, column rt_road_surface: \u201c" "7\u201d is not one of the rows 0 to 3",
             "row 6, column rt_road_surface: \u201c" "0.5\u201d is not a row number",
             "row 7, column car_day: the cell is empty",
             "row 8, column rt_distance_observer: \u201c" "25,5\u201d has a decimal comma; this table writes numbers "
             "with a decimal point",
             "row 9: 5 cells where the header names 4: the row is not used",
             "row 11: 2 cells where the header names 4: the row is not used",
             "row 13, column rt_distance_observer: \u201c" "25.55\u201d has more decimals than the field shows; 25.6 "
             "is used",
         })
        EXPECT_TRUE(run.said_line(line)) << line;
    EXPECT_EQ(run.rows, 11);
    EXPECT_EQ(run.problem_rows, 9);
    EXPECT_EQ(run.unusable_rows, 7);

    const auto rows = run.rows_by_key();
    ASSERT_EQ(rows.size(), 11u);
    const auto row = [&](const std::string& name) {
        for (const auto& r : rows)
            if (r.at("name") == name)
                return r;
        ADD_FAILURE() << name;
        return rows[0];
    };
    EXPECT_EQ(row("good").at("rt_total_etmaal"), "59.5");
    EXPECT_EQ(row("decimals").at("rt_distance_observer"), "25.6") << "computed as the window shows it";
    EXPECT_EQ(row("letters").at("car_day"), "") << "an unusable cell is written empty";
    EXPECT_EQ(row("letters").at("rt_distance_observer"), "50.0");
    EXPECT_EQ(row("letters").at("rt_total_etmaal"), "");
    EXPECT_EQ(row("letters").at("eventbox10"), "");
    EXPECT_EQ(row("far").at("rt_distance_observer"), "5000.0");
    EXPECT_NE(row("far").at("rt_total_etmaal"), "") << "a value held at its end is computed";
    EXPECT_EQ(row("surface").at("rt_total_etmaal"), "");
    EXPECT_EQ(row("long").at("car_day"), "");
    EXPECT_EQ(row("long").at("rt_total_etmaal"), "");
    EXPECT_EQ(row("short").at("rt_total_etmaal"), "");
    // A name that a spreadsheet would run as a formula reads back with its
    // apostrophe, and is computed.
    EXPECT_EQ(row("'=2+5").at("rt_total_etmaal"), "59.5");
    EXPECT_NE(run.output.find("\"'=2+5\""), std::string::npos);

    // The traffic-model layout: a cell that cannot be used leaves the
    // traffic it gives empty.
    const computed model = compute("daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,"
                                   "share_car,share_vans,share_truck\n"
                                   "14000,7.142857142857143,x,0.7142857142857143,0,100,0,0\n");
    ASSERT_EQ(model.state, table_computation::state::done) << model.refusal;
    EXPECT_TRUE(model.said_line("row 2, column hour_share_evening: \u201cx\u201d is not a number"));
    const auto model_rows = model.rows_by_key();
    ASSERT_EQ(model_rows.size(), 1u);
    EXPECT_EQ(model_rows[0].at("car_day"), "1000");
    EXPECT_EQ(model_rows[0].at("car_evening"), "");
    EXPECT_EQ(model_rows[0].at("rt_total_etmaal"), "");

    // Values held at the ends of their ranges are said with their units,
    // where they have one, as calculation files say them.
    const computed held = compute("daily_vehicles,hour_share_day,hour_share_evening,hour_share_night,share_mb,"
                                  "share_car,share_vans,share_truck,rt_height_road\n"
                                  "-5,7.142857142857143,3,0.7142857142857143,0,150,0,0,-25\n");
    ASSERT_EQ(held.state, table_computation::state::done) << held.refusal;
    for (const char* line : {
             "row 2, column daily_vehicles: \u201c-5\u201d is below 0; 0 is used",
             "row 2, column share_car: \u201c" "150\u201d is above 100 %; 100 is used",
             "row 2, column rt_height_road: \u201c-25\u201d is below -20 m; -20 is used",
         })
        EXPECT_TRUE(held.said_line(line)) << line;
}

// Strict: the first problem stops the table, and so does a missing column
// when no base gives it.
TEST(PageTable, StrictStopsAtTheFirstProblem)
{
    const std::string table = road_table(road_noise::inputs{});
    std::string second = table.substr(table.find('\n') + 1);
    ASSERT_EQ(second.rfind("example,10,", 0), 0u);
    second.replace(0, 11, "second,abc,");
    const std::string with_letters = table + second;
    const computed stopped = compute(with_letters, "road", nullptr, true);
    EXPECT_EQ(stopped.state, table_computation::state::stopped);
    EXPECT_EQ(stopped.refusal, "row 3, column mb_day: \u201c" "abc\u201d is not a number");

    const computed missing = compute("car_day\n1000\n", "road", nullptr, true);
    EXPECT_EQ(missing.state, table_computation::state::stopped);
    EXPECT_EQ(missing.refusal.rfind("column mb_day is missing", 0), 0u) << missing.refusal;

    const calculation base;
    const computed based = compute("car_day\n1000\n", "road", &base, true);
    EXPECT_EQ(based.state, table_computation::state::done) << based.refusal;
}

// The header in labels with their units, in the order of the keys.
TEST(PageTable, HeaderInLabels)
{
    text_stream in("name,car_day\nA,1\n");
    memory_stream out;
    table_computation::options options;
    options.page_key = "road";
    options.labels = true;
    table_computation run(in.get(), out.get(), options);
    run.start();
    while (run.step(100) == table_computation::state::running) {
    }
    const auto records = records_of(out.text());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at(0), "Name");
    EXPECT_EQ(records[0].at(1), "Motorcycles per hour, day (vehicles/h)");
    EXPECT_EQ(records[0].at(records[0].size() - 1), "Distance to background (m)");
    EXPECT_EQ(records[0].size(), records[1].size());
}

} // namespace
