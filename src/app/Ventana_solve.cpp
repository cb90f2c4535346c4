#include "Ventana.h"

void Ventana::solve() {}
void Ventana::valueFrec() {}
void Ventana::errorD() {}
