// Runs the window's accessibility tests with the toolkit's accessibility
// module loaded. With --large-font the whole run is in the font a user with
// poor sight sets (Sans 16), as the toolkit's settings give it; with
// --small-screen it is on a display of 1024 x 600 (see tests/CMakeLists.txt).
#include "gui_access.h"
#include "gui_fixture.h"

#include <cstdlib>

bool large_font_run = false;
bool small_screen_run = false;

int main(int argc, char* argv[])
{
    return run_window_tests(
        argc, argv, {{"--large-font", &large_font_run}, {"--small-screen", &small_screen_run}},
        // The accessible objects that a screen reader reads, as the user's
        // session loads them.
        [] { setenv("GTK_MODULES", "gail", 1); },
        [] {
            if (large_font_run)
                gtk_rc_parse_string("gtk-font-name = \"" LARGE_FONT "\"");
        });
}
