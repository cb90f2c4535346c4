// SPDX-License-Identifier: GPL-3.0-or-later
// The Viscoelastic tab: added from code after the form's tabs, filled from the last solve
// (phase-angle check and Prony series, both computed by the engine from that Solution), and
// its exports: the series as CSV, the Abaqus and ANSYS blocks copied or saved.

#include <QClipboard>
#include <QGuiApplication>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

#include "PanelVisco.h"
#include "Ventana.h"
#include "TablaEntrada.h"
#include "numbers.h"
#include "prony_export.h"
#include "texts.h"

namespace {

namespace tv = textos::visco;

// The exports share the folder of the results export and its settings key.
const QString kKeyResultados = QStringLiteral("R_Directory");

}  // namespace

void Ventana::crearPestanaVisco() {
    panelVisco = new PanelVisco(tabWidget);
    tabWidget->addTab(panelVisco, QString());
    pestanas.push_back(panelVisco);
    connect(panelVisco, &PanelVisco::exportarCsv, this, &Ventana::exportarPronyCsv);
    connect(panelVisco, &PanelVisco::copiarAbaqus, this, [this] { copiarBloque(BloqueFem::Abaqus); });
    connect(panelVisco, &PanelVisco::copiarAnsys, this, [this] { copiarBloque(BloqueFem::Ansys); });
    connect(panelVisco, &PanelVisco::guardarAbaqus, this, [this] { guardarBloque(BloqueFem::Abaqus); });
    connect(panelVisco, &PanelVisco::guardarAnsys, this, [this] { guardarBloque(BloqueFem::Ansys); });
    connect(panelVisco, &PanelVisco::copiarLsdyna, this, [this] { copiarBloque(BloqueFem::LsDyna); });
    connect(panelVisco, &PanelVisco::guardarLsdyna, this, [this] { guardarBloque(BloqueFem::LsDyna); });
    connect(panelVisco, &PanelVisco::opcionesCambiadas, this, &Ventana::actualizarVisco);
}

std::vector<double> Ventana::fasesTabla() const { return tablaEntrada->fases(); }

// The tab again after its fields under the table changed.
void Ventana::actualizarVisco() { panelVisco->mostrar(solucion ? &*solucion : nullptr, idioma); }

// The series of the last solve as the tab's fields ask; none before a solve or for a curve
// too steep to have one.
std::optional<kv::PronySeries> Ventana::serieProny() const {
    if (!solucion) return std::nullopt;
    try {
        return kv::fitProny(*solucion, panelVisco->opciones().serie);
    } catch (const kv::ComputationError&) {
        return std::nullopt;
    }
}

std::optional<std::string> Ventana::textoBloque(BloqueFem bloque) {
    const std::optional<kv::PronySeries> p = serieProny();
    if (!p) {
        avisoArchivo(textos::kErrorTitulo.en(idioma), tv::kSinResultados.en(idioma));
        return std::nullopt;
    }
    const kv::Units u = solucion->input.units;
    // The cards carry the solve's shift function, and ν where the tab gives one.
    const kv::CardOptions tarjeta{kv::shiftForCard(*solucion), panelVisco->opciones().poisson};
    switch (bloque) {
    case BloqueFem::Csv:
        return kv::pronyCsv(*p, u);
    case BloqueFem::Abaqus:
        return kv::abaqusBlock(*p, u, tarjeta);
    case BloqueFem::Ansys:
        return kv::ansysBlock(*p, u, tarjeta);
    case BloqueFem::LsDyna:
        if (!tarjeta.poisson || p->terms.size() >= kv::kLsDynaMaxCards) {
            avisoArchivo(textos::kErrorTitulo.en(idioma),
                         tr("La tarjeta LS-DYNA necesita el coeficiente de Poisson ν y como mucho %1 términos.")
                             .arg(kv::kLsDynaMaxCards - 1));
            return std::nullopt;
        }
        return kv::lsdynaBlock(*p, u, tarjeta);
    }
    return std::nullopt;
}

void Ventana::exportarPronyCsv() {
    const std::optional<kv::PronySeries> p = serieProny();
    if (!p) {
        avisoArchivo(textos::kErrorTitulo.en(idioma), tv::kSinResultados.en(idioma));
        return;
    }
    kv::CsvDialect dialecto = kv::CsvDialect::Comma;
    const QString ruta = guardarCsv(rutaSugerida(dirResultadosCSV, QStringLiteral("Prony.csv")), dialecto);
    if (ruta.isEmpty()) return;
    recordarDirectorio(dirResultadosCSV, kKeyResultados, ruta);
    escribirArchivo(ruta, kv::pronyCsv(*p, solucion->input.units, dialecto));
}

void Ventana::copiarBloque(BloqueFem bloque) {
    const std::optional<std::string> texto = textoBloque(bloque);
    if (!texto) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(*texto));
    const QString programa = bloque == BloqueFem::Abaqus   ? QStringLiteral("Abaqus")
                             : bloque == BloqueFem::LsDyna ? QStringLiteral("LS-DYNA")
                                                           : QStringLiteral("ANSYS");
    panelVisco->avisar(tv::kCopiado.en(idioma).arg(programa));
}

void Ventana::guardarBloque(BloqueFem bloque) {
    const std::optional<std::string> texto = textoBloque(bloque);
    if (!texto) return;
    const bool abaqus = bloque == BloqueFem::Abaqus, dyna = bloque == BloqueFem::LsDyna;
    const QString nombre = abaqus ? QStringLiteral("Prony_Abaqus.inp")
                           : dyna ? QStringLiteral("Prony_LSDYNA.k")
                                  : QStringLiteral("Prony_ANSYS.inp");
    const QString ruta = _guardarArchivo(
        rutaSugerida(dirResultadosCSV, nombre),
        (abaqus ? textos::kFiltroAbaqus : dyna ? textos::kFiltroLsdyna : textos::kFiltroAnsys).en(idioma));
    if (ruta.isEmpty()) return;
    recordarDirectorio(dirResultadosCSV, kKeyResultados, ruta);
    escribirArchivo(ruta, *texto);
}
