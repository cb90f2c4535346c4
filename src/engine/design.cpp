// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/SVD>

#include "numbers.h"
#include "elementary.h"
#include "viscoelastic.h"

namespace kv {
namespace {

// °F → K as the model converts (460.67, kept as the program always had it).
double kelvin(double fahrenheit) { return (fahrenheit + kRankineOffset) / kRankinePerKelvin; }

// log10 a(T) with T and Tref in °F, in the operation order of the master-curve table.
double logShiftF(const Solution& s, double tF) {
    const double TK = kelvin(tF);
    if (s.catalogue) return fittedLogAT(*s.catalogue, *s.fitData, TK);
    const double trefK = kelvin(s.trefF);
    switch (s.shift.method) {
    case ShiftMethod::Arrhenius:
        return (s.theta[4] / kArrheniusDivisor) * (1.0 / TK - 1.0 / trefK);
    case ShiftMethod::WLF:
    case ShiftMethod::WLFFitted: {
        const double dT = TK - trefK;
        return (-s.shift.C1 * dT) / (s.shift.C2 + dT);
    }
    }
    throw ComputationError(Reason::UnknownShift);
}

// log10 |E*| of the displayed parameters (log10 psi, or log10 MPa under SI) at log10 ωr.
double logModulus(const Theta& th, double logwr) {
    return th[0] + (th[1] - th[0]) / (1.0 + kv::exp(th[2] + th[3] * logwr));
}

double finitePow10(double x) {
    const double v = kv::pow(10.0, x);
    if (!std::isfinite(v)) throw ComputationError(Reason::DesignModulusOutOfRange);
    return v;
}

// Gradient of the predicted log10 |E*| (log10 psi) with respect to the fitted parameters at
// log10 ωr = x; dx is ∂x/∂(shift parameters) (dEa, or C1 and C2), empty under plain WLF.
Eigen::VectorXd modelGradient(const Theta& th, double x, const std::vector<double>& dx) {
    Eigen::VectorXd g(4 + static_cast<Eigen::Index>(dx.size()));
    const double e = kv::exp(th[2] + th[3] * x);
    const double q = 1.0 / (1.0 + e);
    const double span = th[1] - th[0];
    const double dBeta = -span * e * q * q;  // ∂/∂β; ∂/∂x is γ times this
    g << 1.0 - q, q, dBeta, dBeta * x;
    for (std::size_t k = 0; k < dx.size(); ++k) g[4 + static_cast<Eigen::Index>(k)] = th[3] * dBeta * dx[k];
    return g;
}

// ∂ log10 a(T) / ∂(shift parameters) at T (°F).
std::vector<double> shiftGradient(const Solution& s, double tF) {
    const double TK = kelvin(tF);
    const double trefK = kelvin(s.trefF);
    switch (s.shift.method) {
    case ShiftMethod::Arrhenius:
        return {(1.0 / TK - 1.0 / trefK) / kArrheniusDivisor};
    case ShiftMethod::WLF:
        return {};
    case ShiftMethod::WLFFitted: {
        const double dT = TK - trefK;
        const double d = s.shift.C2 + dT;
        return {-dT / d, s.shift.C1 * dT / (d * d)};
    }
    }
    return {};
}

std::vector<std::string> parameterNames(ShiftMethod m) {
    std::vector<std::string> names{"delta", "max", "beta", "gamma"};
    switch (m) {
    case ShiftMethod::Arrhenius:
        names.push_back("dEa");
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted:
        names.push_back("C1");
        names.push_back("C2");
        break;
    }
    return names;
}

std::vector<double> parameterValues(const Solution& s) {
    std::vector<double> v(s.theta.begin(), s.theta.begin() + 4);
    switch (s.shift.method) {
    case ShiftMethod::Arrhenius:
        v.push_back(s.theta[4]);
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted:
        v.push_back(s.shift.C1);
        v.push_back(s.shift.C2);
        break;
    }
    return v;
}

// (JᵀJ)⁻¹ from the SVD of J with its columns scaled to unit length (the parameters differ by
// five orders of magnitude: dEa is about 2e5 J/mol). Empty when J is rank-deficient.
Eigen::MatrixXd jtjInverseOf(const Eigen::MatrixXd& J) {
    constexpr double kRelativeRank = 1e-10;  // of the largest singular value, scaled columns
    const Eigen::VectorXd norms = J.colwise().norm();
    if ((norms.array() <= 0.0).any() || !norms.allFinite()) return {};
    const Eigen::MatrixXd scaled = J * norms.cwiseInverse().asDiagonal();
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinV);
    const Eigen::VectorXd sv = svd.singularValues();
    if (!(sv.minCoeff() > kRelativeRank * sv.maxCoeff())) return {};
    const Eigen::MatrixXd V = svd.matrixV();
    const Eigen::MatrixXd inner = V * sv.array().square().inverse().matrix().asDiagonal() * V.transpose();
    return norms.cwiseInverse().asDiagonal() * inner * norms.cwiseInverse().asDiagonal();
}

// Regularised incomplete beta I_x(a, b) by its continued fraction (modified Lentz;
// Numerical Recipes 3rd ed., §6.4).
double betaContinuedFraction(double a, double b, double x) {
    constexpr double kTiny = 1e-300;
    constexpr double kEps = 1e-16;
    double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a - 1.0 + m2) * (a + m2));
        d = 1.0 + aa * d;
        d = std::fabs(d) < kTiny ? kTiny : d;
        c = 1.0 + aa / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2));
        d = 1.0 + aa * d;
        d = std::fabs(d) < kTiny ? kTiny : d;
        c = 1.0 + aa / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < kEps) break;
    }
    return h;
}

