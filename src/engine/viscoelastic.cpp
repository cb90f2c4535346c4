// SPDX-License-Identifier: GPL-3.0-or-later
#include "viscoelastic.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "elementary.h"
#include "nnls.h"
#include "numbers.h"
#include "solve.h"

namespace kv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerSlope = 90.0;  // δ (°) per unit of d log10|E*| / d log10 ω

// log10 |E*| of the sigmoid at log10 f, in theta's unit.
double logModulus(const Theta& th, double logf) {
    return th[0] + (th[1] - th[0]) / (1.0 + kv::exp(th[2] + th[3] * logf));
}

// Smallest and largest positive finite reduced frequency (Hz).
std::pair<double, double> span(const std::vector<double>& wr) {
    double lo = std::numeric_limits<double>::infinity(), hi = 0.0;
    for (double f : wr)
        if (std::isfinite(f) && f > 0.0) lo = std::min(lo, f), hi = std::max(hi, f);
    if (!(hi > 0.0)) throw ComputationError(Reason::NoPositiveReducedFrequency);
    return {lo, hi};
}

// n ≥ 1 values from a to b, evenly spaced (a alone when n is 1).
std::vector<double> linspace(double a, double b, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = n == 1 ? a : a + (b - a) * i / (n - 1);
    return v;
}

// Points over [a, b] (decades) at the given density, both ends included.
std::vector<double> decadeGrid(double a, double b, int perDecade) {
    const int n = std::max(1, static_cast<int>(std::ceil((b - a) * perDecade - 1e-9)) + 1);
    return linspace(a, b, n);
}

}  // namespace

double sigmoidSlope(const Theta& th, double logf) {
    // d/dx of (max − δ)/(1 + e^z), z = β + γx, is −(max − δ) γ e^z/(1 + e^z)²; the factor
    // e^z/(1 + e^z)² is even in z, so it is taken at −|z| where nothing overflows.
    const double t = kv::exp(-std::fabs(th[2] + th[3] * logf));
    return -(th[1] - th[0]) * th[3] * t / ((1.0 + t) * (1.0 + t));
}

double predictedPhase(const Theta& th, double logf) { return kDegPerSlope * sigmoidSlope(th, logf); }

PhaseCheck phaseCheck(const Theta& theta, const std::vector<double>& wr, const std::vector<double>& phase) {
    return phaseCheck(CurveFunction([&theta](double x) { return predictedPhase(theta, x); }), wr, phase);
}

PhaseCheck phaseCheck(const CurveFunction& predicted, const std::vector<double>& wr, const std::vector<double>& phase) {
    if (!phase.empty() && phase.size() != wr.size())
        throw ComputationError(Reason::PhaseCountMismatch);
    const auto [lo, hi] = span(wr);
    PhaseCheck c;
    for (double x :
         decadeGrid(std::floor(kv::log10(lo)) - 1.0, std::ceil(kv::log10(hi)) + 1.0, kSamplesPerDecade)) {
        c.curveWr.push_back(kv::pow(10.0, x));
        c.curveDelta.push_back(predicted(x));
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < phase.size(); ++i) {
        if (!std::isfinite(phase[i]) || !std::isfinite(wr[i]) || !(wr[i] > 0.0)) continue;
        const double p = predicted(kv::log10(wr[i]));
        const double d = phase[i] - p;
        c.wr.push_back(wr[i]);
        c.measured.push_back(phase[i]);
        c.predicted.push_back(p);
        c.flagged.push_back(std::fabs(d) > c.threshold);
        c.flaggedCount += c.flagged.back() ? 1 : 0;
        sum += d * d;
    }
    c.rms = c.wr.empty() ? std::nan("") : std::sqrt(sum / static_cast<double>(c.wr.size()));
    return c;
}

PhaseCheck phaseCheck(const Solution& s) {
    if (s.catalogue) {
        const CatalogueFit& f = *s.catalogue;
        return phaseCheck(CurveFunction([&f](double x) { return fittedPhaseDeg(f, kv::pow(10.0, x)); }), s.pointsWr,
                          s.input.phase);
    }
    return phaseCheck(s.theta, s.pointsWr, s.input.phase);
}

