// The choice of presets beside a page's limit: "Own value" and the limits
// of the installed file of presets, in the user's language. Choosing a
// preset writes its value into the limit field (the field is what files
// keep); a limit that matches no preset shows "Own value".
#pragma once

#include "io/limit_presets.h"

#include <gtkmm.h>

#include <string>
#include <vector>

// The presets installed with the program: the file `limits` in the folder
// the program runs in (the installed data folder), or data/limits there (a
// build run from the sources). A file that cannot be read, or groups left
// out of it, are said on standard error; the pages then offer what was read.
std::vector<limit_preset> installed_limit_presets();

// A preset's name in the language of the program's texts.
std::string preset_name(const limit_preset& preset);

class limit_preset_choice {
public:
    // Fills the choice `combo_id` with "Own value" and the presets given,
    // and writes a chosen preset into `limit`.
    void attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* combo_id, Gtk::SpinButton* limit,
                std::vector<limit_preset> presets);
    // Shows the preset whose value the limit holds, or "Own value".
    void show_matching(double limit);

    const std::vector<limit_preset>& presets() const { return presets_; }
    Gtk::ComboBox* combo() const { return combo_; }

private:
    void on_chosen();
    Gtk::ComboBox* combo_ = nullptr;
    Gtk::SpinButton* limit_ = nullptr;
    std::vector<limit_preset> presets_;
    std::string tip_; // the choice's own tooltip, before a preset's
    bool setting_ = false;
};
