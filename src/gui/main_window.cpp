#include "gui/main_window.h"

main_window::main_window(const Glib::RefPtr<Gtk::Builder>& builder) : builder_(builder)
{
    builder->get_widget("hoofdvenster", window_);
    set_window_icon(*window_);
    paint_fixed_colours(builder);
    wind.look_up(builder);
    cumulation.look_up(builder);
    industry.look_up(builder);
    railway.look_up(builder);
    road.look_up(builder);
    connect_pages();

    // The industry, railway and road pages compute as their combo boxes
    // take their first rows; the wind turbine and cumulation pages compute
    // before them.
    setting_inputs_ = true;
    industry.in_soundpower->set_active(0);
    railway.sp_rail_type->set_active(1);
    road.rt_road_surface->set_active(1);
    setting_inputs_ = false;
    compute_all();
    update_title();
}

main_window::~main_window() { delete window_; }

void main_window::connect_pages()
{
    wind.connect([this] { on_input_changed([this] { wind.compute(); }); });
    cumulation.connect([this] { on_input_changed([this] { cumulation.compute(); }); });
    industry.connect([this] { on_input_changed([this] { industry.compute(); }); });
    railway.connect([this] { on_input_changed([this] { railway.compute(); }); });
    road.connect([this] { on_input_changed([this] { road.compute(); }); });
}

void main_window::on_input_changed(const std::function<void()>& compute_page)
{
    if (setting_inputs_)
        return;
    compute_page();
    set_modified(true);
}

void main_window::compute_all()
{
    wind.compute();
    cumulation.compute();
    industry.compute();
    railway.compute();
    road.compute();
}

void main_window::set_modified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    update_title();
}

void main_window::update_title()
{
    const std::string name = file_.empty() ? "Untitled" : Glib::filename_display_basename(file_);
    window_->set_title((modified_ ? "*" : "") + name + " \u2014 noisecalc");
}
