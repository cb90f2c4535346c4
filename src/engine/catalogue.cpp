// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "Arrenius.h"
#include "elementary.h"
#include "optimum.h"

namespace kv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLn10 = 2.302585092994045684;
constexpr double kLog10TwoPi = 0.798179868358115;  // log10(2π): ω = 2π f
constexpr double kHalfPi = 1.570796326794896619;
double pow10(double x) { return kv::exp(kLn10 * x); }

// ---- helpers shared by the models --------------------------------------------------------

// The asymptotes' box in log10 psi (as the sigmoid's δ and max: see optimum.h).
ParameterSpec logModulusSpec(const FitData& d, const char* key) {
    const auto [lo, hi] = std::minmax_element(d.logE.begin(), d.logE.end());
    return {key, "log10 psi", 1.0, std::min(kLogModulusLowPsi, *lo), std::max(kLogModulusHighPsi, *hi)};
}

// Lowest and highest log10 |E*| pushed out by a tenth of their span, and the mean of x.
struct DataFrame {
    double lo, hi, meanX;
};
DataFrame frameOf(const FitData& d, const std::vector<double>& x) {
    const auto [lo, hi] = std::minmax_element(d.logE.begin(), d.logE.end());
    const double margin = 0.1 * (*hi - *lo);
    double mean = 0.0;
    for (double v : x) mean += v;
    return {*lo - margin, *hi + margin, mean / static_cast<double>(x.size())};
}

// ---- sigmoid: log|E*| = δ + (max − δ)/(1 + e^(β + γ x)) ------------------------------------

constexpr double kSigmoidGammas[] = {-0.3, -0.6, -1.2};  // slopes per decade of fr

std::vector<ParameterSpec> sigmoidParameters(const FitData& d) {
    return {logModulusSpec(d, "delta"), logModulusSpec(d, "max"), {"beta", "", 1.0, -kInf, kInf},
            {"gamma", "", 1.0, -kInf, kInf}};
}

Starts sigmoidStarts(const FitData& d, const std::vector<double>& x) {
    const DataFrame f = frameOf(d, x);
    Starts out;
    for (double g : kSigmoidGammas) out.push_back({f.lo, f.hi, -g * f.meanX, g});
    return out;
}

// s = 1/(1 + e^u) and 1 − s from e^−|u|, so that neither overflows nor loses its digits.
double sigmoidValue(const double* p, double x, double* dp, double* dx) {
    const double span = p[1] - p[0], u = p[2] + p[3] * x;
    const double e = kv::exp(-std::fabs(u));
    const double s = u > 0.0 ? e / (1.0 + e) : 1.0 / (1.0 + e);
    const double t = u > 0.0 ? 1.0 / (1.0 + e) : e / (1.0 + e);
    if (dp) {
        const double du = -span * s * t;
        dp[0] = t;
        dp[1] = s;
        dp[2] = du;
        dp[3] = du * x;
        *dx = du * p[3];
    }
    return p[0] + span * s;
}

// δ the lower asymptote: swapping δ and max and negating β and γ gives the same curve.
void sigmoidOrient(double* p) {
    if (!(p[1] < p[0])) return;
    std::swap(p[0], p[1]);
    p[2] = -p[2];
    p[3] = -p[3];
}

// ---- generalized logistic: δ + (max − δ)/[1 + λ e^(β + γ x)]^(1/λ), λ > 0 -------------------

constexpr double kGlsigmoidMirroredLambdas[] = {2.0, 5.0, 10.0};  // one per sigmoid start

std::vector<ParameterSpec> glsigmoidParameters(const FitData& d) {
    auto out = sigmoidParameters(d);
    out.push_back({"lambda", "", 1.0, 0.01, 100.0});
    return out;
}

