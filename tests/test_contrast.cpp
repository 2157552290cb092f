// How well a text reads on a background: luminance, contrast ratio and the
// text colour chosen for a background.
#include "core/contrast.h"
#include "core/railway.h"
#include "core/road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

nc_rgb parse(const char* hex)
{
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex, "#%02x%02x%02x", &r, &g, &b);
    return {r / 255.0, g / 255.0, b / 255.0};
}

bool is_black(const nc_rgb& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }
bool is_white(const nc_rgb& c) { return c.red == 1 && c.green == 1 && c.blue == 1; }

TEST(Contrast, RatiosOfKnownPairs)
{
    struct pair_case {
        const char* a;
        const char* b;
        double ratio;
    };
    const pair_case cases[] = {
        {"#000000", "#FFFFFF", 21.0},  // the widest
        {"#FFFFFF", "#000000", 21.0},  // either way round
        {"#808080", "#808080", 1.0},   // the same colour
        {"#767676", "#FFFFFF", 4.54},  // the darkest grey that just passes on white
        {"#777777", "#FFFFFF", 4.48},  // one step lighter just fails
        {"#FF0000", "#000000", 5.25},  // pure red on black
        {"#0000FF", "#FFFFFF", 8.59},  // pure blue on white
    };
    for (const pair_case& c : cases)
        EXPECT_NEAR(nc_contrast(parse(c.a), parse(c.b)), c.ratio, 0.005) << c.a << " on " << c.b;
}

TEST(Contrast, LuminanceWeighsGreenMost)
{
    EXPECT_DOUBLE_EQ(nc_luminance(parse("#000000")), 0.0);
    EXPECT_DOUBLE_EQ(nc_luminance(parse("#FFFFFF")), 1.0);
    EXPECT_NEAR(nc_luminance(parse("#FF0000")), 0.2126, 1e-9);
    EXPECT_NEAR(nc_luminance(parse("#00FF00")), 0.7152, 1e-9);
    EXPECT_NEAR(nc_luminance(parse("#0000FF")), 0.0722, 1e-9);
}

// The fixed colours of the pages and boxes: dark text on the light ones,
// light text on the dark red.
TEST(Contrast, TextColourOnTheFixedColours)
{
    for (const char* light : {"#929FD6", "#C5C214", "#D9AF9D", "#E8C891", "#BDE4A3", "#E93333", "#33E9E9",
                              "#2296B0", "#F395BC", "#A2F395"})
        EXPECT_TRUE(is_black(nc_text_colour_on(parse(light)))) << light;
    EXPECT_TRUE(is_white(nc_text_colour_on(parse("#A93333"))));
    EXPECT_TRUE(is_white(nc_text_colour_on(parse("#000000"))));
    EXPECT_TRUE(is_black(nc_text_colour_on(parse("#FFFFFF"))));
}

// On any background, grey or coloured, the chosen text reads: at least
// 4.58:1, the least the better of black and white ever gives.
TEST(Contrast, ChosenTextReadsOnEveryBackground)
{
    double least = 21;
    for (int r = 0; r <= 255; r += 5)
        for (int g = 0; g <= 255; g += 5)
            for (int b = 0; b <= 255; b += 5) {
                const nc_rgb background{r / 255.0, g / 255.0, b / 255.0};
                least = std::min(least, nc_contrast(nc_text_colour_on(background), background));
            }
    EXPECT_GE(least, 4.58);
    EXPECT_LT(least, 4.6);
}

// The level colours of the railway and road swatches, from below 0 to above
// 120 dB: every one takes a text that reads.
TEST(Contrast, ChosenTextReadsOnEveryLevelColour)
{
    for (int tenth = -50; tenth <= 1300; ++tenth) {
        for (const std::string& colour : {rail::level_colour(tenth / 10.0), road_noise::level_colour(tenth / 10.0)}) {
            const nc_rgb background = parse(colour.c_str());
            EXPECT_GE(nc_contrast(nc_text_colour_on(background), background), nc_readable_contrast) << colour;
        }
    }
}

} // namespace
