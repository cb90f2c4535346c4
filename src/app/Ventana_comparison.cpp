// SPDX-License-Identifier: GPL-3.0-or-later
// The Comparison tab: added after the other result tabs, handed the project after every solve
// (through the tab list) and again whenever it is brought to the front, since the mixture list
// and the table it reads from live on the Input tab; its Copy table button.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

#include "PanelComparacion.h"
#include "Ventana.h"
#include "copiaTabla.h"

void Ventana::crearPestanaComparacion() {
    panelComparacion = new PanelComparacion(tabWidget);
    tabWidget->addTab(panelComparacion, QString());
    pestanas.push_back(panelComparacion);
    connect(panelComparacion, &PanelComparacion::copiarTabla, this, &Ventana::copiarTablaComparacion);
    connect(tabWidget, &QTabWidget::currentChanged, this, [this](int indice) {
        if (tabWidget->widget(indice) == panelComparacion) actualizarComparacion();
    });
}

void Ventana::actualizarComparacion() {
    panelComparacion->mostrarProyecto(proyectoDeVentana(), mezclaActual, idioma);
}

// Tab-separated under its headers, as the Design tab's copy, in the decimal mark the File menu sets.
void Ventana::copiarTablaComparacion() {
    QGuiApplication::clipboard()->setText(kvapp::textoTabla(panelComparacion->tabla(), aComaDecimal->isChecked()));
    panelComparacion->avisar(tr("Tabla copiada al portapapeles."));
}
