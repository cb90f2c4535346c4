// SPDX-License-Identifier: GPL-3.0-or-later
// Test machines' summary files in the window: one specimen per file, several loaded at once
// into the mixture on screen, and the points whose quality indicators fail the test standard's
// limits marked, listed and offered for exclusion.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QUndoStack>

#include "TablaEntrada.h"
#include "Ventana.h"
#include "machine_summary.h"
#include "quality.h"
#include "texts.h"
#include "workbook.h"

namespace {

kv::Language lenguaDe(const QString& idioma) {
    return textos::ingles(idioma) ? kv::Language::English : kv::Language::Spanish;
}

}  // namespace

std::string Ventana::claveCalidad(const kv::ProjectRow& fila) {
    std::string clave;
    for (const auto& c : fila.cells) clave += c + '\x1f';
    return clave + fila.specimen;
}

void Ventana::recordarCalidad(const kv::Mixture& m) {
    calidadFilas.clear();
    for (const kv::ProjectRow& r : m.rows)
        if (r.quality.any()) calidadFilas[claveCalidad(r)] = r.quality;
}

QString Ventana::motivoCalidad(const kv::ProjectRow& fila) const {
    const auto q = calidadFilas.find(claveCalidad(fila));
    if (q == calidadFilas.end()) return {};
    return QString::fromStdString(kv::qualityReason(kv::qualityFailures(q->second), lenguaDe(idioma)));
}

void Ventana::pintarCalidad() {
    if (calidadFilas.empty()) return;
    const std::vector<kv::ProjectRow> filas = tablaEntrada->filasProyecto();
    for (int r = 0; r < static_cast<int>(filas.size()) && r < tableWidget->rowCount(); ++r) {
        const QString motivo = motivoCalidad(filas[static_cast<std::size_t>(r)]);
        if (motivo.isEmpty()) continue;
        const QString aviso = tr("Calidad fuera de los límites: %1").arg(motivo);
        QTableWidgetItem* cabecera = tableWidget->verticalHeaderItem(r);
        if (!cabecera) {
            // The row number as the header shows it; the exclusions' painting keeps it from now on.
            cabecera = new QTableWidgetItem(QString::number(r + 1));
            tableWidget->setVerticalHeaderItem(r, cabecera);
        }
        {
            cabecera->setText(cabecera->text() + QStringLiteral(" \u26A0"));
            const QString antes = cabecera->toolTip();
            cabecera->setToolTip(antes.isEmpty() ? aviso : antes + QLatin1Char('\n') + aviso);
        }
        for (int c = 0; c < tableWidget->columnCount(); ++c) {
            QTableWidgetItem* item = tableWidget->item(r, c);
            if (!item) continue;
            const QString antes = item->toolTip();
            item->setToolTip(antes.isEmpty() ? aviso : antes + QLatin1Char('\n') + aviso);
        }
    }
}

bool Ventana::ofrecerExclusionCalidad(const QString& lista) {
    QMessageBox caja(QMessageBox::Question, tr("Calidad de los datos"),
                     tr("Estos puntos no cumplen los límites de calidad del ensayo (AASHTO T 378):\n\n%1\n"
                        "¿Excluirlos del ajuste con ese motivo?")
                         .arg(lista),
                     QMessageBox::Yes | QMessageBox::No, this);
    caja.setDefaultButton(QMessageBox::No);
    return caja.exec() == QMessageBox::Yes;
}

void Ventana::cargarResumenes(const QStringList& rutas) {
    std::vector<kv::MachineSummary> archivos;
    std::vector<std::string> nombres;
    try {
        for (const QString& ruta : rutas) {
            QFile archivo(ruta);
            if (!abrirArchivoDatos(ruta, archivo)) return;
            const QByteArray bytes = archivo.readAll();
            nombres.push_back(QFileInfo(ruta).fileName().toStdString());
            archivos.push_back(kv::readMachineSummary(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                                      nombres.back()));
        }
        const kv::SummaryTable tabla = kv::summaryTable(archivos, nombres);
        // The files read: only now is the edited table at stake.
        if (tablaConDatos() && !puedeDescartar()) return;
        kv::Mixture m = kv::summaryMixture(tabla, mezclaDeVentana());
        m.source = nombres.size() == 1 ? nombres.front() : std::string();
        // The points that fail, listed with their reasons; one answer excludes them all.
        const std::vector<std::string> motivos = kv::qualityFlags(tabla.quality, lenguaDe(idioma));
        QStringList lista;
        for (std::size_t i = 0; i < motivos.size(); ++i)
            if (!motivos[i].empty())
                lista << tr("Fila %1 (%2, %3 Hz): %4")
                             .arg(i + 1)
                             .arg(QString::fromStdString(m.rows[i].specimen), QString::fromStdString(m.rows[i].cells[1]),
                                  QString::fromStdString(motivos[i]));
        if (!lista.isEmpty() && ofrecerExclusionCalidad(lista.join(QLatin1Char('\n'))))
            for (std::size_t i = 0; i < motivos.size(); ++i)
                if (!motivos[i].empty()) {
                    m.rows[i].excluded = true;
                    m.rows[i].reason = motivos[i];
                }
        if (proyecto.mixtures.empty())
            proyecto.mixtures.push_back(m);
        else
            proyecto.mixtures[static_cast<std::size_t>(mezclaActual)] = m;
        mostrarMezcla(m);
        archivoDatos = rutas.size() == 1 ? rutas.front() : QString();
        setWindowModified(true);
        pilaDeshacer->clear();
        confirmarEnEstado(tr("Cargados %1 resúmenes de ensayo, %2 filas.").arg(rutas.size()).arg(m.rows.size()));
    } catch (const kv::SummaryError& e) {
        errorCarg(QString::fromStdString(kv::summaryErrorText(e, lenguaDe(idioma))));
    }
}
