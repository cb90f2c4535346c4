// SPDX-License-Identifier: GPL-3.0-or-later
// The Design tab and the confidence band of the Solution plot: the tab is added from code right
// after the form's tabs and filled from the last solve (design table, shift factors and
// uncertainty, all computed by the engine from that Solution); its exports copy the design
// table and save the workbook. The band is drawn over the master curve when asked for.

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

#include "Figure.h"
#include "NavToolbar.h"
#include "PanelDiseno.h"
#include "PestanaSolucion.h"
#include "Ventana.h"
#include "errorTexts.h"
#include "modelos.h"
#include "paneles.h"
#include "texts.h"
#include "workbook.h"

namespace {

namespace td = textos::diseno;

constexpr int kIndiceDiseno = 3;  // right after the form's Input, Check and Solution tabs
const QString kClaveBanda = QStringLiteral("Confidence_Band");
// The workbook goes where the other results exports go, under their settings key.
const QString kKeyResultados = QStringLiteral("R_Directory");
const QColor kColorBanda(31, 119, 180, 60);  // the master curve's blue, mostly transparent
const QColor kBordeBanda(31, 119, 180, 110);
const QString kCapaBanda = QStringLiteral("banda");
// Room left beyond the band on the logarithmic modulus axis (a factor).
constexpr double kMargenBanda = 1.15;

}  // namespace

void Ventana::crearPestanaDiseno() {
    panelDiseno = new PanelDiseno(tabWidget);
    pestanas.push_back(panelDiseno);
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

// The Solution plot's band check box and band, after the tabs have shown a solve (the Design
// tab draws itself through the result-tab interface).
void Ventana::actualizarDiseno() {
    chkBanda->setText(td::kBanda.en(idioma));
    if (!solucion) {
        chkBanda->setToolTip(td::kAyudaBanda.en(idioma));
        return;
    }
    // The Design tab has just computed it for this solve (mostrarPestanas).
    const kv::Uncertainty& u = panelDiseno->incertidumbre();
    chkBanda->setEnabled(u.available);
    chkBanda->setToolTip(u.available ? td::kAyudaBanda.en(idioma)
                                     : PanelDiseno::motivoIncertidumbre(*solucion, u, idioma));
    dibujarBanda(u);
    ponerIntervalosParametros(panelDiseno->parametros());
}

// The Solution tab's parameter fields, in the order they are filled (the sigmoid's five, or a
// catalogue fit's parameters then the extra fields): where the parameter has a standard error,
// it and the 95 % interval are the field's tooltip, in the unit shown (log10 MPa under SI), as
// the engine's parameter rows give them.
void Ventana::ponerIntervalosParametros(const std::vector<std::vector<kv::TableCell>>& filas) {
    const kv::Solution& s = *solucion;
    std::vector<QLineEdit*> campos{lineEdit, lineEdit_2, lineEdit_3, lineEdit_4, lineEdit_5};
    for (const auto& extra : camposExtra) campos.push_back(extra.second);
    std::vector<std::string> mostrados;
    if (s.catalogue) {
        for (const auto& p : kvapp::parametrosDelAjuste(s)) mostrados.push_back(p.clave);
    } else {
        mostrados = {"delta", "max", "beta", "gamma", "dEa"};
    }
    using K = kv::TableCell::Kind;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        QString texto;
        const auto fila = std::find_if(filas.begin(), filas.end(), [&](const std::vector<kv::TableCell>& f) {
            return i < mostrados.size() && f[0].kind == K::Parameter && f[0].key == mostrados[i];
        });
        if (fila != filas.end() && (*fila)[3].kind == K::AtBound)
            texto = tr("En su límite: sin error típico ni intervalo");
        else if (fila != filas.end() && (*fila)[3].kind == K::StandardError)
            texto = tr("Error típico %1; intervalo del 95 %: %2 a %3")
                        .arg(kvapp::numeroCorto((*fila)[3].value), kvapp::numeroCorto((*fila)[4].value),
                             kvapp::numeroCorto((*fila)[5].value));
        campos[i]->setToolTip(texto);
    }
}

void Ventana::cambiarBanda(bool visible) {
    settings.setValue(kClaveBanda, visible);
    dibujarBanda(panelDiseno->incertidumbre());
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
    const kv::ConfidenceBand b = kv::confidenceBand(*solucion, u, kvapp::frecuenciasCurva());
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
