#include "gui/cumulation_page.h"

void cumulation_page::compute()
{
    const cum::results shown = cum::compute(read_inputs());
    NC_WRITE_RESULTS(CUMULATION_RESULTS)
}
