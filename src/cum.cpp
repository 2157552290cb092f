#include "cum.h"
// placeholder until the page's computation lands
void cumulation::compute_form() {}
double cumulation::compute_eh(double) { return 0; }
