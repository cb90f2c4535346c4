// SPDX-License-Identifier: GPL-3.0-or-later
#include "prony_export.h"

#include <optional>
#include <vector>

#include "csv.h"
#include "numbers.h"

namespace kv {
namespace {

// The comment lines both blocks open with, each after the given comment marker.
std::string header(const PronySeries& p, Units units, const std::string& mark) {
    const std::string unit = modulusUnitName(units);
    std::string s = mark + " Prony series of the relaxation modulus from the Korvel-Vistrel master curve\n";
    s += mark + " E0 = " + formatReal(p.E0) + " " + unit + " (instantaneous), E_inf = " + formatReal(p.Einf) +
         " " + unit + " (long-term); tau in s\n";
    // Both programs need the relative moduli to add up to less than 1, which fails when the
    // fit leaves no long-term modulus.
    if (!(p.Einf > 0.0))
        s += mark + " Warning: E_inf is 0, so the g_i add up to 1; the program may refuse them\n";
    return s;
}

}  // namespace

std::string modulusUnitName(Units units) { return units == Units::SI ? "MPa" : "psi"; }

std::string pronyCsv(const PronySeries& p, Units units, CsvDialect dialect) {
    std::vector<std::optional<double>> tau, E, g;
    for (const auto& term : p.terms) tau.push_back(term.tau), E.push_back(term.E), g.push_back(term.g);
    tau.insert(tau.end(), {std::nullopt, std::nullopt});
    E.insert(E.end(), {p.Einf, p.E0});
    g.insert(g.end(), {p.Einf / p.E0, 1.0});
    const auto tauText = typedColumnTexts(tau), EText = typedColumnTexts(E), gText = typedColumnTexts(g);

    std::vector<std::vector<std::string>> rows{{"term", "tau(s)", "E(" + modulusUnitName(units) + ")", "g"}};
    for (std::size_t i = 0; i < tau.size(); ++i) {
        const std::size_t n = p.terms.size();
        const std::string name = i < n    ? formatInteger(static_cast<long long>(i + 1))
                                 : i == n ? "E_inf"
                                          : "E0";
        rows.push_back({name, tauText[i], EText[i], gText[i]});
    }
    return writeCsv(rows, dialect);
}

std::string abaqusBlock(const PronySeries& p, Units units) {
    std::string s = header(p, units, "**");
    s += "** Give E0 under *Elastic, moduli=INSTANTANEOUS; k_i = g_i\n";
    s += "*Viscoelastic, time=PRONY\n";
    for (const auto& term : p.terms)
        s += formatReal(term.g) + ", " + formatReal(term.g) + ", " + formatReal(term.tau) + "\n";
    return s;
}

std::string ansysBlock(const PronySeries& p, Units units) {
    std::string s = header(p, units, "!");
    s += "! Material 1; give E0 as its elastic modulus (MP,EX); bulk terms equal to the shear terms\n";
    const std::string n = formatInteger(static_cast<long long>(p.terms.size()));
    for (const char* kind : {"SHEAR", "BULK"}) {
        s += "TB,PRONY,1,,";
        s += n + "," + kind + "\n";
        // TBDATA takes up to six constants after their starting location.
        for (std::size_t i = 0; i < p.terms.size(); i += 3) {
            s += "TBDATA," + formatInteger(static_cast<long long>(2 * i + 1));
            for (std::size_t k = i; k < i + 3 && k < p.terms.size(); ++k)
                s += "," + formatReal(p.terms[k].g) + "," + formatReal(p.terms[k].tau);
            s += "\n";
        }
    }
    return s;
}

}  // namespace kv
