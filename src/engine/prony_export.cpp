// SPDX-License-Identifier: GPL-3.0-or-later
// The cards follow each program's documented input syntax:
// - Abaqus Keywords Reference, *VISCOELASTIC (TIME=PRONY: data lines g_i, k_i, tau_i),
//   *ELASTIC (MODULI=INSTANTANEOUS: E, nu), *TRS (DEFINITION=WLF: theta_0, C1, C2 with
//   log10 A = -C1 (theta - theta_0)/(C2 + theta - theta_0); DEFINITION=ARRHENIUS: theta_0, E0,
//   R with ln A = (E0/R)(1/(theta - theta_Z) - 1/(theta_0 - theta_Z)), theta_Z from
//   *PHYSICAL CONSTANTS, ABSOLUTE ZERO); reduced time dxi = dt / A.
// - ANSYS Mechanical APDL Command Reference, TB (Lab, MAT, NTEMP, NPTS, TBOPT), TBDATA (STLOC
//   and up to six constants; ANSYS itself writes three per line), MP (EX, PRXY), TOFFST; and
//   the Material Reference, viscoelastic Prony series (TB,PRONY, TBOPT SHEAR or BULK,
//   constants a_i, tau_i) and shift functions (TB,SHIFT, TBOPT WLF: Tr, C1, C2 with
//   log10 A = C1 (T - Tr)/(C2 + T - Tr); TBOPT TN: Tr, H/R with A = exp(H/R (1/Tr - 1/T)),
//   absolute temperatures through TOFFST); there the reduced time is dxi = A dt, so A = 1/aT.
// - LS-DYNA Keyword User's Manual, *MAT_GENERAL_VISCOELASTIC (*MAT_076): card 1 MID, RO, BULK,
//   PCF, EF, TREF, A, B (WLF phi_T = exp(-A (T - TREF)/(B + T - TREF))); card 2 LCID, NT,
//   BSTART, TRAMP, LCIDK, NTK, BSTARTK, TRAMPK; up to six cards GI, BETAI, KI, BETAKI with
//   G(t) = sum G_i exp(-beta_i t); free format with commas between fields, "$" comments.
#include "prony_export.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "Arrenius.h"
#include "catalogue_fit.h"
#include "csv.h"
#include "design.h"
#include "numbers.h"
#include "solve.h"