Starts glsigmoidStarts(const FitData& d, const std::vector<double>& x) {
    Starts sigmoid = sigmoidStarts(d, x), out;
    for (auto& s : sigmoid) s.push_back(1.0);  // the standard sigmoid
    // The curve is not symmetric for λ ≠ 1: δ as the upper asymptote, with β and γ negated, is
    // another family of curves (on the example with a quadratic shift, the better one). Those
    // starts go between the others, so that the early stop on three agreeing starts sees them.
    for (std::size_t k = 0; k < sigmoid.size(); ++k) {
        out.push_back(sigmoid[k]);
        auto mirrored = sigmoid[k];
        std::swap(mirrored[0], mirrored[1]);
        mirrored[2] = -mirrored[2];
        mirrored[3] = -mirrored[3];
        mirrored[4] = kGlsigmoidMirroredLambdas[k];
        out.push_back(mirrored);
    }
    for (double lambda : {0.5, 2.0}) {
        auto s = sigmoid[1];
        s[4] = lambda;
        out.push_back(s);
    }
    return out;
}

double glsigmoidValue(const double* p, double x, double* dp, double* dx) {
    const double span = p[1] - p[0], u = p[2] + p[3] * x, lambda = p[4];
    // ln q and e^u/q of q = 1 + λ e^u, without overflow at either end.
    double lnq, euq;
    if (u <= 0.0) {
        const double e = kv::exp(u);
        lnq = kv::log(1.0 + lambda * e);
        euq = e / (1.0 + lambda * e);
    } else {
        const double e = kv::exp(-u);
        lnq = u + kv::log(lambda + e);
        euq = 1.0 / (lambda + e);
    }
    const double s = kv::exp(-lnq / lambda);
    if (dp) {
        const double du = -span * s * euq;  // ∂/∂u of span × s
        dp[0] = 1.0 - s;
        dp[1] = s;
        dp[2] = du;
        dp[3] = du * x;
        dp[4] = span * s * (lnq / (lambda * lambda) - euq / lambda);
        *dx = du * p[3];
    }
    return p[0] + span * s;
}

// ---- modified CAM: |E*| = Ee + (Eg − Ee)/[1 + (fc/fr)^k]^(me/k) ---------------------------
// Fitted as log10 Ee, log10 Eg (log10 psi), log10 fc (log10 Hz), k, me.

std::vector<ParameterSpec> camParameters(const FitData& d) {
    return {logModulusSpec(d, "logEe"), logModulusSpec(d, "logEg"), {"logfc", "log10 Hz", 1.0, -30.0, 30.0},
            {"k", "", 1.0, 0.01, 5.0}, {"me", "", 1.0, 0.01, 10.0}};
}

Starts camStarts(const FitData& d, const std::vector<double>& x) {
    const DataFrame f = frameOf(d, x);
    return {{f.lo, f.hi, f.meanX, 0.2, 0.6}, {f.lo, f.hi, f.meanX + 2.0, 0.1, 0.3},
            {f.lo, f.hi, f.meanX - 2.0, 0.4, 1.0}};
}

double camValue(const double* p, double x, double* dp, double* dx) {
    const double Ee = pow10(p[0]), Eg = pow10(p[1]), k = p[3], me = p[4];
    const double v = k * (p[2] - x);
    // ln w and r = 10^v / w of w = 1 + 10^v, without overflow.
    double lnw, r;
    if (v <= 0.0) {
        const double t = pow10(v);
        lnw = kv::log(1.0 + t);
        r = t / (1.0 + t);
    } else {
        const double t = pow10(-v);
        lnw = v * kLn10 + kv::log(1.0 + t);
        r = 1.0 / (1.0 + t);
    }
    const double g = kv::exp(-(me / k) * lnw);
    const double E = Ee + (Eg - Ee) * g;
    if (dp) {
        const double c = 1.0 / (E * kLn10);  // d log10 E / dE
        const double dg = (Eg - Ee) * g * c;  // times ∂ ln g
        dp[0] = Ee * kLn10 * (1.0 - g) * c;
        dp[1] = Eg * kLn10 * g * c;
        dp[2] = dg * (-me * r * kLn10);
        dp[3] = dg * ((me / (k * k)) * lnw - (me / k) * r * kLn10 * (p[2] - x));
        dp[4] = dg * (-lnw / k);
        *dx = dg * (me * r * kLn10);
    }
    return kv::log10(E);
}

