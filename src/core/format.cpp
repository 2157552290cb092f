#include "core/format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

std::string nc_format(const char* format, double value)
{
    // A value that is not a number is written "nan", whatever its sign bit.
    if (std::isnan(value))
        value = std::numeric_limits<double>::quiet_NaN();
    char buffer[nc_text_size];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string nc_format_c(const char* format, double value)
{
    // One C locale for the whole program, made at the first use; the
    // thread's own locale is switched to it around the formatting only.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(c_locale);
    std::string text = nc_format(format, value);
    uselocale(previous);
    return text;
}
