/*
 * Builds CSV records, quoting only the fields that need it.
 */
#include "io/csv.h"

std::string csv_field(const std::string& text)
{
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    std::string field = "\"";
    for (char c : text) {
        // Doubled so that it does not end the field: a"b becomes "a""b".
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::string csv_record(const std::vector<std::string>& fields)
{
    std::string record;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        // Commas go between fields only, so an empty list gives just the line break.
        if (n > 0)
            record += ',';
        record += csv_field(fields[n]);
    }
    return record + "\n";
}
