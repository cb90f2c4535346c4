// SPDX-License-Identifier: GPL-3.0-or-later
// Test temperatures in the window: the tolerance within which measured temperatures are one
// test temperature (a field under Tref, in the table's unit, kept in the settings in kelvin)
// and the series column beside the table, which groups rows where the temperatures alone do
// not. The grouping itself is the engine's (test_temperatures.h), the same as the command
// line's --temperature-tolerance and Serie/Series column.

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <cmath>
#include <stdexcept>

#include "PanelModelos.h"
#include "TablaEntrada.h"
#include "Ventana.h"

namespace {
const QString kClaveTolerancia = QStringLiteral("Temperature_Tolerance_K");
constexpr double kToleranciaMaximaK = 20.0;  // beyond any drift of one series: 20 K joins standard ones
constexpr int kDecimalesTolerancia = 2;
}  // namespace

void Ventana::crearTolerancia() {
    // The user's way of reading a test machine's temperatures, not a property of one project:
    // kept with the other settings. A stored value out of the field's range is not used.
    const double guardada = settings.value(kClaveTolerancia, kv::kTemperatureToleranceK).toDouble();
    if (std::isfinite(guardada) && guardada >= 0.0 && guardada <= kToleranciaMaximaK) toleranciaK = guardada;

    // Beside Tref, in its row: the fit's settings take no more height on a short screen.
    auto* entrada = findChild<QGridLayout*>(QStringLiteral("gridLayout_input"));
    const int indice = entrada ? entrada->indexOf(le_temp) : -1;
    if (indice < 0) throw std::runtime_error("GUI.ui: missing layout 'gridLayout_input' holding 'le_temp'");
    int filaTref = 0, columna = 0, filas = 0, columnas = 0;
    entrada->getItemPosition(indice, &filaTref, &columna, &filas, &columnas);
    labTolerancia = new QLabel(this);
    labTolerancia->setObjectName(QStringLiteral("labTolerancia"));
    spinTolerancia = new QDoubleSpinBox(this);
    spinTolerancia->setObjectName(QStringLiteral("spinTolerancia"));
    spinTolerancia->setDecimals(kDecimalesTolerancia);
    spinTolerancia->setSingleStep(0.1);
    spinTolerancia->setKeyboardTracking(false);
    entrada->removeWidget(le_temp);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(entrada->horizontalSpacing());
    fila->addWidget(le_temp, 1);
    fila->addWidget(labTolerancia);
    fila->addWidget(spinTolerancia, 1);
    entrada->addLayout(fila, filaTref, columna);
    labTolerancia->setBuddy(spinTolerancia);
    mostrarTolerancia();
    connect(spinTolerancia, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Ventana::cambiarTolerancia);
    connect(comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), this, &Ventana::mostrarTolerancia);
}

void Ventana::crearEnsayos() {
    aColumnaSerie = new QAction(this);
    aColumnaSerie->setObjectName(QStringLiteral("aColumnaSerie"));
    aColumnaSerie->setCheckable(true);
    menuEdicion->insertAction(aReplicas, aColumnaSerie);
    connect(aColumnaSerie, &QAction::toggled, tablaEntrada, &kvapp::TablaEntrada::mostrarColumnaSerie);
    // A series label regroups the rows: the results and the ranking are no longer the table's.
    connect(tablaEntrada, &kvapp::TablaEntrada::serieEditada, this, [this] {
        marcarModificado();
        marcarDesactualizada();
        panelModelos->marcarAntigua();
        actualizarReplicas();
    });
}

void Ventana::escribirTextosEnsayos() {
    labTolerancia->setText(tr("Tol."));
    // The label is short to share Tref's row; both say in full what the field is.
    const QString ayuda =
        tr("Tolerancia de temperatura: temperaturas medidas a menos de esta distancia entre sí son una "
           "temperatura de ensayo (salvo que la columna Serie las agrupe); 0: cada temperatura distinta es una");
    labTolerancia->setToolTip(ayuda);
    spinTolerancia->setToolTip(ayuda);
    aColumnaSerie->setText(tr("Columna Serie"));
    mostrarTolerancia();
}

// In °F (1.8 per kelvin) or °C, as the table's temperatures.
void Ventana::mostrarTolerancia() {
    const kv::Units u = unidadesSI() ? kv::Units::SI : kv::Units::US;
    const double porK = kv::defaultTolerance(u) / kv::kTemperatureToleranceK;
    const QSignalBlocker bloqueo(spinTolerancia);
    spinTolerancia->setRange(0.0, kToleranciaMaximaK * porK);
    spinTolerancia->setSuffix(u == kv::Units::SI ? QStringLiteral(" °C") : QStringLiteral(" °F"));
    spinTolerancia->setValue(toleranciaK * porK);
}

void Ventana::cambiarTolerancia(double grados) {
    toleranciaK = kv::toleranceInKelvin(grados, unidadesSI() ? kv::Units::SI : kv::Units::US);
    settings.setValue(kClaveTolerancia, toleranciaK);
    marcarDesactualizada();
    panelModelos->marcarAntigua();
    actualizarReplicas();
}