// ---- 2S2P1D: E* = E00 + (E0 − E00)/(1 + δ(iωτ)^−k + (iωτ)^−h + (iωβτ)^−1), τ = aT τ0 ---------
// Fitted as log10 E00, log10 E0 (log10 psi), δ, k, h, log10 τ0 (log10 s), log10 β, with
// ω = 2π fr. Both log10 |E*| and the phase angle come from ln E* = ln|E*| + iφ.

// The box of δ, k, h, log10 τ0 (log10 s) and log10 β.
constexpr double kDeltaLo = 0.01, kDeltaHi = 100.0, kExponentLo = 0.01, kExponentHi = 0.99;
constexpr double kLogTauLo = -25.0, kLogTauHi = 25.0, kLogBetaLo = -2.0, kLogBetaHi = 12.0;

std::vector<ParameterSpec> twoS2p1dParameters(const FitData& d) {
    return {logModulusSpec(d, "logE00"),
            logModulusSpec(d, "logE0"),
            {"delta", "", 1.0, kDeltaLo, kDeltaHi},
            {"k", "", 1.0, kExponentLo, kExponentHi},
            {"h", "", 1.0, kExponentLo, kExponentHi},
            {"logtau0", "log10 s", 1.0, kLogTauLo, kLogTauHi},
            {"logbeta", "", 1.0, kLogBetaLo, kLogBetaHi}};
}

Starts twoS2p1dStarts(const FitData& d, const std::vector<double>& x) {
    const DataFrame f = frameOf(d, x);
    const double tau = -f.meanX - kLog10TwoPi;  // ωτ = 1 at the data's middle
    // The first start has a strong dashpot (β = 1: (iωβτ)^−1 as large as the parabolic terms at
    // ωτ = 1). From the weaker ones the solver can drift to log10 β = 12, a plateau of S where
    // the dashpot has left the data's range, and three such starts agreeing end the screening;
    // where the data's slowest points hold an interior β this start finds it (the measured
    // public_cardenas_utm with WLF shifts: S 0.0851436 there, 0.0851615 on the plateau), and
    // where they do not it joins the plateau too.
    return {{f.lo, f.hi, 2.0, 0.2, 0.55, tau, 0.0},
            {f.lo, f.hi, 2.0, 0.2, 0.55, tau, 3.0},
            {f.lo, f.hi, 3.0, 0.15, 0.5, tau - 1.0, 4.0},
            {f.lo, f.hi, 1.5, 0.25, 0.65, tau + 1.0, 2.0}};
}

// k < h, as 2S2P1D is written: δ(iωτ)^−k + (iωτ)^−h with k > h is the same E* as
// δ'(iωτ')^−h + (iωτ')^−k with τ' = τ δ^(−1/k), δ' = δ^(−h/k) and β'τ' = βτ, so a fit that
// ends with k > h is given in that form, when both forms lie strictly inside the box (a
// parameter held at a bound keeps its value and its mark).
void twoS2p1dOrient(double* p) {
    const double delta = p[2], k = p[3], h = p[4];
    if (!(k > h)) return;
    const double shift = kv::log10(delta) / k;  // log10 τ − log10 τ'
    const double twin[5] = {pow10(-h * shift), h, k, p[5] - shift, p[6] + shift};
    const double lo[5] = {kDeltaLo, kExponentLo, kExponentLo, kLogTauLo, kLogBetaLo};
    const double hi[5] = {kDeltaHi, kExponentHi, kExponentHi, kLogTauHi, kLogBetaHi};
    for (int j = 0; j < 5; ++j) {
        const bool inside = p[2 + j] > lo[j] && p[2 + j] < hi[j] && twin[j] > lo[j] && twin[j] < hi[j];
        if (!inside || !std::isfinite(twin[j])) return;
    }
    std::copy(twin, twin + 5, p + 2);
}