double pronyStorage(const PronySeries& p, double omega) {
    double e = p.Einf;
    for (const auto& term : p.terms) {
        const double wt2 = (omega * term.tau) * (omega * term.tau);
        e += term.E * wt2 / (1.0 + wt2);
    }
    return e;
}

double pronyLoss(const PronySeries& p, double omega) {
    double e = 0.0;
    for (const auto& term : p.terms) {
        const double wt = omega * term.tau;
        e += term.E * wt / (1.0 + wt * wt);
    }
    return e;
}

double pronyModulus(const PronySeries& p, double omega) {
    return kv::hypot(pronyStorage(p, omega), pronyLoss(p, omega));
}

double pronyRelaxation(const PronySeries& p, double t) {
    double e = p.Einf;
    for (const auto& term : p.terms) e += term.E * kv::exp(-t / term.tau);
    return e;
}

namespace {

// Terms under this share of E0 are dropped: g_i = 1e-9 changes no finite-element result.
constexpr double kDeadTerm = 1e-9;
// Loss moduli under this share of |E*| (δ under 3°) weigh as if they were this share.
constexpr double kLossFloor = 0.05;

void checkPositive(const std::vector<double>& omega, const std::vector<double>& values) {
    for (std::size_t j = 0; j < omega.size(); ++j)
        if (!(values[j] > 0.0) || !std::isfinite(values[j]) || !(omega[j] > 0.0) || !std::isfinite(omega[j]))
            throw ComputationError(Reason::PronyValuesNotPositive);
}

// Solves A x ≈ b for x ≥ 0 (x = E∞ and the Eᵢ divided by scale) and makes the series: terms
// fitted to 0 are dropped, since a finite-element program would carry them for nothing.
PronySeries seriesFromRows(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, const std::vector<double>& tau,
                           double scale) {
    const NnlsResult r = nnls(A, b);
    PronySeries p;
    p.Einf = r.x[0] * scale;
    // A term under kDeadTerm of the total is rounding left by NNLS, not a modulus.
    const double total = r.x.sum() * scale;
    p.E0 = p.Einf;
    for (std::size_t i = 0; i < tau.size(); ++i) {
        const double E = r.x[static_cast<Eigen::Index>(i) + 1] * scale;
        if (!(E > kDeadTerm * total)) continue;
        p.E0 += E;
        p.terms.push_back({tau[i], E, 0.0});
    }
    std::sort(p.terms.begin(), p.terms.end(), [](const PronyTerm& a, const PronyTerm& b) { return a.tau < b.tau; });
    for (auto& term : p.terms) term.g = term.E / p.E0;
    const auto [tMin, tMax] = std::minmax_element(tau.begin(), tau.end());
    for (double x : decadeGrid(kv::log10(*tMin) - 1.0, kv::log10(*tMax) + 1.0, kSamplesPerDecade)) {
        p.t.push_back(kv::pow(10.0, x));
        p.Et.push_back(pronyRelaxation(p, p.t.back()));
    }
    return p;
}

// A row's entry for the storage (w ω²τ²/(1 + ω²τ²)) and loss (w ωτ/(1 + ω²τ²)) moduli of
// one term, w the row's weight; the operations in the order the series has always been fitted.
double storageEntry(double w, double wt) { return w * (wt * wt) / (1.0 + wt * wt); }
double lossEntry(double w, double wt) { return w * wt / (1.0 + wt * wt); }

}  // namespace

PronySeries fitPronyStorage(const std::vector<double>& omega, const std::vector<double>& storage,
                            const std::vector<double>& tau) {
    if (omega.size() != storage.size() || omega.empty() || tau.empty())
        throw ComputationError(Reason::PronySizesDiffer);
    checkPositive(omega, storage);
    // Each row divided by its target: the residuals are relative errors, to first order the
    // differences of the natural logarithms, so every decade of the curve weighs the same.
    // The unknowns are scaled by the largest target to keep the matrix entries near 1.
    const auto rows = static_cast<Eigen::Index>(omega.size());
    const auto cols = static_cast<Eigen::Index>(tau.size()) + 1;
    const double scale = *std::max_element(storage.begin(), storage.end());
    Eigen::MatrixXd A(rows, cols);
    for (Eigen::Index j = 0; j < rows; ++j) {
        const auto row = static_cast<std::size_t>(j);
        const double w = scale / storage[row];
        A(j, 0) = w;
        for (Eigen::Index i = 1; i < cols; ++i)
            A(j, i) = storageEntry(w, omega[row] * tau[static_cast<std::size_t>(i - 1)]);
    }
    return seriesFromRows(A, Eigen::VectorXd::Ones(rows), tau, scale);
}

