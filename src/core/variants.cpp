/*
 * Writes the difference between a current and a reference value as text. Check figures are first
 * compared by kind; levels and margins then pass through the rounding helper, distances go
 * straight to the formatter, and a pair that cannot be compared gives no text.
 */
#include "core/variants.h"

#include "core/limit_check.h"

#include <cmath>

std::string difference_text(const char* format, double current, double reference, difference_style style)
{
    const bool c_locale = style == difference_style::number;
    const bool plain = style != difference_style::shown;
    const double difference = current - reference;
    std::string text = nc_format_for(c_locale, format, difference);
    // Infinities and NaN leave here, before a sign could be put in front of them.
    if (!std::isfinite(difference))
        return text;
    // Equal in the decimals shown: a difference that rounds to zero, of
    // either sign.
    const std::string zero = nc_format_for(c_locale, format, 0.0);
    // Comparing text catches what rounds away: with "%.1f", -0.04 prints as "-0.0" and is treated
    // as zero.
    if (text == zero || text == "-" + zero)
        return plain ? zero : "\u00b1" + zero;
    if (plain)
        return text;
    if (text[0] == '-')
        return "\u2212" + text.substr(1);
    return "+" + text;
}

double assessed_difference(double current_level, double current_deduction, double reference_level,
                           double reference_deduction, bool rounding)
{
    const double difference = (current_level - current_deduction) - (reference_level - reference_deduction);
    return rounding ? limit_check::round_as_rules(difference) : difference;
}

std::optional<std::string> check_difference(const limit_check::figure& current,
                                            const limit_check::figure& reference, difference_style style)
{
    using kind = limit_check::figure::kind;
    if (current.what != reference.what)
        return std::nullopt;
    switch (current.what) {
    case kind::level:
    case kind::margin:
        // The difference is already rounded here, so it goes in against a reference of 0 and only
        // gets its notation. The current figure's whole flag decides for both.
        return difference_text(current.whole ? "%.0f" : "%.1f",
                               assessed_difference(current.unrounded, 0, reference.unrounded, 0, current.whole), 0,
                               style);
    case kind::distance:
        // A distance counts only when both outcomes are at_distance.
        if (current.distance.outcome != limit_check::distance_outcome::at_distance ||
            reference.distance.outcome != limit_check::distance_outcome::at_distance)
            return std::nullopt;
        return difference_text("%.1f", current.distance.distance, reference.distance.distance, style);
    case kind::none:
    case kind::verdict:
        break;
    }
    return std::nullopt;
}