namespace kv {
namespace {

constexpr double kLn10 = 2.302585092994045684;

std::string real(double x) { return formatReal(x); }
std::string integer(std::size_t n) { return formatInteger(static_cast<long long>(n)); }
std::string degrees(Units u) { return u == Units::SI ? "C" : "F"; }

// A term of modulus 0 would be a dead line in every table and card (a series built by hand
// may hold one; the fit drops them).
PronySeries withoutZeroTerms(PronySeries p) {
    p.terms.erase(std::remove_if(p.terms.begin(), p.terms.end(), [](const PronyTerm& t) { return !(t.E > 0.0); }),
                  p.terms.end());
    return p;
}

// The comment lines every block opens with, each after the given comment marker.
std::string header(const PronySeries& p, Units units, const std::string& mark) {
    const std::string unit = modulusUnitName(units);
    std::string s = mark + " Prony series of the relaxation modulus from the Korvel-Vistrel master curve\n";
    s += mark + " E0 = " + real(p.E0) + " " + unit + " (instantaneous), E_inf = " + real(p.Einf) + " " + unit +
         " (long-term); tau in s\n";
    s += mark + " " + integer(p.terms.size()) + " terms; largest relative |E*| difference over the data " +
         real(p.maxRelDiff) + "\n";
    // The programs need the relative moduli to add up to less than 1, which fails when the
    // fit leaves no long-term modulus.
    if (!(p.Einf > 0.0)) s += mark + " Warning: E_inf is 0, so the g_i add up to 1; the program may refuse them\n";
    return s;
}

// The Poisson's ratio lines: G and K from E at the start, the end and each term.
std::string poissonComment(const PronySeries& p, Units units, double nu, const std::string& mark) {
    const std::string unit = modulusUnitName(units);
    std::string s = mark + " nu = " + real(nu) + ", constant in time: G = E/(2(1+nu)), K = E/(3(1-2nu)), so shear and" +
                    " bulk relax with the same g_i\n";
    s += mark + " G0 = " + real(shearFromYoung(p.E0, nu)) + " " + unit + ", K0 = " + real(bulkFromYoung(p.E0, nu)) +
         " " + unit + ", G_inf = " + real(shearFromYoung(p.Einf, nu)) + " " + unit +
         ", K_inf = " + real(bulkFromYoung(p.Einf, nu)) + " " + unit + "\n";
    s += mark + " tau(s), G_i(" + unit + "), K_i(" + unit + ")\n";
    for (const auto& t : p.terms)
        s += mark + " " + real(t.tau) + ", " + real(shearFromYoung(t.E, nu)) + ", " + real(bulkFromYoung(t.E, nu)) +
             "\n";
    return s;
}

// For a shift the program has no form for: say so, and give the factors as a comment table.
std::string shiftTable(const CardShift& sh, const std::string& mark, const std::string& program) {
    std::string s = mark + " " + program + " has no form for this shift function: set it from these factors\n";
    s += mark + " T(" + degrees(sh.units) + "), log10 aT (Tref " + real(sh.tref) + ")\n";
    for (const ShiftFactor& f : sh.factors) s += mark + " " + real(f.temperature) + ", " + real(f.logAT) + "\n";
    return s;
}

std::string abaqusShift(const CardShift& sh) {
    switch (sh.form) {
    case CardShift::Form::WLF:
        return "*Trs, definition=WLF\n" + real(sh.tref) + ", " + real(sh.C1) + ", " + real(sh.C2) + "\n";
    case CardShift::Form::Arrhenius:
        return "*Trs, definition=ARRHENIUS\n" + real(sh.tref) + ", " + real(sh.activation) + ", " +
               real(sh.gasConstant) + "\n** Absolute zero of the fit's temperatures (model data, once per model)\n" +
               "*Physical Constants, absolute zero=" + real(sh.absoluteZero) + "\n";
    case CardShift::Form::Table: return shiftTable(sh, "**", "Abaqus");
    }
    return "";
}

std::string ansysShift(const CardShift& sh) {
    switch (sh.form) {
    case CardShift::Form::WLF:
        return "TB,SHIFT,1,,3,WLF\nTBDATA,1," + real(sh.tref) + "," + real(sh.C1) + "," + real(sh.C2) + "\n";
    case CardShift::Form::Arrhenius:
        return "! Offset of the fit's temperatures from absolute zero\nTOFFST," + real(-sh.absoluteZero) +
               "\nTB,SHIFT,1,,2,TN\nTBDATA,1," + real(sh.tref) + "," + real(sh.activation / sh.gasConstant) + "\n";
    case CardShift::Form::Table: return shiftTable(sh, "!", "ANSYS");
    }
    return "";
}

// TBDATA commands of the given constants, three to a line as ANSYS writes them.
std::string tbdata(const std::vector<double>& values) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); i += 3) {
        s += "TBDATA," + integer(i + 1);
        for (std::size_t k = i; k < i + 3 && k < values.size(); ++k) s += "," + real(values[k]);
        s += "\n";
    }
    return s;
}

}  // namespace

std::string modulusUnitName(Units units) { return units == Units::SI ? "MPa" : "psi"; }

