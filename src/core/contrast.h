// How well a text reads on a background: the relative luminance of an sRGB
// colour and the contrast ratio of two colours, as accessibility guidelines
// measure them, and the text colour that reads best on a background.
#pragma once

// An sRGB colour, each channel from 0 to 1.
struct nc_rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The least contrast at which text of an ordinary size reads.
constexpr double nc_readable_contrast = 4.5;

// Relative luminance from 0 (black) to 1 (white).
double nc_luminance(const nc_rgb& colour);

// Contrast ratio of two colours, from 1 (the same luminance) to 21 (black
// and white), whichever of them is the lighter.
double nc_contrast(const nc_rgb& a, const nc_rgb& b);

// Black or white, whichever stands out more from the background: on any
// background the better of the two has a contrast of at least 4.58:1.
nc_rgb nc_text_colour_on(const nc_rgb& background);
