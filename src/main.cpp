// noisecalc: the window, or with --results the figures of calculation files
// without one.
#include "gui/main_window.h"

int main(int argc, char* argv[])
{
    Gtk::Main kit(argc, argv, true);
    Glib::RefPtr<Gtk::Builder> builder = Gtk::Builder::create();
    Gtk::RC::add_default_file("./config/gtkrc_tzr");
    show_results_bold();
    if (load_description(builder) != 0)
        return 1;
    // The window lives until the process ends, as the toolkit's own
    // windows do: taking its widgets apart on the way out costs time and
    // leaves the binding's bookkeeping behind.
    static main_window* const window = new main_window(builder);
    Gtk::Main::run(window->window());
    return 0;
}