// ln E* and, when dp is given, ∂ ln E*/∂p_j and ∂ ln E*/∂x.
std::complex<double> twoS2p1dLog(const double* p, double x, std::complex<double>* dp, std::complex<double>* dx) {
    using C = std::complex<double>;
    const double E00 = pow10(p[0]), E0 = pow10(p[1]), delta = p[2], k = p[3], h = p[4];
    const double L = kLn10 * (x + p[5] + kLog10TwoPi);  // ln ωτ
    const C lnz(L, kHalfPi);                            // ln iωτ
    const C A = kv::exp(-k * L) * C(kv::cos(k * kHalfPi), -kv::sin(k * kHalfPi));  // (iωτ)^−k
    const C B = kv::exp(-h * L) * C(kv::cos(h * kHalfPi), -kv::sin(h * kHalfPi));  // (iωτ)^−h
    const C Cb = C(0.0, -kv::exp(-(L + kLn10 * p[6])));                              // (iωβτ)^−1
    const C D = 1.0 + delta * A + B + Cb;
    const C E = E00 + (E0 - E00) / D;
    const C lnE(kv::log(kv::hypot(E.real(), E.imag())), std::atan2(E.imag(), E.real()));
    if (dp) {
        const C dD = -(E0 - E00) / (D * D) / E;  // ∂ ln E*/∂D
        const C dL = dD * (-k * delta * A - h * B - Cb);
        dp[0] = E00 * kLn10 * (1.0 - 1.0 / D) / E;
        dp[1] = E0 * kLn10 / D / E;
        dp[2] = dD * A;
        dp[3] = dD * (-delta * A * lnz);
        dp[4] = dD * (-B * lnz);
        dp[5] = dL * kLn10;
        dp[6] = dD * (-Cb * kLn10);
        *dx = dL * kLn10;
    }
    return lnE;
}

double twoS2p1dValue(const double* p, double x, double* dp, double* dx) {
    std::complex<double> d[7], ddx;
    const auto y = twoS2p1dLog(p, x, dp ? d : nullptr, &ddx);
    if (dp) {
        for (int j = 0; j < 7; ++j) dp[j] = d[j].real() / kLn10;
        *dx = ddx.real() / kLn10;
    }
    return y.real() / kLn10;
}

double twoS2p1dPhase(const double* p, double x, double* dp, double* dx) {
    std::complex<double> d[7], ddx;
    const auto y = twoS2p1dLog(p, x, dp ? d : nullptr, &ddx);
    if (dp) {
        for (int j = 0; j < 7; ++j) dp[j] = d[j].imag();
        *dx = ddx.imag();
    }
    return y.imag();
}

// ---- shift functions ---------------------------------------------------------------------

double deltaT(const FitData& d, double TK) { return TK - d.trefK; }

// log10 aT = ΔEa/19.14714 × (1/T − 1/Tref), ΔEa in J/mol.
std::vector<ParameterSpec> arrheniusParameters(const FitData&) {
    return {{"dEa", "J/mol", 1e5, 0.0, kActivationEnergyMax}};
}
Starts arrheniusStarts(const FitData&) { return {{200000.0}, {120000.0}, {300000.0}}; }
double arrheniusLogAT(const FitData& d, const double* p, double TK, int, double* dp) {
    const double x = (1.0 / TK - 1.0 / d.trefK) / kArrheniusDivisor;
    if (dp) dp[0] = x;
    return p[0] * x;
}

// C2's lower bound: C2 + ΔT stays above kC2MarginKelvin at every row's temperature.
double c2Low(const FitData& d) { return std::max(0.0, d.trefK - d.coldestK) + kC2MarginKelvin; }

