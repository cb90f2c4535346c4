// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ventana.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <utility>

#include "Figure.h"
#include "TablaEntrada.h"
#include "errorTexts.h"
#include "modelos.h"
#include "pestana.h"
#include "numbers.h"
#include "texts.h"

namespace {

// The second curve is always the Arrhenius fit at 70 °F; 21.11 °C is how it is labelled in SI.
constexpr const char* kTempSegundaCurvaUS = "70";
constexpr const char* kTempSegundaCurvaSI = "21.11";
constexpr int kTabSolucion = 2;
constexpr int kTamanoEtiquetas = 12;   // pt
constexpr double kTamanoPuntos = 5.0;  // px

const QString kBlanco = QStringLiteral("background-color: white");
const QString kRojo = QStringLiteral("background-color: red");

double leerNumero(QLineEdit* campo) {
    const kv::TypedNumber v = kv::readTypedNumber(campo->text().toStdString());
    if (!v.value) throw ErrorEntrada(campo, campo->text(), v.maybeThousands);
    return *v.value;
}

QString fijo(double v, int decimales) { return QString::fromStdString(kv::formatFixed(v, decimales)); }

QVector<double> vec(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

// The on-screen curve is sampled this finely over the results file's span, 1e-10 … 1e10 Hz,
// so it reads smooth; the results file keeps its 21 points.
constexpr int kPuntosPorDecada = 20;
constexpr int kDecadaMin = -10;
constexpr int kDecadaMax = 10;

// The master curve of the parameters as displayed, at the frequencies given (Hz).
kv::SampledCurve curvaSuave(const kv::Theta& parametros, const std::vector<double>& frecuencias) {
    kv::SampledCurve c;
    c.xC = frecuencias;
    for (double f : c.xC) c.EC.push_back(kv::datFrec(parametros, f));
    return c;
}

// "T = " and the temperature rounded to two decimals, in its shortest form ("70.0", "21.11").
QString leyenda(double temperatura) {
    const double redondeada = std::round(temperatura * 100.0) / 100.0;
    return QStringLiteral("T = ") + QString::fromStdString(kv::formatReal(redondeada));
}

}  // namespace

std::vector<double> Ventana::frecuenciasCurva() {
    std::vector<double> f;
    for (int i = kDecadaMin * kPuntosPorDecada; i <= kDecadaMax * kPuntosPorDecada; ++i)
        f.push_back(std::pow(10.0, double(i) / kPuntosPorDecada));
    return f;
}

kv::SolveInput Ventana::leerEntrada() const {
    kv::SolveInput in = tablaEntrada->entrada(ajustarMedias, limiteCv);
    in.tref = leerNumero(le_temp);
    const auto claves = kvapp::clavesDesplazamiento();
    const int indice = comboBox->currentIndex();
    if (indice < 0 || indice >= int(claves.size())) throw kv::ComputationError(kv::Reason::UnknownShift);
    const std::string desplazamiento = claves[std::size_t(indice)];
    in.model = modeloElegido();
    if (in.model == "sigmoid" && desplazamiento == "arrhenius") {
        in.shift = kv::Shift::arrhenius();
    } else if (in.model == "sigmoid" && desplazamiento == "wlf") {
        // C2 is a difference of absolute temperatures (K) in either unit system, so both
        // constants go to the fit unchanged; fitted, they are only the first guess.
        const double c1 = leerNumero(lineC1);
        const double c2 = leerNumero(lineC2);
        in.shift = chkAjustarC->isChecked() ? kv::Shift::wlfFitted(c1, c2) : kv::Shift::wlf(c1, c2);
    } else {
        // Any other pair is a catalogue fit; WLF's typed constants are held there unless they
        // are to be fitted (then the catalogue starts from the data).
        in.shiftKey = desplazamiento;
        if (desplazamiento == "wlf" && !chkAjustarC->isChecked())
            in.held = {{"C1", leerNumero(lineC1)}, {"C2", leerNumero(lineC2)}};
    }
    in.fit = metodoAjuste;
    return in;
}

// Everything is computed before any widget is written: a failure anywhere leaves the
// fields, their colours, the note, the plot, the kept results and the tab as they were.
void Ventana::solve() {
    kv::Solution sol;
    try {
        sol = kv::solve(leerEntrada());
    } catch (const std::exception& e) {
        mostrarFallo(e);
        return;
    }

    mostrarParametros(sol);
    // Without variation there is no statistic: escribirEstado words it in the language.
    le_r2->setText(fijo(sol.stats.R2, kv::kStatisticDecimals));
    le_sesy->setText(fijo(sol.stats.SeSy, kv::kStatisticDecimals));
    le_r2->setStyleSheet(sol.flagR2 ? kRojo : kBlanco);
    le_sesy->setStyleSheet(sol.flagSeSy ? kRojo : kBlanco);
    lb_r2->setText(sol.flagR2 || sol.flagSeSy ? textos::kNotaAashto.en(idioma) : QStringLiteral(" "));

    solucion = std::move(sol);
    solucionDesactualizada = false;
    btnCopiarParametros->setEnabled(true);
    aCopiarParametros->setEnabled(true);
    aInforme->setEnabled(true);
    valueFrec();
    escribirTextosUnidades(false);  // the modulus captions follow the new results' units
    escribirEstado();
    dibujarCurvaMaestra();
    mostrarPestanas();  // after the plot: the band is drawn over the new curve
    dibujarCurvasModelo();  // a model with its own phase angle draws its curves on the Checkup tab
    ponerAceleradores();  // the result tabs' buttons were just written (and built, the first time)
    tabWidget->setCurrentIndex(kTabSolucion);
}

// The warning names the cell or field and the text found, and the engine's reason where the
// engine refused a value that reads as a number; the cell or field is selected so the fault
// can be mended at once.
void Ventana::mostrarFallo(const std::exception& e) {
    // The field a refusal of the settings concerns: Tref, or the first WLF constant that is
    // not a finite number.
    const auto campoDelRechazo = [this](kv::Reason r) -> QLineEdit* {
        switch (r) {
        case kv::Reason::ReferenceNotFinite:
        case kv::Reason::ReferenceBelowAbsoluteZero:
        case kv::Reason::ReferenceNoReciprocal: return le_temp;
        case kv::Reason::WlfConstantsNotFinite: return std::isfinite(leerNumero(lineC1)) ? lineC2 : lineC1;
        default: return nullptr;
        }
    };
    int fila = -1, columna = -1;
    QLineEdit* campo = nullptr;
    QString texto, razon;
    if (const auto* entrada = dynamic_cast<const ErrorEntrada*>(&e)) {
        fila = entrada->fila;
        columna = entrada->columna;
        campo = entrada->campo;
        texto = entrada->texto;
        if (entrada->miles) razon = textos::kMiles.en(idioma).arg(texto.trimmed());
    } else if (const auto* rechazo = dynamic_cast<const kv::ComputationError*>(&e)) {
        const kv::Refusal& r = rechazo->refusal();
        razon = errores::textoRechazo(r, idioma);
        fila = filaDeTabla(r.row - 1);  // the engine's data rows are the table's rows, or its means
        columna = static_cast<int>(r.column);
        campo = campoDelRechazo(r.reason);
        if (fila >= 0 && columna >= 0 && fila < tableWidget->rowCount()) {
            const QTableWidgetItem* celda = tableWidget->item(fila, columna);
            texto = celda ? celda->text() : QString();
        } else if (campo) {
            texto = campo->text();
        }
    } else {
        razon = QString::fromUtf8(e.what());
    }
    QString donde;
    if (fila >= 0 && columna >= 0)
        donde = textos::kFila.en(idioma).arg(fila + 1) + QStringLiteral(", ") +
                textos::kColumnas[std::min(columna, 3)].en(idioma);
    else if (campo)
        donde = (campo == lineC1   ? textos::kCampoC1
                 : campo == lineC2 ? textos::kCampoC2
                                   : textos::kCampoTref)
                    .en(idioma);
    QStringList detalle;
    if (!donde.isEmpty()) detalle << textos::kDetalleCampo.en(idioma).arg(donde, texto);
    if (!razon.isEmpty()) detalle << razon;

    if (fila >= 0 && fila < tableWidget->rowCount()) {
        tabWidget->setCurrentIndex(0);
        tableWidget->setCurrentCell(fila, std::max(columna, 0));
        tableWidget->scrollToItem(tableWidget->item(fila, std::max(columna, 0)));
    } else if (campo) {
        tabWidget->setCurrentIndex(0);
        campo->setFocus();
        campo->selectAll();
    }
    errorD(detalle.join(QLatin1Char('\n')));
}

void Ventana::dibujarCurvaMaestra() {
    const kv::Solution& s = *solucion;
    const bool si = s.input.units == kv::Units::SI;
    figure->clear();
    figure->setAxesFractions(0.98, 0.2);
    const double trefMostrada = si ? (s.trefF - 32.0) / 1.8 : s.trefF;
    const std::vector<double> frecuencias = frecuenciasCurva();
    kv::SampledCurve curva = curvaSuave(s.displayed, frecuencias);
    if (s.catalogue)
        for (std::size_t i = 0; i < frecuencias.size(); ++i)
            curva.EC[i] = kv::modulusAt(s, frecuencias[i]).value_or(std::nan(""));
    const kv::SampledCurve curva70 = curvaSuave(kv::toDisplayed(s.theta70, s.input.units), frecuencias);
    figure->plotLine(vec(curva.xC), vec(curva.EC), leyenda(trefMostrada));
    figure->plotMarkers(vec(s.pointsWr), vec(s.pointsE), Qt::red, kTamanoPuntos);
    dibujarExcluidas(kTamanoPuntos);
    figure->plotLine(vec(curva70.xC), vec(curva70.EC),
                     QStringLiteral("T = ") + QLatin1String(si ? kTempSegundaCurvaSI : kTempSegundaCurvaUS),
                     Qt::black, 0.5);
    figure->showLegend();  // the best place is judged again at redraw, on the log axes
    figure->setLogX(true);
    figure->setLogY(true);
    rotularCurvaMaestra();
    figure->setGrid(0.5, 0.2);
    figure->redraw();
}

// The axis titles in the window's language, the modulus in the units of the solve shown.
void Ventana::rotularCurvaMaestra() {
    const bool si = solucion && solucion->input.units == kv::Units::SI;
    figure->setLabels(textos::kEjeFrecuencia.en(idioma),
                      (si ? textos::kEjeModuloMPa : textos::kEjeModuloPsi).en(idioma), kTamanoEtiquetas);
}

// The modulus at the typed frequency, at Tref, in the last solve's units: from the solve's
// full-precision parameters, or from the parameter fields as shown once someone has edited
// them. A frequency that is empty, not a number, not finite, zero or negative clears le_m, so
// no modulus stands beside a frequency it was not computed for.
void Ventana::valueFrec() {
    std::optional<double> modulo;
    const std::optional<double> f = kv::readTypedNumber(le_f->text().toStdString()).value;
    if (solucion && f && std::isfinite(*f) && *f > 0.0) {
        QLineEdit* campos[] = {lineEdit, lineEdit_2, lineEdit_3, lineEdit_4, lineEdit_5};
        QStringList mostrados;
        for (QLineEdit* c : campos) mostrados << c->text();
        try {
            if (mostrados == parametrosMostrados || solucion->catalogue) {
                modulo = kv::modulusAt(*solucion, *f);
            } else {
                kv::Theta parametros;
                for (std::size_t i = 0; i < 5; ++i) parametros[i] = leerNumero(campos[i]);
                modulo = kv::datFrec(parametros, *f);
            }
        } catch (const std::exception&) {
            modulo.reset();
        }
    }
    le_m->setText(modulo && std::isfinite(*modulo) ? fijo(*modulo, kv::kModulusDecimals) : QString());
}

// Every result tab shows the new solve and the project; then the band goes over the new curve
// and the plot toolbars of tabs built just now get their texts and status messages.
void Ventana::mostrarPestanas() {
    const kv::Solution* s = solucion ? &*solucion : nullptr;
    const kv::Project p = proyectoDeVentana();
    for (kvapp::PestanaResultado* t : pestanas) {
        t->mostrar(s, idioma);
        t->mostrarProyecto(p, mezclaActual, idioma);
    }
    actualizarDiseno();
    prepararBarras();
}

void Ventana::traducirPestanas() {
    for (kvapp::PestanaResultado* t : pestanas) {
        tabWidget->setTabText(tabWidget->indexOf(t->pagina()), t->rotuloPestana(idioma));
        t->traducir(idioma);
    }
    mostrarPestanas();
}

void Ventana::errorD(const QString& detalle) {
    if (idioma != QLatin1String("Es") && idioma != QLatin1String("In")) return;
    QMessageBox aviso(QMessageBox::Warning, textos::kErrorTitulo.en(idioma), textos::kErrorTexto.en(idioma),
                      QMessageBox::Ok, this);
    aviso.setInformativeText(detalle);
    aviso.exec();
}
