// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "design.h"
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

std::size_t nulls(const Json& value) {
    if (value.is_null()) return 1;
    std::size_t n = 0;
    if (value.is_structured())
        for (const auto& v : value) n += nulls(v);
    return n;
}

}  // namespace

Json topLevel() {
    Json out;
    out["schema"] = kJsonSchema;
    return out;
}

Json number(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;  // nlohmann writes the shortest text that reads back to the same double
}

void putNumber(Json& out, const std::string& key, double value, const std::string& reason) {
    out[key] = number(value);
    if (!std::isfinite(value)) out[key + "_reason"] = reason;
}

void putNumbers(Json& out, const std::string& key, const Json& array) {
    out[key] = array;
    if (const std::size_t n = nulls(array))
        out[key + "_reason"] = std::to_string(n) + (n == 1 ? " value is" : " values are") + " not a finite number";
}

// A cell's number, or null where the file left none.
Json cellNumber(const std::string& text) {
    const auto v = parseNumber(text);
    return v && std::isfinite(*v) ? Json(*v) : Json(nullptr);
}

// Rows left out of the fit as the file has them (its units), and with replicate specimens the
// statistics per temperature and frequency (moduli in psi for US files, MPa for SI files).
void putExclusionsAndReplicates(Json& out, const SolveResult& r) {
    Json excluded = Json::array();
    for (const auto& e : r.excluded) {
        Json row;
        row["row"] = e.row + 1;
        static constexpr const char* kNames[4] = {"temperature", "frequency", "modulus", "phase"};
        for (std::size_t c = 0; c < 4; ++c) row[kNames[c]] = cellNumber(e.cells[c]);
        row["reason"] = e.reason;
        excluded.push_back(row);
    }
    out["excluded"] = excluded;
    // Only for rows from test machines' summary files: the rows whose quality indicators fail
    // the test standard's limits, with the reason (no key at all for other files).
    if (!r.qualityFlags.empty()) {
        Json quality = Json::array();
        for (std::size_t i = 0; i < r.qualityFlags.size(); ++i) {
            if (r.qualityFlags[i].empty()) continue;
            quality.push_back({{"row", i + 1}, {"reason", r.qualityFlags[i]}});
        }
        out["quality"] = quality;
    }
    if (!r.replicated) {
        out["replicates"] = nullptr;
        return;
    }
    const double toOutput = r.solution.input.units == Units::SI ? 1.0 : 1000.0;  // ksi → psi
    Json groups = Json::array();
    for (const auto& g : r.replicates) {
        Json group;
        group["temperature"] = g.temperature;
        group["frequency"] = g.frequency;
        group["n"] = g.rows.size();
        group["specimens"] = g.specimens;
        putNumber(group, "mean_modulus", g.meanModulus * toOutput);
        putNumber(group, "mean_phase", g.meanPhase, "no phase angles");
        putNumber(group, "cv_percent", g.cvPercent, "one specimen");
        group["flagged"] = g.flagged;
        groups.push_back(group);
    }
    Json replicates;
    replicates["fit"] = r.fitMeans ? "means" : "all";
    replicates["cv_limit_percent"] = r.cvLimitPercent;
    replicates["groups"] = groups;
    out["replicates"] = replicates;
}

Json fitReport(const Solution& s) {
    Json fit;
    fit["method"] = s.fit.method == FitMethod::Reference ? "reference" : "optimum";
    putNumber(fit, "S", s.fit.S);
    fit["converged"] = s.fit.converged;
    fit["iterations"] = s.fit.iterations;
    fit["at_bound"] = s.fit.atBound;
    const bool wlf = usesWlf(s.shift.method);
    // Arrhenius has no WLF constants: null by design, with no reason.
    if (wlf) {
        putNumber(fit, "C1", s.shift.C1);
        putNumber(fit, "C2", s.shift.C2);
    } else {
        fit["C1"] = nullptr;
        fit["C2"] = nullptr;
    }
    return fit;
}

Json freeShiftReport(const std::optional<FreeShiftCheck>& c, const std::string& reason, const FitData& d,
                     Units units) {
    Json out;
    if (!c || !std::isfinite(c->maxDiff)) {
        out["max_diff"] = nullptr;
        out["max_diff_reason"] = reason;
        out["temperature"] = nullptr;
        out["threshold"] = kFreeShiftThreshold;
        out["warn"] = false;
    } else {
        putNumber(out, "max_diff", c->maxDiff);
        // In the file's unit, as the shift-factor tables show a tested temperature.
        putNumber(out, "temperature", temperatureInUnits(testTemperatureF(d, c->temperatureIndex), units));
        out["threshold"] = c->threshold;
        out["warn"] = c->warn;
    }
    Json tests = Json::array();
    if (c) {
        for (const TestShift& t : c->tests) {
            Json one;
            putNumber(one, "log_aT", t.logAT);
            putNumber(one, "free_shift", t.freeShift, noFreeShiftText(t.why));
            putNumber(one, "diff", std::fabs(t.logAT - t.freeShift), "no free shift");
            tests.push_back(one);
        }
    }
    out["tests"] = tests;
    return out;
}

Json testTemperaturesReport(const FitData& d, Units units) {
    Json out = Json::array();
    for (const TestTemperature& t : d.tests) {
        Json one;
        putNumber(one, "nominal", temperatureInUnits(t.nominal, units));
        putNumber(one, "mean", temperatureInUnits(t.mean, units));
        one["rows"] = t.rows.size();
        one["frequencies"] = t.frequencies;
        one["series"] = t.series.empty() ? Json(nullptr) : Json(t.series);
        one["target"] = t.target;
        out.push_back(one);
    }
    return out;
}

