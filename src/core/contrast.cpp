/*
 * Builds luminance from linearised channels, contrast from two luminances, and the text colour
 * from two contrasts.
 */
#include "core/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// A channel from its sRGB value to linear light.
double linear(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

double nc_luminance(const nc_rgb& colour)
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double nc_contrast(const nc_rgb& a, const nc_rgb& b)
{
    const double la = nc_luminance(a);
    const double lb = nc_luminance(b);
    // Adding 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

nc_rgb nc_text_colour_on(const nc_rgb& background)
{
    const nc_rgb black{0, 0, 0};
    const nc_rgb white{1, 1, 1};
    // A tie gives black; grey 0.5 has about 5.28 against 3.98, so black.
    return nc_contrast(background, black) >= nc_contrast(background, white) ? black : white;
}