// ln Γ(m/2), m = 1, 2, 3, …, as a sum of logarithms (Γ(n) = (n − 1)!, Γ(n + ½) = √π Π (k + ½)):
// built on kv::log, so the intervals have the same bits on every platform (the C runtime's
// lgamma differs between them, and the intervals are in the command line's JSON).
double lnGammaHalf(int m) {
    constexpr double kLnSqrtPi = 0.57236494292470008707;  // ln √π
    double sum = m % 2 ? kLnSqrtPi : 0.0;
    for (int k = m % 2 ? 0 : 1; k < m / 2; ++k) sum += kv::log(k + (m % 2 ? 0.5 : 0.0));
    return sum;
}

// I_x(a, b) with y = 1 − x given separately (it is known to full precision) and lnBeta the
// log of the beta function B(a, b).
double incompleteBeta(double a, double b, double x, double y, double lnBeta) {
    if (x <= 0.0) return 0.0;
    if (y <= 0.0) return 1.0;
    const double front = kv::exp(a * kv::log(x) + b * kv::log(y) - lnBeta);
    if (x < (a + 1.0) / (a + b + 2.0)) return front * betaContinuedFraction(a, b, x) / a;
    return 1.0 - front * betaContinuedFraction(b, a, y) / b;
}

// P(T ≤ t) at dof degrees of freedom: I_x(dof/2, 1/2) with x = dof/(dof + t²).
double studentCdf(double t, int dof, double lnBeta) {
    const double v = static_cast<double>(dof), t2 = t * t;
    const double tail = 0.5 * incompleteBeta(0.5 * v, 0.5, v / (v + t2), t2 / (v + t2), lnBeta);
    return t >= 0.0 ? 1.0 - tail : tail;
}

// The fitted parameters of a catalogue fit: their indices in CatalogueFit::parameters.
std::vector<std::size_t> fittedIndices(const CatalogueFit& f) {
    std::vector<std::size_t> out;
    for (std::size_t j = 0; j < f.parameters.size(); ++j)
        if (!f.held[j]) out.push_back(j);
    return out;
}

Uncertainty tooFewData(Uncertainty u, std::size_t n, std::size_t p) {
    u.why = Uncertainty::Why::TooFewData;
    u.reason = "too few data points: " + std::to_string(n) + " for " + std::to_string(p) + " parameters";
    return u;
}

