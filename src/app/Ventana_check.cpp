#include "Ventana.h"

void Ventana::compDat() {}
