#include "Ventana.h"

Ventana::Ventana(QWidget* parent) : QMainWindow(parent) {}
Ventana::~Ventana() = default;
kv::DataMatrix Ventana::tomardat() const { return {}; }
kv::RawMatrix Ventana::tomardatA() const { return {}; }
void Ventana::fileQuit() {}
void Ventana::valueC() {}
void Ventana::valueTemp() {}
void Ventana::valueTempCopy() {}
void Ventana::idEsp() {}
void Ventana::idIng() {}
void Ventana::comboUnit() {}
void Ventana::comboWill() {}
void Ventana::closeEvent(QCloseEvent*) {}
bool Ventana::confirmarSalida() { return true; }
void Ventana::_checkLanguage(const QString&) {}
