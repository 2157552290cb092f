#include "io/number_text.h"

#include "core/common.h"

#include <glib.h>

#include <cmath>
#include <cstdlib>

namespace {

// A double with a printf-style format, in the C locale.
std::string formatted(const char* format, double value)
{
    char buffer[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_formatd(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string with_digits(char conversion, int digits, double value)
{
    char format[8];
    g_snprintf(format, sizeof format, "%%.%d%c", digits, conversion);
    return formatted(format, value);
}

bool reads_back(const std::string& text, double value)
{
    const double back = g_ascii_strtod(text.c_str(), nullptr);
    return nc_same_bits(back, value);
}

} // namespace

std::string shortest_number_text(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    // The fewest significant digits that read back; 17 read back to any
    // double.
    int digits = 1;
    while (digits < 17 && !reads_back(with_digits('g', digits, value), value))
        ++digits;
    // Whole numbers up to 17 digits are written out, their digits followed
    // by zeros: "100", not "1e+02".
    const std::string scientific = with_digits('e', digits - 1, value);
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    if (exponent < digits || exponent >= 17)
        return with_digits('g', digits, value);
    std::string whole = value < 0 ? "-" : "";
    for (std::size_t n = 0; n < e; ++n)
        if (g_ascii_isdigit(scientific[n]))
            whole += scientific[n];
    return whole + std::string(exponent + 1 - digits, '0');
}

number_reading read_number_text(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && g_ascii_isspace(text[begin]))
        ++begin;
    while (end > begin && g_ascii_isspace(text[end - 1]))
        --end;
    const std::string number = text.substr(begin, end - begin);

    // An optional sign, digits with at most one decimal point (at least one
    // digit), then an optional exponent with its own sign and digits.
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < number.size() && g_ascii_isdigit(number[at]))
            ++at;
        return at - from;
    };
    if (at < number.size() && (number[at] == '+' || number[at] == '-'))
        ++at;
    std::size_t mantissa = digits();
    if (at < number.size() && number[at] == '.') {
        ++at;
        mantissa += digits();
    }
    bool sound = mantissa > 0;
    if (sound && at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        if (at < number.size() && (number[at] == '+' || number[at] == '-'))
            ++at;
        sound = digits() > 0;
    }
    if (!sound || at != number.size())
        return {number_reading::not_number, 0};

    const double value = g_ascii_strtod(number.c_str(), nullptr);
    if (std::isinf(value))
        return {number_reading::too_large, value};
    return {number_reading::number, value};
}
