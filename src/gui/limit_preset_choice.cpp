/*
 * Keeps a combo box of presets and a limit field in step, in both directions. Choosing a row
 * writes the preset's value into the field, and show_matching picks the row for a limit; each
 * raises setting_ around its write so that the other does not answer it. Nothing is matched until
 * fill() has put in the rows.
 */
#include "gui/limit_preset_choice.h"

#include <ctime>

#include "core/translation.h"

namespace {

std::string preset_tip(const limit_preset& preset)
{
    std::string tip = preset_name(preset) + "\n" + preset_source(preset);
    const std::string validity = preset_validity(preset);
    if (!validity.empty())
        tip += "\n" + validity;
    return tip;
}

} // namespace

void limit_preset_choice::attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* combo_id,
                                 Gtk::SpinButton* limit, const std::vector<limit_preset>& presets,
                                 const std::string& page, const std::string& indicator)
{
    builder->get_widget(combo_id, combo_);
    limit_ = limit;
    presets_ = presets_for(presets, page, indicator);
    page_ = page;
    indicator_ = indicator;
    tip_ = combo_->get_tooltip_text();
    combo_->signal_changed().connect(sigc::mem_fun(*this, &limit_preset_choice::on_chosen));
}

void limit_preset_choice::fill()
{
    if (filled_)
        return;
    Glib::RefPtr<Gtk::ListStore> rows = Glib::RefPtr<Gtk::ListStore>::cast_dynamic(combo_->get_model());
    // Filled apart from the combo box, which would measure its rows again at
    // every row added and every text set.
    combo_->unset_model();
    const auto add = [&rows](const std::string& name) {
        Gtk::TreeModel::iterator row = rows->append();
        row->set_value(0, Glib::ustring(name));
    };
    add(_("Own value"));
    for (const limit_preset& preset : presets_)
        add(preset_name(preset));
    setting_ = true;
    // Setting the model can report a change of the active row, which must not write a limit.
    combo_->set_model(rows);
    setting_ = false;
    filled_ = true;
    show_matching(limit_->get_value());
}

void limit_preset_choice::on_chosen()
{
    const int row = combo_->get_active_row_number();
    // Row 0 is "Own value", so row 3 is presets_[2]; with no row active the number is -1 and the
    // plain tooltip stands.
    combo_->set_tooltip_text(row >= 1 ? tip_ + "\n\n" + preset_tip(presets_[row - 1]) : tip_);
    if (setting_ || row < 1)
        return;
    setting_ = true;
    limit_->set_value(presets_[row - 1].value);
    setting_ = false;
}

void limit_preset_choice::show_matching(double limit)
{
    if (!filled_ || setting_)
        return;
    const limit_preset* found = preset_of_limit(presets_, page_, indicator_, limit, local_day(std::time(nullptr)));
    // The match points into presets_, so its distance from the start gives the row: the third
    // preset, at distance 2, is row 3.
    const int row = found ? static_cast<int>(found - presets_.data()) + 1 : 0;
    if (combo_->get_active_row_number() == row)
        return;
    setting_ = true;
    combo_->set_active(row);
    setting_ = false;
}
