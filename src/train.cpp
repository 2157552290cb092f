/*
 * Keeps the widget values in input, so sub_stndrd1 shows what get_input last read.
 */
#include "train.h"

void train::get_input()
{
    rail::inputs read;
    TRAIN_WIDGETS(NC_READ_IN, NC_READ_NONE)
    input = read;
}

void train::sub_stndrd1()
{
    const rail::results shown = rail::compute(input);
    NC_WRITE_RESULTS(RAILWAY_RESULTS)
}
