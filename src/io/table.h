// Tables as spreadsheets write them: one record per line, cells separated by
// a comma (numbers with a decimal point), a semicolon (numbers with a decimal
// comma, as Dutch and German spreadsheets write them) or a tab. A cell may be
// quoted with double quotes, and then holds separators, line breaks and
// doubled quotes. UTF-8, with or without a byte-order mark; lines end in LF
// or CR LF. A table is read and written one record at a time, so that its
// size does not matter.
#pragma once

#include "io/number_text.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// How a table writes its cells and numbers.
struct table_dialect {
    char separator = ',';
    char decimal_mark = '.';
    bool byte_order_mark = false; // the text begins with U+FEFF
    bool crlf = false;            // lines end in CR LF

    static table_dialect comma() { return {',', '.', false, false}; }
    static table_dialect semicolon() { return {';', ',', false, false}; }
    static table_dialect tab() { return {'\t', '.', false, false}; }
};

// The dialect of a table from its first line (without the byte-order mark):
// the separator that it holds most often outside quotes, a comma when it
// holds none. The line end and the mark are not part of the line.
table_dialect table_dialect_of_line(std::string_view line);

// Reads a table from a stream that stays open and is not owned. The
// records' cells are read into a list of the caller's, which keeps its
// memory from one record to the next.
class table_reader {
public:
    explicit table_reader(std::FILE* in);
    table_reader(const table_reader&) = delete;
    table_reader& operator=(const table_reader&) = delete;

    enum class outcome {
        record, // a record was read
        end,    // no more records
        failed, // a read error or a table that ends inside a quoted cell: problem() says which
    };

    // Reads the first record, the header, and finds the dialect from it.
    outcome read_header(std::vector<std::string>& cells);
    // Reads the next record. A line without any character gives one empty
    // cell.
    outcome read_record(std::vector<std::string>& cells);

    const table_dialect& dialect() const { return dialect_; }
    // The number of the record read last, counted as a spreadsheet numbers
    // its rows: the header is 1.
    long record_number() const { return records_; }
    // What went wrong in the last read that failed, or what is odd in the
    // record read last (a quoted cell that goes on after its closing quote);
    // empty otherwise.
    const std::string& problem() const { return problem_; }

private:
    int next();      // the next byte, or EOF
    int peek();      // the next byte without taking it, or EOF
    bool fill();     // reads more into the buffer; false at the end or on an error
    outcome read(std::vector<std::string>& cells);

    std::FILE* in_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool failed_ = false;
    table_dialect dialect_;
    long records_ = 0;
    std::string problem_;
};

// Writes a table, a record at a time, to a stream that stays open and is not
// owned. A text cell is quoted when it holds the separator, a double quote, a
// line break or spaces at either end; a text cell that begins with =, +, -,
// @, a tab or a carriage return, which a spreadsheet would take for a
// formula, is written with an apostrophe before it inside quotes. A number
// cell is written as the number it is, with the dialect's decimal mark.
class table_writer {
public:
    table_writer(std::FILE* out, const table_dialect& dialect);
    table_writer(const table_writer&) = delete;
    table_writer& operator=(const table_writer&) = delete;

    void text(std::string_view text);
    // A number as the C locale writes it ("12.5", "-3", "inf", "nan").
    void number(std::string_view c_text);
    void empty();
    // Writes the record's cells and its line end; false on a write error.
    bool end_record();
    // Flushes the stream; false when any write failed.
    bool finish();

    const table_dialect& dialect() const { return dialect_; }

private:
    void separate();

    std::FILE* out_;
    table_dialect dialect_;
    std::string record_;
    bool first_cell_ = true;
    bool first_record_ = true;
    bool failed_ = false;
};

// What a cell of a table says as a number.
struct table_number {
    enum outcome {
        number,     // a finite number
        too_large,  // a number beyond the doubles; value is an infinity of its sign
        empty,      // nothing but spaces
        other_mark, // a number, but with the decimal mark that this table does not write
        not_number, // anything else
    } kind;
    double value; // for number and too_large
};

// Reads a cell written in the dialect: a decimal point, or a decimal comma in
// the semicolon dialect, with an optional exponent and spaces around it; in
// the C locale whatever the user's. A number with a decimal point in a table
// of decimal commas (or the other way round) is other_mark: which one is
// meant cannot be told ("1.000" may be one thousand).
table_number read_table_number(std::string_view cell, const table_dialect& dialect);

// The same reading as a calculation file's number: not_number for an empty
// cell or one of the other decimal mark.
number_reading as_number_reading(const table_number& number);
