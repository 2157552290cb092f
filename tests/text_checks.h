// What a result text or a colour text may look like.
#pragma once

#include <cctype>
#include <string>

// "#RRGGBB" with upper-case hexadecimal digits.
inline bool is_colour_text(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t n = 1; n < text.size(); ++n)
        if (!std::isdigit(static_cast<unsigned char>(text[n])) && (text[n] < 'A' || text[n] > 'F'))
            return false;
    return true;
}

// A number as the program's formats write it in the C locale: an optional
// minus, digits, a point and decimals, or inf or nan; optionally a percent
// sign after it.
inline bool is_number_text(std::string text)
{
    if (!text.empty() && text.back() == '%')
        text.pop_back();
    if (!text.empty() && text.front() == '-')
        text.erase(0, 1);
    if (text == "inf" || text == "nan")
        return true;
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size())
        return false;
    for (std::size_t n = 0; n < text.size(); ++n)
        if (n != point && !std::isdigit(static_cast<unsigned char>(text[n])))
            return false;
    return true;
}
