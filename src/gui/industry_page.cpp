#include "gui/industry_page.h"

void industry_page::compute()
{
    if (writing_preset_)
        return;
    const industrial::inputs read = read_inputs();
    const industrial::results shown = industrial::compute(read);
    NC_WRITE_RESULTS(INDUSTRY_RESULTS)
    in_soundpower_other->set_sensitive(read.in_soundpower == industrial::free_entry_row);
    if (shown.in_soundpower_other) {
        writing_preset_ = true;
        in_soundpower_other->set_value(*shown.in_soundpower_other);
        writing_preset_ = false;
    }
}
