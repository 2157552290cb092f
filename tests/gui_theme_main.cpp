// Runs the theme tests inside the toolkit, in the C locale, from the folder
// that holds glade/ and config/, under one theme for the whole run: the
// toolkit's own, or with --dark-theme the dark theme of tests/data, given
// to the toolkit as a user's theme is (GTK2_RC_FILES, read as it starts).
// A theme file of the user's own is not read in either.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "gui_fixture.h"
#include "gui_theme.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool dark_theme_run = false;

int main(int argc, char* argv[])
{
    setenv("LC_ALL", "C", 1);
    if (chdir(NOISECALC_SOURCE_DIR) != 0)
        return 2;
    int kept = 1;
    for (int n = 1; n < argc; ++n) {
        if (std::strcmp(argv[n], "--dark-theme") == 0)
            dark_theme_run = true;
        else
            argv[kept++] = argv[n];
    }
    argc = kept;
    argv[argc] = nullptr;
    setenv("GTK2_RC_FILES", dark_theme_run ? dark_theme_file : "", 1);
    use_own_data_folder();
    Gtk::Main kit(argc, argv, true);
    // The program's own theme file, as the program adds it.
    Gtk::RC::add_default_file(program_theme_file);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
