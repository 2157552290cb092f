#include "train.h"
// placeholder until the page's computation lands
void train::get_input() {}
void train::sub_stndrd1() {}
double train::overdracht() { return 0; }
Gdk::Color train::kleur_intensiteit(double) { return Gdk::Color("#000000"); }
