// SPDX-License-Identifier: GPL-3.0-or-later
#include "PestanaRevision.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "Figure.h"
#include "NavToolbar.h"
#include "modelos.h"
#include "numbers.h"
#include "solve.h"
#include "texts.h"

namespace kvapp {

namespace {


// Axes placement as fractions of the figure (top edge, bottom edge, left edge).
constexpr double kAxesTop = 0.98;
constexpr double kAxesBottom = 0.2;
constexpr double kAxesLeft = 0.2;
constexpr int kLabelPointSize = 10;
constexpr double kMajorGridOpacity = 0.5;
constexpr double kMinorGridOpacity = 0.2;
constexpr double kMarkerSize = 6.0;  // px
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

PestanaRevision::PestanaRevision(const Campos& campos) : campos_(campos) {}

// The form's own caption of its second page, from the same table the window's fixed texts use.
QString PestanaRevision::rotuloPestana(const QString& idioma) const {
    for (const textos::Fijo& t : textos::segunIdioma())
        if (QLatin1String(t.elemento) == QLatin1String("tabWidget:1")) return t.texto.en(idioma);
    return QString();
}

void PestanaRevision::mostrarComprobacion(const kv::Comparison& c, bool si, const QString& idioma) {
    comprobacion_ = c;
    comprobacionSI_ = si;
    dibujarComprobacion(idioma);
}

// After a solve and a language switch: the check's diagrams (if any) with the model's curves.
void PestanaRevision::mostrar(const kv::Solution* s, const QString& idioma) {
    solucion_ = s;
    if (comprobacion_)
        dibujarComprobacion(idioma);
    else
        superponerModelo(idioma);
}

// The last check's diagrams in the window's language, their units those of the check.
void PestanaRevision::dibujarComprobacion(const QString& idioma) {
    const kv::Comparison& c = *comprobacion_;
    const CheckTexts t = checkTexts(idioma, comprobacionSI_);
    dibujarBlack(c, t.quadratic, t.logModulus, t.phase);
    // Without spread an R² would be rounding noise that could read as a perfect fit.
    const QString r2 = c.spread ? t.cubic + r2Text(c.R2)
                                : t.cubic.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') +
                                      textos::kSinDispersion.en(idioma);
    dibujarColeCole(c, r2, t.storage, t.loss);
    superponerModelo(idioma);
}

void PestanaRevision::crearFiguraFase() {
    if (figuraFase_) return;
    QHBoxLayout* fila = campos_.fila;
    if (!fila) return;
    columnaFase_ = new QWidget(campos_.pagina);
    auto* columna = new QVBoxLayout(columnaFase_);
    columna->setContentsMargins(0, 0, 0, 0);
    tituloFase_ = new QLabel(columnaFase_);
    tituloFase_->setObjectName(QStringLiteral("tituloFase"));
    if (QLabel* modelo = campos_.tituloModelo) tituloFase_->setFont(modelo->font());
    tituloFase_->setAlignment(Qt::AlignCenter);
    columna->addWidget(tituloFase_);
    auto* lienzo = new QVBoxLayout;
    lienzo->setSpacing(0);
    figuraFase_ = new Figure(columnaFase_);
    figuraFase_->setObjectName(QStringLiteral("figuraFase"));
    barraFase_ = new NavToolbar(figuraFase_, columnaFase_);
    lienzo->addWidget(figuraFase_);
    lienzo->addWidget(barraFase_);
    columna->addLayout(lienzo, 1);
    fila->addWidget(columnaFase_, 1);
}

// The model's curves over a range that takes in the data's reduced frequencies: the phase-angle
// master curve with the data shifted by the fitted aT; its Black-space and Cole-Cole curves over
// the check's diagrams when they are in the solve's units, or over the solve's own points when
// there is no check. A model of |E*| alone gives no phase angle: nothing is added then.
void PestanaRevision::superponerModelo(const QString& idioma) {
    if (!campos_.black || !campos_.coleCole) return;
    kv::ModelCurves m;
    if (solucion_ && solucion_->catalogue && !solucion_->pointsWr.empty()) {
        const auto [menor, mayor] = std::minmax_element(solucion_->pointsWr.begin(), solucion_->pointsWr.end());
        const double margen = std::pow(10.0, kModelCurveMarginDecades);
        m = kv::modelCurves(*solucion_->catalogue, *menor / margen, *mayor * margen, kModelCurvePoints);
    }
    if (m.fr.empty()) {
        if (columnaFase_) columnaFase_->hide();
        if (!comprobacion_) {
            campos_.black->clear();
            campos_.coleCole->clear();
            campos_.black->redraw();
            campos_.coleCole->redraw();
        }
        return;
    }
    const kv::Solution& s = *solucion_;
    const bool si = s.input.units == kv::Units::SI;
    const QString leyenda = QCoreApplication::translate("Ventana", "Modelo: %1").arg(kvapp::nombreModelo(s.catalogue->model, idioma));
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
    if (figuraFase_) {
        columnaFase_->show();
        tituloFase_->setText(QCoreApplication::translate("Ventana", "Curva maestra del ángulo de fase"));
        figuraFase_->clear();
        figuraFase_->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
        figuraFase_->setLogX(true);
        figuraFase_->plotLine(fr, faseM, leyenda, Qt::blue);
        figuraFase_->plotMarkers(wr, fase, Qt::red, kMarkerSize, QCoreApplication::translate("Ventana", "Datos desplazados"));
        finishAxes(figuraFase_, textos::kEjeFrecuencia.en(idioma), t.phase);
    }
    // The check's diagrams are in the units it was made in: the curves join them only there.
    if (comprobacion_ && comprobacionSI_ != si) return;
    if (!comprobacion_) {
        for (Figure* f : {campos_.black, campos_.coleCole}) {
            f->clear();
            f->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
        }
        campos_.black->plotMarkers(logE, fase, Qt::red, kMarkerSize, QCoreApplication::translate("Ventana", "Datos"));
        campos_.coleCole->plotMarkers(e1, e2, Qt::red, kMarkerSize, QCoreApplication::translate("Ventana", "Datos"));
    }
    campos_.black->plotLine(logEM, faseM, leyenda, Qt::darkGreen);
    campos_.coleCole->plotLine(e1M, e2M, leyenda, Qt::darkGreen);
    finishAxes(campos_.black, t.logModulus, t.phase);
    finishAxes(campos_.coleCole, t.storage, t.loss);
}

void PestanaRevision::dibujarBlack(const kv::Comparison& c, const QString& leyenda, const QString& ejeX,
                           const QString& ejeY) {
    campos_.black->clear();
    campos_.black->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
    campos_.black->plotMarkers(toVector(c.LE), toVector(c.A), Qt::red, kMarkerSize);
    campos_.black->plotLine(toVector(c.quadratic.x), toVector(c.quadratic.y), leyenda);
    finishAxes(campos_.black, ejeX, ejeY);
}

void PestanaRevision::dibujarColeCole(const kv::Comparison& c, const QString& leyenda, const QString& ejeX,
                              const QString& ejeY) {
    campos_.coleCole->clear();
    campos_.coleCole->setAxesFractions(kAxesTop, kAxesBottom, kAxesLeft);
    // The curve first, so the points lie on top of it.
    campos_.coleCole->plotLine(toVector(c.cubic.x), toVector(c.cubic.y), leyenda, Qt::blue);
    campos_.coleCole->plotMarkers(toVector(c.Ep), toVector(c.Epp), Qt::red, kMarkerSize);
    finishAxes(campos_.coleCole, ejeX, ejeY);
}

}  // namespace kvapp
