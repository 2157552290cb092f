// Runs the theme tests under one theme for the whole run: the toolkit's
// own, or with --dark-theme the dark theme of tests/data, given to the
// toolkit as a user's theme is (GTK2_RC_FILES, read as it starts). A theme
// file of the user's own is not read in either.
#include "gui_fixture.h"
#include "gui_theme.h"

#include <cstdlib>

bool dark_theme_run = false;

int main(int argc, char* argv[])
{
    return run_window_tests(
        argc, argv, {{"--dark-theme", &dark_theme_run}},
        [] { setenv("GTK2_RC_FILES", dark_theme_run ? dark_theme_file : "", 1); },
        // The program's own theme file, as the program adds it.
        [] { Gtk::RC::add_default_file(program_theme_file); });
}
