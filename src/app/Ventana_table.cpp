#include "Ventana.h"

void Ventana::activarBotones() {}
void Ventana::keyPressEvent(QKeyEvent*) {}
