// SPDX-License-Identifier: GPL-3.0-or-later
#include "viscoelastic.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (!(hi > 0.0)) throw ComputationError("no laboratory point has a positive reduced frequency");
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
        throw ComputationError("the phase angles and the laboratory points differ in number");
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

PronySeries fitPronyStorage(const std::vector<double>& omega, const std::vector<double>& storage,
                            const std::vector<double>& tau) {
    if (omega.size() != storage.size() || omega.empty() || tau.empty())
        throw ComputationError(
            "the Prony fit needs storage moduli at as many frequencies, and relaxation times");
    for (std::size_t j = 0; j < omega.size(); ++j)
        if (!(storage[j] > 0.0) || !std::isfinite(storage[j]) || !(omega[j] > 0.0) ||
            !std::isfinite(omega[j]))
            throw ComputationError("the Prony fit needs positive finite frequencies and storage moduli");
    PronySeries p;
    for (double t : tau) p.terms.push_back({t, 0.0, 0.0});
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
        for (Eigen::Index i = 1; i < cols; ++i) {
            const double wt = omega[row] * tau[static_cast<std::size_t>(i - 1)];
            A(j, i) = w * (wt * wt) / (1.0 + wt * wt);
        }
    }
    const NnlsResult r = nnls(A, Eigen::VectorXd::Ones(rows));

    p.Einf = r.x[0] * scale;
    p.E0 = p.Einf;
    for (std::size_t i = 0; i < p.terms.size(); ++i) {
        p.terms[i].E = r.x[static_cast<Eigen::Index>(i) + 1] * scale;
        p.E0 += p.terms[i].E;
    }
    for (auto& term : p.terms) term.g = term.E / p.E0;
    const auto [tMin, tMax] = std::minmax_element(tau.begin(), tau.end());
    for (double x : decadeGrid(kv::log10(*tMin) - 1.0, kv::log10(*tMax) + 1.0, kSamplesPerDecade)) {
        p.t.push_back(kv::pow(10.0, x));
        p.Et.push_back(pronyRelaxation(p, p.t.back()));
    }
    return p;
}

PronySeries fitProny(const Theta& theta, const std::vector<double>& wr) {
    return fitProny(CurveFunction([&theta](double x) { return logModulus(theta, x); }),
                    CurveFunction([&theta](double x) { return predictedPhase(theta, x); }), wr);
}

PronySeries fitProny(const CurveFunction& logModulusAt, const CurveFunction& phaseAt, const std::vector<double>& wr) {
    const auto [lo, hi] = span(wr);
    // Relaxation times 10^-k s for every decade k of ω (rad/s) the data touch, plus one each side.
    const int kLo = static_cast<int>(std::floor(kv::log10(2.0 * kPi * lo))) - 1;
    const int kHi = static_cast<int>(std::ceil(kv::log10(2.0 * kPi * hi))) + 1;
    std::vector<double> tau;
    for (int k = kHi; k >= kLo; --k) tau.push_back(kv::pow(10.0, -k));

    // The target: the curve's storage modulus |E*| cos δ over the decades the terms cover, the
    // data's span and one decade each side. Over the data's span alone the longest term and E∞
    // are interchangeable there, and the fit may leave E∞ at 0 with its modulus in that term:
    // a series whose g_i add up to 1, which finite-element programs refuse.
    std::vector<double> omega, storage;
    for (double logf : decadeGrid(kv::log10(lo) - 1.0, kv::log10(hi) + 1.0, kSamplesPerDecade)) {
        const double cosd = kv::cos(phaseAt(logf) * kPi / 180.0);
        omega.push_back(2.0 * kPi * kv::pow(10.0, logf));
        storage.push_back(kv::pow(10.0, logModulusAt(logf)) * cosd);
        if (!(storage.back() > 0.0) || !std::isfinite(storage.back()))
            throw ComputationError("the master curve is too steep for a storage modulus above zero near " +
                                   formatReal(kv::pow(10.0, logf)) + " Hz");
    }
    PronySeries p = fitPronyStorage(omega, storage, tau);
    p.spanLo = lo;
    p.spanHi = hi;
    // The check on a grid four times finer than the fit's, so a ripple between the fitted
    // points is seen.
    for (double logf : decadeGrid(kv::log10(lo), kv::log10(hi), 4 * kSamplesPerDecade)) {
        const double curve = kv::pow(10.0, logModulusAt(logf));
        const double series = pronyModulus(p, 2.0 * kPi * kv::pow(10.0, logf));
        p.maxRelDiff = std::max(p.maxRelDiff, std::fabs(series - curve) / curve);
    }
    return p;
}

PronySeries fitProny(const Solution& s) {
    if (s.catalogue) {
        // The model in psi; an SI solve's moduli in MPa.
        const CatalogueFit& f = *s.catalogue;
        const FitData& d = *s.fitData;
        const double shift = s.input.units == Units::SI ? kLogPsiToLogMPa : 0.0;
        return fitProny(
            CurveFunction([&](double x) { return fittedLogModulus(f, d, d.trefK, kv::pow(10.0, x)) + shift; }),
            CurveFunction([&f](double x) { return fittedPhaseDeg(f, kv::pow(10.0, x)); }), s.pointsWr);
    }
    return fitProny(s.displayed, s.pointsWr);
}

}  // namespace kv
