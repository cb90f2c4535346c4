// SPDX-License-Identifier: GPL-3.0-or-later
// The data check: the Black-space diagram (phase angle against log |E*|, quadratic fit) and the
// Cole-Cole diagram (loss against storage modulus, cubic fit with its R²), drawn from the raw
// table in the units it is typed in.

#include "Ventana.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "Figure.h"
#include "NavToolbar.h"
#include "modelos.h"
#include "numbers.h"
#include "texts.h"

namespace {

// Axes placement as fractions of the figure (top edge, bottom edge, left edge).
constexpr double kAxesTop = 0.98;
constexpr double kAxesBottom = 0.2;
constexpr double kAxesLeft = 0.2;
constexpr int kLabelPointSize = 10;
constexpr double kMajorGridOpacity = 0.5;
constexpr double kMinorGridOpacity = 0.2;
constexpr double kMarkerSize = 6.0;  // px
constexpr int kCheckTab = 1;
constexpr int kModelCurvePoints = 241;      // along the reduced-frequency range
constexpr double kModelCurveMarginDecades = 1.0;  // beyond the data's reduced frequencies, each side
constexpr double kLogKsiPerPsi = -3.0;      // log10 ksi = log10 psi − 3

struct CheckTexts {
    QString quadratic;   // Black-space legend
    QString cubic;       // Cole-Cole legend, before the R² text
    QString logModulus;  // Black-space x axis
    QString phase;       // Black-space y axis
    QString storage;     // Cole-Cole x axis
    QString loss;        // Cole-Cole y axis
};

CheckTexts checkTexts(const QString& idioma, bool si) {
    const QString unit = si ? QStringLiteral("MPa") : QStringLiteral("ksi");
    CheckTexts t;
    t.logModulus = QStringLiteral("Log |E| (%1)").arg(unit);
    t.quadratic = textos::kAjusteCuadratico.en(idioma);
    t.cubic = textos::kAjusteCubico.en(idioma);
    t.phase = textos::kEjeAnguloFase.en(idioma);
    t.storage = textos::kEjeAlmacenamiento.en(idioma).arg(unit);
    t.loss = textos::kEjePerdida.en(idioma).arg(unit);
    return t;
}

// R² rounded to three decimals (correctly, from the exact binary value), then written in its
// shortest form: 0.98765 → "0.988", 0.9 → "0.9", 1 → "1.0". NaN never carries a sign.
QString r2Text(double r2) {
    if (std::isnan(r2)) return QStringLiteral("nan");
    if (std::isinf(r2)) return r2 < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buffer[400];  // a fixed-notation double needs at most 309 integer digits
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, r2, std::chars_format::fixed, 3);
    double rounded = r2;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, rounded);
    return QString::fromStdString(kv::formatReal(rounded));
}

QVector<double> toVector(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

void finishAxes(Figure* f, const QString& xLabel, const QString& yLabel) {
    f->showLegend();
    f->setLabels(xLabel, yLabel, kLabelPointSize);
    f->setGrid(kMajorGridOpacity, kMinorGridOpacity);
    f->redraw();
}

}  // namespace

void Ventana::compDat() {
    try {
        // Read and fit before touching either figure: a failure leaves both diagrams as they were.
        comprobacion = kv::grafComp(tomardatA());
        comprobacionSI = comboBox_2->currentIndex() == 1;
        dibujarComprobacion();
        tabWidget->setCurrentIndex(kCheckTab);
    } catch (const std::exception& e) {
        mostrarFallo(e);
    } catch (...) {
        errorD();
    }
}

// The last check's diagrams in the window's language, their units those of the check.
void Ventana::dibujarComprobacion() {
    const kv::Comparison& c = *comprobacion;
    const CheckTexts t = checkTexts(idioma, comprobacionSI);
    dibujarBlack(c, t.quadratic, t.logModulus, t.phase);
    // Without spread an R² would be rounding noise that could read as a perfect fit.
    const QString r2 = c.spread ? t.cubic + r2Text(c.R2)
                                : t.cubic.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') +
                                      textos::kSinDispersion.en(idioma);
    dibujarColeCole(c, r2, t.storage, t.loss);
    superponerModelo();
}

// After a solve and a language switch: the check's diagrams (if any) with the model's curves.
void Ventana::dibujarCurvasModelo() {
    if (comprobacion)
        dibujarComprobacion();
    else
        superponerModelo();
}

void Ventana::crearFiguraFase() {
    if (figuraFase) return;
    auto* fila = findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_check"));
    if (!fila) return;
    columnaFase = new QWidget(this);
    auto* columna = new QVBoxLayout(columnaFase);
    columna->setContentsMargins(0, 0, 0, 0);
    tituloFase = new QLabel(columnaFase);
    tituloFase->setObjectName(QStringLiteral("tituloFase"));
    if (auto* modelo = findChild<QLabel*>(QStringLiteral("label_20"))) tituloFase->setFont(modelo->font());
    tituloFase->setAlignment(Qt::AlignCenter);
    columna->addWidget(tituloFase);
    auto* lienzo = new QVBoxLayout;
    lienzo->setSpacing(0);
    figuraFase = new Figure(columnaFase);
    figuraFase->setObjectName(QStringLiteral("figuraFase"));
    barraFase = new NavToolbar(figuraFase, columnaFase);
    lienzo->addWidget(figuraFase);
    lienzo->addWidget(barraFase);
    columna->addLayout(lienzo, 1);
    fila->addWidget(columnaFase, 1);
}