namespace {

// The catalogue fit's own parameters, as fitted (moduli in log10 psi), with their units.
void putCatalogueFit(Json& out, const CatalogueFit& f) {
    Json values, units, held = Json::array();
    for (std::size_t j = 0; j < f.parameters.size(); ++j) {
        putNumber(values, f.parameters[j].key, f.values[j]);
        units[f.parameters[j].key] = f.parameters[j].unit;
        if (f.held[j]) held.push_back(f.parameters[j].key);
    }
    out["parameters"] = values;
    out["parameter_units"] = units;
    out["held"] = held;
    out["n"] = f.n;
    out["n_phase"] = f.nPhase;
    out["p"] = f.p;
    putNumber(out, "AICc", f.aicc);
}

// Standard errors and 95 % intervals of the fitted parameters (as fitted: moduli in log10 psi),
// from s² (JᵀJ)⁻¹ at the fit; a parameter held at its bound has none.
Json uncertaintyReport(const Solution& s) {
    const Uncertainty u = uncertainty(s);
    Json out;
    out["available"] = u.available;
    out["reason"] = u.available ? Json(nullptr) : Json(u.reason);
    out["confidence"] = kConfidence;
    if (!u.available) return out;
    out["dof"] = u.dof;
    putNumber(out, "s2", u.s2);
    putNumber(out, "t", u.t);
    Json parameters = Json::array();
    for (std::size_t k = 0; k < u.names.size(); ++k) {
        const bool bound = k < u.atBound.size() && u.atBound[k];
        const std::string why = bound ? "held at a bound" : kNotFinite;
        Json p;
        p["name"] = u.names[k];
        putNumber(p, "value", u.values[k]);
        putNumber(p, "standard_error", u.standardErrors[k], why);
        putNumber(p, "lower", u.lower[k], why);
        putNumber(p, "upper", u.upper[k], why);
        p["at_bound"] = bound;
        parameters.push_back(p);
    }
    out["parameters"] = parameters;
    return out;
}

}  // namespace

Json solveReport(const SolveResult& r) {
    const Solution& s = r.solution;
    Json out = topLevel();
    out["units"] = s.input.units == Units::SI ? "si" : "us";
    out["method"] = s.catalogue ? shiftKey(s) : usesWlf(s.shift.method) ? "wlf" : "arrhenius";
    out["model"] = modelKey(s);
    out["shift"] = shiftKey(s);
    putNumber(out, "tref", s.input.tref);
    if (s.catalogue)
        putCatalogueFit(out, *s.catalogue);
    else
        putNumbers(out, "theta", numbers(s.theta));
    // Moduli that do not vary give no statistic: null, and the reason beside them.
    if (s.stats.noVariation) {
        out["R2"] = nullptr;
        out["SeSy"] = nullptr;
    } else {
        putNumber(out, "R2", s.stats.R2);
        putNumber(out, "SeSy", s.stats.SeSy);
    }
    out["statistics_reason"] = s.stats.noVariation ? Json(kNoVariationEn) : Json(nullptr);
    out["flags"] = {{"R2", s.flagR2}, {"SeSy", s.flagSeSy}};
    static constexpr const char* kShownNames[7] = {"delta", "max", "beta", "gamma", "dEa", "R2", "SeSy"};
    Json shown;
    for (std::size_t i = s.catalogue ? 5 : 0; i < 7; ++i) shown[kShownNames[i]] = r.shown[i];
    // Fitted WLF constants, as the window's status line shows them.
    if (s.shift.method == ShiftMethod::WLFFitted) {
        shown["C1"] = formatFixed(s.shift.C1, kC1Decimals);
        shown["C2"] = formatFixed(s.shift.C2, kC2Decimals);
    }
    out["displayed"] = shown;
    out["fit"] = fitReport(s);
    putNumbers(out, "curve", curve(s.curve.xC, s.curve.EC));
    putNumbers(out, "curve70", curve(s.curve70.xC, s.curve70.EC));
    Json points;
    putNumbers(points, "wr", numbers(s.pointsWr));
    putNumbers(points, "E", numbers(s.pointsE));
    out["points"] = points;
    // null without --frequency; a reason only where a modulus was asked for and none came out.
    if (r.modulus)
        putNumber(out, "modulus", *r.modulus);
    else
        out["modulus"] = nullptr;
    if (!r.modulus && !r.frequencyText.empty()) out["modulus_reason"] = "no modulus at this frequency";
    putPhaseCheck(out, s);
    putExclusionsAndReplicates(out, r);
    out["test_temperatures"] = testTemperaturesReport(*s.fitData, s.input.units);
    out["free_shift_check"] = freeShiftReport(s.freeShifts, s.freeShiftsReason, *s.fitData, s.input.units);
    out["uncertainty"] = uncertaintyReport(s);
    return out;
}

Json checkReport(const Comparison& c) {
    Json out = topLevel();
    putNumbers(out, "LE", numbers(c.LE));
    putNumbers(out, "A", numbers(c.A));
    putNumbers(out, "Ep", numbers(c.Ep));
    putNumbers(out, "Epp", numbers(c.Epp));
    putNumbers(out, "quadratic", curve(c.quadratic.x, c.quadratic.y));
    putNumbers(out, "cubic", curve(c.cubic.x, c.cubic.y));
    // Without spread an R² would be rounding noise: none is given.
    out["spread"] = c.spread;
    putNumber(out, "R2", c.spread ? c.R2 : std::nan(""), c.spread ? kNotFinite : "the points have no spread");
    return out;
}

}  // namespace kv::cli
