// SPDX-License-Identifier: GPL-3.0-or-later
// File > "Informe PDF…" (Ctrl+P): the PDF report of the solve on screen, drawn by the same
// report library as the command line's `report`. Everything in it comes from the last
// Solution, never from the table as edited since.

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "Ventana.h"
#include "numbers.h"
#include "report_pdf.h"
#include "savefile.h"
#include "texts.h"

namespace {

// A value of the solve in the table's own unit: SI rows were converted to °F and ksi when
// read, and are shown back to ten significant digits (4.4 °C, not 4.3999999999999995).
std::string inOwnUnit(double v, bool si) {
    return si ? QString::number(v, 'g', 10).toStdString() : kv::formatReal(v);
}

kv::report::ReportMixture mezclaDelInforme(const kv::Solution& s, const QString& nombre) {
    kv::report::ReportMixture m;
    m.name = nombre.toStdString();
    m.solution = s;
    const bool si = s.input.units == kv::Units::SI;
    // The rows fitted and the rows left out, in the order they were typed.
    std::vector<std::pair<std::size_t, std::array<double, 4>>> filas;
    std::size_t n = s.input.data.size() + s.excluded.size();
    std::size_t ajustada = 0, excluida = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool fuera = excluida < s.excluded.size() && s.excluded[excluida].row == i;
        const kv::DataRow& d = fuera ? s.excluded[excluida].data : s.input.data[ajustada];
        const double fase = fuera ? s.excluded[excluida].phase
                                  : (ajustada < s.input.phase.size() ? s.input.phase[ajustada] : std::nan(""));
        const double t = si ? (d[0] - 32.0) / 1.8 : d[0];
        const double e = si ? d[2] / kv::kKsiPerMPa : d[2];
        m.rows.push_back({inOwnUnit(t, si), kv::formatReal(d[1]), inOwnUnit(e, si), kv::formatReal(fase)});
        m.excluded.push_back(fuera);
        m.reasons.push_back(fuera ? s.excluded[excluida].reason : std::string());
        m.specimens.emplace_back();
        // The fitted rows' quality indicators came with the solve; an excluded row's reason
        // already says why it is out.
        const bool juzgadas = s.input.quality.size() == s.input.data.size();
        m.quality.push_back(!fuera && juzgadas ? s.input.quality[ajustada] : kv::QualityIndicators{});
        (fuera ? excluida : ajustada) += 1;
    }
    return m;
}

}  // namespace

void Ventana::crearAccionInforme() {
    aInforme = new QAction(tr("Informe PDF…"), file_menu);
    aInforme->setObjectName(QStringLiteral("aInforme"));
    aInforme->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    aInforme->setEnabled(false);  // until the first solve
    file_menu->insertAction(salir, aInforme);
    connect(aInforme, &QAction::triggered, this, &Ventana::informePdf);
}

void Ventana::informePdf() {
    if (!solucion) return;
    // The window's own save dialog (answered by the window tests).
    const QString ruta = _guardarArchivo(tr("informe.pdf"), tr("Documentos PDF (*.pdf)"));
    if (ruta.isEmpty()) return;
    kv::report::ReportOptions opciones;
    opciones.language = textos::ingles(idioma) ? kv::Language::English : kv::Language::Spanish;
    opciones.page = kv::report::pageSizeFor(QLocale::system());
    opciones.program = std::string("Korvel-Vistrel ") + KV_VERSION;
    try {
        // The mixture is named after the data file loaded, else after the report.
        const QFileInfo datos(archivoDatos);
        auto mezcla = mezclaDelInforme(*solucion, archivoDatos.isEmpty() ? QFileInfo(ruta).completeBaseName()
                                                                         : datos.completeBaseName());
        mezcla.source = datos.fileName().toStdString();
        // The specimens of the summary files the mixture on screen came from.
        if (!proyecto.mixtures.empty()) mezcla.specimenInfo = proyecto.mixtures[static_cast<std::size_t>(mezclaActual)].specimens;
        kv::report::writeReport(ruta.toStdString(), {mezcla}, opciones);
        confirmarEnEstado(tr("Informe guardado en %1").arg(ruta));
    } catch (const kv::WriteError& e) {
        avisoArchivo(tr("Informe PDF"), tr("No se pudo escribir el informe: %1").arg(QString::fromStdString(e.what())));
    }
}
