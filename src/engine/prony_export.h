// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Prony series as text for other programs: a CSV table, and blocks ready to paste into
// Abaqus, ANSYS and LS-DYNA input files, with the time-temperature shift of the fit so the
// material behaves right at every temperature. Relaxation times in seconds; moduli in psi (US)
// or MPa (SI); temperatures in the data's unit (°F for US files, °C for SI files).

#include <optional>
#include <string>
#include <vector>

#include "csv.h"
#include "datafiles.h"
#include "design.h"
#include "viscoelastic.h"

namespace kv {

struct Solution;

// "psi" or "MPa".
std::string modulusUnitName(Units units);

// The shift function of a solve as the cards write it, in the card's temperature unit.
struct CardShift {
    enum class Form {
        WLF,        // log10 aT = −C1 (T − Tref) / (C2 + T − Tref)
        Arrhenius,  // ln aT = (Ea / R) (1/(T − T0) − 1/(Tref − T0)), T0 the absolute zero
        Table,      // no closed form the programs share: the factors only, as comments
    };
    Form form = Form::Table;
    Units units = Units::US;      // °F or °C
    double tref = 0.0;            // reference temperature (°F or °C)
    double C1 = 0.0;              // WLF, dimensionless
    double C2 = 0.0;              // WLF, in degrees of the card (°F = 1.8 K)
    double activation = 0.0;      // Arrhenius Ea (J/mol)
    double gasConstant = 0.0;     // Arrhenius R, J/(mol·degree of the card)
    double absoluteZero = 0.0;    // Arrhenius T0 (°F or °C)
    std::vector<ShiftFactor> factors;  // log10 aT at the tested and design temperatures
};
// The one place the cards read a solve's shift function: its form and constants, and its
// factors at the tested and design temperatures.
CardShift shiftForCard(const Solution& s);

// What the cards carry besides the series.
struct CardOptions {
    std::optional<CardShift> shift;  // none: the series alone, valid at Tref only
    std::optional<double> poisson;   // ν, constant in time; none: E only, as before
};

// Header "term,tau(s),E(psi),g" (E(MPa) under SI), one row per term (1, 2, …), then the rows
// "E_inf" (E∞ and E∞/E0) and "E0" (E0 and 1.0) with no τ. UTF-8, CR LF, as the other CSV files,
// in the given dialect.
std::string pronyCsv(const PronySeries& p, Units units, CsvDialect dialect = CsvDialect::Comma);

// Header "term,tau(s),D(1/psi)" (D(1/MPa) under SI), one row per retardation term, then "D0"
// (1/E0) and "D_inf" (1/E∞) or, for a series without E∞, "eta" (the flow viscosity in psi·s
// or MPa·s, in the D column).
std::string complianceCsv(const CreepCompliance& c, Units units, CsvDialect dialect = CsvDialect::Comma);

// "*Viscoelastic, time=PRONY" with one line "g_i, k_i, tau_i" per term, k_i = g_i (the bulk
// modulus taken to relax as the shear modulus), after "**" comment lines giving E0 and E∞ with
// their unit; with ν an "*Elastic, moduli=INSTANTANEOUS" block (E0, ν) before it, with a shift
// a "*Trs" block after it.
std::string abaqusBlock(const PronySeries& p, Units units, const CardOptions& options = {});

// "TB,PRONY,1,,N,SHEAR" and "TB,PRONY,1,,N,BULK", each followed by TBDATA commands holding
// three constants each (g_1, tau_1, g_2; tau_2, …), after "!" comment lines giving E0 and E∞
// with their unit; with ν "MP,EX" and "MP,PRXY" first, with a shift "TB,SHIFT" last.
std::string ansysBlock(const PronySeries& p, Units units, const CardOptions& options = {});

// LS-DYNA takes at most this many (G_i, β_i, K_i, β_Ki) cards, the long-term moduli included.
inline constexpr std::size_t kLsDynaMaxCards = 6;
// "*MAT_GENERAL_VISCOELASTIC" in free (comma) format: shear and bulk relaxation moduli from
// ν, decay constants β = 1/τ, the long-term moduli as a term with β = 0, and the WLF shift in
// TREF, A, B. Throws ComputationError without ν or with more than kLsDynaMaxCards − 1 terms.
std::string lsdynaBlock(const PronySeries& p, Units units, const CardOptions& options);

}  // namespace kv
