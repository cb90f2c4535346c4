// SPDX-License-Identifier: GPL-3.0-or-later
// Replicate specimens in the window: the specimen column beside the data table, the
// Replicates window with the statistics per temperature and frequency, and the fit of every
// row or of the means. The statistics and the means come from the engine (replicates.h), the
// same functions the command line's `solve --replicates means` uses.

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

#include "DialogoReplicas.h"
#include "TablaEntrada.h"
#include "Ventana.h"

namespace {
const QString kClaveLimiteCv = QStringLiteral("Replicates_CV_Limit");
}  // namespace

void Ventana::crearReplicas() {
    // The limit is the user's way of reading scatter, not a property of one project: kept with
    // the other settings. A stored value out of the window's range is not used.
    const double guardado = settings.value(kClaveLimiteCv, kv::kReplicateCvLimitPercent).toDouble();
    if (std::isfinite(guardado) && guardado >= 0.1 && guardado <= 100.0) limiteCv = guardado;

    aColumnaProbetas = new QAction(this);
    aColumnaProbetas->setObjectName(QStringLiteral("aColumnaProbetas"));
    aColumnaProbetas->setCheckable(true);
    aReplicas = new QAction(this);
    aReplicas->setObjectName(QStringLiteral("aReplicas"));
    menuEdicion->addSeparator();
    menuEdicion->addAction(aColumnaProbetas);
    menuEdicion->addAction(aReplicas);
    connect(aColumnaProbetas, &QAction::toggled, tablaEntrada, &kvapp::TablaEntrada::mostrarColumna);
    connect(aReplicas, &QAction::triggered, this, &Ventana::abrirReplicas);
    connect(tablaEntrada, &kvapp::TablaEntrada::probetaEditada, this, [this] {
        marcarModificado();
        actualizarReplicas();
    });
    temporizadorReplicas = new QTimer(this);
    temporizadorReplicas->setSingleShot(true);
    temporizadorReplicas->setInterval(0);
    connect(temporizadorReplicas, &QTimer::timeout, this, &Ventana::refrescarReplicas);
    connect(tableWidget, &QTableWidget::itemChanged, this, &Ventana::actualizarReplicas);
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &Ventana::actualizarReplicas);
}

void Ventana::escribirTextosReplicas() {
    aColumnaProbetas->setText(tr("Columna Probeta"));
    aReplicas->setText(tr("Réplicas…"));
    tablaEntrada->escribirTextos();
}

void Ventana::abrirReplicas() {
    if (!dialogoReplicas) {
        dialogoReplicas = new kvapp::DialogoReplicas(this);
        connect(dialogoReplicas, &kvapp::DialogoReplicas::limiteCambiado, this, [this](double limite) {
            limiteCv = limite;
            settings.setValue(kClaveLimiteCv, limite);
            refrescarReplicas();
        });
        connect(dialogoReplicas, &kvapp::DialogoReplicas::ajusteCambiado, this, [this](bool medias) {
            ajustarMedias = medias;
            marcarModificado();
            marcarDesactualizada();  // the results shown were fitted to the other choice
        });
    }
    dialogoReplicas->ponerLimite(limiteCv);
    dialogoReplicas->show();
    refrescarReplicas();
    dialogoReplicas->raise();
    dialogoReplicas->activateWindow();
}

// Follows the table while the window is open; costs nothing while it is closed. Every cell a
// paste or a load writes calls this: the groups are formed once, when the edit is done.
void Ventana::actualizarReplicas() {
    if (dialogoReplicas && dialogoReplicas->isVisible()) temporizadorReplicas->start();
}

void Ventana::refrescarReplicas() {
    if (!dialogoReplicas || !dialogoReplicas->isVisible()) return;
    dialogoReplicas->ponerMedias(ajustarMedias);
    dialogoReplicas->mostrar(gruposReplicas(), unidadesSI());
}

std::vector<kv::ReplicateGroup> Ventana::gruposReplicas() const {
    return kv::replicateGroups(tablaEntrada->filasReplicas(filasExcluidas()), limiteCv,
                               unidadesSI() ? kv::Units::SI : kv::Units::US, toleranciaK);
}

// A refusal of a fit of the means names a row of the means: the warning selects the first
// table row of that temperature and frequency, where the value refused was typed.
int Ventana::filaDeTabla(int filaAjustada) const {
    if (!ajustarMedias || filaAjustada < 0) return filaAjustada;
    const std::vector<kv::ReplicateGroup> grupos = gruposReplicas();
    if (filaAjustada >= static_cast<int>(grupos.size())) return filaAjustada;
    return static_cast<int>(grupos[static_cast<std::size_t>(filaAjustada)].rows.front());
}

// A data file's Probeta/Specimen and Serie/Series columns: their labels by row, and the columns
// shown. A file without them clears the labels of the rows it replaced.
void Ventana::cargarProbetas(const kv::InputFile& archivo, int filas) {
    tablaEntrada->vaciarProbetas();
    const kv::OptionalColumns opcionales = kv::optionalColumns(archivo);
    // The table by pointer, not through a captured `this`: GCC 12's null-pointer sanitizer
    // reports the implicit capture as a null Ventana here.
    kvapp::TablaEntrada* const tabla = tablaEntrada;
    const auto leer = [&archivo, filas, tabla](std::optional<std::size_t> columna,
                                               void (kvapp::TablaEntrada::*poner)(int, const QString&)) {
        if (!columna) return;
        const kv::Column& c = archivo.columns[*columna];
        for (int r = 0; r < filas && static_cast<std::size_t>(r) < c.cells.size(); ++r)
            if (c.cells[static_cast<std::size_t>(r)])
                (tabla->*poner)(r, QString::fromStdString(*c.cells[static_cast<std::size_t>(r)]).trimmed());
    };
    leer(opcionales.specimen, &kvapp::TablaEntrada::ponerProbeta);
    leer(opcionales.series, &kvapp::TablaEntrada::ponerSerie);
    aColumnaProbetas->setChecked(tablaEntrada->hayProbetas());
    aColumnaSerie->setChecked(tablaEntrada->haySeries());
    actualizarReplicas();
}
