/*
 * Computes the cumulation page afresh from its widgets each time compute_form() is called.
 */
#include "cum.h"

cum::inputs cumulation::read_inputs() const
{
    cum::inputs read;
    CUMULATION_WIDGETS(NC_READ_IN, NC_READ_NONE)
    return read;
}

void cumulation::compute_form()
{
    const cum::results shown = cum::compute(read_inputs());
    NC_WRITE_RESULTS(CUMULATION_RESULTS)
}
