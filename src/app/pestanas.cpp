// SPDX-License-Identifier: GPL-3.0-or-later
// The result-tab interface of the Design, Viscoelastic and Models tabs: what each makes of one
// solve (all computed by the engine from that Solution) before drawing it.

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "PanelDiseno.h"
#include "PanelModelos.h"
#include "PanelVisco.h"
#include "errorTexts.h"
#include "modelos.h"
#include "numbers.h"
#include "texts.h"
#include "workbook.h"

namespace {

// The log a(T) line of the shift-factor plot: this many steps across the temperatures shown.
constexpr int kPasosCurvaT = 80;

}  // namespace

// ---- Design

QString PanelDiseno::rotuloPestana(const QString& idioma) const { return textos::diseno::kPestana.en(idioma); }

QString PanelDiseno::motivoIncertidumbre(const kv::Solution& s, const kv::Uncertainty& u, const QString& idioma) {
    namespace td = textos::diseno;
    switch (u.why) {
    case kv::Uncertainty::Why::None:
        break;
    case kv::Uncertainty::Why::TooFewData:
        return td::kPocosDatos.en(idioma).arg(s.input.data.size()).arg(u.names.size());
    case kv::Uncertainty::Why::Singular:
        return td::kSingular.en(idioma);
    case kv::Uncertainty::Why::AtBound:
        return td::kEnLimite.en(idioma).arg(
            textos::nombreParametro(s.fit.atBound.empty() ? std::string() : s.fit.atBound.front(), idioma));
    }
    return QString::fromStdString(u.reason);
}

void PanelDiseno::mostrar(const kv::Solution* s, const QString& idioma) {
    if (!s) {
        vaciar(idioma);
        return;
    }
    Contenido c;
    c.unidades = s->input.units;
    try {
        c.tabla = kv::designTable(*s);
    } catch (const std::exception& e) {
        c.sinTabla = textos::diseno::kSinTabla.en(idioma).arg(errores::textoFallo(e, idioma));
    }
    c.factores = kv::shiftFactors(*s);
    const auto [menor, mayor] = std::minmax_element(
        c.factores.begin(), c.factores.end(),
        [](const kv::ShiftFactor& a, const kv::ShiftFactor& b) { return a.temperature < b.temperature; });
    for (int k = 0; k <= kPasosCurvaT; ++k) {
        const double t = menor->temperature + (mayor->temperature - menor->temperature) * k / kPasosCurvaT;
        c.curvaT << t;
        c.curvaLogA << kv::logShiftAt(*s, t);
    }
    c.incertidumbre = kv::uncertainty(*s);
    c.parametros = kv::parameterRows(*s, c.incertidumbre);
    c.sinIncertidumbre = motivoIncertidumbre(*s, c.incertidumbre, idioma);
    c.libroDisponible = kv::workbookAvailable();
    ensayosDe(*s, idioma, c);
    mostrar(c, idioma);
}

void PanelDiseno::ensayosDe(const kv::Solution& s, const QString& idioma, Contenido& c) {
    namespace td = textos::diseno;
    if (!s.fitData) return;
    const kv::FitData& d = *s.fitData;
    const kv::FreeShiftCheck* k = s.freeShifts ? &*s.freeShifts : nullptr;
    for (std::size_t t = 0; t < d.tests.size(); ++t) {
        const kv::TestTemperature& e = d.tests[t];
        Contenido::Ensayo fila;
        fila.nominal = kv::temperatureInUnits(e.nominal, s.input.units);
        fila.media = kv::temperatureInUnits(e.mean, s.input.units);
        fila.filas = e.rows.size();
        fila.frecuencias = e.frequencies;
        fila.serie = QString::fromStdString(e.series);
        fila.libre = std::nan("");
        if (k && t < k->tests.size()) {
            const kv::TestShift& x = k->tests[t];
            fila.logA = x.logAT;
            fila.libre = x.freeShift;
            fila.sinLibre = (x.why == kv::NoFreeShift::OneFrequency ? td::kUnaFrecuencia : td::kSinLibreFinito).en(idioma);
            fila.aviso = std::fabs(x.logAT - x.freeShift) > k->threshold;
        }
        // Two series at one nominal temperature are one tested row of the shift factors.
        if (!c.ensayos.empty() && c.ensayos.back().nominal == fila.nominal) continue;
        c.ensayos.push_back(fila);
    }
}

// ---- Viscoelastic

QString PanelVisco::rotuloPestana(const QString& idioma) const { return textos::visco::kPestana.en(idioma); }

void PanelVisco::mostrar(const kv::Solution* s, const QString& idioma) {
    if (!s) {
        vaciar(idioma);
        return;
    }
    Contenido c;
    c.unidades = s->input.units;
    try {
        c.fase = kv::phaseCheck(*s);
    } catch (const kv::ComputationError&) {
        vaciar(idioma);  // no point at a usable reduced frequency: nothing to show
        return;
    }
    const Opciones o = opciones();
    try {
        c.prony = kv::fitProny(*s, o.serie);
    } catch (const kv::ComputationError&) {
        c.prony.reset();  // a curve too steep to have a series
    }
    c.conPoisson = o.poisson.has_value();
    if (c.prony) {
        try {
            c.fluencia = kv::creepCompliance(*c.prony);
        } catch (const kv::ComputationError&) {
            c.fluencia.reset();  // a series without terms has no D(t) to draw
        }
    }
    mostrar(c, idioma);
    if (!o.error.isEmpty()) avisar(o.error);
}

// ---- Models

// The caption keeps the window's catalogue entry it always had.
QString PanelModelos::rotuloPestana(const QString&) const { return QCoreApplication::translate("Ventana", "Modelos"); }
