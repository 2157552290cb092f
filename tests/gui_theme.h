// What the theme tests share with their main: the theme of the run.
#pragma once

// Whether this run is under the dark theme (else the toolkit's own).
extern bool dark_theme_run;

// The dark theme of the tests and the program's theme file, from the
// source folder.
inline constexpr const char* dark_theme_file = "tests/data/dark.gtkrc";
inline constexpr const char* program_theme_file = "./config/gtkrc_tzr";
