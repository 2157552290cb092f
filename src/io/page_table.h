// A table of scenarios of one page: a row per scenario, a column per input
// by its key in calculation files, and an optional column `name` passed
// through. What the table lacks comes from a base calculation or the example
// figures. Each row is computed as a calculation file with the same values
// is computed, into a record of the name, every input as used and every
// result of the page.
//
// The road page also reads a traffic model's layout: `daily_vehicles`
// (motor vehicles per 24 hours), `hour_share_day`, `hour_share_evening`,
// `hour_share_night` (percent of the 24-hour total in each hour of the
// period) and the class shares `share_mb`, `share_car`, `share_vans`,
// `share_truck` (percent of the traffic in every period) or per period
// (`share_car_night`). A class's vehicles per hour in a period are
// daily_vehicles × hour share / 100 × class share / 100. On the road page
// `speed_<class>` gives a class's speed in every period.
#pragma once

#include "core/calculation.h"
#include "io/table.h"

#include <optional>
#include <string>
#include <vector>

// One row of a table as read.
struct table_row {
    long number = 0;    // the row as a spreadsheet numbers it: the header is 1
    bool blank = false; // every cell empty: no scenario, nothing written for it
    // False when a cell cannot be used (not a number, a choice out of its
    // rows, a record with too many or too few cells): its results are left
    // empty.
    bool usable = true;
    std::string name;
    // The base calculation with the row's cells in the page's inputs: the
    // inputs as used.
    calculation values;
    // One flag per field of the page: true for an input whose cell could not
    // be used; it is written empty.
    std::vector<bool> unused;
    // What was not taken as given, one line each:
    // `row 17, column car_day: “abc” is not a number`.
    std::vector<std::string> problems;
};

struct page_table_opening;

class page_table {
public:
    // The keys of the pages that tables can compute, in the window's order.
    static std::vector<std::string> page_keys();

    // The columns of a table with this header on the page `page_key`. A
    // missing input takes the value of `base` (named `base_name` in what is
    // said), or the example figure when `base` is null. Refuses an unknown
    // page, an unknown column, a column given twice, a column without a name
    // between named ones, and an incomplete or contradictory traffic-model
    // layout.
    static page_table_opening open(const std::string& page_key, const std::vector<std::string>& header,
                                   const table_dialect& dialect, const calculation* base = nullptr,
                                   const std::string& base_name = {});

    // Reads one record (row `number`) into `row`, which keeps its memory
    // from one row to the next. `record_problem` is what the reader found
    // odd in the record, if anything.
    void read_row(const std::vector<std::string>& cells, long number, table_row& row,
                  const std::string& record_problem = {}) const;

    // The header of the output: `name`, every input's key, every result's
    // key; with `labels`, the field labels in the user's language (with
    // their units) instead.
    // Both return false on a write error.
    bool write_header(table_writer& out, bool labels) const;
    // Computes a usable row with the page's computation from a fresh start,
    // as the results of a calculation file are computed, and writes its
    // record: the name, every input as used, every result; an unusable row
    // has its results empty.
    bool write_row(table_writer& out, const table_row& row) const;

    // The same cells without the name and the line end, for a record that
    // joins several pages.
    void write_header_cells(table_writer& out, bool labels) const;
    void write_cells(table_writer& out, const table_row& row) const;

    // The columns of every input of a page: a calculation's values as a row
    // (see row_of).
    static page_table whole_page(int page_index, const table_dialect& dialect);
    // A row of a whole calculation's values, used as they are.
    static void row_of(const calculation& values, std::size_t field_count, table_row& row);
    std::size_t field_count() const { return field_count_; }

    const std::string& page_key() const { return page_key_; }
    bool traffic_model() const { return model_; }

private:
    page_table() = default;

    enum class role { none, name, field, daily, hour_share, class_share, class_speed };
    struct column {
        role kind = role::none;
        std::string key;
        int field = -1;   // role::field: the index in the page's fields
        int vehicle = -1; // class_share, class_speed
        int period = -1;  // hour_share; class_share when per period; -1 for every period
    };

    template <class Page> void read_row_on(const Page& page, const std::vector<std::string>& cells, table_row& row) const;
    template <class Page> void write_cells_on(const Page& page, table_writer& out, const table_row& row) const;

    int page_index_ = -1;
    std::string page_key_;
    table_dialect dialect_;
    calculation base_;
    std::size_t field_count_ = 0;
    std::vector<column> columns_;
    std::size_t named_columns_ = 0; // the columns up to the last that has a name
    bool model_ = false;
    // The road's fields of vehicles per hour and of speeds by class and
    // period.
    int intensity_field_[4][3] = {};
    int speed_field_[4][3] = {};
};

struct page_table_opening {
    // The table's columns on the page, or nothing when the header is refused.
    std::optional<page_table> table;
    std::string refusal; // one line naming what is refused
    // One line per input that no column gives, with the value used instead.
    std::vector<std::string> missing;
};

// A whole table computed from a stream into another, a slice of rows at a
// time: the command line runs it to the end, the window a slice per turn of
// its main loop. Neither stream is owned; the output is written as records
// are computed (through a temporary file that the caller puts in place once
// finish() succeeds).
class table_computation {
public:
    struct options {
        std::string page_key;
        const calculation* base = nullptr; // null: the example figures
        std::string base_name;             // how the base is named in what is said
        bool labels = false;               // the header in labels rather than keys
        // Stop at the first row with a problem, and at a missing column when
        // no base is given.
        bool strict = false;
    };

    table_computation(std::FILE* in, std::FILE* out, options chosen);

    enum class state {
        running,  // more rows to come
        done,     // every row computed and the output flushed
        refused,  // the header (or an empty or unreadable table) refused: refusal() says why
        stopped,  // strict, and a row had a problem: nothing is to be kept
        failed,   // reading or writing failed: refusal() says why
    };

    // Reads the header and writes the output's header. Lines said about the
    // columns (the missing ones) are in said().
    state start();
    // Computes up to `rows` more rows.
    state step(long rows);
    state current() const { return state_; }

    // The lines said by the last start() (the missing columns) or step()
    // (each row's problems), in order; the caller takes them before the
    // next step, so that they do not pile up over a long table.
    const std::vector<std::string>& said() const { return said_; }
    const std::string& refusal() const { return refusal_; }
    long rows() const { return rows_; }                  // rows computed (blank ones not counted)
    long rows_with_problems() const { return problem_rows_; }
    long unusable_rows() const { return unusable_rows_; } // rows whose results are empty
    const table_dialect& dialect() const { return reader_.dialect(); }

private:
    state fail(state how, std::string why);

    table_reader reader_;
    std::FILE* out_;
    options options_;
    std::optional<table_writer> writer_;
    std::optional<page_table> table_;
    std::vector<std::string> cells_;
    table_row row_;
    std::vector<std::string> said_;
    std::string refusal_;
    state state_ = state::running;
    long rows_ = 0, problem_rows_ = 0, unusable_rows_ = 0;
};
