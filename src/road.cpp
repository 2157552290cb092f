/*
 * Reads the road widgets into one record, computes from it and writes the results out.
 */
#include "road.h"

road_noise::inputs road::read_inputs() const
{
    road_noise::inputs read;
    ROAD_WIDGETS(NC_READ_IN, NC_READ_NONE)
    return read;
}

void road::calc_road_traffic()
{
    const road_noise::results shown = road_noise::compute(read_inputs(), kept);
    NC_WRITE_RESULTS(ROAD_RESULTS)
}
