#include "gui/road_page.h"

void road_page::compute()
{
    const road_noise::results shown = road_noise::compute(read_inputs(), kept);
    NC_WRITE_RESULTS(ROAD_RESULTS)
}
