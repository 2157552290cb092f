// Runs the window's accessibility tests inside the toolkit with its
// accessibility module loaded, in the C locale (in Dutch with --dutch), from
// the folder that holds glade/ and config/. With --large-font the whole run is in the font a user
// with poor sight sets (Sans 16), as the toolkit's settings give it; with
// --small-screen it is on a display of 1024 x 600 (see tests/CMakeLists.txt);
// with --dutch the window is in Dutch, with the catalogue of this build.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "gui_access.h"
#include "gui_fixture.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/translation.h"

bool large_font_run = false;
bool small_screen_run = false;
bool dutch_run = false;

int main(int argc, char* argv[])
{
    int kept = 1;
    for (int n = 1; n < argc; ++n) {
        if (std::strcmp(argv[n], "--large-font") == 0)
            large_font_run = true;
        else if (std::strcmp(argv[n], "--small-screen") == 0)
            small_screen_run = true;
        else if (std::strcmp(argv[n], "--dutch") == 0)
            dutch_run = true;
        else
            argv[kept++] = argv[n];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (dutch_run) {
        setenv("LC_ALL", "nl_NL.UTF-8", 1);
        setenv("LANGUAGE", "nl", 1);
        setenv("NOISECALC_LOCALE_DIR", NOISECALC_LOCALE_DIR, 1);
    } else {
        setenv("LC_ALL", "C", 1);
    }
    if (chdir(NOISECALC_SOURCE_DIR) != 0)
        return 2;
    if (dutch_run) {
        if (!std::setlocale(LC_ALL, "")) {
            std::fprintf(stderr, "The Dutch locale nl_NL.UTF-8 is not installed (tools/setup.sh makes it).\n");
            return 2;
        }
        bind_translations();
    }
    // The accessible objects that a screen reader reads, as the user's
    // session loads them.
    setenv("GTK_MODULES", "gail", 1);
    use_own_data_folder();
    Gtk::Main kit(argc, argv, true);
    if (large_font_run)
        gtk_rc_parse_string("gtk-font-name = \"" LARGE_FONT "\"");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
