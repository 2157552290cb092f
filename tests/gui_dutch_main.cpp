// Runs interface tests inside the toolkit with the window in Dutch: the
// Dutch locale and language, and the catalogue of this build, from the
// folder that holds glade/ and config/.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "gui_fixture.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/translation.h"

int main(int argc, char* argv[])
{
    setenv("LC_ALL", "nl_NL.UTF-8", 1);
    setenv("LANGUAGE", "nl", 1);
    setenv("NOISECALC_LOCALE_DIR", NOISECALC_LOCALE_DIR, 1);
    if (chdir(NOISECALC_SOURCE_DIR) != 0)
        return 2;
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "The Dutch locale nl_NL.UTF-8 is not installed (tools/setup.sh makes it).\n");
        return 2;
    }
    use_own_data_folder();
    bind_translations();
    Gtk::Main kit(argc, argv, true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
