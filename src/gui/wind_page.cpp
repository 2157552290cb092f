#include "gui/wind_page.h"

void wind_page::compute()
{
    const wind::results shown = wind::compute(read_inputs());
    WIND_RESULTS_1(NC_WRITE_NUMBER)
    WIND_RESULTS_2(NC_WRITE_NUMBER)
    WIND_RESULTS_3(NC_WRITE_NUMBER)
    WIND_RESULTS_4(NC_WRITE_NUMBER)
}
