// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue as the window shows it: model and shift-function names in the window's
// language, the shift functions behind the method selector's entries, a catalogue fit's
// parameters as captions and values in the units of the solve, and tested temperatures.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "solve.h"

namespace kvapp {

QString nombreModelo(const std::string& clave, const QString& idioma);
QString nombreDesplazamiento(const std::string& clave, const QString& idioma);

// The method selector (comboBox) keeps Arrhenius and Williams-Landel-Ferry at indices 0 and 1;
// the catalogue's other shift functions follow in catalogue order.
std::vector<std::string> clavesDesplazamiento();
int indiceDesplazamiento(const std::string& clave);  // −1 for a key not listed

// "14 °F", "-10 °C", "21.11 °C": a temperature given in °F, in the unit system's temperature, rounded to
// two decimals in its shortest form.
QString textoTemperatura(double fahrenheit, kv::Units unidades);

// One parameter of a catalogue fit as shown: its caption ("log Ee (log10 MPa)") and its value
// with five decimals (moduli moved to log10 MPa under SI), and the full-precision value.
struct ParametroMostrado {
    std::string clave;
    QString rotulo;
    QString texto;
    double valor = 0.0;
    std::string unidad;
};
// The model's parameters and the shift function's, free shifts left out (they are listed by
// desplazamientosLibres).
std::vector<ParametroMostrado> parametrosDelAjuste(const kv::Solution& s);
// A parameter's symbol as the equations write it ("δ", "log E00"); a key not listed as itself.
QString simbolo(const std::string& clave);
// "14 °F: 3.12, 40 °F: 1.75, …": the free shifts' log10 aT per tested temperature (empty
// unless the shift function is free).
QString desplazamientosLibres(const kv::Solution& s);

}  // namespace kvapp
