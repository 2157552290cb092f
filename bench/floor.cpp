// The floor of start-up and memory: a gtkmm program that loads the same
// interface description, shows the main window and runs the main loop until
// the window is closed. It computes nothing, wires nothing and checks
// nothing.
#include <gtkmm.h>

int main(int argc, char* argv[])
{
    Gtk::Main kit(argc, argv, true);
    Glib::RefPtr<Gtk::Builder> builder = Gtk::Builder::create_from_file("./glade/varkelin.ui");
    Gtk::Window* window = nullptr;
    builder->get_widget("hoofdvenster", window);
    Gtk::Main::run(*window);
    return 0;
}
