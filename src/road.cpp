#include "road.h"
// placeholder until the page's computation lands
Gdk::Color kleur_intensiteit(double) { return Gdk::Color("#000000"); }
void road::get_input() {}
void road::reken_emissie(double&, double&, double&) {}
void road::bepaal_dagwaarde(double&, double&, double&, double) {}
double road::reken_overdracht(int) { return 0; }
double road::sub_schatscherm(double, double, double, double) { return 0; }
void road::calc_back_distance() {}
double road::iteratie(double) { return 0; }
void road::calc_road_traffic() {}