// A catalogue fit's uncertainty. Every residual counts (2S2P1D's phase-angle ones too):
// s² = S / (N − p) over N residuals and the p fitted parameters, shift parameters and free shifts
// included; a parameter at its bound still counts in p but is held in (JᵀJ)⁻¹.
Uncertainty catalogueUncertainty(const CatalogueFit& f) {
    Uncertainty u;
    const std::vector<std::size_t> fitted = fittedIndices(f);
    for (std::size_t j : fitted) {
        u.names.push_back(f.parameters[j].key);
        u.values.push_back(f.values[j]);
        u.atBound.push_back(std::find(f.covarianceColumns.begin(), f.covarianceColumns.end(), static_cast<int>(j)) ==
                            f.covarianceColumns.end());
    }
    const std::size_t n = f.n + f.nPhase, p = fitted.size();
    if (n <= p) return tooFewData(std::move(u), n, p);
    if (f.covarianceColumns.empty()) {
        u.why = Uncertainty::Why::AtBound;
        u.reason = "a parameter is held at a bound (" + (f.atBound.empty() ? std::string() : f.atBound.front()) + ")";
        return u;
    }
    const auto q = static_cast<Eigen::Index>(f.covarianceColumns.size());
    if (f.jtjInverse.rows() != q || f.jtjInverse.cols() != q || !f.jtjInverse.allFinite()) {
        u.why = Uncertainty::Why::Singular;
        u.reason = "the covariance matrix is singular: the data do not determine every parameter";
        return u;
    }
    u.dof = static_cast<int>(n - p);
    u.s2 = f.S / static_cast<double>(u.dof);
    u.t = studentQuantile(0.5 + 0.5 * kConfidence, u.dof);
    // The covariance over every fitted parameter: a held one has a zero row and column.
    std::vector<Eigen::Index> at(static_cast<std::size_t>(q));
    for (Eigen::Index a = 0; a < q; ++a)
        at[static_cast<std::size_t>(a)] = std::find(fitted.begin(), fitted.end(),
                                                    static_cast<std::size_t>(f.covarianceColumns[static_cast<std::size_t>(a)])) -
                                          fitted.begin();
    u.covariance = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(p), static_cast<Eigen::Index>(p));
    for (Eigen::Index a = 0; a < q; ++a)
        for (Eigen::Index b = 0; b < q; ++b)
            u.covariance(at[static_cast<std::size_t>(a)], at[static_cast<std::size_t>(b)]) = u.s2 * f.jtjInverse(a, b);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < p; ++k) {
        const auto ki = static_cast<Eigen::Index>(k);
        const double se = u.atBound[k] ? nan : std::sqrt(std::max(0.0, u.covariance(ki, ki)));
        u.standardErrors.push_back(se);
        u.lower.push_back(u.values[k] - u.t * se);
        u.upper.push_back(u.values[k] + u.t * se);
    }
    u.available = true;
    return u;
}

// ∂ log10 |E*| / ∂ (the fitted parameters, in Uncertainty's order) at T (°F) and f (Hz); atTref
// drops the shift function's part (a(Tref) = 1 whatever its parameters).
Eigen::VectorXd fittedGradient(const Solution& s, double tF, double f, bool atTref) {
    if (s.catalogue) {
        const CatalogueFit& fit = *s.catalogue;
        const std::vector<double> all = fittedLogModulusGradient(fit, *s.fitData, kelvin(tF), f);
        const std::vector<std::size_t> fitted = fittedIndices(fit);
        Eigen::VectorXd g(static_cast<Eigen::Index>(fitted.size()));
        for (std::size_t k = 0; k < fitted.size(); ++k)
            g[static_cast<Eigen::Index>(k)] = atTref && fitted[k] >= fit.modelCount ? 0.0 : all[fitted[k]];
        return g;
    }
    const double x = kv::log10(f) + logShiftF(s, tF);
    const std::vector<double> dShift = shiftGradient(s, tF);
    return modelGradient(s.theta, x, atTref ? std::vector<double>(dShift.size(), 0.0) : dShift);
}

// Half the 95 % interval of log10 |E*| (decades) at T (°F) and f (Hz).
double halfWidth(const Solution& s, const Uncertainty& u, double tF, double f, bool atTref) {
    const Eigen::VectorXd g = fittedGradient(s, tF, f, atTref);
    if (g.size() != u.covariance.rows()) return std::numeric_limits<double>::quiet_NaN();
    return u.t * std::sqrt(std::max(0.0, g.dot(u.covariance * g)));
}

// A difference of temperatures in kelvin as °C (the same) or °F (1.8 times).
double kelvinInUnits(double differenceK, Units units) {
    return units == Units::SI ? differenceK : differenceK * kRankinePerKelvin;
}

