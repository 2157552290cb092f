/*
 * Builds records of separated values: csv_record joins the fields that csv_field quotes where
 * needed, and nothing is kept between calls.
 */
#include "io/csv.h"

std::string csv_field(const csv_cell& cell, char separator)
{
    const std::string& text = cell.text;
    const bool formula = !cell.number && !text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos;
    const bool quoted = formula || text.find_first_of(std::string("\"\r\n") + separator) != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    // The apostrophe goes inside the quotes: the text =1+2 becomes "'=1+2", while a cell marked as
    // a number keeps -5 as it is.
    std::string field = formula ? "\"'" : "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::string csv_record(const std::vector<csv_cell>& cells, char separator)
{
    std::string record;
    for (std::size_t n = 0; n < cells.size(); ++n) {
        if (n > 0)
            record += separator;
        record += csv_field(cells[n], separator);
    }
    return record + "\n";
}
