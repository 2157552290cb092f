/*
 * Splits delimited text into records of cells, and joins cells into records in a given dialect.
 * read_header() comes before read_record(), since it settles the separator and skips the byte
 * order mark; both then go through read(), which takes its bytes from the buffer that fill() tops
 * up. The writer gathers one record in memory and hands it to the stream in end_record(). A stream
 * error on either side sets a flag that is not cleared again. read_table_number() interprets a
 * cell by the dialect's decimal mark.
 */
#include "io/table.h"

#include <glib.h>

#include <cerrno>
#include <cstring>

#include "core/translation.h"

namespace {

constexpr std::size_t read_size = 64 * 1024;
constexpr const char byte_order_mark[] = "\xEF\xBB\xBF";

} // namespace

// Counts the candidate separators outside quotes; a doubled quote toggles twice and so changes
// nothing. “a;b,c;d” has two semicolons against one comma and is taken as semicolon. A tie between
// tabs and semicolons goes to the tab, a tie with commas to the comma, as does a line with no
// separator at all.
table_dialect table_dialect_of_line(std::string_view line)
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == '\t')
            ++tabs;
    }
    if (tabs > commas && tabs >= semicolons)
        return table_dialect::tab();
    if (semicolons > commas)
        return table_dialect::semicolon();
    return table_dialect::comma();
}

table_reader::table_reader(std::FILE* in) : in_(in) { buffer_.reserve(read_size); }

// Appends the next block after the bytes not yet taken and returns whether any came. Positions
// into the buffer shift by at_, so an index held across a call stays right only while at_ is 0, as
// in read_header().
bool table_reader::fill()
{
    if (failed_ || std::feof(in_))
        return false;
    // What was taken is dropped; what was not (while the header is looked
    // at) is kept.
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + read_size);
    const std::size_t got = std::fread(&buffer_[had], 1, read_size, in_);
    buffer_.resize(had + got);
    if (got == 0 && std::ferror(in_)) {
        failed_ = true;
        problem_ = format_text(_("the table cannot be read: %s"), g_strerror(errno));
    }
    return got > 0;
}

// The cast keeps a byte of 0xFF apart from EOF, which is negative.
int table_reader::next()
{
    if (at_ == buffer_.size() && !fill())
        return EOF;
    return static_cast<unsigned char>(buffer_[at_++]);
}

int table_reader::peek()
{
    if (at_ == buffer_.size() && !fill())
        return EOF;
    return static_cast<unsigned char>(buffer_[at_]);
}

table_reader::outcome table_reader::read_header(std::vector<std::string>& cells)
{
    // The first line whole in the buffer, to find the dialect from it: up to
    // its first line break outside quotes.
    std::size_t end = 0;
    bool quoted = false;
    for (;;) {
        // Resumes where it stopped after each fill(), with the quote state carried over, so a
        // header longer than one block is scanned just once.
        while (end < buffer_.size() && (quoted || (buffer_[end] != '\n' && buffer_[end] != '\r'))) {
            if (buffer_[end] == '"')
                quoted = !quoted;
            ++end;
        }
        if (end < buffer_.size() || !fill())
            break;
    }
    // Returns before read(), which would clear the problem that fill() has set.
    if (failed_)
        return outcome::failed;
    if (buffer_.compare(0, 3, byte_order_mark) == 0) {
        dialect_.byte_order_mark = true;
        at_ = 3;
    }
    // The next assignment replaces the whole dialect, so the mark found above is carried across
    // it.
    const bool mark = dialect_.byte_order_mark;
    dialect_ = table_dialect_of_line(std::string_view(buffer_).substr(at_, end - at_));
    dialect_.byte_order_mark = mark;
    dialect_.crlf = end + 1 < buffer_.size() && buffer_[end] == '\r' && buffer_[end + 1] == '\n';
    return read(cells);
}

table_reader::outcome table_reader::read_record(std::vector<std::string>& cells) { return read(cells); }

// Reuses the strings already in `cells` to spare allocations; `count` tells how many belong to
// this record. A blank line gives a record of one empty cell.
table_reader::outcome table_reader::read(std::vector<std::string>& cells)
{
    problem_.clear();
    std::size_t count = 0;
    const auto cell = [&]() -> std::string& {
        if (count == cells.size())
            cells.emplace_back();
        std::string& text = cells[count++];
        text.clear();
        return text;
    };
    // The end of input is tested before a record is counted, so a line break at the end of the
    // table does not start another record.
    int c = next();
    if (c == EOF) {
        cells.clear();
        return failed_ ? outcome::failed : outcome::end;
    }
    ++records_;
    std::string* text = &cell();
    for (;; c = next()) {
        if (c == EOF)
            break;
        // A quote opens a quoted cell only while the cell is empty; later in a cell it is an
        // ordinary character. Inside, “a""b” is read as a"b, and separators and line breaks are
        // kept as text.
        if (c == '"' && text->empty()) {
            // A quoted cell: up to the quote that is not doubled.
            for (;;) {
                c = next();
                if (c == EOF) {
                    if (!failed_)
                        problem_ = _("the table ends inside a quoted cell: it is truncated");
                    cells.resize(count);
                    return outcome::failed;
                }
                if (c == '"') {
                    if (peek() != '"')
                        break;
                    next();
                }
                text->push_back(static_cast<char>(c));
            }
            // The record is still delivered: in “"ab"cd” the rest is appended, giving abcd, and
            // the problem names the cell, counted from 1. Only the first such cell of a record is
            // reported.
            const int after = peek();
            if (after != EOF && after != dialect_.separator && after != '\n' && after != '\r' && problem_.empty())
                problem_ = format_text(_("cell %s goes on after its closing quote"), std::to_string(count));
            continue;
        }
        if (c == dialect_.separator) {
            text = &cell();
            continue;
        }
        if (c == '\n')
            break;
        // A lone carriage return ends the record too; with a line feed after it, the pair counts
        // as one break.
        if (c == '\r') {
            if (peek() == '\n')
                next();
            break;
        }
        text->push_back(static_cast<char>(c));
    }
    // Drops cells left over from a longer record before this one.
    cells.resize(count);
    if (failed_)
        return outcome::failed;
    return outcome::record;
}

