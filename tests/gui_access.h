// What the accessibility tests share with their main: the font of the run.
#pragma once

// Whether this run is in the large font (else the toolkit's own), and
// whether it is on a small screen (1024 x 600) of its own, and whether the
// window is in Dutch.
extern bool large_font_run;
extern bool small_screen_run;
extern bool dutch_run;

#define LARGE_FONT "Sans 16"
