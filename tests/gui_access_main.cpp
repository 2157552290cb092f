// Runs the window's accessibility tests with the toolkit's accessibility
// module loaded. With --large-font the whole run is in the font a user with
// poor sight sets (Sans 16), as the toolkit's settings give it; with
// --small-screen it is on a display of 1024 x 600 (see tests/CMakeLists.txt);
// with --dutch the window is in Dutch, with the catalogue of this build.
#include "gui_access.h"
#include "gui_fixture.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "core/translation.h"

bool large_font_run = false;
bool small_screen_run = false;
bool dutch_run = false;

int main(int argc, char* argv[])
{
    return run_window_tests(
        argc, argv,
        {{"--large-font", &large_font_run}, {"--small-screen", &small_screen_run}, {"--dutch", &dutch_run}},
        [] {
            if (dutch_run) {
                setenv("LC_ALL", "nl_NL.UTF-8", 1);
                setenv("LANGUAGE", "nl", 1);
                setenv("NOISECALC_LOCALE_DIR", NOISECALC_LOCALE_DIR, 1);
                if (!std::setlocale(LC_ALL, "")) {
                    std::fprintf(stderr, "The Dutch locale nl_NL.UTF-8 is not installed (tools/setup.sh makes it).\n");
                    std::exit(2);
                }
                bind_translations();
            }
            // The accessible objects that a screen reader reads, as the
            // user's session loads them.
            setenv("GTK_MODULES", "gail", 1);
        },
        [] {
            if (large_font_run)
                gtk_rc_parse_string("gtk-font-name = \"" LARGE_FONT "\"");
        });
}
