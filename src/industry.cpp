#include "industry.h"
// placeholder until the page's computation lands
double rekenoverdracht(double, double, double, double) { return 0; }
double industry::get_input() { return 0; }
double industry::compute_form() { return 0; }
