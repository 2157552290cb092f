#include "gui/limit_preset_choice.h"

#include <cstdio>

#include "core/translation.h"

std::vector<limit_preset> installed_limit_presets()
{
    const std::string path = g_file_test(limit_presets_file_name, G_FILE_TEST_EXISTS)
                                 ? std::string(limit_presets_file_name)
                                 : std::string("data/") + limit_presets_file_name;
    limit_presets_reading reading = read_limit_presets(path);
    if (!reading.refusal.empty())
        std::fprintf(stderr, _("noisecalc: no presets of limits: %s\n"), reading.refusal.c_str());
    for (const preset_problem& problem : reading.problems)
        std::fprintf(stderr, _("noisecalc: %s: preset [%s] left out, at its key %s\n"), path.c_str(),
                     problem.group.c_str(), problem.key.c_str());
    return std::move(reading.presets);
}

std::string preset_name(const limit_preset& preset)
{
    // TRANSLATORS: the code of this catalogue's language (en, nl); the
    // presets of limits are named in it.
    const std::string language = _("en");
    return language == "nl" && !preset.name_nl.empty() ? preset.name_nl : preset.name;
}

namespace {

std::string preset_tip(const limit_preset& preset)
{
    const std::string language = _("en");
    const std::string& source = language == "nl" ? preset.source_nl : preset.source;
    std::string tip = preset_name(preset) + "\n" + source;
    if (!preset.valid_from.empty() && !preset.valid_until.empty())
        tip += "\n" + format_text(_("Valid from %s to %s"), preset.valid_from, preset.valid_until);
    else if (!preset.valid_until.empty())
        tip += "\n" + format_text(_("Valid until %s"), preset.valid_until);
    else if (!preset.valid_from.empty())
        tip += "\n" + format_text(_("Valid from %s"), preset.valid_from);
    return tip;
}

} // namespace

void limit_preset_choice::attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* combo_id,
                                 Gtk::SpinButton* limit, std::vector<limit_preset> presets)
{
    builder->get_widget(combo_id, combo_);
    limit_ = limit;
    presets_ = std::move(presets);
    tip_ = combo_->get_tooltip_text();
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
    combo_->set_model(rows);
    combo_->signal_changed().connect(sigc::mem_fun(*this, &limit_preset_choice::on_chosen));
    show_matching(limit_->get_value());
}

void limit_preset_choice::on_chosen()
{
    const int row = combo_->get_active_row_number();
    combo_->set_tooltip_text(row >= 1 ? tip_ + "\n\n" + preset_tip(presets_[row - 1]) : tip_);
    if (setting_ || row < 1)
        return;
    setting_ = true;
    limit_->set_value(presets_[row - 1].value);
    setting_ = false;
}

void limit_preset_choice::show_matching(double limit)
{
    if (!combo_ || setting_)
        return;
    int row = 0;
    for (std::size_t n = 0; n < presets_.size(); ++n)
        if (presets_[n].value == limit) {
            row = static_cast<int>(n) + 1;
            break;
        }
    if (combo_->get_active_row_number() == row)
        return;
    setting_ = true;
    combo_->set_active(row);
    setting_ = false;
}
