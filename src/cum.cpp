#include "cum.h"

#include <cmath>
#include <limits>

namespace {

// E = (slope * a + offset) / divisor when a > threshold, otherwise 0.
struct conversion {
    double threshold;
    double slope;
    double offset;
    double divisor;
};

constexpr double always = -std::numeric_limits<double>::infinity();

// By cum::source. Road traffic is the reference and passes unchanged.
constexpr conversion conversions[cum::source_count] = {
    {always, 1.0, 0.0, 1.0},    // road
    {0.0, 2.1, -3.1, 2.22},     // train
    {0.0, 2.05, 45.0, 2.22},    // air
    {10.0, 1.0, 3.0, 1.0},      // industry
    {0.0, 1.0, 12.0, 1.0},      // impulse
    {10.0, 4.1, -70.0, 2.22},   // wind
};

// The widgets of one kind of source, by cum::source.
struct source_widgets {
    Gtk::SpinButton* cumulation::*input;
    Gtk::Label* cumulation::*level;
    Gtk::Label* cumulation::*annoyed;
};

constexpr source_widgets widgets[cum::source_count] = {
    {&cumulation::cum_road, &cumulation::cum_annoyed_rt, &cumulation::cum_highly_road},
    {&cumulation::cum_train, &cumulation::cum_annoyed_tn, &cumulation::cum_highly_train},
    {&cumulation::cum_air, &cumulation::cum_annoyed_an, &cumulation::cum_highly_air},
    {&cumulation::cum_industry, &cumulation::cum_annoyed_in, &cumulation::cum_highly_industry},
    {&cumulation::cum_impuls, &cumulation::cum_annoyed_imp, &cumulation::cum_highly_impuls},
    {&cumulation::cum_wind, &cumulation::cum_annoyed_wt, &cumulation::cum_highly_wind},
};

// The page writes its results air first, then in input order.
constexpr cum::source write_order[cum::source_count] = {cum::air,      cum::road,    cum::train,
                                                        cum::industry, cum::impulse, cum::wind};

} // namespace

namespace cum {

double equivalent_level(source kind, double a)
{
    const conversion& rule = conversions[kind];
    if (!(a > rule.threshold))
        return 0.0;
    return (rule.slope * a + rule.offset) / rule.divisor;
}

double cumulative_level(const levels& equivalent)
{
    double sum = 0.0;
    for (double e : equivalent)
        sum += std::pow(10.0, e / 10.0);
    return 10.0 * std::log10(sum);
}

double highly_annoyed(double level)
{
    double p = 0.0;
    if (level > 42.0) {
        const double b = level - 42.0;
        p = 0.0009868 * b * b * b - 0.01436 * b * b + 0.5118 * b;
    }
    if (p > 75.0)
        p = 75.0;
    if (p < 0.0)
        p = 0.0;
    return p;
}

} // namespace cum

double cumulation::compute_eh(double level) { return cum::highly_annoyed(level); }

void cumulation::compute_form()
{
    cum::levels equivalent;
    for (int s = 0; s < cum::source_count; ++s)
        equivalent[s] = cum::equivalent_level(cum::source(s), (this->*widgets[s].input)->get_value());
    const double total = cum::cumulative_level(equivalent);

    for (cum::source s : write_order)
        nc_show(this->*widgets[s].level, "%.1f", equivalent[s]);
    nc_show(cum_result, "%.1f", total);

    for (cum::source s : write_order)
        nc_show(this->*widgets[s].annoyed, "%.1f%%", compute_eh(equivalent[s]));
    nc_show(cum_result2, "%.1f%%", compute_eh(total));
}
