// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve_command.h"

#include <algorithm>
#include <cmath>

#include "numbers.h"

namespace kv::cli {
namespace {

double finiteOption(const std::string& text, const std::string& what) {
    const double v = readNumber(text, what);
    if (!std::isfinite(v)) throw InputError(what + " is not a finite number");
    return v;
}

Shift shiftOf(const SolveOptions& options) {
    switch (options.method) {
    case ShiftMethod::Arrhenius:
        return Shift::arrhenius();
    case ShiftMethod::WLF:
    case ShiftMethod::WLFFitted: {
        if (!options.c1 || !options.c2) throw InputError("--method wlf needs --c1 and --c2");
        const double c1 = finiteOption(*options.c1, "--c1");
        const double c2 = finiteOption(*options.c2, "--c2");
        return options.fitConstants || options.method == ShiftMethod::WLFFitted ? Shift::wlfFitted(c1, c2)
                                                                                : Shift::wlf(c1, c2);
    }
    }
    throw InputError("unknown method");
}

}  // namespace

SolveInput solveInputOf(const LoadedTable& table, const SolveOptions& options) {
    SolveInput in;
    in.units = table.units;
    in.data = solveMatrix(table);
    in.tref = options.tref ? finiteOption(*options.tref, "--tref")
                           : finiteOption(table.trefText, "the reference temperature of the first data row");
    in.model = options.model;
    in.shiftKey = options.shift;
    if (options.shift.empty()) {
        in.shift = shiftOf(options);
    } else if (options.c1 && options.c2 && !options.fitConstants) {
        // WLF constants given to the catalogue: held there.
        in.held = {{"C1", finiteOption(*options.c1, "--c1")}, {"C2", finiteOption(*options.c2, "--c2")}};
    }
    in.fit = options.fit;
    for (const auto& row : table.cells) {
        const auto phase = parseNumber(row[3]);
        in.phase.push_back(phase ? *phase : std::nan(""));
    }
    return in;
}

SolveResult solve(const LoadedTable& table, const SolveOptions& options) {
    SolveResult r;
    r.solution = kv::solve(solveInputOf(table, options));
    const Solution& s = r.solution;
    const auto parameters = shownParameters(s);
    std::copy(parameters.begin(), parameters.end(), r.shown.begin());
    // The window's English texts: no statistic stands for data whose moduli do not vary.
    r.shown[5] = s.stats.noVariation ? kNoVariationEn : formatFixed(s.stats.R2, kStatisticDecimals);
    r.shown[6] = s.stats.noVariation ? kNoVariationEn : formatFixed(s.stats.SeSy, kStatisticDecimals);
    if (options.frequency) {
        r.frequencyText = *options.frequency;
        const auto f = parseNumber(r.frequencyText);
        if (f) r.modulus = modulusAt(s, *f);
    }
    return r;
}

ResultsInput resultsInput(const SolveResult& r) {
    const Solution& s = r.solution;
    ResultsInput in;
    in.method = std::string(methodName(s.shift.method));
    in.rowCount = static_cast<int>(s.input.data.size());
    in.shown = r.shown;
    in.noVariation = s.stats.noVariation;
    in.frequencyText = r.frequencyText;
    in.modulusText = r.modulus ? formatFixed(*r.modulus, kModulusDecimals) : std::string();
    in.units = s.input.units;
    in.curveFrequencies = s.curve.xC;
    in.curveModuli = s.curve.EC;
    in.labFrequencies = s.pointsWr;
    in.labModuli = s.pointsE;
    return in;
}

}  // namespace kv::cli
