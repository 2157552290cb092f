#include "gui/railway_page.h"

void railway_page::compute()
{
    const rail::results shown = rail::compute(read_inputs());
    NC_WRITE_RESULTS(RAILWAY_RESULTS)
}