PronySeries fitPronyComponents(const std::vector<double>& omega, const std::vector<double>& storage,
                               const std::vector<double>& loss, const std::vector<double>& tau) {
    if (omega.size() != storage.size() || omega.size() != loss.size() || omega.empty() || tau.empty())
        throw ComputationError(Reason::PronyComponentSizesDiffer);
    checkPositive(omega, storage);
    // Rows n … 2n − 1 are the loss moduli; E∞ adds nothing to them. Both divided by |E*|.
    const auto n = static_cast<Eigen::Index>(omega.size());
    const auto cols = static_cast<Eigen::Index>(tau.size()) + 1;
    const double scale = *std::max_element(storage.begin(), storage.end());
    Eigen::MatrixXd A(2 * n, cols);
    Eigen::VectorXd b(2 * n);
    for (Eigen::Index j = 0; j < n; ++j) {
        const auto row = static_cast<std::size_t>(j);
        if (!(loss[row] >= 0.0) || !std::isfinite(loss[row]))
            throw ComputationError(Reason::PronyLossNotValid);
        // Each component relative to itself, the loss modulus floored at kLossFloor |E*| so
        // that the plateaus, where δ and E″ near 0, do not take over the fit.
        const double modulus = kv::hypot(storage[row], loss[row]);
        const double ws = scale / storage[row], wl = scale / std::max(loss[row], kLossFloor * modulus);
        A(j, 0) = ws;
        A(n + j, 0) = 0.0;
        b[j] = 1.0;
        b[n + j] = loss[row] * wl / scale;
        for (Eigen::Index i = 1; i < cols; ++i) {
            const double wt = omega[row] * tau[static_cast<std::size_t>(i - 1)];
            A(j, i) = storageEntry(ws, wt);
            A(n + j, i) = lossEntry(wl, wt);
        }
    }
    return seriesFromRows(A, b, tau, scale);
}

namespace {

// n relaxation times evenly spaced in log τ from 10^lo to 10^hi s, shortest first.
std::vector<double> logTimes(double lo, double hi, int n) {
    std::vector<double> tau;
    for (double x : linspace(lo, hi, n)) tau.push_back(kv::pow(10.0, x));
    if (n == 1) tau[0] = kv::pow(10.0, 0.5 * (lo + hi));
    return tau;
}

struct Target {
    std::vector<double> omega, storage, loss;
};

// The curve's storage and loss moduli over [lo/10, hi×10] Hz, at angular frequencies (rad/s).
// The model's log10 |E*| (in the unit wanted) and phase angle (degrees) at log10 fr.
struct ModelCurve {
    const CurveFunction& logModulus;
    const CurveFunction& phase;
};

Target targetOf(const ModelCurve& model, double lo, double hi) {
    Target t;
    for (double logf : decadeGrid(kv::log10(lo) - 1.0, kv::log10(hi) + 1.0, kSamplesPerDecade)) {
        const double d = model.phase(logf) * kPi / 180.0;
        const double modulus = kv::pow(10.0, model.logModulus(logf));
        t.omega.push_back(2.0 * kPi * kv::pow(10.0, logf));
        t.storage.push_back(modulus * kv::cos(d));
        t.loss.push_back(modulus * kv::sin(d));
        if (!(t.storage.back() > 0.0) || !std::isfinite(t.storage.back()))
            throw ComputationError(Reason::CurveTooSteep, 0, DataColumn::None, kv::pow(10.0, logf));
    }
    return t;
}

// The series of the given times with its errors over the data's span [lo, hi] (Hz), checked
// on a grid four times finer than the fit's so a ripple between the fitted points is seen.
PronySeries fitAndCheck(const ModelCurve& model, const Target& target, const std::vector<double>& tau, double lo,
                        double hi, bool components) {
    PronySeries p = components ? fitPronyComponents(target.omega, target.storage, target.loss, tau)
                               : fitPronyStorage(target.omega, target.storage, tau);
    p.spanLo = lo;
    p.spanHi = hi;
    p.fitComponents = components;
    for (double logf : decadeGrid(kv::log10(lo), kv::log10(hi), 4 * kSamplesPerDecade)) {
        const double curve = kv::pow(10.0, model.logModulus(logf));
        const double w = 2.0 * kPi * kv::pow(10.0, logf);
        const double d = model.phase(logf) * kPi / 180.0;
        p.maxRelDiff = std::max(p.maxRelDiff, std::fabs(pronyModulus(p, w) - curve) / curve);
        const double e1 = curve * kv::cos(d), e2 = curve * kv::sin(d);
        p.maxRelStorage = std::max(p.maxRelStorage, std::fabs(pronyStorage(p, w) - e1) / e1);
        if (e2 > 0.0) p.maxRelLoss = std::max(p.maxRelLoss, std::fabs(pronyLoss(p, w) - e2) / e2);
    }
    return p;
}

}  // namespace