CardShift shiftForCard(const Solution& s) {
    CardShift c;
    c.units = s.input.units;
    c.tref = s.input.tref;
    c.factors = shiftFactors(s);
    // A degree of the card is 1.8 K for °F files and 1 K for °C files; the fit's kelvin are
    // (°F + 460.67)/1.8, so its absolute zero is −460.67 °F or −492.67/1.8 °C.
    const double perKelvin = c.units == Units::SI ? 1.0 : kRankinePerKelvin;
    const auto arrhenius = [&](double activation) {
        // log10 aT = (Ea/19.14714)(1/T − 1/Tref) in kelvin is ln aT = (Ea/R)(…) with
        // R = 19.14714/ln 10 J/(mol·K), divided by 1.8 per °F degree.
        c.form = CardShift::Form::Arrhenius;
        c.activation = activation;
        c.gasConstant = kArrheniusDivisor / kLn10 / perKelvin;
        c.absoluteZero = c.units == Units::SI ? -(32.0 + kRankineOffset) / kRankinePerKelvin : -kRankineOffset;
    };
    const auto wlf = [&](double C1, double C2kelvin) {
        c.form = CardShift::Form::WLF;
        c.C1 = C1;
        c.C2 = C2kelvin * perKelvin;
    };
    if (s.catalogue) {
        // A catalogue fit: Arrhenius and WLF have the programs' forms, with the fitted (or
        // held) constants; every other shift function is given by its factors.
        const CatalogueFit& f = *s.catalogue;
        const auto value = [&f](std::string_view key) {
            for (std::size_t i = f.modelCount; i < f.parameters.size(); ++i)
                if (f.parameters[i].key == key) return f.values[i];
            return std::nan("");
        };
        if (f.shift == "arrhenius") arrhenius(value("dEa"));
        if (f.shift == "wlf") wlf(value("C1"), value("C2"));
        return c;
    }
    if (s.shift.method == ShiftMethod::Arrhenius)
        arrhenius(s.theta[4]);
    else
        wlf(s.shift.C1, s.shift.C2);  // given or fitted; C2 in kelvin
    return c;
}

TableRows pronyRows(const PronySeries& p) {
    using K = TableCell::Kind;
    TableRows rows{{{K::TermHeading}, {K::RelaxationTimeHeading}, {K::TermModulusHeading}, {K::RatioHeading}}};
    for (std::size_t i = 0; i < p.terms.size(); ++i) {
        const PronyTerm& t = p.terms[i];
        rows.push_back({{K::Term, static_cast<double>(i + 1)}, {K::RelaxationTime, t.tau}, {K::Modulus, t.E}, {K::Ratio, t.g}});
    }
    return rows;
}

std::string pronyCsv(const PronySeries& series, Units units, CsvDialect dialect) {
    const PronySeries p = withoutZeroTerms(series);
    std::vector<std::optional<double>> tau, E, g;
    const TableRows terms = pronyRows(p);
    for (auto row = terms.begin() + 1; row != terms.end(); ++row)
        tau.push_back((*row)[1].value), E.push_back((*row)[2].value), g.push_back((*row)[3].value);
    tau.insert(tau.end(), {std::nullopt, std::nullopt});
    E.insert(E.end(), {p.Einf, p.E0});
    g.insert(g.end(), {p.Einf / p.E0, 1.0});
    const auto tauText = typedColumnTexts(tau), EText = typedColumnTexts(E), gText = typedColumnTexts(g);

    std::vector<std::vector<std::string>> rows{{"term", "tau(s)", "E(" + modulusUnitName(units) + ")", "g"}};
    for (std::size_t i = 0; i < tau.size(); ++i) {
        const std::size_t n = p.terms.size();
        const std::string name = i < n ? integer(i + 1) : i == n ? "E_inf" : "E0";
        rows.push_back({name, tauText[i], EText[i], gText[i]});
    }
    return writeCsv(rows, dialect);
}

std::string complianceCsv(const CreepCompliance& c, Units units, CsvDialect dialect) {
    std::vector<std::optional<double>> tau, D;
    for (const auto& term : c.terms) tau.push_back(term.tau), D.push_back(term.D);
    const bool flows = c.eta > 0.0;
    tau.insert(tau.end(), {std::nullopt, std::nullopt});
    D.insert(D.end(), {c.D0, flows ? c.eta : c.Dinf});
    const auto tauText = typedColumnTexts(tau), DText = typedColumnTexts(D);
    std::vector<std::vector<std::string>> rows{{"term", "tau(s)", "D(1/" + modulusUnitName(units) + ")"}};
    for (std::size_t i = 0; i < tau.size(); ++i) {
        const std::size_t n = c.terms.size();
        const std::string name = i < n ? integer(i + 1) : i == n ? "D0" : flows ? "eta" : "D_inf";
        rows.push_back({name, tauText[i], DText[i]});
    }
    return writeCsv(rows, dialect);
}

