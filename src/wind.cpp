/*
 * Each of the four calculations reads the widgets afresh and runs the whole computation, but
 * writes only its own list of results, so none depends on another having run first.
 */
#include "wind.h"

wind::inputs wind_turbine::read_inputs() const
{
    wind::inputs read;
    WIND_TURBINE_WIDGETS(NC_READ_IN, NC_READ_NONE)
    return read;
}

void wind_turbine::calc_1()
{
    const wind::results shown = wind::compute(read_inputs());
    WIND_RESULTS_1(NC_WRITE_NUMBER)
}

void wind_turbine::calc_2()
{
    const wind::results shown = wind::compute(read_inputs());
    WIND_RESULTS_2(NC_WRITE_NUMBER)
}

void wind_turbine::calc_3()
{
    const wind::results shown = wind::compute(read_inputs());
    WIND_RESULTS_3(NC_WRITE_NUMBER)
}

void wind_turbine::calc_4()
{
    const wind::results shown = wind::compute(read_inputs());
    WIND_RESULTS_4(NC_WRITE_NUMBER)
}
