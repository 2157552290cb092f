// The main window: the five pages, the menus, and the calculation file that
// the window shows.
#pragma once

#include "gui/startup.h"

#include <functional>
#include <memory>
#include <string>

class main_window {
public:
    // Wires the window of a loaded and checked description: the fixed
    // colours, the pages, the menus; then every page computes once.
    explicit main_window(const Glib::RefPtr<Gtk::Builder>& builder);
    ~main_window();
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;

    Gtk::Window& window() { return *window_; }

    wind_page wind;
    cumulation_page cumulation;
    industry_page industry;
    railway_page railway;
    road_page road;

    // Whether anything changed since the last open, save or New.
    bool modified() const { return modified_; }
    // The file shown, empty before the first save.
    const std::string& file_name() const { return file_; }

    // Computes every page, each once.
    void compute_all();

private:
    void connect_pages();
    void on_input_changed(const std::function<void()>& compute_page);
    void set_modified(bool modified);
    void update_title();

    Glib::RefPtr<Gtk::Builder> builder_;
    Gtk::Window* window_ = nullptr;
    std::string file_;
    bool modified_ = false;
    // Set while the window sets its own inputs (opening a file, New): the
    // pages compute afterwards, once each.
    bool setting_inputs_ = false;
};
