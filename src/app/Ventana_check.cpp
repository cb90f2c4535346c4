// SPDX-License-Identifier: GPL-3.0-or-later
// The data check: the Black-space diagram (phase angle against log |E*|, quadratic fit) and the
// Cole-Cole diagram (loss against storage modulus, cubic fit with its R²), drawn from the raw
// table in the units it is typed in.

#include "Ventana.h"

#include <QComboBox>
#include <QTabWidget>

#include <charconv>
#include <cmath>
#include <system_error>

#include "Figure.h"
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
