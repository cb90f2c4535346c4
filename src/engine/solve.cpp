// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "clipboard.h"
#include "numbers.h"
#include "elementary.h"
#include "optimum.h"

namespace kv {
namespace {

// °F → K as the model converts (460.67, kept as the program always had it).
double kelvin(double fahrenheit) { return (fahrenheit + kRankineOffset) / kRankinePerKelvin; }

// Absolute zero, −459.67 °F (−273.15 °C). The model's own conversion adds 460.67, one degree
// more, so its kelvin stay positive a degree below the physical limit: temperatures are judged
// against the physical one. The slack covers the rounding of °C → °F (−273.15 °C comes out as
// −459.66999999999996 °F); no measurement lies within a nanodegree of absolute zero.
constexpr double kAbsoluteZeroF = -459.67;
constexpr double kConversionSlackF = 1e-9;
bool atOrBelowAbsoluteZero(double fahrenheit) { return !(fahrenheit > kAbsoluteZeroF + kConversionSlackF); }

// Everything the fits and the table need of the rows and the settings, checked once so that
// a bad value is named instead of turning into a NaN or the start vector further on.
void checkInput(const SolveInput& in, double trefF) {
    if (in.data.empty()) throw ComputationError(Reason::NoDataRows);
    constexpr double kMaxKsi = std::numeric_limits<double>::max() / 1000.0;  // ksi → psi stays finite
    for (std::size_t i = 0; i < in.data.size(); ++i) {
        const DataRow& r = in.data[i];
        if (!std::isfinite(r[0])) throw ComputationError(Reason::NotFinite, rowOf(i), DataColumn::Temperature);
        if (!std::isfinite(r[1])) throw ComputationError(Reason::NotFinite, rowOf(i), DataColumn::Frequency);
        if (!std::isfinite(r[2])) throw ComputationError(Reason::NotFinite, rowOf(i), DataColumn::Modulus);
        if (atOrBelowAbsoluteZero(r[0]))
            throw ComputationError(Reason::TemperatureBelowAbsoluteZero, rowOf(i), DataColumn::Temperature);
        if (!(r[1] > 0.0)) throw ComputationError(Reason::FrequencyNotPositive, rowOf(i), DataColumn::Frequency);
        if (!(r[2] > 0.0)) throw ComputationError(Reason::ModulusNotPositive, rowOf(i), DataColumn::Modulus);
        if (r[2] > kMaxKsi) throw ComputationError(Reason::ModulusTooLargeForPsi, rowOf(i), DataColumn::Modulus);
    }
    if (!std::isfinite(trefF)) throw ComputationError(Reason::ReferenceNotFinite);
    if (atOrBelowAbsoluteZero(trefF))
        throw ComputationError(Reason::ReferenceBelowAbsoluteZero);
    switch (in.shift.method) {
    case ShiftMethod::Arrhenius: return;
    case ShiftMethod::WLF:
    case ShiftMethod::WLFFitted:
        if (!std::isfinite(in.shift.C1) || !std::isfinite(in.shift.C2))
            throw ComputationError(Reason::WlfConstantsNotFinite);
        return;
    }
}

// The Arrhenius curve of theta moved to another reference temperature: log10 ωr grows by
// d = (dEa / 19.14714)(1/Tref − 1/T70) at every row, so β takes −γ d and S is unchanged.
Theta rereferenced(Theta theta, double fromF, double toF) {
    const double d = (theta[4] / kArrheniusDivisor) * (1.0 / kelvin(fromF) - 1.0 / kelvin(toF));
    theta[2] -= theta[3] * d;
    return theta;
}

struct Fit {
    Theta theta{};
    Shift shift;
    FitStatus status;
    std::vector<std::string> parameters;
    Eigen::MatrixXd jtjInverse;
};

Fit referenceFit(const DataMatrix& data, double trefF, Shift shift) {
    // The reference minimiser keeps the constants given: it has no fitted-constants mode.
    if (shift.method == ShiftMethod::WLFFitted) shift.method = ShiftMethod::WLF;
    const FitReport r = fitCurve(data, trefF, shift);
    Fit f;
    f.theta = r.theta;
    f.shift = shift;
    f.status.method = FitMethod::Reference;
    f.status.iterations = r.iterations;
    f.status.stop = r.stop;
    f.status.converged = r.stop == FitStop::Converged;
    return f;
}

Fit optimumFit(const DataMatrix& data, double trefF, const Shift& shift, const Theta& reference) {
    OptimumResult o = fitOptimum(data, trefF, shift, reference);
    Fit f;
    f.theta = o.theta;
    f.shift = o.shift;
    f.status.method = FitMethod::Optimum;
    f.status.S = o.S;
    f.status.converged = o.converged;
    f.status.iterations = o.iterations;
    f.status.atBound = std::move(o.atBound);
    f.parameters = std::move(o.parameters);
    f.jtjInverse = std::move(o.jtjInverse);
    return f;
}

double sumOfErrors(const MasterCurveTable& table) {
    double s = 0.0;
    for (double e : table.column("error^2")) s += e;
    return s;
}

// The chosen fit, and the Arrhenius fit at 70 °F for the second curve. With Arrhenius the 70 °F
// curve is the same fit: the very same minimisation when Tref is 70 °F, else (optimum) the
// optimum re-referenced, which is the optimum at 70 °F.
std::pair<Fit, Theta> fits(const SolveInput& in, double trefF) {
    const bool arrhenius = in.shift.method == ShiftMethod::Arrhenius;
    const bool at70 = trefF == kSecondCurveTrefF;
    Fit reference = referenceFit(in.data, trefF, in.shift);
    switch (in.fit) {
    case FitMethod::Reference: {
        const Theta theta70 =
            arrhenius && at70 ? reference.theta : ajuste_curva2(in.data, kSecondCurveTrefF);
        return {std::move(reference), theta70};
    }
    case FitMethod::Optimum: {
        Fit best = optimumFit(in.data, trefF, in.shift, reference.theta);
        Theta theta70{};
        if (arrhenius) {
            theta70 = rereferenced(best.theta, trefF, kSecondCurveTrefF);
        } else {
            const Theta ref70 = ajuste_curva2(in.data, kSecondCurveTrefF);
            theta70 = fitOptimum(in.data, kSecondCurveTrefF, Shift::arrhenius(), ref70).theta;
        }
        return {std::move(best), theta70};
    }
    }
    throw ComputationError(Reason::UnknownFitMethod);
}

// The fitted shift function against free shifts per test temperature: each row's log10 aT
// under today's fit (Arrhenius, or WLF with its constants), or the catalogue fit's.
void checkAgainstFreeShifts(Solution& s) {
    try {
        const FitData& d = *s.fitData;
        if (s.catalogue) {
            s.freeShifts = freeShiftCheck(d, *s.catalogue);
        } else {
            const bool wlf = usesWlf(s.shift.method);
            const double p[2] = {wlf ? s.shift.C1 : s.theta[4], s.shift.C2};
            const ShiftEntry* entry = findShift(wlf ? "wlf" : "arrhenius");
            std::vector<double> rowLogAT(d.rows());
            for (std::size_t i = 0; i < d.rows(); ++i) rowLogAT[i] = entry->logAT(d, p, d.TK[i], d.testOf[i], nullptr);
            s.freeShifts = freeShiftCheck(d, "sigmoid", s.theta.data(), rowLogAT);
        }
        if (!std::isfinite(s.freeShifts->maxDiff)) s.freeShiftsReason = kNoFreeShiftAnywhere;
    } catch (const ComputationError& e) {
        s.freeShifts.reset();
        s.freeShiftsReason = e.what();
    }
}

// A model × shift function of the catalogue: the statistics, table, curve and points from
// its fit; the second curve stays today's Arrhenius sigmoid at 70 °F.
void solveCatalogue(Solution& s) {
    const SolveInput& in = s.input;
    const CatalogueFit& f = *(s.catalogue = fitCatalogue(*s.fitData, in.model, in.shiftKey, in.held));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.theta = {nan, nan, nan, nan, nan};
    s.displayed = s.theta;
    s.stats = f.stats;
    s.flagR2 = f.flagR2;
    s.flagSeSy = f.flagSeSy;
    s.fit.method = FitMethod::Optimum;
    s.fit.S = f.S;
    s.fit.converged = f.converged;
    s.fit.iterations = f.iterations;
    s.fit.atBound = f.atBound;
    for (std::size_t j = 0; j < f.parameters.size(); ++j)
        if (!f.held[j]) s.parameters.push_back(f.parameters[j].key);
    s.jtjInverse = f.jtjInverse;
    const Theta ref70 = ajuste_curva2(in.data, kSecondCurveTrefF);
    s.theta70 = fitOptimum(in.data, kSecondCurveTrefF, Shift::arrhenius(), ref70).theta;
    s.curve70 = datPlot(toDisplayed(s.theta70, in.units));
    const double toUnit = in.units == Units::SI ? 1.0 / kPsiPerMPa : 1.0;  // psi → MPa under SI
    for (int k = -10; k <= 10; ++k) {
        const double fr = kv::pow(10.0, static_cast<double>(k));
        s.curve.xC.push_back(fr);
        s.curve.EC.push_back(kv::pow(10.0, fittedLogModulus(f, *s.fitData, s.fitData->trefK, fr)) * toUnit);
    }
    for (std::size_t i = 0; i < in.data.size(); ++i) {
        const auto [T, fHz, Eksi] = in.data[i];
        const double loga = fittedRowLogAT(f, *s.fitData, i);
        const double logwr = kv::log10(fHz) + loga, logEmed = s.fitData->logE[i];
        const double logEpred = fittedRowLogModulus(f, *s.fitData, i);
        const double Epred = kv::pow(10.0, logEpred), wr = kv::pow(10.0, logwr);
        const double err = logEmed - logEpred;
        s.table.rows.push_back({T, fHz, Eksi, Eksi * 1000.0, loga, logwr, logEmed, logEpred, Epred, wr, err * err});
        s.pointsWr.push_back(wr);
        s.pointsE.push_back(Eksi * 1000.0 * toUnit);
    }
}

}  // namespace

bool usesCatalogue(const SolveInput& input) {
    return !(input.model == "sigmoid" && (input.shiftKey.empty() || input.shiftKey == "arrhenius"));
}

std::string modelKey(const Solution& s) { return s.catalogue ? s.catalogue->model : "sigmoid"; }
std::string shiftKey(const Solution& s) {
    if (s.catalogue) return s.catalogue->shift;
    return usesWlf(s.shift.method) ? "wlf" : "arrhenius";
}

double toFahrenheit(double t, Units units) {
    // °C → °F as the table reader converts: 1.8 × T + 32.
    return units == Units::SI ? 1.8 * t + 32.0 : t;
}

Theta toDisplayed(Theta theta, Units units) {
    // delta and max are log10 psi as fitted; SI shows them in log10 MPa.
    if (units == Units::SI) {
        theta[0] += kLogPsiToLogMPa;
        theta[1] += kLogPsiToLogMPa;
    }
    return theta;
}

namespace {

// The rows of the input that take part in the fit, and the ones left out.
std::pair<SolveInput, std::vector<ExcludedRow>> withoutExcluded(const SolveInput& input) {
    if (input.excluded.size() != input.data.size())
        throw ComputationError(Reason::ExclusionFlagsMismatch, 0, DataColumn::None,
                               static_cast<double>(input.excluded.size()));
    SolveInput kept = input;
    kept.data.clear();
    kept.phase.clear();
    kept.excluded.clear();
    kept.reasons.clear();
    kept.series.clear();
    kept.quality.clear();
    const bool labelled = input.series.size() == input.data.size();
    const bool judged = input.quality.size() == input.data.size();
    std::vector<ExcludedRow> left;
    const bool phases = input.phase.size() == input.data.size();
    for (std::size_t i = 0; i < input.data.size(); ++i) {
        const double phase = phases ? input.phase[i] : std::nan("");
        if (input.excluded[i]) {
            left.push_back({i, input.data[i], phase, i < input.reasons.size() ? input.reasons[i] : std::string()});
            continue;
        }
        kept.data.push_back(input.data[i]);
        if (phases) kept.phase.push_back(phase);
        if (labelled) kept.series.push_back(input.series[i]);
        if (judged) kept.quality.push_back(input.quality[i]);
    }
    if (kept.data.empty()) throw ComputationError(Reason::EveryRowExcluded);
    return {std::move(kept), std::move(left)};
}

}  // namespace

SolveInput fittedRows(const SolveInput& input) {
    if (input.excluded.empty()) return input;
    return withoutExcluded(input).first;
}

Solution solve(const SolveInput& input) {
    if (!input.excluded.empty()) {
        auto [kept, left] = withoutExcluded(input);
        Solution s = solve(kept);
        s.excluded = std::move(left);
        return s;
    }
    Solution s;
    s.input = input;
    s.trefF = toFahrenheit(input.tref, input.units);
    checkInput(input, s.trefF);
    s.fitData = prepareFitData(input.data, input.phase, s.trefF,
                               TemperatureGrouping{input.temperatureToleranceK, input.series, input.units});
    if (usesCatalogue(input)) {
        if (input.fit == FitMethod::Reference)
            throw ComputationError(Reason::ReferenceFitSigmoidOnly);
        solveCatalogue(s);
        checkAgainstFreeShifts(s);
        return s;
    }

    auto [fit, theta70] = fits(input, s.trefF);
    s.theta = fit.theta;
    s.shift = fit.shift;
    s.fit = std::move(fit.status);
    s.parameters = std::move(fit.parameters);
    s.jtjInverse = std::move(fit.jtjInverse);
    s.theta70 = theta70;

    s.stats = calculoR2(input.data, s.trefF, s.theta, s.shift);
    // A statistic is white only when it meets its limit; NaN meets neither.
    s.flagR2 = !(s.stats.R2 > kR2Limit);
    s.flagSeSy = !(s.stats.SeSy <= kSeSyLimit);

    s.displayed = toDisplayed(s.theta, input.units);
    s.curve = datPlot(s.displayed);
    s.curve70 = datPlot(toDisplayed(s.theta70, input.units));
    s.table = calculoCurvaMaestra(input.data, s.trefF, s.theta, s.shift);
    if (s.fit.method == FitMethod::Reference) s.fit.S = sumOfErrors(s.table);
    s.pointsWr = s.table.column("wr");
    s.pointsE = s.table.column("E*(psi)");
    if (input.units == Units::SI)
        for (double& e : s.pointsE) e /= kPsiPerMPa;  // psi → MPa
    checkAgainstFreeShifts(s);
    return s;
}

std::optional<double> modulusAt(const Solution& s, double f) {
    if (!std::isfinite(f) || !(f > 0.0)) return std::nullopt;
    const double m = s.catalogue ? kv::pow(10.0, fittedLogModulus(*s.catalogue, *s.fitData, s.fitData->trefK, f)) /
                                       (s.input.units == Units::SI ? kPsiPerMPa : 1.0)
                                 : datFrec(s.displayed, f);  // psi, or MPa with the SI levels
    if (!std::isfinite(m)) return std::nullopt;
    return m;
}

std::array<std::string, 5> shownParameters(const Solution& s) {
    std::array<std::string, 5> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = formatFixed(s.displayed[i], kParameterDecimals[i]);
    return out;
}

std::string parametersClipboardText(const Solution& s) {
    const bool si = s.input.units == Units::SI;
    const std::string level = si ? "log10 MPa" : "log10 psi";
    Grid lines{{"delta", formatReal(s.displayed[0]), level},
               {"max", formatReal(s.displayed[1]), level},
               {"beta", formatReal(s.displayed[2]), "-"},
               {"gamma", formatReal(s.displayed[3]), "-"}};
    if (usesWlf(s.shift.method)) {
        lines.push_back({"C1", formatReal(s.shift.C1), "-"});
        lines.push_back({"C2", formatReal(s.shift.C2), "K"});
    } else {
        lines.push_back({"dEa", formatReal(s.displayed[4]), "J/mol"});
    }
    lines.push_back({"Tref", formatReal(s.input.tref), si ? "\xC2\xB0""C" : "\xC2\xB0""F"});
    return formClipboardText(lines);
}

}  // namespace kv
