// Runs the interface tests inside the toolkit, in the C locale, from the
// folder that holds glade/ and config/, with a data folder of their own.
#include "gui_fixture.h"

int main(int argc, char* argv[]) { return run_window_tests(argc, argv); }
