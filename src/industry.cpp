/*
 * Computes the industry page from its widgets.
 */
#include "industry.h"

industrial::inputs industry::read_inputs() const
{
    industrial::inputs read;
    INDUSTRY_WIDGETS(NC_READ_IN, NC_READ_NONE)
    return read;
}

double industry::compute_form()
{
    if (writing_preset_)
        return level_;
    const industrial::results shown = industrial::compute(read_inputs());
    level_ = shown.industry_output;
    NC_WRITE_RESULTS(INDUSTRY_RESULTS)
    if (shown.in_soundpower_other) {
        // While set_value runs, a nested compute_form returns level_ at once, so level_ has to be
        // stored before this point.
        writing_preset_ = true;
        in_soundpower_other->set_value(*shown.in_soundpower_other);
        writing_preset_ = false;
    }
    return level_;
}
