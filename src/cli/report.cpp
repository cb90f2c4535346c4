// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "numbers.h"
#include "prony.h"

#include <cmath>

namespace kv::cli {

Json numbers(const std::vector<double>& values) {
    Json out = Json::array();
    for (double v : values) out.push_back(number(v));
    return out;
}

namespace {

using cli::numbers;  // the vector overload, beside the array one below

template <std::size_t N>
Json numbers(const std::array<double, N>& values) {
    return numbers(std::vector<double>(values.begin(), values.end()));
}

Json curve(const std::vector<double>& x, const std::vector<double>& y) {
    return Json::array({numbers(x), numbers(y)});
}

}  // namespace

Json number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;  // nlohmann writes the shortest text that reads back to the same double
}

Json fitReport(const Solution& s) {
    Json fit;
    fit["method"] = s.fit.method == FitMethod::Reference ? "reference" : "optimum";
    fit["S"] = number(s.fit.S);
    fit["converged"] = s.fit.converged;
    fit["iterations"] = s.fit.iterations;
    fit["at_bound"] = s.fit.atBound;
    const bool wlf = usesWlf(s.shift.method);
    fit["C1"] = wlf ? number(s.shift.C1) : Json(nullptr);
    fit["C2"] = wlf ? number(s.shift.C2) : Json(nullptr);
    return fit;
}

Json solveReport(const SolveResult& r) {
    const Solution& s = r.solution;
    Json out;
    out["units"] = s.input.units == Units::SI ? "si" : "us";
    out["method"] = usesWlf(s.shift.method) ? "wlf" : "arrhenius";
    out["tref"] = number(s.input.tref);
    out["theta"] = numbers(s.theta);
    // Moduli that do not vary give no statistic: null, and the reason beside them.
    out["R2"] = s.stats.noVariation ? Json(nullptr) : number(s.stats.R2);
    out["SeSy"] = s.stats.noVariation ? Json(nullptr) : number(s.stats.SeSy);
    out["statistics_reason"] = s.stats.noVariation ? Json(kNoVariationEn) : Json(nullptr);
    out["flags"] = {{"R2", s.flagR2}, {"SeSy", s.flagSeSy}};
    static constexpr const char* kShownNames[7] = {"delta", "max", "beta", "gamma", "dEa", "R2", "SeSy"};
    Json shown;
    for (std::size_t i = 0; i < 7; ++i) shown[kShownNames[i]] = r.shown[i];
    // Fitted WLF constants, as the window's status line shows them.
    if (s.shift.method == ShiftMethod::WLFFitted) {
        shown["C1"] = formatFixed(s.shift.C1, kC1Decimals);
        shown["C2"] = formatFixed(s.shift.C2, kC2Decimals);
    }
    out["displayed"] = shown;
    out["fit"] = fitReport(s);
    out["curve"] = curve(s.curve.xC, s.curve.EC);
    out["curve70"] = curve(s.curve70.xC, s.curve70.EC);
    out["points"] = {{"wr", numbers(s.pointsWr)}, {"E", numbers(s.pointsE)}};
    out["modulus"] = r.modulus ? number(*r.modulus) : Json(nullptr);
    out["phase_check"] = phaseCheckReport(s);
    return out;
}

Json checkReport(const Comparison& c) {
    Json out;
    out["LE"] = numbers(c.LE);
    out["A"] = numbers(c.A);
    out["Ep"] = numbers(c.Ep);
    out["Epp"] = numbers(c.Epp);
    out["quadratic"] = curve(c.quadratic.x, c.quadratic.y);
    out["cubic"] = curve(c.cubic.x, c.cubic.y);
    // Without spread an R² would be rounding noise: none is given.
    out["spread"] = c.spread;
    out["R2"] = c.spread ? number(c.R2) : Json(nullptr);
    return out;
}

}  // namespace kv::cli
