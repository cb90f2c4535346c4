// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparacion.h"

#include <algorithm>
#include <cmath>

#include "design.h"
#include "mixture_input.h"
#include "solve_command.h"

namespace kvapp {

namespace {

// Curve points across 1e-10 … 1e10 Hz, as on the Solution plot.
constexpr int kPuntosPorDecada = 10;
constexpr int kDecadaMin = -10;
constexpr int kDecadaMax = 10;
// Steps of the log a(T) lines across the temperatures tested.
constexpr int kPasosT = 80;

// A temperature of unit system `de` in unit system `a`.
double temperaturaEn(double t, kv::Units de, kv::Units a) {
    if (de == a) return t;  // exactly: the same unit's design temperatures give `table`'s numbers
    const double f = kv::toFahrenheit(t, de);
    return a == kv::Units::SI ? (f - 32.0) / 1.8 : f;
}

// A modulus of unit system `de` (psi or MPa) in `a`.
double moduloEn(double e, kv::Units de, kv::Units a) {
    if (de == a) return e;
    return a == kv::Units::SI ? e / kv::kPsiPerMPa : e * kv::kPsiPerMPa;
}

}  // namespace

const SolveMezcla& SolucionesProyecto::de(const kv::Mixture& m) {
    for (const auto& [mezcla, r] : guardadas_)
        if (mezcla == m) return r;
    SolveMezcla r;
    try {
        // The name does not change a solve; the notes and source neither, but they are few.
        r.solucion = kv::cli::solve(kv::cli::tableOf(m), kv::cli::optionsOf(m, {})).solution;
    } catch (...) {
        r.fallo = std::current_exception();
    }
    guardadas_.emplace_back(m, std::move(r));
    return guardadas_.back().second;
}

void SolucionesProyecto::olvidarOtras(const kv::Project& p) {
    std::deque<std::pair<kv::Mixture, SolveMezcla>> vigentes;
    for (auto& g : guardadas_)
        if (std::find(p.mixtures.begin(), p.mixtures.end(), g.first) != p.mixtures.end()) vigentes.push_back(std::move(g));
    guardadas_ = std::move(vigentes);
}

Comparacion comparar(const kv::Project& p, const std::vector<std::string>& elegidas, const std::string& control,
                     SolucionesProyecto& soluciones) {
    soluciones.olvidarOtras(p);
    Comparacion c;
    std::vector<const kv::Solution*> s;
    for (const kv::Mixture& m : p.mixtures) {
        if (std::find(elegidas.begin(), elegidas.end(), m.name) == elegidas.end()) continue;
        const SolveMezcla& r = soluciones.de(m);
        if (!r.solucion) {
            c.fallidas.emplace_back(m.name, r.fallo);
            continue;
        }
        if (m.name == control) c.control = c.nombres.size();
        c.nombres.push_back(m.name);
        c.unidadesPropias.push_back(r.solucion->input.units);
        s.push_back(&*r.solucion);
    }
    if (s.empty()) return c;
    const kv::Solution& base = *s[c.control];
    c.unidades = base.input.units;
    c.tref = base.input.tref;  // as typed in the control's unit
    for (int i = kDecadaMin * kPuntosPorDecada; i <= kDecadaMax * kPuntosPorDecada; ++i)
        c.frecuencias.push_back(std::pow(10.0, double(i) / kPuntosPorDecada));
    // The temperatures tested, in the common unit (the rows fitted hold °F).
    double menor = HUGE_VAL, mayor = -HUGE_VAL;
    for (const kv::Solution* x : s)
        for (const kv::DataRow& d : x->input.data) {
            menor = std::min(menor, temperaturaEn(d[0], kv::Units::US, c.unidades));
            mayor = std::max(mayor, temperaturaEn(d[0], kv::Units::US, c.unidades));
        }
    for (int k = 0; k <= kPasosT; ++k) c.temperaturas.push_back(menor + (mayor - menor) * k / kPasosT);
    c.temperaturasDiseno = c.unidades == kv::Units::SI ? kv::kDesignTemperaturesC : kv::kDesignTemperaturesF;
    c.frecuenciasDiseno.assign(kv::kDesignFrequencies.begin(), kv::kDesignFrequencies.end());

    for (const kv::Solution* x : s) {
        const kv::Units u = x->input.units;
        // Each curve through its own shift function: the modulus at the common Tref.
        const double trefPropia = temperaturaEn(c.tref, c.unidades, u);
        const auto modulo = [&](double t, double f) {
            try {
                return moduloEn(kv::modulusAtTemperature(*x, t, f), u, c.unidades);
            } catch (const kv::ComputationError&) {
                return std::nan("");  // out of range there: a gap, not a stop
            }
        };
        c.curvas.emplace_back();
        for (double f : c.frecuencias) c.curvas.back().push_back(modulo(trefPropia, f));
        c.logAT.emplace_back();
        const double aTref = kv::logShiftAt(*x, trefPropia);
        for (double t : c.temperaturas) c.logAT.back().push_back(kv::logShiftAt(*x, temperaturaEn(t, c.unidades, u)) - aTref);
        c.modulos.emplace_back();
        for (double t : c.temperaturasDiseno) {
            c.modulos.back().emplace_back();
            for (double f : c.frecuenciasDiseno)
                c.modulos.back().back().push_back(modulo(temperaturaEn(t, c.unidades, u), f));
        }
    }
    return c;
}

}  // namespace kvapp
