// Every formula of every page driven with a million generated inputs each,
// rich in the values that break arithmetic: ±0, subnormals, huge values,
// ±infinity and NaN. Under the sanitizer build a float-to-int conversion out
// of range or any other undefined behaviour stops the run; here the results
// are also checked for what must hold whatever the input.
#include "core/cumulation.h"
#include "core/industry.h"
#include "core/railway.h"
#include "core/road.h"
#include "core/wind.h"
#include "text_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

// Calls the formulas of the five pages with generated numbers and checks what can be said of a
// result without knowing its exact value. The entries of the case table each hold a function that
// draws its own arguments, calls one group of formulas and returns an empty string or a
// description of the fault. One parameterised test repeats that function and stops at the first
// fault. Results cast to void are computed just so that the sanitizer sees the arithmetic; the
// others are held to a range or to the form of a colour.
constexpr int draws = 1000000;

class generator {
public:
    explicit generator(std::uint64_t seed) : engine_(seed) {}

    // A double: a quarter from the awkward values, the rest spread over
    // every magnitude with either sign, or over the everyday range.
    double any()
    {
        using limits = std::numeric_limits<double>;
        // The table holds both sides of limits where conversions break: 2147483648 is one above
        // the largest 32-bit int, -2147483649 one below the smallest, and 9.3e18 is just over
        // 2^63, about 9.22e18.
        static const double special[] = {
            0.0, -0.0, limits::denorm_min(), -limits::denorm_min(), limits::min(), -limits::min(),
            limits::max(), -limits::max(), limits::infinity(), -limits::infinity(), limits::quiet_NaN(),
            -limits::quiet_NaN(), 1e308, -1e308, 2147483648.0, -2147483649.0, 9.3e18, 1.0, -1.0,
            8.0, 9.0, 10.0, 20.0, 40.0, 42.0, 50.0, 100.0, 150.0, 999.0, 1.01, 0.05, -0.375, 0.5};
        // 0 takes a special value, 1 a value of random magnitude, and 2 and 3 both fall through to
        // the everyday range, which so gets half of the draws.
        const unsigned pick = engine_() % 4;
        if (pick == 0)
            return special[engine_() % (sizeof special / sizeof special[0])];
        if (pick == 1) {
            // Drawing the exponent evenly gives tiny and huge numbers the same chance, which an
            // even draw of the value itself would not. Exponents below about -308 give subnormals,
            // and 308 still stays finite, as the largest double is about 1.8e308.
            const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-320, 308)(engine_));
            return (engine_() & 1) ? magnitude : -magnitude;
        }
        return std::uniform_real_distribution<double>(-1000, 1000)(engine_);
    }

    // A row or code from -2 to valid + 1: the valid ones, none (-1) and
    // a few past either end.
    int row(int valid) { return static_cast<int>(engine_() % (valid + 4)) - 2; }

    // An index that the program itself chooses, from low to high.
    int index(int low, int high) { return low + static_cast<int>(engine_() % (high - low + 1)); }

private:
    // Every draw advances this engine, so adding or removing a call shifts all the values after
    // it. The standard fixes the engine's own sequence but not that of uniform_real_distribution,
    // so a replay needs the same standard library.
    std::mt19937_64 engine_;
};

// NaN passes because the inputs themselves may be NaN. Both bounds are inclusive, and an infinite
// value passes only where a bound is that infinity.
bool within_or_nan(double value, double low, double high)
{
    return std::isnan(value) || (value >= low && value <= high);
}

