// Variants: a page compared with its reference, the inputs kept before a
// measure. The difference of a result is current − reference, in the
// result's own decimals.
#pragma once

#include "core/calculation.h"
#include "core/format.h"

#include <optional>
#include <string>
#include <vector>

// A page's reference with its results, computed by the page's own
// computation from a fresh start.
template <class Inputs, class Results> struct page_variant {
    Inputs inputs;
    Results results;
};

// The reference of a page of a calculation with its results; none when
// the page has no reference.
template <class Page>
auto reference_variant(const Page& page, const calculation& values)
    -> std::optional<page_variant<std::decay_t<decltype(*(values.*page.reference))>,
                                  decltype(page.compute(*(values.*page.reference)))>>
{
    const auto& reference = values.*page.reference;
    if (!reference)
        return std::nullopt;
    return page_variant<std::decay_t<decltype(*reference)>, decltype(page.compute(*reference))>{
        *reference, page.compute(*reference)};
}

// How a difference is written.
enum class difference_style {
    // For people, in the user's locale: a sign always ("+3.0", "−1.0" with
    // a minus sign, "±0.0" where the two are equal in the decimals shown).
    shown,
    // For programs, in the C locale: a plain number ("3.0", "-1.0", "0.0").
    number,
    // A plain number with the user's decimal mark.
    local_number,
};

// The difference current − reference in a printf-style format of one
// double ("%.1f", "%.1f%%"), rounded to its decimals after subtracting. A
// difference that is not a number or infinite is written as the format
// writes it.
std::string difference_text(const char* format, double current, double reference, difference_style style);

// The difference of two figures of a check against a limit: of an
// assessed level or a margin the difference of the unrounded figures,
// rounded after subtracting as the figures are (whole decibels when the
// check rounds); of the distances at which the limit is met, where both
// have one, their difference in metres; nothing for a verdict, a check
// that is off, or a distance that is a text.
std::optional<std::string> check_difference(const limit_check::figure& current,
                                            const limit_check::figure& reference, difference_style style);

// The difference of a result between two results of its page; nothing for
// a result that is no number (a swatch, a text, a verdict) or one that
// either leaves as shown.
template <class Results>
std::optional<std::string> result_difference(const result_format<Results>& format, const Results& current,
                                             const Results& reference, difference_style style)
{
    if (format.check)
        return check_difference(*format.check(current), *format.check(reference), style);
    if (!format.format)
        return std::nullopt;
    const std::optional<double> now = format.number(current);
    const std::optional<double> then = format.number(reference);
    if (!now || !then)
        return std::nullopt;
    return difference_text(format.format, *now, *then, style);
}

// Whether a result can have a difference: a number, or a figure of a
// check that is on other than the verdict.
template <class Results> bool has_difference(const result_format<Results>& format, const Results& results)
{
    if (format.check) {
        const limit_check::figure::kind what = format.check(results)->what;
        return what != limit_check::figure::kind::verdict && what != limit_check::figure::kind::none;
    }
    return format.format != nullptr;
}

// An input of a page whose value differs from the reference's.
struct differing_input {
    const char* id;
    const char* label; // untranslated
    const char* unit;  // untranslated, may be empty
    double current;
    double reference;
};

// The inputs of a page that differ from its reference, in field order.
template <class Page, class Inputs>
std::vector<differing_input> differing_inputs(const Page& page, const Inputs& current, const Inputs& reference)
{
    std::vector<differing_input> found;
    for (const auto& field : page)
        if (field.is_input() && !nc_same_bits(field.value(current), field.value(reference)))
            found.push_back({field.id, field.label, field.unit, field.value(current), field.value(reference)});
    return found;
}

// The difference of two assessed levels as the rules test it: of the
// unrounded levels, each less its deduction, rounded to whole decibels (a
// half to the even number) after subtracting when the check rounds, else as
// computed. Levels of 55.4 and 56.6 give 1, not 57 - 55 = 2.
double assessed_difference(double current_level, double current_deduction, double reference_level,
                           double reference_deduction, bool rounding);