// log10 aT = −C1 ΔT/(C2 + ΔT), C2 in K.
std::vector<ParameterSpec> wlfParameters(const FitData& d) {
    const double lo = c2Low(d);
    return {{"C1", "", 10.0, 0.0, kC1Max}, {"C2", "K", 100.0, lo, std::max(kC2Max, lo)}};
}
Starts wlfStarts(const FitData& d) {
    const double lo = c2Low(d);
    return {{19.0, std::max(92.0, lo + 10.0)}, {38.0, std::max(184.0, lo + 20.0)}, {9.5, std::max(46.0, lo + 5.0)}};
}
double wlfLogAT(const FitData& d, const double* p, double TK, int, double* dp) {
    const double dT = deltaT(d, TK), q = p[1] + dT;
    if (dp) {
        dp[0] = -dT / q;
        dp[1] = p[0] * dT / (q * q);
    }
    return -p[0] * dT / q;
}

// log10 aT = a1 ΔT (1/K).
std::vector<ParameterSpec> loglinearParameters(const FitData&) { return {{"a1", "1/K", 0.1, -1.0, 1.0}}; }
Starts loglinearStarts(const FitData&) { return {{-0.1}, {-0.05}, {-0.15}}; }
double loglinearLogAT(const FitData& d, const double* p, double TK, int, double* dp) {
    const double dT = deltaT(d, TK);
    if (dp) dp[0] = dT;
    return p[0] * dT;
}

// log10 aT = a1 ΔT + a2 ΔT² (1/K, 1/K²).
std::vector<ParameterSpec> poly2Parameters(const FitData&) {
    return {{"a1", "1/K", 0.1, -1.0, 1.0}, {"a2", "1/K^2", 1e-3, -0.1, 0.1}};
}
Starts poly2Starts(const FitData&) { return {{-0.1, 5e-4}, {-0.05, 0.0}, {-0.15, 1e-3}}; }
double poly2LogAT(const FitData& d, const double* p, double TK, int, double* dp) {
    const double dT = deltaT(d, TK);
    if (dp) {
        dp[0] = dT;
        dp[1] = dT * dT;
    }
    return (p[0] + p[1] * dT) * dT;
}

// Kaelble's modification of WLF: log10 aT = −C1 ΔT/(C2 + |ΔT|), C2 in K.
std::vector<ParameterSpec> kaelbleParameters(const FitData&) {
    return {{"C1", "", 10.0, 0.0, kC1Max}, {"C2", "K", 100.0, kC2MarginKelvin, kC2Max}};
}
Starts kaelbleStarts(const FitData&) { return {{19.0, 92.0}, {10.0, 50.0}, {30.0, 200.0}}; }
double kaelbleLogAT(const FitData& d, const double* p, double TK, int, double* dp) {
    const double dT = deltaT(d, TK), q = p[1] + std::fabs(dT);
    if (dp) {
        dp[0] = -dT / q;
        dp[1] = p[0] * dT / (q * q);
    }
    return -p[0] * dT / q;
}

// Free shifts: one log10 aT per test temperature with two or more frequencies, fitted with the
// model (a test temperature of one frequency would only match its one point). Tref a test
// temperature: its log10 aT is 0. Tref between two: log10 aT is linear in T between them and 0
// at Tref, so the one nearer Tref follows from the other. Tref beyond the coldest or warmest
// but within the grouping tolerance of it: that one is 0, as a row that far off would belong to
// it. Rows of a test temperature with fewer frequencies, and temperatures between and beyond
// the test temperatures (design tables), take log10 aT linear in T through the nearest two.
constexpr double kFreeBound = 30.0;  // decades
constexpr double kFreeStartSlopes[] = {-0.1, -0.05, -0.15};  // decades per K

