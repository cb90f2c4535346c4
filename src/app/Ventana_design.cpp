// SPDX-License-Identifier: GPL-3.0-or-later
// The Design tab and the confidence band of the Solution plot: the tab is added from code right
// after the form's tabs and filled from the last solve (design table, shift factors and
// uncertainty, all computed by the engine from that Solution); its exports copy the design
// table and save the workbook. The band is drawn over the master curve when asked for.

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTabWidget>

#include <algorithm>

#include "Figure.h"
#include "NavToolbar.h"
#include "PanelDiseno.h"
#include "Ventana.h"
#include "errorTexts.h"
#include "texts.h"
#include "workbook.h"

namespace {

namespace td = textos::diseno;

constexpr int kIndiceDiseno = 3;  // right after the form's Input, Check and Solution tabs
const QString kClaveBanda = QStringLiteral("Confidence_Band");
// The workbook goes where the other results exports go, under their settings key.
const QString kKeyResultados = QStringLiteral("R_Directory");
// The log a(T) line of the shift-factor plot: this many steps across the temperatures shown.
constexpr int kPasosCurvaT = 80;
const QColor kColorBanda(31, 119, 180, 60);  // the master curve's blue, mostly transparent
const QColor kBordeBanda(31, 119, 180, 110);
const QString kCapaBanda = QStringLiteral("banda");
// Room left beyond the band on the logarithmic modulus axis (a factor).
constexpr double kMargenBanda = 1.15;

}  // namespace

void Ventana::crearPestanaDiseno() {
    panelDiseno = new PanelDiseno(tabWidget);
    tabWidget->insertTab(std::min(kIndiceDiseno, tabWidget->count()), panelDiseno, td::kPestana.en(idioma));
    connect(panelDiseno, &PanelDiseno::copiarTabla, this, &Ventana::copiarTablaDiseno);
    connect(panelDiseno, &PanelDiseno::exportarLibro, this, &Ventana::exportarLibro);

    // The band's check box sits in the Solution plot's toolbar, right after its Copy action,
    // so it is under the plot it changes.
    chkBanda = new QCheckBox(td::kBanda.en(idioma), toolbar);
    chkBanda->setObjectName(QStringLiteral("chkBanda"));
    chkBanda->setChecked(settings.value(kClaveBanda, false).toBool());
    const QList<QAction*> acciones = toolbar->actions();
    const int copiar = acciones.indexOf(toolbar->copyAction());
    toolbar->insertSeparator(acciones.value(copiar + 1));
    toolbar->insertWidget(acciones.value(copiar + 1), chkBanda);
    connect(chkBanda, &QCheckBox::toggled, this, &Ventana::cambiarBanda);
}

// Called after every successful solve and on every language switch.
void Ventana::actualizarDiseno() {
    tabWidget->setTabText(tabWidget->indexOf(panelDiseno), td::kPestana.en(idioma));
    chkBanda->setText(td::kBanda.en(idioma));
    if (!solucion) {
        panelDiseno->vaciar(idioma);
        chkBanda->setToolTip(td::kAyudaBanda.en(idioma));
        return;
    }
    const kv::Solution& s = *solucion;
    PanelDiseno::Contenido c;
    c.unidades = s.input.units;
    try {
        c.tabla = kv::designTable(s);
    } catch (const std::exception& e) {
        c.sinTabla = td::kSinTabla.en(idioma).arg(errores::textoFallo(e, idioma));
    }
    c.factores = kv::shiftFactors(s);
    const auto [menor, mayor] = std::minmax_element(
        c.factores.begin(), c.factores.end(),
        [](const kv::ShiftFactor& a, const kv::ShiftFactor& b) { return a.temperature < b.temperature; });
    for (int k = 0; k <= kPasosCurvaT; ++k) {
        const double t = menor->temperature + (mayor->temperature - menor->temperature) * k / kPasosCurvaT;
        c.curvaT << t;
        c.curvaLogA << kv::logShiftAt(s, t);
    }
    c.incertidumbre = kv::uncertainty(s);
    c.sinIncertidumbre = motivoIncertidumbre(c.incertidumbre);
    c.libroDisponible = kv::workbookAvailable();
    const bool primera = panelDiseno->figuraFactores() == nullptr;
    panelDiseno->mostrar(c, idioma);
    if (primera) prepararBarras();  // the tab's plot toolbar is built with its first contents

    chkBanda->setEnabled(c.incertidumbre.available);
    chkBanda->setToolTip(c.incertidumbre.available ? td::kAyudaBanda.en(idioma) : c.sinIncertidumbre);
    dibujarBanda(c.incertidumbre);
}

