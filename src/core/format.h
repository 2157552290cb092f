// Results as text: the printf-style format of each result of a page, said
// once in the page's result list, and the formatting of a number in the
// user's locale (the window) or in the C locale (files and CSV).
#pragma once

#include "core/limit_check.h"

#include <cstddef>
#include <optional>
#include <string>

// Large enough for any double in any of the formats used ("%.2f" of the
// largest finite double takes 313 characters).
constexpr std::size_t nc_text_size = 400;

// A number as text with a printf-style format (one double argument), in the
// current locale: a decimal comma where the user's language writes one. A
// value that is not a number is written "nan", without a sign.
std::string nc_format(const char* format, double value);

// The same in the C locale: always a decimal point.
std::string nc_format_c(const char* format, double value);

// A number in the current locale (c_locale false) or in the C locale.
inline std::string nc_format_for(bool c_locale, const char* format, double value)
{
    return c_locale ? nc_format_c(format, value) : nc_format(format, value);
}

// The kinds of result a page shows:
// - number: a number, always shown;
// - kept_number: a number, or nothing when the page leaves the shown text
//   as it was;
// - swatch: a colour "#RRGGBB", or empty when the page leaves the colour
//   as it was;
// - text: a fixed text;
// - check: a figure of the check against a limit, a number or a text (see
//   limit_check::figure_text).
enum class result_kind { number, kept_number, swatch, text, check };

// One result of a page as its results list describes it.
template <class Results> struct result_format {
    const char* id;
    const char* format; // printf-style, for numbers; null for the others
    result_kind kind;
    // The text that the result shows, formatted in the current locale
    // (c_locale false) or in the C locale; nothing when the shown text or
    // colour is left as it was.
    std::optional<std::string> (*shown)(const Results& results, bool c_locale);
    // A number's value; nothing for a kept number not computed, a swatch,
    // a text and a figure of the check.
    std::optional<double> (*number)(const Results& results);
    // A figure of the check against a limit; null for the others.
    const limit_check::figure* (*check)(const Results& results) = nullptr;
};

// Expansions of a page's results list,
//   PAGE_RESULTS(NUMBER, KEPT, SWATCH, TEXT, CHECK)
// with NUMBER(id, format), KEPT(id, format), SWATCH(id), TEXT(id) and
// CHECK(id), into
// the members of the page's `results` struct and, within the page's
// namespace, into its table of formats.
#define NC_RESULT_MEMBER_NUMBER(id, format) double id = 0;
#define NC_RESULT_MEMBER_KEPT(id, format) std::optional<double> id;
#define NC_RESULT_MEMBER_STRING(id) std::string id;
#define NC_RESULT_MEMBER_CHECK(id) limit_check::figure id;

#define NC_RESULT_FORMAT_NUMBER(id, format)                                    \
    {#id, format, result_kind::number,                                         \
     [](const results& r, bool c_locale) -> std::optional<std::string> {       \
         return nc_format_for(c_locale, format, r.id);                         \
     },                                                                        \
     [](const results& r) -> std::optional<double> { return r.id; }},
#define NC_RESULT_FORMAT_KEPT(id, format)                                      \
    {#id, format, result_kind::kept_number,                                    \
     [](const results& r, bool c_locale) -> std::optional<std::string> {       \
         if (!r.id)                                                            \
             return std::nullopt;                                              \
         return nc_format_for(c_locale, format, *r.id);                        \
     },                                                                        \
     [](const results& r) -> std::optional<double> { return r.id; }},
#define NC_RESULT_FORMAT_SWATCH(id)                                            \
    {#id, nullptr, result_kind::swatch,                                        \
     [](const results& r, bool) -> std::optional<std::string> {                \
         if (r.id.empty())                                                     \
             return std::nullopt;                                              \
         return r.id;                                                          \
     },                                                                        \
     [](const results&) -> std::optional<double> { return std::nullopt; }},
#define NC_RESULT_FORMAT_TEXT(id)                                              \
    {#id, nullptr, result_kind::text,                                          \
     [](const results& r, bool) -> std::optional<std::string> { return r.id; }, \
     [](const results&) -> std::optional<double> { return std::nullopt; }},
#define NC_RESULT_FORMAT_CHECK(id)                                             \
    {#id, nullptr, result_kind::check,                                         \
     [](const results& r, bool c_locale) -> std::optional<std::string> {       \
         return limit_check::figure_text(r.id, c_locale);                      \
     },                                                                        \
     [](const results&) -> std::optional<double> { return std::nullopt; },     \
     [](const results& r) -> const limit_check::figure* { return &r.id; }},

// The four results of a check against a limit, CHECK(id) each, by the
// page's prefix and the suffix of the level checked (which may be empty).
#define NC_LIMIT_CHECK_RESULTS(CHECK, prefix, suffix)                          \
    CHECK(prefix##_assessed##suffix) CHECK(prefix##_margin##suffix)            \
    CHECK(prefix##_verdict##suffix) CHECK(prefix##_distance_limit##suffix)

// The members and the table of a results list.
#define NC_RESULT_MEMBERS(LIST)                                                \
    LIST(NC_RESULT_MEMBER_NUMBER, NC_RESULT_MEMBER_KEPT,                       \
         NC_RESULT_MEMBER_STRING, NC_RESULT_MEMBER_STRING, NC_RESULT_MEMBER_CHECK)
#define NC_RESULT_FORMATS(LIST)                                                \
    inline const result_format<results> result_formats[] = {                   \
        LIST(NC_RESULT_FORMAT_NUMBER, NC_RESULT_FORMAT_KEPT,                   \
             NC_RESULT_FORMAT_SWATCH, NC_RESULT_FORMAT_TEXT, NC_RESULT_FORMAT_CHECK)};
