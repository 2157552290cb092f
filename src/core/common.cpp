/*
 * Turns a computed colour value into a channel, testing bounds before converting.
 */
#include "core/common.h"

unsigned nc_colour_channel(double value, unsigned lowest)
{
    if (!(value >= lowest + 1.0))
        return lowest;
    if (value >= 255)
        return 255;
    return static_cast<unsigned>(value);
}