PronySeries fitProny(const Theta& theta, const std::vector<double>& wr, const PronyOptions& options) {
    return fitProny(CurveFunction([&theta](double x) { return logModulus(theta, x); }),
                    CurveFunction([&theta](double x) { return predictedPhase(theta, x); }), wr, options);
}

PronySeries fitProny(const CurveFunction& logModulusAt, const CurveFunction& phaseAt, const std::vector<double>& wr,
                     const PronyOptions& options) {
    const ModelCurve model{logModulusAt, phaseAt};
    if (options.terms < 0 || options.terms > kMaxPronyTerms)
        throw ComputationError(Reason::PronyTermCountOutOfRange, 0, DataColumn::None, kMaxPronyTerms);
    if (options.maxError < 0.0 || !std::isfinite(options.maxError))
        throw ComputationError(Reason::PronyMaxErrorInvalid);
    if (options.terms > 0 && options.maxError > 0.0)
        throw ComputationError(Reason::PronyTermsAndMaxError);
    const auto [lo, hi] = span(wr);
    // Relaxation times 10^-k s for every decade k of ω (rad/s) the data touch, plus one each side.
    const int kLo = static_cast<int>(std::floor(kv::log10(2.0 * kPi * lo))) - 1;
    const int kHi = static_cast<int>(std::ceil(kv::log10(2.0 * kPi * hi))) + 1;

    // The target: the curve's storage modulus |E*| cos δ (and loss modulus |E*| sin δ) over the
    // decades the terms cover, the data's span and one decade each side. Over the data's span
    // alone the longest term and E∞ are interchangeable there, and the fit may leave E∞ at 0
    // with its modulus in that term: a series whose g_i add up to 1, which finite-element
    // programs refuse.
    const Target target = targetOf(model, lo, hi);
    const bool comp = options.fitComponents;
    // A lean series spreads its times over the data's span, 1/ω from 1/(2π·hi) to 1/(2π·lo) s:
    // the decade beyond each end that the default adds costs a term and gains little there.
    const double tLo = -kv::log10(2.0 * kPi * hi), tHi = -kv::log10(2.0 * kPi * lo);
    if (options.terms > 0) return fitAndCheck(model, target, logTimes(tLo, tHi, options.terms), lo, hi, comp);
    if (options.maxError > 0.0) {
        // Every count from 1 up: the error need not fall with each added time, so the first
        // count under the target is the fewest only if every smaller one was tried.
        std::optional<PronySeries> best;
        for (int n = 1; n <= kMaxPronyTerms; ++n) {
            PronySeries p = fitAndCheck(model, target, logTimes(tLo, tHi, n), lo, hi, comp);
            p.targetError = options.maxError;
            if (p.maxRelDiff < options.maxError) return p;
            if (!best || p.maxRelDiff < best->maxRelDiff) best = std::move(p);
        }
        best->targetReached = false;
        return *best;
    }
    std::vector<double> tau;
    for (int k = kHi; k >= kLo; --k) tau.push_back(kv::pow(10.0, -k));
    return fitAndCheck(model, target, tau, lo, hi, comp);
}

