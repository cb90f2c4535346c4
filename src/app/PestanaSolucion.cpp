// SPDX-License-Identifier: GPL-3.0-or-later
#include "PestanaSolucion.h"

#include <QLabel>
#include <QLineEdit>
#include <QVector>

#include <cmath>
#include <utility>

#include "Figure.h"
#include "numbers.h"
#include "solve.h"
#include "texts.h"

namespace kvapp {

namespace {

// The second curve is always the Arrhenius fit at 70 °F; 21.11 °C is how it is labelled in SI.
constexpr const char* kTempSegundaCurvaUS = "70";
constexpr const char* kTempSegundaCurvaSI = "21.11";
constexpr int kTamanoEtiquetas = 12;   // pt
constexpr double kTamanoPuntos = 5.0;  // px

const QString kBlanco = QStringLiteral("background-color: white");
const QString kRojo = QStringLiteral("background-color: red");

// The on-screen curve is sampled this finely over the results file's span, 1e-10 … 1e10 Hz,
// so it reads smooth; the results file keeps its 21 points.
constexpr int kPuntosPorDecada = 20;
constexpr int kDecadaMin = -10;
constexpr int kDecadaMax = 10;

QString fijo(double v, int decimales) { return QString::fromStdString(kv::formatFixed(v, decimales)); }

QVector<double> vec(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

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

std::vector<double> frecuenciasCurva() {
    std::vector<double> f;
    for (int i = kDecadaMin * kPuntosPorDecada; i <= kDecadaMax * kPuntosPorDecada; ++i)
        f.push_back(std::pow(10.0, double(i) / kPuntosPorDecada));
    return f;
}

PestanaSolucion::PestanaSolucion(const Campos& campos, Llamadas llamadas)
    : campos_(campos), llamadas_(std::move(llamadas)) {}

// The form's own caption of its third page, from the same table the window's fixed texts use.
QString PestanaSolucion::rotuloPestana(const QString& idioma) const {
    for (const textos::Fijo& t : textos::segunIdioma())
        if (QLatin1String(t.elemento) == QLatin1String("tabWidget:2")) return t.texto.en(idioma);
    return QString();
}

void PestanaSolucion::traducir(const QString&) { soloTextos_ = true; }

void PestanaSolucion::mostrar(const kv::Solution* s, const QString& idioma) {
    const bool soloTextos = std::exchange(soloTextos_, false);
    if (s && !soloTextos) {
        llamadas_.parametros(*s);
        // Without variation there is no statistic: the status line words it in the language.
        campos_.r2->setText(fijo(s->stats.R2, kv::kStatisticDecimals));
        campos_.sesy->setText(fijo(s->stats.SeSy, kv::kStatisticDecimals));
        campos_.r2->setStyleSheet(s->flagR2 ? kRojo : kBlanco);
        campos_.sesy->setStyleSheet(s->flagSeSy ? kRojo : kBlanco);
        campos_.nota->setText(s->flagR2 || s->flagSeSy ? textos::kNotaAashto.en(idioma) : QStringLiteral(" "));
        llamadas_.frecuencia();
    }
    llamadas_.estado();
    if (s && !soloTextos) dibujarCurvaMaestra(*s, idioma);
    if (s && soloTextos) {
        rotularCurvaMaestra(s, idioma);
        campos_.figura->redraw();
    }
    llamadas_.banda();  // over the new curve, or the band's name in the new language
}

void PestanaSolucion::dibujarCurvaMaestra(const kv::Solution& s, const QString& idioma) {
    Figure* figure = campos_.figura;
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
    llamadas_.excluidas(kTamanoPuntos);
    figure->plotLine(vec(curva70.xC), vec(curva70.EC),
                     QStringLiteral("T = ") + QLatin1String(si ? kTempSegundaCurvaSI : kTempSegundaCurvaUS),
                     Qt::black, 0.5);
    figure->showLegend();  // the best place is judged again at redraw, on the log axes
    figure->setLogX(true);
    figure->setLogY(true);
    rotularCurvaMaestra(&s, idioma);
    figure->setGrid(0.5, 0.2);
    figure->redraw();
}

// The axis titles in the window's language, the modulus in the units of the solve shown.
void PestanaSolucion::rotularCurvaMaestra(const kv::Solution* s, const QString& idioma) {
    const bool si = s && s->input.units == kv::Units::SI;
    campos_.figura->setLabels(textos::kEjeFrecuencia.en(idioma),
                              (si ? textos::kEjeModuloMPa : textos::kEjeModuloPsi).en(idioma), kTamanoEtiquetas);
}

}  // namespace kvapp
