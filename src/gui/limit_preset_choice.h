// The choice of presets beside a page's limit: "Own value" and the limits
// of the installed file of presets, in the user's language. Choosing a
// preset writes its value into the limit field (the field is what files
// keep); a limit that matches no preset shows "Own value".
#pragma once

#include "io/limit_presets.h"

#include <gtkmm.h>

#include <string>
#include <vector>

class limit_preset_choice {
public:
    // Takes the choice `combo_id` for "Own value" and the presets of the
    // page and indicator, to write a chosen preset into `limit`.
    void attach(const Glib::RefPtr<Gtk::Builder>& builder, const char* combo_id, Gtk::SpinButton* limit,
                const std::vector<limit_preset>& presets, const std::string& page, const std::string& indicator);
    // Puts the rows into the choice and shows the one of the limit. The
    // window does it once it is on screen: a combo box measures all its rows
    // whenever its size is asked, and its width is fixed by the description.
    void fill();
    // Shows the preset the limit comes from (as a report names its source:
    // the one with its value that applies today, or else the latest), or
    // "Own value".
    void show_matching(double limit);

    const std::vector<limit_preset>& presets() const { return presets_; }
    Gtk::ComboBox* combo() const { return combo_; }

private:
    void on_chosen();
    Gtk::ComboBox* combo_ = nullptr;
    Gtk::SpinButton* limit_ = nullptr;
    std::vector<limit_preset> presets_;
    std::string page_, indicator_;
    std::string tip_; // the choice's own tooltip, before a preset's
    bool setting_ = false;
    bool filled_ = false;
};
