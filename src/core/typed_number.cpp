/*
 * Reads typed numbers by rewriting them into the plain form that std::from_chars takes, whatever
 * the locale. read_typed_number() strips spaces and sign, splits off the exponent and leaves the
 * rest to read_mantissa(), which returns bare digits, with grouped_digits() taking out the
 * separators. The parts are then joined again and converted, and the sign is applied last. Text
 * that fits no form ends in an empty result at the step that notices it.
 */
#include "typed_number.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

number_notation current_number_notation()
{
    // These strings belong to the C library and later calls may change them, so the notation holds
    // copies.
    const std::lconv* conventions = std::localeconv();
    number_notation notation;
    // An empty point keeps the default: read_mantissa() would find an empty one twice in any text
    // and reject every number.
    if (conventions->decimal_point && *conventions->decimal_point)
        notation.decimal_point = conventions->decimal_point;
    if (conventions->thousands_sep)
        notation.group_separator = conventions->thousands_sep;
    return notation;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True for empty text as well, which lets ".5" and "5." through; callers that need a digit test
// for emptiness themselves.
bool all_digits(std::string_view text)
{
    for (char c : text)
        if (!is_digit(c))
            return false;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const char* const space = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The digits of an integer part written with digit groups: a first group of
// one to three digits not starting with 0, then groups of exactly three.
// Empty when the text is no such grouping.
std::string grouped_digits(std::string_view text, std::string_view separator)
{
    if (separator.empty())
        return {};
    std::string digits;
    std::size_t groups = 0;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        const std::string_view group = text.substr(at, end == std::string_view::npos ? end : end - at);
        const bool first = groups == 0;
        // With "." as separator "1.234.567" gives "1234567", while "0.500" fails on its leading
        // zero and "1.23" on its last group. A separator at either end leaves an empty group,
        // which fails too.
        if (!all_digits(group) || group.empty() || (first && (group.size() > 3 || group[0] == '0')) ||
            (!first && group.size() != 3))
            return {};
        digits += group;
        ++groups;
        if (end == std::string_view::npos)
            break;
        at = end + separator.size();
    }
    // A single group holds no separator, so it is not a grouping.
    return groups > 1 ? digits : std::string();
}

// Integer part and fraction of a mantissa, as plain digits.
struct mantissa {
    std::string whole;
    std::string fraction;
};

std::optional<mantissa> read_mantissa(std::string_view text, const number_notation& notation)
{
    const std::string_view point = notation.decimal_point;
    const auto at = text.find(point);
    if (at != std::string_view::npos) {
        if (text.find(point, at + point.size()) != std::string_view::npos)
            return std::nullopt;
        const std::string_view whole = text.substr(0, at);
        const std::string_view fraction = text.substr(at + point.size());
        if (!all_digits(fraction))
            return std::nullopt;
        if (all_digits(whole))
            return mantissa{std::string(whole), std::string(fraction)};
        std::string digits = grouped_digits(whole, notation.group_separator);
        if (digits.empty())
            return std::nullopt;
        return mantissa{digits, std::string(fraction)};
    }
    if (all_digits(text))
        return mantissa{std::string(text), {}};
    std::string digits = grouped_digits(text, notation.group_separator);
    if (!digits.empty())
        return mantissa{digits, {}};
    // A decimal point where the notation writes something else.
    if (point != ".") {
        // Tried last, so a grouping wins: where "." groups and "," is the point, "1.234" has
        // already been read as 1234, and only a text such as "1.23" gets here.
        const auto dot = text.find('.');
        if (dot != std::string_view::npos && all_digits(text.substr(0, dot)) &&
            all_digits(text.substr(dot + 1)))
            return mantissa{std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
    }
    return std::nullopt;
}

} // namespace

// With "," as point and "." as separator, "-1.234,5e3" becomes "1234.5e3" and returns -1234500.
std::optional<double> read_typed_number(std::string_view text, const number_notation& notation)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    } else if (text.substr(0, 3) == "\u2212") { // the minus sign
        negative = true;
        // The sign takes three bytes in UTF-8.
        text.remove_prefix(3);
    }

    std::string_view exponent;
    const auto e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        exponent = text.substr(e + 1);
        text = text.substr(0, e);
        std::string_view exponent_digits = exponent;
        if (!exponent_digits.empty() && (exponent_digits[0] == '-' || exponent_digits[0] == '+'))
            exponent_digits.remove_prefix(1);
        if (exponent_digits.empty() || !all_digits(exponent_digits))
            return std::nullopt;
    }

    const std::optional<mantissa> parts = read_mantissa(text, notation);
    // Empty text, a sign alone and a lone decimal point all end here, having no digit.
    if (!parts || (parts->whole.empty() && parts->fraction.empty()))
        return std::nullopt;

    std::string plain = parts->whole.empty() ? "0" : parts->whole;
    if (!parts->fraction.empty())
        plain += "." + parts->fraction;
    if (!exponent.empty())
        plain += "e" + std::string(exponent);

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one follows from the
        // place of the first significant digit and the exponent.
        const std::string digits = parts->whole + parts->fraction;
        const auto first = digits.find_first_not_of('0');
        // The power of ten just above the first significant digit: 1 for "1", -2 for "0.001". So
        // 1e400 gives 1 + 400, above zero and infinite, and 1e-400 gives 1 - 400, hence zero.
        long place = static_cast<long>(parts->whole.size()) - static_cast<long>(first);
        long shift = 0;
        // std::from_chars takes no leading plus for an integer, so it is skipped.
        std::from_chars(exponent.data() + (!exponent.empty() && exponent[0] == '+'),
                        exponent.data() + exponent.size(), shift);
        if (exponent.size() > 7) // beyond any double either way
            shift = exponent[0] == '-' ? -100000 : 100000;
        value = place + shift > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}
