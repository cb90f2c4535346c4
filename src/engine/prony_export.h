// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Prony series as text for other programs: a CSV table, and blocks ready to paste into
// Abaqus and ANSYS input files. Relaxation times in seconds; moduli in psi (US) or MPa (SI).

#include <string>

#include "csv.h"
#include "datafiles.h"
#include "viscoelastic.h"

namespace kv {

// "psi" or "MPa".
std::string modulusUnitName(Units units);

// Header "term,tau(s),E(psi),g" (E(MPa) under SI), one row per term (1, 2, …), then the rows
// "E_inf" (E∞ and E∞/E0) and "E0" (E0 and 1.0) with no τ. UTF-8, CR LF, as the other CSV files,
// in the given dialect.
std::string pronyCsv(const PronySeries& p, Units units, CsvDialect dialect = CsvDialect::Comma);

// "*Viscoelastic, time=PRONY" with one line "g_i, k_i, tau_i" per term, k_i = g_i (the bulk
// modulus taken to relax as the shear modulus), after "**" comment lines giving E0 and E∞ with
// their unit: E0 is the modulus to give under "*Elastic, moduli=INSTANTANEOUS".
std::string abaqusBlock(const PronySeries& p, Units units);

// "TB,PRONY,1,,N,SHEAR" and "TB,PRONY,1,,N,BULK", each followed by TBDATA commands holding
// up to three (g_i, tau_i) pairs, after "!" comment lines giving E0 and E∞ with their unit.
std::string ansysBlock(const PronySeries& p, Units units);

}  // namespace kv