// The data's span in the table: the test temperatures (nominal, the solve's unit) with the
// grouping tolerance in that unit, and the fitted rows' reduced frequencies (log10 Hz).
void setDataSpan(const Solution& s, DesignTable& t) {
    std::vector<double> tested;
    if (s.fitData && !s.fitData->tests.empty())
        for (const TestTemperature& g : s.fitData->tests) tested.push_back(g.nominal);
    else
        for (const DataRow& r : s.input.data) tested.push_back(r[0]);
    // No tested temperature at all: NaN limits, so every design temperature is outside them.
    t.testedLow = t.testedHigh = std::numeric_limits<double>::quiet_NaN();
    if (!tested.empty()) {
        const auto [cold, warm] = std::minmax_element(tested.begin(), tested.end());
        t.testedLow = temperatureInUnits(*cold, s.input.units);
        t.testedHigh = temperatureInUnits(*warm, s.input.units);
    }
    const double toleranceK = s.fitData ? s.fitData->toleranceK : 0.0;
    t.temperatureTolerance = kelvinInUnits(toleranceK, s.input.units);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (double wr : s.pointsWr)
        if (wr > 0.0 && std::isfinite(wr)) {
            lo = std::min(lo, wr);
            hi = std::max(hi, wr);
        }
    t.reducedLow = lo;
    t.reducedHigh = hi;
}

Extrapolation extrapolationOf(const DesignTable& t, double temperature, double logReduced) {
    Extrapolation e;
    // Temperatures closer than kSameTemperatureK are one (unit conversions round).
    const double reach = t.temperatureTolerance + kelvinInUnits(kSameTemperatureK, t.units);
    e.temperature = !(temperature >= t.testedLow - reach && temperature <= t.testedHigh + reach);
    // No fitted row with a usable reduced frequency: nothing is within their span.
    e.frequency = !(t.reducedLow <= t.reducedHigh) ||
                  logReduced < kv::log10(t.reducedLow) - kSameReducedFrequencyDecades ||
                  logReduced > kv::log10(t.reducedHigh) + kSameReducedFrequencyDecades || !std::isfinite(logReduced);
    return e;
}

// The phase angle (degrees) at log10 fr: the catalogue model's own where it has one, else 90°
// times the slope of the fitted log10 |E*| (the relation the Viscoelastic tab and the phase
// check use).
double phaseAt(const Solution& s, double logReduced) {
    if (s.catalogue) return fittedPhaseDeg(*s.catalogue, kv::pow(10.0, logReduced));
    return predictedPhase(s.theta, logReduced);
}

}  // namespace

bool DesignTable::anyExtrapolated() const {
    for (const auto& row : extrapolated)
        for (const Extrapolation& e : row)
            if (e.any()) return true;
    return false;
}