std::string abaqusBlock(const PronySeries& series, Units units, const CardOptions& options) {
    const PronySeries p = withoutZeroTerms(series);
    std::string s = header(p, units, "**");
    if (options.poisson) {
        s += poissonComment(p, units, *options.poisson, "**");
        s += "*Elastic, moduli=INSTANTANEOUS\n" + real(p.E0) + ", " + real(*options.poisson) + "\n";
        s += "** k_i = g_i\n";
    } else {
        s += "** Give E0 under *Elastic, moduli=INSTANTANEOUS; k_i = g_i\n";
    }
    s += "*Viscoelastic, time=PRONY\n";
    // g_i, k_i = g_i, tau_i
    const TableRows terms = pronyRows(p);
    for (auto row = terms.begin() + 1; row != terms.end(); ++row)
        s += real((*row)[3].value) + ", " + real((*row)[3].value) + ", " + real((*row)[1].value) + "\n";
    if (options.shift) s += abaqusShift(*options.shift);
    return s;
}

std::string ansysBlock(const PronySeries& series, Units units, const CardOptions& options) {
    const PronySeries p = withoutZeroTerms(series);
    std::string s = header(p, units, "!");
    if (options.poisson) {
        s += poissonComment(p, units, *options.poisson, "!");
        s += "MP,EX,1," + real(p.E0) + "\nMP,PRXY,1," + real(*options.poisson) + "\n";
    } else {
        s += "! Material 1; give E0 as its elastic modulus (MP,EX); bulk terms equal to the shear terms\n";
    }
    std::vector<double> values;  // g_i, tau_i
    const TableRows terms = pronyRows(p);
    for (auto row = terms.begin() + 1; row != terms.end(); ++row)
        values.push_back((*row)[3].value), values.push_back((*row)[1].value);
    for (const char* kind : {"SHEAR", "BULK"})
        s += "TB,PRONY,1,," + integer(values.size() / 2) + "," + kind + "\n" + tbdata(values);
    if (options.shift) s += ansysShift(*options.shift);
    return s;
}

std::string lsdynaBlock(const PronySeries& series, Units units, const CardOptions& options) {
    const PronySeries p = withoutZeroTerms(series);
    if (!options.poisson)
        throw ComputationError(Reason::LsDynaNeedsPoisson);
    const std::vector<PronyTerm>& terms = p.terms;
    if (terms.size() + 1 > kLsDynaMaxCards)
        throw ComputationError(Reason::LsDynaTooManyTerms, 0, DataColumn::None,
                               static_cast<double>(terms.size()));
    const double nu = *options.poisson;
    const std::string unit = modulusUnitName(units);
    std::string s = header(p, units, "$");
    s += poissonComment(p, units, nu, "$");
    s += "$ Moduli in " + unit + ", times in s: convert to the model's consistent units; set RO, the density\n";
    std::string tref = "0.0", a = "0.0", b = "0.0";
    if (options.shift && options.shift->form == CardShift::Form::WLF) {
        // LS-DYNA's WLF takes the natural exponent: A = C1 ln 10.
        tref = real(options.shift->tref);
        a = real(options.shift->C1 * kLn10);
        b = real(options.shift->C2);
    } else if (options.shift) {
        s += shiftTable(*options.shift, "$", "*MAT_GENERAL_VISCOELASTIC");
    }
    s += "*MAT_GENERAL_VISCOELASTIC\n";
    s += "$ MID, RO, BULK, PCF, EF, TREF, A, B\n";
    s += "1,0.0," + real(bulkFromYoung(p.E0, nu)) + ",0.0,0.0," + tref + "," + a + "," + b + "\n";
    s += "$ LCID, NT, BSTART, TRAMP, LCIDK, NTK, BSTARTK, TRAMPK\n0,0,0.0,0.0,0,0,0.0,0.0\n";
    s += "$ GI, BETAI, KI, BETAKI (the first: the long-term moduli)\n";
    s += real(shearFromYoung(p.Einf, nu)) + ",0.0," + real(bulkFromYoung(p.Einf, nu)) + ",0.0\n";
    // G_i, 1/tau_i, K_i, 1/tau_i from the terms' E_i and tau_i
    const TableRows rows = pronyRows(p);
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        const double E = (*row)[2].value;
        const std::string beta = real(1.0 / (*row)[1].value);
        s += real(shearFromYoung(E, nu)) + "," + beta + "," + real(bulkFromYoung(E, nu)) + "," + beta + "\n";
    }
    return s;
}

}  // namespace kv
