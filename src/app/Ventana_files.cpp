#include "Ventana.h"

void Ventana::cargar() {}
void Ventana::archiBaseKsi() {}
void Ventana::archiBaseMPa() {}
void Ventana::archiEjem() {}
void Ventana::save() {}
QString Ventana::_abrirArchivo(const QString&, const QString&) { return {}; }
QString Ventana::_guardarArchivo(const QString&, const QString&) { return {}; }
int Ventana::errorUnidadesArchivo(const QString&, const QString&) { return 1; }
void Ventana::errorCarg() {}
void Ventana::avisoArchivo(const QString&, const QString&) {}
