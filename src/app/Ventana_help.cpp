#include "Ventana.h"

void Ventana::usBas() {}
void Ventana::archiMan() {}
void Ventana::about() {}
bool Ventana::abrirDocumento(const QString&) { return false; }