struct fuzz_case {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    // One draw: calls the formula and returns "" or what went wrong.
    std::function<std::string(generator&)> draw;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it the parameter would be shown as raw bytes.
void PrintTo(const fuzz_case& c, std::ostream* out) { *out << c.name; }

class Fuzz : public ::testing::TestWithParam<fuzz_case> {};

TEST_P(Fuzz, MillionDrawsKeepTheirPromises)
{
    // The generator is made anew in each test, so a case run alone gets the same numbers as in a
    // full run.
    generator g(0x6e6f697365ULL); // fixed seed: a failure can be replayed
    for (int n = 0; n < draws; ++n) {
        const std::string fault = GetParam().draw(g);
        // The assertion leaves the loop at the first fault. The message gives the draw number, and
        // running the same case again reaches the same inputs at that draw.
        ASSERT_EQ(fault, "") << "draw " << n;
    }
}

// Gives the success value the type std::string. A lambda that returns a built-up message in one
// place and a plain "" in another would not have a single return type to deduce.
std::string ok() { return {}; }

// Where one call takes several g.any() arguments, the language leaves open which is evaluated
// first. Another compiler may therefore hand the same numbers to different parameters.
const fuzz_case cases[] = {
    {"wind", [](generator& g) {
         const double d = g.any();
         (void)wind::laeq(g.any(), d);
         (void)wind::lden(g.any());
         (void)wind::laeq_from_lden(g.any());
         (void)wind::soundpower_for(g.any(), d);
         (void)wind::soundpower_from_power(g.any());
         (void)wind::soundpower_from_diameter(g.any());
         return ok();
     }},
    {"cumulation", [](generator& g) {
         // The cumulative level is fed with what equivalent_level returned, as drawn and without
         // filtering, so odd results of the first formula reach the second.
         cum::levels equivalent{};
         for (int k = 0; k < cum::source_count; ++k)
             equivalent[k] = cum::equivalent_level(static_cast<cum::source>(k), g.any());
         (void)cum::cumulative_level(equivalent);
         const double p = cum::highly_annoyed(g.any());
         return within_or_nan(p, 0, 75) ? ok() : "highly annoyed " + std::to_string(p);
     }},
    {"industry", [](generator& g) {
         (void)industrial::is_preset(g.row(industry_soundpower_rows));
         (void)industrial::soundpower(g.row(industry_soundpower_rows), g.any());
         const double f = industrial::normalised_fraction(g.any());
         if (!within_or_nan(f, 0, 100))
             return "fraction " + std::to_string(f);
         (void)industrial::time_correction(g.any(), g.any(), g.any());
         (void)industrial::attenuation(g.any(), g.any(), g.any(), g.any());
         // Inside braces the nine draws are made from left to right, unlike the arguments of a
         // call.
         industrial::level_inputs in{g.any(), g.any(), g.any(), g.any(), g.any(),
                               g.any(), g.any(), g.any(), g.any()};
         (void)industrial::level(in);
         return ok();
     }},
    {"railway", [](generator& g) {
         const int category = g.index(1, 9);
         // row(8) gives -2 to 9, so corrections must return a pointer that period_emission can
         // take for rows outside the table too.
         const double* corr = rail::corrections(g.row(8));
         (void)rail::part_level(category, g.any(), g.any(), g.any());
         (void)rail::category_energy(category, g.any(), g.any(), g.any(), g.any(),
                                     g.any());
         double traffic[rail::categories + 1], speed[rail::categories + 1],
             braking[rail::categories + 1], fraction[rail::categories + 1];
         // Starts at 0 and includes the last category, since the arrays have one element more than
         // there are categories. Every element is set, so no formula can read an uninitialised
         // one.
         for (int c = 0; c <= rail::categories; ++c) {
             traffic[c] = g.any();
             speed[c] = g.any();
             braking[c] = g.any();
             fraction[c] = g.any();
         }
         (void)rail::period_emission(traffic, speed, braking, fraction, corr);
         (void)rail::emission_24h(g.any(), g.any(), g.any());
         (void)rail::transfer(g.any(), g.any(), g.any(), g.any(), g.any());
         const double level = g.any();
         const std::string colour = rail::level_colour(level);
         // A NaN level must give no colour at all, and every other level, infinities included,
         // must give a valid colour text.
         if (std::isnan(level) ? !colour.empty() : !is_colour_text(colour))
             return "colour \"" + colour + "\" for " + std::to_string(level);
         return ok();
     }},
    {"road_emission", [](generator& g) {
         double speed[road_noise::periods][road_noise::classes];
         double intensity[road_noise::classes];
         for (auto& period : speed)
             for (double& v : period)
                 v = g.any();
         for (double& q : intensity)
             q = g.any();
         // Changes the table in place, so traffic_level below works with the speeds of the first
         // period after raising.
         road_noise::raise_speeds(speed);
         (void)road_noise::heavy_share(intensity, g.any());
         (void)road_noise::class_emission(g.index(0, road_noise::classes - 1), g.any(), g.any());
         (void)road_noise::traffic_level(intensity, speed[0]);
         (void)road_noise::surface_correction(g.row(6), g.any(), g.any());
         (void)road_noise::intersection_correction(g.any());
         (void)road_noise::reflection_correction(g.any(), g.any(), g.any(), g.any(), g.any());
         (void)road_noise::emission_24h(g.any(), g.any(), g.any());
         // Infinity is accepted here because intensities and emissions may be infinite, but a
         // negative level is a fault.
         const double received = road_noise::received_level(g.any(), g.any());
         return within_or_nan(received, 0, std::numeric_limits<double>::infinity())
                    ? ok()
                    : "received " + std::to_string(received);
     }},
    {"road_transfer_and_screen", [](generator& g) {
         const double factor = g.any();
         (void)road_noise::ground_factor_accepted(factor);
         (void)road_noise::ground_fraction(factor);
         (void)road_noise::transfer(g.any(), g.any(), g.any(), g.any(), g.any()).total();
         // The upper bound is the largest finite double, so an infinite estimate fails here,
         // unlike the received level above.
         const double screen = road_noise::screen_estimate(g.any(), g.any(), g.any(), g.any());
         return within_or_nan(screen, -1, std::numeric_limits<double>::max())
                    ? ok()
                    : "screen " + std::to_string(screen);
     }},
    {"road_background_search", [](generator& g) {
         // Drawn before the search, so that the function it searches stays the same curve at every
         // distance it tries. Draws inside the lambda would change the curve with each call.
         const double a = g.any(), b = g.any(), c = g.any(), d = g.any();
         const double found = road_noise::background_distance(
             g.any(), g.any(), [&](double distance) { return road_noise::transfer(distance, a, b, c, d).total(); });
         return within_or_nan(found, road_noise::near_limit, road_noise::far_limit)
                    ? ok()
                    : "distance " + std::to_string(found);
     }},
    {"road_colour", [](generator& g) {
         const double level = g.any();
         const std::string colour = road_noise::level_colour(level);
         // There is no exception for NaN here: this function must return a colour text for that
         // level as well.
         return is_colour_text(colour) ? ok()
                                                      : "colour \"" + colour + "\" for " + std::to_string(level);
     }},
};

INSTANTIATE_TEST_SUITE_P(Formulas, Fuzz, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