// A test temperature owns a parameter when it reads it alone with factor 1 (a temperature that
// follows another one at Tref reads that one's with another factor).
bool ownsFreeParameter(const FitData& d, std::size_t t) {
    return d.freeTerms[t].size() == 1 && d.freeTerms[t][0].coefficient == 1.0 &&
           std::find(d.freeTests.begin(), d.freeTests.end(), t) != d.freeTests.end();
}

std::vector<ParameterSpec> freeParameters(const FitData& d) {
    if (d.freeTests.empty()) throw ComputationError(Reason::FreeShiftsNeedTwoFrequencies);
    if (!d.freeAnchored) throw ComputationError(Reason::FreeShiftsTrefOutside);
    std::vector<ParameterSpec> out;
    for (std::size_t t = 0; t < d.tests.size(); ++t)
        if (ownsFreeParameter(d, t))
            out.push_back({"logaT_" + std::to_string(t + 1), "decades", 1.0, -kFreeBound, kFreeBound});
    return out;
}

Starts freeStarts(const FitData& d) {
    Starts out;
    for (double slope : kFreeStartSlopes) {
        std::vector<double> p(static_cast<std::size_t>(d.freeCount));
        for (std::size_t t = 0; t < d.tests.size(); ++t)
            if (ownsFreeParameter(d, t))
                p[static_cast<std::size_t>(d.freeTerms[t][0].index)] = slope * deltaT(d, d.testK[t]);
        out.push_back(p);
    }
    return out;
}

// The log10 aT of test temperature t, and its derivatives added to dp times `weight`.
double freeAt(const FitData& d, const double* p, std::size_t t, double* dp, double weight) {
    const auto& terms = d.freeTerms[t];
    if (terms.empty()) return 0.0;
    double v = terms[0].coefficient * p[terms[0].index];
    for (std::size_t k = 1; k < terms.size(); ++k) v += terms[k].coefficient * p[terms[k].index];
    if (dp)
        for (const FreeTerm& term : terms) dp[term.index] += weight * term.coefficient;
    return v;
}

// The two test temperatures of freeTests around (or nearest) TK and the weight of the upper one:
// log10 aT = (1 − w) a_lo + w a_hi. One alone when TK is one of them or there is only one.
struct Between {
    std::size_t lo, hi;
    double w;
};
Between between(const FitData& d, double TK) {
    const auto& f = d.freeTests;
    const std::size_t m = f.size();
    if (m == 1) return {f[0], f[0], 0.0};
    std::size_t hi = static_cast<std::size_t>(
        std::lower_bound(f.begin(), f.end(), TK, [&](std::size_t t, double T) { return d.testK[t] < T; }) -
        f.begin());
    if (hi < m && std::fabs(d.testK[f[hi]] - TK) <= kSameTemperatureK) return {f[hi], f[hi], 0.0};
    hi = std::clamp<std::size_t>(hi, 1, m - 1);
    const double span = d.testK[f[hi]] - d.testK[f[hi - 1]];
    // Two series at one nominal temperature (a series column's): their mean.
    const double w = span > kSameTemperatureK ? (TK - d.testK[f[hi - 1]]) / span : 0.5;
    return {f[hi - 1], f[hi], w};
}

double freeLogAT(const FitData& d, const double* p, double TK, int test, double* dp) {
    if (dp) std::fill(dp, dp + d.freeCount, 0.0);
    if (test >= 0) return freeAt(d, p, static_cast<std::size_t>(test), dp, 1.0);
    if (d.freeTests.empty()) return 0.0;
    const Between b = between(d, TK);
    if (b.lo == b.hi) return freeAt(d, p, b.lo, dp, 1.0);
    return (1.0 - b.w) * freeAt(d, p, b.lo, dp, 1.0 - b.w) + b.w * freeAt(d, p, b.hi, dp, b.w);
}