// Why the last solve has no standard errors, in the window's language.
QString Ventana::motivoIncertidumbre(const kv::Uncertainty& u) const {
    switch (u.why) {
    case kv::Uncertainty::Why::None:
        break;
    case kv::Uncertainty::Why::TooFewData:
        return td::kPocosDatos.en(idioma).arg(solucion->input.data.size()).arg(u.names.size());
    case kv::Uncertainty::Why::Singular:
        return td::kSingular.en(idioma);
    case kv::Uncertainty::Why::AtBound:
        return td::kEnLimite.en(idioma).arg(textos::nombreParametro(
            solucion->fit.atBound.empty() ? std::string() : solucion->fit.atBound.front(), idioma));
    }
    return QString::fromStdString(u.reason);
}

void Ventana::cambiarBanda(bool visible) {
    settings.setValue(kClaveBanda, visible);
    dibujarBanda(solucion ? kv::uncertainty(*solucion) : kv::Uncertainty());
}

// The band is two graphs of the Solution plot, the upper one filled down to the lower one, on a
// layer under the curves. A new solve clears the plot and with it the band's graphs; a language
// switch or the check box replaces them.
void Ventana::dibujarBanda(const kv::Uncertainty& u) {
    for (QCPGraph* g : {bandaInferior.data(), bandaSuperior.data()})
        if (g) figure->removePlottable(g);
    if (!solucion || !u.available || !chkBanda->isChecked() || !figure->xAxis->visible()) {
        figure->redraw();
        return;
    }
    // Over the plotted master curve's frequencies.
    const kv::ConfidenceBand b = kv::confidenceBand(*solucion, u, frecuenciasCurva());
    const QVector<double> f(b.frequencies.begin(), b.frequencies.end());
    if (!figure->layer(kCapaBanda))
        figure->addLayer(kCapaBanda, figure->layer(QStringLiteral("main")), QCustomPlot::limBelow);
    bandaInferior = figure->addGraph();
    bandaInferior->setLayer(kCapaBanda);
    bandaInferior->setData(f, QVector<double>(b.lower.begin(), b.lower.end()), true);
    bandaInferior->setPen(QPen(kBordeBanda));
    bandaInferior->removeFromLegend();
    bandaSuperior = figure->addGraph();
    bandaSuperior->setLayer(kCapaBanda);
    bandaSuperior->setData(f, QVector<double>(b.upper.begin(), b.upper.end()), true);
    bandaSuperior->setPen(QPen(kBordeBanda));
    bandaSuperior->setBrush(kColorBanda);
    bandaSuperior->setChannelFillGraph(bandaInferior);
    bandaSuperior->setName(td::kBanda.en(idioma));
    // The band is wider than the curves where the data end: the modulus axis takes it in.
    const double abajo = *std::min_element(b.lower.begin(), b.lower.end());
    const double arriba = *std::max_element(b.upper.begin(), b.upper.end());
    const QCPRange eje = figure->yAxis->range();
    if (abajo > 0.0 && (abajo < eje.lower || arriba > eje.upper)) {
        const QCPRange amplio(std::min(eje.lower, abajo / kMargenBanda),
                              std::max(eje.upper, arriba * kMargenBanda));
        figure->yAxis->setRange(amplio);
        figure->yAxis2->setRange(amplio);
    }
    figure->redraw();
}

void Ventana::copiarTablaDiseno() {
    QGuiApplication::clipboard()->setText(panelDiseno->textoTablaDiseno());
    panelDiseno->avisar(td::kTablaCopiada.en(idioma));
}

void Ventana::exportarLibro() {
    if (!solucion) {
        avisoArchivo(textos::kErrorTitulo.en(idioma), td::kSinResultados.en(idioma));
        return;
    }
    const QString ruta = _guardarArchivo(rutaSugerida(dirResultadosCSV, QStringLiteral("Resultados.xlsx")),
                                         textos::kFiltroLibro.en(idioma));
    if (ruta.isEmpty()) return;
    recordarDirectorio(dirResultadosCSV, kKeyResultados, ruta);
    const kv::Language lengua = textos::ingles(idioma) ? kv::Language::English : kv::Language::Spanish;
    // Formed straight into the safe save's temporary file, in the target's folder.
    bool escrito = false;
    try {
        escrito = escribirArchivoCon(ruta, [&](const std::string& nativa) {
            kv::saveWorkbook(nativa, *solucion, lengua, std::string());
        });
    } catch (const std::exception& e) {
        avisoArchivo(
            textos::kErrorTitulo.en(idioma),
            td::kLibroFallo.en(idioma).arg(QDir::toNativeSeparators(ruta), QString::fromUtf8(e.what())));
        return;
    }
    if (escrito) confirmarEnEstado(textos::kEstadoExportado.en(idioma).arg(QDir::toNativeSeparators(ruta)));
}
