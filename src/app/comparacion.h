// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Comparison tab's numbers, without widgets: the chosen mixtures of a project, each solved
// with its own saved settings (as the command line solves a project's mixture), put on the
// control mixture's reference temperature and units: master curves, log a(T) and the |E*| at
// the design temperatures and frequencies, with the ratio of each to the control.

#include <array>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "project.h"
#include "solve.h"

namespace kvapp {

// One mixture's solve, or why it has none (the exception, worded by the window in its language).
struct SolveMezcla {
    std::optional<kv::Solution> solucion;
    std::exception_ptr fallo;
};

// Solves a project's mixtures with their own settings and keeps the Solutions, so a mixture
// unchanged since the last call is not solved again.
class SolucionesProyecto {
public:
    // The reference stays valid until the next olvidarOtras().
    const SolveMezcla& de(const kv::Mixture& m);
    // Forgets the solves of mixtures that are no longer as `p` holds them (edited, removed).
    void olvidarOtras(const kv::Project& p);

private:
    std::deque<std::pair<kv::Mixture, SolveMezcla>> guardadas_;  // a deque: references stay put
};

struct Comparacion {
    // The common basis: the control's unit system and Tref (°F or °C).
    kv::Units unidades = kv::Units::US;
    double tref = 0.0;
    std::vector<std::string> nombres;  // the mixtures compared, in project order
    std::vector<kv::Units> unidadesPropias;  // each one's own unit system
    std::size_t control = 0;           // index into nombres
    // Master curves at tref: |E*| (psi or MPa) at `frecuencias` (Hz), one row per mixture.
    std::vector<double> frecuencias;
    std::vector<std::vector<double>> curvas;
    // log10 a(T) relative to tref at `temperaturas`, one row per mixture.
    std::vector<double> temperaturas;
    std::vector<std::vector<double>> logAT;
    // |E*| at the design temperatures (°F or °C) × frequencies (Hz): [mixture][T][f].
    std::array<double, 5> temperaturasDiseno{};
    std::vector<double> frecuenciasDiseno;
    std::vector<std::vector<std::vector<double>>> modulos;
    // The chosen mixtures left out: name and why.
    std::vector<std::pair<std::string, std::exception_ptr>> fallidas;

    double razon(std::size_t mezcla, std::size_t t, std::size_t f) const {
        return modulos[mezcla][t][f] / modulos[control][t][f];
    }
};

// The chosen mixtures (by name, project order kept) against `control` (a name; the first
// mixture compared when it is not among them or has no solve). The curves cover 1e-10 … 1e10
// Hz; log a(T) spans the lowest to the highest temperature tested in any mixture compared.
// Fewer than two mixtures solved gives a comparison of fewer than two names.
Comparacion comparar(const kv::Project& p, const std::vector<std::string>& elegidas, const std::string& control,
                     SolucionesProyecto& soluciones);

}  // namespace kvapp