// The model's curves over a range that takes in the data's reduced frequencies: the phase-angle
// master curve with the data shifted by the fitted aT; its Black-space and Cole-Cole curves over
// the check's diagrams when they are in the solve's units, or over the solve's own points when
// there is no check. A model of |E*| alone gives no phase angle: nothing is added then.
void Ventana::superponerModelo() {
    if (!figure2 || !figure3) return;
    kv::ModelCurves m;
    if (solucion && solucion->catalogue && !solucion->pointsWr.empty()) {
        const auto [menor, mayor] = std::minmax_element(solucion->pointsWr.begin(), solucion->pointsWr.end());
        const double margen = std::pow(10.0, kModelCurveMarginDecades);
        m = kv::modelCurves(*solucion->catalogue, *menor / margen, *mayor * margen, kModelCurvePoints);
    }
    if (m.fr.empty()) {
        if (columnaFase) columnaFase->hide();
        if (!comprobacion) {
            figure2->clear();
            figure3->clear();
            figure2->redraw();
            figure3->redraw();
        }
        return;
    }
    const kv::Solution& s = *solucion;
    const bool si = s.input.units == kv::Units::SI;
    const QString leyenda = tr("Modelo: %1").arg(kvapp::nombreModelo(s.catalogue->model, idioma));
    const CheckTexts t = checkTexts(idioma, si);
    // The measured points as the solve took them, moduli in ksi or MPa.
    QVector<double> wr, fase, logE, e1, e2;
    for (std::size_t i = 0; i < s.pointsWr.size(); ++i) {
        const double phase = i < s.input.phase.size() ? s.input.phase[i] : std::nan("");
        if (!std::isfinite(phase)) continue;
        const double E = si ? s.pointsE[i] : s.pointsE[i] / 1000.0;
        wr << s.pointsWr[i];
        fase << phase;
        logE << std::log10(E);
        e1 << E * std::cos(phase * M_PI / 180.0);
        e2 << E * std::sin(phase * M_PI / 180.0);
    }
    QVector<double> fr, faseM, logEM, e1M, e2M;
    const double aUnidad = si ? kv::kLogPsiToLogMPa : kLogKsiPerPsi;
    for (std::size_t k = 0; k < m.fr.size(); ++k) {
        const double le = m.logE[k] + aUnidad, E = std::pow(10.0, le);
        fr << m.fr[k];
        faseM << m.phaseDeg[k];
        logEM << le;
        e1M << E * std::cos(m.phaseDeg[k] * M_PI / 180.0);
        e2M << E * std::sin(m.phaseDeg[k] * M_PI / 180.0);
    }

    crearFiguraFase();
    if (figuraFase) {
        columnaFase->show();
        tituloFase->setText(tr("Curva maestra del ángulo de fase"));
        figuraFase->clear();
        figuraFase->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
        figuraFase->setLogX(true);
        figuraFase->plotLine(fr, faseM, leyenda, Qt::blue);
        figuraFase->plotMarkers(wr, fase, Qt::red, kMarkerSize, tr("Datos desplazados"));
        finishAxes(figuraFase, textos::kEjeFrecuencia.en(idioma), t.phase);
    }
    // The check's diagrams are in the units it was made in: the curves join them only there.
    if (comprobacion && comprobacionSI != si) return;
    if (!comprobacion) {
        for (Figure* f : {figure2, figure3}) {
            f->clear();
            f->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
        }
        figure2->plotMarkers(logE, fase, Qt::red, kMarkerSize, tr("Datos"));
        figure3->plotMarkers(e1, e2, Qt::red, kMarkerSize, tr("Datos"));
    }
    figure2->plotLine(logEM, faseM, leyenda, Qt::darkGreen);
    figure3->plotLine(e1M, e2M, leyenda, Qt::darkGreen);
    finishAxes(figure2, t.logModulus, t.phase);
    finishAxes(figure3, t.storage, t.loss);
}

void Ventana::dibujarBlack(const kv::Comparison& c, const QString& leyenda, const QString& ejeX,
                           const QString& ejeY) {
    figure2->clear();
    figure2->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
    figure2->plotMarkers(toVector(c.LE), toVector(c.A), Qt::red, kMarkerSize);
    figure2->plotLine(toVector(c.quadratic.x), toVector(c.quadratic.y), leyenda);
    finishAxes(figure2, ejeX, ejeY);
}

void Ventana::dibujarColeCole(const kv::Comparison& c, const QString& leyenda, const QString& ejeX,
                              const QString& ejeY) {
    figure3->clear();
    figure3->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
    // The curve first, so the points lie on top of it.
    figure3->plotLine(toVector(c.cubic.x), toVector(c.cubic.y), leyenda, Qt::blue);
    figure3->plotMarkers(toVector(c.Ep), toVector(c.Epp), Qt::red, kMarkerSize);
    finishAxes(figure3, ejeX, ejeY);
}
