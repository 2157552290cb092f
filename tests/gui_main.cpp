// Runs the interface tests inside the toolkit, in the C locale, from the
// folder that holds glade/ and config/, with a data folder of their own.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "gui_fixture.h"

#include <cstdlib>
#include <unistd.h>

int main(int argc, char* argv[])
{
    setenv("LC_ALL", "C", 1);
    if (chdir(NOISECALC_SOURCE_DIR) != 0)
        return 2;
    use_own_data_folder();
    Gtk::Main kit(argc, argv, true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