// Which free parameters each test temperature reads, and with which factors.
void anchorFreeShifts(FitData& d) {
    const std::size_t m = d.tests.size();
    d.freeTerms.assign(m, {});
    d.freeTests.clear();
    d.freeCount = 0;
    d.freeAnchored = false;
    for (std::size_t t = 0; t < m; ++t)
        if (d.tests[t].frequencies >= 2) d.freeTests.push_back(t);
    const std::vector<std::size_t>& f = d.freeTests;
    const std::size_t e = f.size();
    if (e == 0) return;
    std::vector<bool> zero(e, false);  // held at 0: at Tref
    std::size_t anchor = e, other = e;  // the one that follows, the one it follows
    double factor = 0.0;
    for (std::size_t k = 0; k < e; ++k)
        if (std::fabs(d.testK[f[k]] - d.trefK) <= kSameTemperatureK) zero[k] = true;
    if (std::find(zero.begin(), zero.end(), true) == zero.end()) {
        for (std::size_t k = 0; k + 1 < e; ++k) {
            const double lo = d.testK[f[k]], hi = d.testK[f[k + 1]];
            if (!(lo < d.trefK && d.trefK < hi)) continue;
            const double w = (d.trefK - lo) / (hi - lo);
            // (1 − w) a_k + w a_k+1 = 0: the one of larger weight follows from the other.
            if (w >= 0.5) {
                anchor = k + 1, other = k, factor = -(1.0 - w) / w;
            } else {
                anchor = k, other = k + 1, factor = -w / (1.0 - w);
            }
        }
        const double reach = d.toleranceK + kSameTemperatureK;
        if (anchor == e && d.trefK < d.testK[f[0]] && d.testK[f[0]] - d.trefK <= reach) zero[0] = true;
        if (anchor == e && d.trefK > d.testK[f[e - 1]] && d.trefK - d.testK[f[e - 1]] <= reach) zero[e - 1] = true;
        if (anchor == e && std::find(zero.begin(), zero.end(), true) == zero.end()) return;
    }
    d.freeAnchored = true;
    std::vector<int> index(e, -1);
    for (std::size_t k = 0; k < e; ++k)
        if (!zero[k] && k != anchor) {
            index[k] = d.freeCount++;
            d.freeTerms[f[k]] = {{index[k], 1.0}};
        }
    if (other < e) d.freeTerms[f[anchor]] = {{index[other], factor}};
    // The others: linear in T through the nearest two with free shifts.
    for (std::size_t t = 0; t < m; ++t) {
        if (d.tests[t].frequencies >= 2) continue;
        auto& terms = d.freeTerms[t];
        const auto add = [&](std::size_t k, double weight) {
            for (const FreeTerm& term : d.freeTerms[k]) {
                auto same = std::find_if(terms.begin(), terms.end(),
                                         [&](const FreeTerm& x) { return x.index == term.index; });
                if (same != terms.end())
                    same->coefficient += weight * term.coefficient;
                else
                    terms.push_back({term.index, weight * term.coefficient});
            }
        };
        const Between b = between(d, d.testK[t]);
        if (b.lo == b.hi) {
            add(b.lo, 1.0);
        } else {
            add(b.lo, 1.0 - b.w);
            add(b.hi, b.w);
        }
    }
}

double toKelvin(double fahrenheit) { return (fahrenheit + kRankineOffset) / kRankinePerKelvin; }

}  // namespace

const std::vector<ModelEntry>& models() {
    static const std::vector<ModelEntry> table{
        {"sigmoid", "Sigmoide", "Sigmoid", sigmoidParameters, sigmoidStarts, sigmoidValue, nullptr, sigmoidOrient},
        {"glsigmoid", "Sigmoide logística generalizada", "Generalized logistic sigmoid", glsigmoidParameters,
         glsigmoidStarts, glsigmoidValue, nullptr, nullptr},
        {"cam", "CAM modificado", "Modified CAM", camParameters, camStarts, camValue, nullptr, nullptr},
        {"2s2p1d", "2S2P1D", "2S2P1D", twoS2p1dParameters, twoS2p1dStarts, twoS2p1dValue, twoS2p1dPhase,
         twoS2p1dOrient},
    };
    return table;
}