PronySeries fitProny(const Solution& s, const PronyOptions& options) {
    if (s.catalogue) {
        // The model in psi; an SI solve's moduli in MPa.
        const CatalogueFit& f = *s.catalogue;
        const FitData& d = *s.fitData;
        const double shift = s.input.units == Units::SI ? kLogPsiToLogMPa : 0.0;
        return fitProny(
            CurveFunction([&](double x) { return fittedLogModulus(f, d, d.trefK, kv::pow(10.0, x)) + shift; }),
            CurveFunction([&f](double x) { return fittedPhaseDeg(f, kv::pow(10.0, x)); }), s.pointsWr, options);
    }
    return fitProny(s.displayed, s.pointsWr, options);
}

CreepCompliance creepCompliance(const PronySeries& p) {
    if (p.terms.empty() || !(p.E0 > 0.0) || !std::isfinite(p.E0))
        throw ComputationError(Reason::ComplianceNeedsSeries);
    // Poles of F at −pᵢ, pᵢ = 1/τᵢ ascending.
    std::vector<double> rate, modulus;
    for (auto it = p.terms.rbegin(); it != p.terms.rend(); ++it) rate.push_back(1.0 / it->tau), modulus.push_back(it->E);
    const auto F = [&](double s) {
        double f = p.Einf;
        for (std::size_t i = 0; i < rate.size(); ++i) f += modulus[i] * s / (s + rate[i]);
        return f;
    };
    const auto dF = [&](double s) {
        double f = 0.0;
        for (std::size_t i = 0; i < rate.size(); ++i) f += modulus[i] * rate[i] / ((s + rate[i]) * (s + rate[i]));
        return f;
    };
    // Brackets in x = ln(−s): F falls from +∞ to −∞ as x runs from ln pᵢ to ln pᵢ₊₁, and from
    // E∞ > 0 near s = 0 to −∞ at ln p₁.
    std::vector<std::pair<double, double>> brackets;
    const bool solid = p.Einf > 0.0;
    if (solid) {
        double a = std::log(rate[0]) - 1.0;
        while (!(F(-std::exp(a)) > 0.0) && a > std::log(rate[0]) - 700.0) a -= 1.0;
        brackets.push_back({a, std::log(rate[0])});
    }
    for (std::size_t i = 0; i + 1 < rate.size(); ++i) brackets.push_back({std::log(rate[i]), std::log(rate[i + 1])});

    CreepCompliance c;
    c.D0 = 1.0 / p.E0;
    if (solid) c.Dinf = 1.0 / p.Einf;
    else {
        c.eta = 0.0;
        for (const auto& term : p.terms) c.eta += term.E * term.tau;
    }
    for (auto [a, b] : brackets) {
        // Bisection to the last bit of x: F is monotone in each bracket.
        for (int k = 0; k < 200; ++k) {
            const double m = 0.5 * (a + b);
            if (m <= a || m >= b) break;
            (F(-std::exp(m)) > 0.0 ? a : b) = m;
        }
        const double q = std::exp(0.5 * (a + b));  // 1/λ
        c.terms.push_back({1.0 / q, 1.0 / (q * dF(-q))});
    }
    std::sort(c.terms.begin(), c.terms.end(),
              [](const RetardationTerm& x, const RetardationTerm& y) { return x.tau < y.tau; });
    if (!c.terms.empty()) {
        for (double x : decadeGrid(kv::log10(c.terms.front().tau) - 1.0, kv::log10(c.terms.back().tau) + 1.0,
                                   kSamplesPerDecade)) {
            c.t.push_back(kv::pow(10.0, x));
            c.Dt.push_back(complianceAt(c, c.t.back()));
        }
    }
    return c;
}

double complianceAt(const CreepCompliance& c, double t) {
    double d = c.D0;
    for (const auto& term : c.terms) d += term.D * -std::expm1(-t / term.tau);
    if (c.eta > 0.0) d += t / c.eta;
    return d;
}

bool validPoisson(double nu) { return std::isfinite(nu) && nu > kPoissonLow && nu < kPoissonHigh; }
double shearFromYoung(double E, double nu) { return E / (2.0 * (1.0 + nu)); }
double bulkFromYoung(double E, double nu) { return E / (3.0 * (1.0 - 2.0 * nu)); }

}  // namespace kv
