// A whole calculation: the inputs of the five pages, and a description of
// each page by which files and tables go through all of them alike.
#pragma once

#include "core/common.h"
#include "core/cumulation.h"
#include "core/industry.h"
#include "core/railway.h"
#include "core/road.h"
#include "core/wind.h"

#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

// The inputs of every page; a fresh one holds the example figures, as the
// window has them at start-up.
struct calculation {
    wind::inputs wind;
    cum::inputs cumulation;
    industrial::inputs industry;
    rail::inputs railway;
    road_noise::inputs road;
    // Each page's reference: the inputs kept to compare the page with (a
    // variant before a measure), or none.
    std::optional<wind::inputs> wind_reference;
    std::optional<cum::inputs> cumulation_reference;
    std::optional<industrial::inputs> industry_reference;
    std::optional<rail::inputs> railway_reference;
    std::optional<road_noise::inputs> road_reference;
};

// One page: its name in files and tables, its title for people, its inputs
// and its reference within a calculation, its fields and result formats, and its computation
// from a fresh start.
template <class Inputs, class Results> struct page_description {
    const char* key;
    const char* title;
    Inputs calculation::*inputs;
    std::optional<Inputs> calculation::*reference;
    const page_field<Inputs>* fields;
    std::size_t field_count;
    const result_format<Results>* formats;
    std::size_t format_count;
    Results (*compute)(const Inputs&);

    const page_field<Inputs>* begin() const { return fields; }
    const page_field<Inputs>* end() const { return fields + field_count; }

    // The format of a result or swatch by its id; null for any other id.
    const result_format<Results>* format_of(const char* id) const
    {
        for (std::size_t n = 0; n < format_count; ++n)
            if (std::strcmp(formats[n].id, id) == 0)
                return &formats[n];
        return nullptr;
    }
};

#define NC_PAGE_DESCRIPTION(space, key, title, member, compute)                             \
    page_description<space::inputs, space::results>                                         \
    {                                                                                       \
        key, title, &calculation::member, &calculation::member##_reference, space::fields, std::size(space::fields),          \
            space::result_formats, std::size(space::result_formats), compute                \
    }

// The pages in the order of the window's tabs.
inline const auto calculation_pages = std::make_tuple(
    NC_PAGE_DESCRIPTION(wind, "wind", "Wind turbine", wind, &wind::compute),
    NC_PAGE_DESCRIPTION(cum, "cumulation", "Cumulation", cumulation, &cum::compute),
    NC_PAGE_DESCRIPTION(industrial, "industry", "Industry", industry, &industrial::compute),
    NC_PAGE_DESCRIPTION(rail, "railway", "Railway", railway, &rail::compute),
    NC_PAGE_DESCRIPTION(road_noise, "road", "Road traffic", road, [](const road_noise::inputs& in) {
        road_noise::memory fresh;
        return road_noise::compute(in, fresh);
    }));
#undef NC_PAGE_DESCRIPTION

// Takes into a page's inputs what its computation writes into its input
// fields: the industry's preset sound power. No other page writes any.
template <class Inputs, class Results> void take_written_inputs(Inputs&, const Results&) {}
inline void take_written_inputs(industrial::inputs& in, const industrial::results& out)
{
    if (out.in_soundpower_other)
        in.in_soundpower_other = *out.in_soundpower_other;
}

// Calls visit(page) for every page description in tab order.
template <class Visit> void for_each_page(Visit&& visit)
{
    std::apply([&](const auto&... page) { (visit(page), ...); }, calculation_pages);
}

// Whether two inputs of a page differ, numbers bit for bit.
template <class Page, class Inputs> bool inputs_differ(const Page& page, const Inputs& a, const Inputs& b)
{
    for (const auto& field : page)
        if (field.is_input() && !nc_same_bits(field.value(a), field.value(b)))
            return true;
    return false;
}

// The pages whose inputs or references differ between two calculations,
// numbers bit for bit: a bit per page, 1 for the first tab.
inline unsigned changed_pages(const calculation& a, const calculation& b)
{
    unsigned changed = 0, bit = 1;
    for_each_page([&](const auto& page) {
        const auto& reference_a = a.*page.reference;
        const auto& reference_b = b.*page.reference;
        if (inputs_differ(page, a.*page.inputs, b.*page.inputs) || reference_a.has_value() != reference_b.has_value() ||
            (reference_a && inputs_differ(page, *reference_a, *reference_b)))
            changed |= bit;
        bit <<= 1;
    });
    return changed;
}

// Whether two calculations hold the same inputs and references on every
// page: the same
// file would be written for both.
inline bool same_inputs(const calculation& a, const calculation& b) { return changed_pages(a, b) == 0; }
inline bool operator==(const calculation& a, const calculation& b) { return same_inputs(a, b); }
inline bool operator!=(const calculation& a, const calculation& b) { return !same_inputs(a, b); }

// A calculation as the window shows it once computed: with what the pages
// write into their own inputs (the industry's preset sound power), in its
// reference too.
inline calculation as_computed(calculation values)
{
    take_written_inputs(values.industry, industrial::compute(values.industry));
    if (values.industry_reference)
        take_written_inputs(*values.industry_reference, industrial::compute(*values.industry_reference));
    return values;
}

// The key of a page by its number in tab order; empty beyond the last.
inline std::string page_key_of(int number)
{
    std::string key;
    int index = 0;
    for_each_page([&](const auto& page) {
        if (index++ == number)
            key = page.key;
    });
    return key;
}