const std::vector<ShiftEntry>& shifts() {
    static const std::vector<ShiftEntry> table{
        {"arrhenius", "Arrhenius", "Arrhenius", arrheniusParameters, arrheniusStarts, arrheniusLogAT},
        {"wlf", "Williams-Landel-Ferry", "Williams-Landel-Ferry", wlfParameters, wlfStarts, wlfLogAT},
        {"loglinear", "Log-lineal", "Log-linear", loglinearParameters, loglinearStarts, loglinearLogAT},
        {"poly2", "Polinomio de segundo orden", "Second-order polynomial", poly2Parameters, poly2Starts,
         poly2LogAT},
        {"kaelble", "Kaelble", "Kaelble", kaelbleParameters, kaelbleStarts, kaelbleLogAT},
        {"free", "Desplazamientos libres", "Free shifts", freeParameters, freeStarts, freeLogAT},
    };
    return table;
}

const ModelEntry* findModel(std::string_view key) {
    for (const auto& m : models())
        if (m.key == key) return &m;
    return nullptr;
}

const ShiftEntry* findShift(std::string_view key) {
    for (const auto& s : shifts())
        if (s.key == key) return &s;
    return nullptr;
}

template <class Entries>
std::string keysOf(const Entries& entries) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += i + 1 == entries.size() ? " or " : ", ";
        out += std::string(entries[i].key);
    }
    return out;
}
std::string modelKeys() { return keysOf(models()); }
std::string shiftKeys() { return keysOf(shifts()); }

FitData prepareFitData(const std::vector<std::array<double, 3>>& data, const std::vector<double>& phaseDeg,
                       double TrefF, const TemperatureGrouping& grouping) {
    if (data.empty()) throw ComputationError(Reason::NoDataRows);
    if (!std::isfinite(TrefF)) throw ComputationError(Reason::ReferenceNotFinite);
    if (!std::isfinite(grouping.toleranceK) || !(grouping.toleranceK >= 0.0))
        throw ComputationError(Reason::TemperatureToleranceInvalid);
    FitData d;
    d.trefK = toKelvin(TrefF);
    d.toleranceK = grouping.toleranceK;
    if (!(d.trefK > 0.0)) throw ComputationError(Reason::ReferenceBelowAbsoluteZero);
    std::vector<double> temperaturesF, frequencies;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto [T, f, E] = data[i];
        if (!std::isfinite(T) || !std::isfinite(f) || !std::isfinite(E))
            throw ComputationError(Reason::NotFinite, rowOf(i));
        if (!(f > 0.0)) throw ComputationError(Reason::FrequencyNotPositive, rowOf(i), DataColumn::Frequency);
        if (!(E > 0.0)) throw ComputationError(Reason::ModulusNotPositive, rowOf(i), DataColumn::Modulus);
        const double TK = toKelvin(T);
        if (!(TK > 0.0)) throw ComputationError(Reason::TemperatureBelowAbsoluteZero, rowOf(i), DataColumn::Temperature);
        const double logE = kv::log10(E * 1000.0);
        if (!std::isfinite(logE)) throw ComputationError(Reason::ModulusOutOfRange, rowOf(i), DataColumn::Modulus);
        d.logE.push_back(logE);
        d.logf.push_back(kv::log10(f));
        d.TK.push_back(TK);
        d.phase.push_back(i < phaseDeg.size() ? phaseDeg[i] : std::nan(""));
        temperaturesF.push_back(T);
        frequencies.push_back(f);
    }
    d.coldestK = *std::min_element(d.TK.begin(), d.TK.end());
    d.tests = groupTestTemperatures(temperaturesF, Units::US, frequencies, grouping, &d.testOf);
    for (const TestTemperature& t : d.tests) d.testK.push_back(toKelvin(t.nominal));
    anchorFreeShifts(d);
    return d;
}

}  // namespace kv