table_writer::table_writer(std::FILE* out, const table_dialect& dialect) : out_(out), dialect_(dialect) {}

void table_writer::separate()
{
    if (!first_cell_)
        record_ += dialect_.separator;
    first_cell_ = false;
}

void table_writer::text(std::string_view text)
{
    separate();
    // A spreadsheet may run a cell with such a start as a formula, so =A1 is written as "'=A1".
    // strchr also finds the terminating zero of its list, hence the separate test for '\0'.
    const bool formula = !text.empty() && std::strchr("=+-@\t\r", text.front()) && text.front() != '\0';
    const char special[] = {dialect_.separator, '"', '\r', '\n', '\0'};
    const bool quoted = formula || text.find_first_of(special) != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) {
        record_ += text;
        return;
    }
    record_ += '"';
    if (formula)
        record_ += '\'';
    for (char c : text) {
        if (c == '"')
            record_ += '"';
        record_ += c;
    }
    record_ += '"';
}

// Takes a number written with a decimal point and adds no quotes or apostrophe, so that -5 stays a
// number where text() would mark it as text. Only the part from `from` on is changed: points in
// earlier cells of the record stay.
void table_writer::number(std::string_view c_text)
{
    separate();
    const std::size_t from = record_.size();
    record_ += c_text;
    if (dialect_.decimal_mark != '.')
        for (std::size_t n = from; n < record_.size(); ++n)
            if (record_[n] == '.')
                record_[n] = dialect_.decimal_mark;
}

void table_writer::empty() { separate(); }

bool table_writer::end_record()
{
    // The mark belongs at the start of the output only, so it goes before the first record and no
    // other.
    if (first_record_ && dialect_.byte_order_mark)
        record_.insert(0, byte_order_mark);
    first_record_ = false;
    record_ += dialect_.crlf ? "\r\n" : "\n";
    if (std::fwrite(record_.data(), 1, record_.size(), out_) != record_.size())
        failed_ = true;
    record_.clear();
    first_cell_ = true;
    return !failed_;
}

bool table_writer::finish()
{
    // Buffered output may fail only when flushed, so success is known here and not at the last
    // end_record().
    if (std::fflush(out_) != 0 || std::ferror(out_))
        failed_ = true;
    return !failed_;
}

table_number read_table_number(std::string_view cell, const table_dialect& dialect)
{
    std::size_t begin = 0, end = cell.size();
    while (begin < end && g_ascii_isspace(cell[begin]))
        ++begin;
    while (end > begin && g_ascii_isspace(cell[end - 1]))
        --end;
    if (begin == end)
        return {table_number::empty, 0};
    std::string text(cell.substr(begin, end - begin));
    const char other = dialect.decimal_mark == '.' ? ',' : '.';
    const bool has_own = text.find(dialect.decimal_mark) != std::string::npos;
    const bool has_other = text.find(other) != std::string::npos;
    // With a decimal comma, “12.5” is reported as other_mark when it would be a number with the
    // marks exchanged, so that the caller can tell it from plain text. No value is returned for
    // it.
    if (has_other && !has_own) {
        std::string swapped = text;
        for (char& c : swapped)
            if (c == other)
                c = '.';
        if (read_number_text(swapped).kind != number_reading::not_number)
            return {table_number::other_mark, 0};
        return {table_number::not_number, 0};
    }
    // Both marks in one cell, as in “1.234,5”, are refused rather than taken as digit grouping.
    if (has_other)
        return {table_number::not_number, 0};
    if (dialect.decimal_mark != '.')
        for (char& c : text)
            if (c == dialect.decimal_mark)
                c = '.';
    const number_reading read = read_number_text(text);
    switch (read.kind) {
    case number_reading::number:
        return {table_number::number, read.value};
    case number_reading::too_large:
        return {table_number::too_large, read.value};
    case number_reading::not_number:
        break;
    }
    return {table_number::not_number, 0};
}

// Empty cells and those with the other mark become not_number here, so a caller that treats them
// differently must look at the table_number first.
number_reading as_number_reading(const table_number& number)
{
    switch (number.kind) {
    case table_number::number:
        return {number_reading::number, number.value};
    case table_number::too_large:
        return {number_reading::too_large, number.value};
    case table_number::empty:
    case table_number::other_mark:
    case table_number::not_number:
        break;
    }
    return {number_reading::not_number, 0};
}