double studentQuantile(double p, int dof) {
    if (dof < 1 || !(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    if (p < 0.5) return -studentQuantile(1.0 - p, dof);
    // B(dof/2, 1/2) = Γ(dof/2) Γ(1/2) / Γ((dof + 1)/2).
    const double lnBeta = lnGammaHalf(dof) + lnGammaHalf(1) - lnGammaHalf(dof + 1);
    // Bisection on the CDF: monotone, and 200 halvings reach the last bit from any bracket.
    double lo = 0.0, hi = 1.0;
    while (studentCdf(hi, dof, lnBeta) < p) hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (studentCdf(mid, dof, lnBeta) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

double logShiftAt(const Solution& s, double temperature) {
    return logShiftF(s, toFahrenheit(temperature, s.input.units));
}

double modulusAtTemperature(const Solution& s, double temperature, double frequency) {
    if (!(frequency > 0.0) || !std::isfinite(frequency))
        throw ComputationError(Reason::FrequencyNotFiniteAboveZero);
    if (s.catalogue) {
        const double TK = kelvin(toFahrenheit(temperature, s.input.units));
        const double psi = finitePow10(fittedLogModulus(*s.catalogue, *s.fitData, TK, frequency));
        return s.input.units == Units::SI ? psi / kPsiPerMPa : psi;
    }
    return finitePow10(logModulus(s.displayed, kv::log10(frequency) + logShiftAt(s, temperature)));
}

DesignTable designTable(const Solution& s, const std::vector<double>& frequencies) {
    DesignTable t;
    t.units = s.input.units;
    t.temperatures = s.input.units == Units::SI ? kDesignTemperaturesC : kDesignTemperaturesF;
    t.frequencies = frequencies;
    const Uncertainty u = uncertainty(s);
    for (std::size_t i = 0; i < t.temperatures.size(); ++i) {
        t.logAT[i] = logShiftAt(s, t.temperatures[i]);
        std::vector<double> row, lo, hi;
        for (double f : frequencies) {
            row.push_back(modulusAtTemperature(s, t.temperatures[i], f));
            if (!u.available) continue;
            const double half = halfWidth(s, u, toFahrenheit(t.temperatures[i], s.input.units), f, false);
            lo.push_back(row.back() * kv::pow(10.0, -half));
            hi.push_back(row.back() * kv::pow(10.0, half));
        }
        t.modulus.push_back(std::move(row));
        if (!u.available) continue;
        t.lower.push_back(std::move(lo));
        t.upper.push_back(std::move(hi));
    }
    setDataSpan(s, t);
    const ModelEntry* model = s.catalogue ? findModel(s.catalogue->model) : nullptr;
    t.phaseSource = model && model->phase ? PhaseSource::Model : PhaseSource::Slope;
    for (std::size_t i = 0; i < t.temperatures.size(); ++i) {
        std::vector<double> phase;
        std::vector<Extrapolation> outside;
        for (double f : frequencies) {
            const double logReduced = kv::log10(f) + t.logAT[i];
            phase.push_back(phaseAt(s, logReduced));
            outside.push_back(extrapolationOf(t, t.temperatures[i], logReduced));
        }
        t.phase.push_back(std::move(phase));
        t.extrapolated.push_back(std::move(outside));
    }
    return t;
}

TableRows designTableRows(const DesignTable& t) {
    using K = TableCell::Kind;
    TableRows rows{{{K::TemperatureHeading, 0.0}}};
    for (double f : t.frequencies) rows[0].push_back({K::FrequencyHeading, f});
    rows[0].push_back({K::LogShiftHeading, 0.0});
    for (std::size_t i = 0; i < t.temperatures.size(); ++i) {
        rows.push_back({{K::Temperature, t.temperatures[i]}});
        for (std::size_t j = 0; j < t.modulus[i].size(); ++j) {
            rows.back().push_back({K::Modulus, t.modulus[i][j]});
            if (i < t.extrapolated.size()) rows.back().back().outside = t.extrapolated[i][j];
        }
        rows.back().push_back({K::LogShift, t.logAT[i]});
        if (i < t.extrapolated.size() && !t.extrapolated[i].empty())
            rows.back().front().outside.temperature = t.extrapolated[i].front().temperature;
    }
    return rows;
}

TableRows designPhaseRows(const DesignTable& t) {
    using K = TableCell::Kind;
    TableRows rows{{{K::TemperatureHeading, 0.0}}};
    for (double f : t.frequencies) rows[0].push_back({K::FrequencyHeading, f});
    for (std::size_t i = 0; i < t.phase.size(); ++i) {
        rows.push_back({{K::Temperature, t.temperatures[i]}});
        for (std::size_t j = 0; j < t.phase[i].size(); ++j) {
            rows.back().push_back({K::Phase, t.phase[i][j]});
            rows.back().back().outside = t.extrapolated[i][j];
        }
        if (!t.extrapolated[i].empty()) rows.back().front().outside.temperature = t.extrapolated[i].front().temperature;
    }
    return rows;
}

TableRows shiftFactorRows(const std::vector<ShiftFactor>& factors) {
    using K = TableCell::Kind;
    TableRows rows{{{K::TemperatureHeading, 0.0}, {K::LogShiftHeading, 0.0}, {K::SourceHeading, 0.0}}};
    for (const ShiftFactor& f : factors)
        rows.push_back({{K::Temperature, f.temperature}, {K::LogShift, f.logAT}, {f.tested ? K::Tested : K::Design, 0.0}});
    return rows;
}

TableRows parameterRows(const Solution& s, const Uncertainty& u) {
    using K = TableCell::Kind;
    TableRows rows{{{K::ParameterHeading}, {K::ValueHeading}, {K::UnitHeading}, {K::StandardErrorHeading},
                    {K::LowerHeading}, {K::UpperHeading}}};
    const bool si = s.input.units == Units::SI;
    const auto add = [&](const std::string& key, std::string unit, double value, bool held) {
        // Moduli are fitted in log10 psi; an SI solve shows them in log10 MPa: the value and
        // the interval move, the standard error (a difference) does not.
        const double offset = unit == "log10 psi" && si ? kLogPsiToLogMPa : 0.0;
        if (offset != 0.0) unit = "log10 MPa";
        // Added only where it moves something: x + 0.0 would turn a -0.0 into 0.0.
        const auto shown = [offset](double v) { return offset != 0.0 ? v + offset : v; };
        rows.push_back({{K::Parameter, 0.0, key}, {K::Value, shown(value)}, {K::Unit, 0.0, unit}});
        const auto k = static_cast<std::size_t>(std::find(u.names.begin(), u.names.end(), key) - u.names.begin());
        const bool atBound = k < u.atBound.size() && u.atBound[k];
        K why = K::NoError;
        if (held)
            why = K::Held;
        else if (atBound)
            why = K::AtBound;
        else if (u.available && k < u.names.size() && std::isfinite(u.standardErrors[k])) {
            rows.back().push_back({K::StandardError, u.standardErrors[k]});
            rows.back().push_back({K::Lower, shown(u.lower[k])});
            rows.back().push_back({K::Upper, shown(u.upper[k])});
            return;
        }
        rows.back().insert(rows.back().end(), 3, TableCell{why});
    };
    if (s.catalogue) {
        const CatalogueFit& f = *s.catalogue;
        for (std::size_t j = 0; j < f.parameters.size() && j < f.values.size(); ++j)
            add(f.parameters[j].key, f.parameters[j].unit, f.values[j], j < f.held.size() && f.held[j]);
        return rows;
    }
    // The sigmoid: δ, max, β, γ in θ, then ΔEa (θ's fifth) or the WLF constants of the shift.
    for (std::size_t k = 0; k < u.names.size(); ++k) {
        const std::string& key = u.names[k];
        const double value = k < 4 ? s.theta[k] : key == "dEa" ? s.theta[4] : key == "C1" ? s.shift.C1 : s.shift.C2;
        const std::string unit = k < 2 ? "log10 psi" : key == "dEa" ? "J/mol" : key == "C2" ? "K" : "";
        add(key, unit, value, false);
    }
    return rows;
}

std::string designTableCsv(const DesignTable& t, CsvDialect dialect) {
    using K = TableCell::Kind;
    std::vector<std::vector<std::string>> rows;
    for (const auto& cells : designTableRows(t)) {
        rows.emplace_back();
        for (const TableCell& c : cells)
            rows.back().push_back(c.kind == K::TemperatureHeading ? (t.units == Units::SI ? "T(C)" : "T(F)")
                                  : c.kind == K::LogShiftHeading  ? "log_aT"
                                                                  : formatReal(c.value));
    }
    // The phase angles and the flags follow the columns the file always had, so a reader of
    // those by position or by name reads them as before.
    for (double f : t.frequencies) rows[0].push_back("phase(" + formatReal(f) + ")");
    rows[0].push_back("extrapolated_T");
    for (double f : t.frequencies) rows[0].push_back("extrapolated_fr(" + formatReal(f) + ")");
    for (std::size_t i = 0; i < t.phase.size() && i + 1 < rows.size(); ++i) {
        auto& row = rows[i + 1];
        for (double d : t.phase[i]) row.push_back(formatReal(d));
        row.push_back(!t.extrapolated[i].empty() && t.extrapolated[i].front().temperature ? "1" : "0");
        for (const Extrapolation& e : t.extrapolated[i]) row.push_back(e.frequency ? "1" : "0");
    }
    return writeCsv(rows, dialect);
}

std::vector<ShiftFactor> shiftFactors(const Solution& s) {
    // The test temperatures' nominal ones (each row's own where a Solution has no grouping).
    std::vector<double> tested;
    if (s.fitData)
        for (const TestTemperature& t : s.fitData->tests) tested.push_back(t.nominal);
    else
        for (const DataRow& r : s.input.data) tested.push_back(r[0]);
    std::sort(tested.begin(), tested.end());
    tested.erase(std::unique(tested.begin(), tested.end()), tested.end());
    std::vector<ShiftFactor> out;
    for (double tF : tested) {
        // The table holds °F; an SI solve shows its temperatures in °C again.
        const double shown = temperatureInUnits(tF, s.input.units);
        out.push_back({shown, logShiftF(s, tF), true});
    }
    const auto& design = s.input.units == Units::SI ? kDesignTemperaturesC : kDesignTemperaturesF;
    for (double t : design) out.push_back({t, logShiftAt(s, t), false});
    return out;
}

Eigen::MatrixXd residualJacobianOf(const Solution& s) {
    const auto n = static_cast<Eigen::Index>(s.input.data.size());
    const auto p = static_cast<Eigen::Index>(fittedParameterCount(s.shift.method));
    Eigen::MatrixXd J(n, p);
    for (Eigen::Index i = 0; i < n; ++i) {
        const DataRow& r = s.input.data[static_cast<std::size_t>(i)];
        const double x = kv::log10(r[1]) + logShiftF(s, r[0]);
        J.row(i) = -modelGradient(s.theta, x, shiftGradient(s, r[0])).transpose();
    }
    return J;
}

Uncertainty uncertainty(const Solution& s) {
    if (s.catalogue) return catalogueUncertainty(*s.catalogue);
    Uncertainty u;
    u.names = parameterNames(s.shift.method);
    const std::size_t n = s.input.data.size();
    const std::size_t p = u.names.size();
    if (n <= p) return tooFewData(std::move(u), n, p);
    if (!s.fit.atBound.empty()) {
        u.why = Uncertainty::Why::AtBound;
        u.reason = "a parameter is held at a bound (" + s.fit.atBound.front() + ")";
        return u;
    }
    const auto pi = static_cast<Eigen::Index>(p);
    Eigen::MatrixXd inverse = s.jtjInverse;
    if (inverse.rows() != pi || inverse.cols() != pi) inverse = jtjInverseOf(residualJacobianOf(s));
    if (inverse.size() == 0 || !inverse.allFinite()) {
        u.why = Uncertainty::Why::Singular;
        u.reason = "the covariance matrix is singular: the data do not determine every parameter";
        return u;
    }
    double S = 0.0;
    for (double e : s.table.column("error^2")) S += e;
    u.dof = static_cast<int>(n - p);
    u.s2 = S / static_cast<double>(u.dof);
    u.t = studentQuantile(0.5 + 0.5 * kConfidence, u.dof);
    u.covariance = u.s2 * inverse;
    u.values = parameterValues(s);
    u.atBound.assign(p, false);
    for (std::size_t k = 0; k < p; ++k) {
        const auto ki = static_cast<Eigen::Index>(k);
        const double se = std::sqrt(std::max(0.0, u.covariance(ki, ki)));
        u.standardErrors.push_back(se);
        u.lower.push_back(u.values[k] - u.t * se);
        u.upper.push_back(u.values[k] + u.t * se);
    }
    u.available = true;
    return u;
}

ConfidenceBand confidenceBand(const Solution& s, const Uncertainty& u,
                              const std::vector<double>& frequencies) {
    ConfidenceBand b;
    if (!u.available) return b;
    const double toUnits = s.input.units == Units::SI ? kLogPsiToLogMPa : 0.0;
    for (double f : frequencies) {
        if (!(f > 0.0) || !std::isfinite(f)) continue;
        const double x = kv::log10(f);
        // a(Tref) = 1 whatever the shift parameters: only the model's move the curve there.
        const double half = halfWidth(s, u, s.trefF, f, true);
        const double center =
            (s.catalogue ? fittedLogModulus(*s.catalogue, *s.fitData, s.fitData->trefK, f) : logModulus(s.theta, x)) +
            toUnits;
        b.frequencies.push_back(f);
        b.lower.push_back(kv::pow(10.0, center - half));
        b.upper.push_back(kv::pow(10.0, center + half));
    }
    return b;
}

SampledCurve denseCurve(const Solution& s) {
    constexpr int kPerDecade = 10;
    constexpr int kFirstDecade = -10;
    SampledCurve c;
    for (int k = 0; k < kDenseCurvePoints; ++k) {
        const double x = static_cast<double>(kFirstDecade) + static_cast<double>(k) / kPerDecade;
        c.xC.push_back(kv::pow(10.0, x));
        c.EC.push_back(kv::pow(10.0, logModulus(s.displayed, x)));
    }
    return c;
}

}  // namespace kv
