// What the accessibility tests share with their main: the font of the run.
#pragma once

// Whether this run is in the large font (else the toolkit's own).
extern bool large_font_run;

#define LARGE_FONT "Sans 16"
