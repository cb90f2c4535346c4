// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimum.h"


#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "catalogue.h"
#include "elementary.h"
#include "lsq.h"
#include "vexp.h"

// The parameter vector P inside this file is the model's fitted parameters in their own units:
// δ, max (log10 psi), β, γ, then ΔEa (J/mol) under Arrhenius, or C1, C2 (K) under WLFFitted.
// The solver sees P divided by kScale, so every coordinate is of order one.

namespace kv {
namespace {

using lsq::Box;
using lsq::Candidate;

constexpr int kDelta = 0, kMax = 1, kBeta = 2, kGamma = 3, kDEa = 4, kC1 = 4, kC2 = 5;

// Solver units: ΔEa in 1e5 J/mol, C1 in tens, C2 in 100 K.
constexpr double kDEaScale = 1e5;
constexpr double kC1Scale = 10.0;
constexpr double kC2Scale = 100.0;

// The fixed starts around the one read from the data: slopes γ of the sigmoid (per decade of
// reduced frequency), activation energies (J/mol) and factors on the given C1, C2.
constexpr double kStartGammas[] = {-0.3, -0.6, -1.2};
constexpr double kStartActivation[] = {120000.0, 200000.0, 300000.0};
constexpr double kStartWlfFactors[] = {1.0, 2.0, 0.5};

// The data as the residuals need them, checked once.
struct Problem {
    ShiftMethod method = ShiftMethod::Arrhenius;
    double C1 = 0.0, C2 = 0.0;  // the given constants (WLF) or the first guess (WLFFitted)
    std::vector<double> logE;   // log10 |E*| (psi)
    std::vector<double> logf;   // log10 f (Hz)
    // Arrhenius: (1/T − 1/Tref)/19.14714 (per J/mol), so log10 aT = ΔEa × x.
    // WLF: ΔT = T − Tref (K).
    std::vector<double> x;
    int p = 0;  // fitted parameters
    std::size_t rows() const { return logE.size(); }
    // Per-row scratch of an evaluation: log10 ωr, then −|u| and its exponential.
    mutable std::vector<double> logwr, e;

    // The driver's view (lsq.h).
    Eigen::VectorXd solverScale() const;
    void residuals(const Eigen::VectorXd& P, Eigen::VectorXd& r, Eigen::MatrixXd* J) const;
};

Problem prepare(const DataMatrix& data, double TrefF, const Shift& shift) {
    const bool wlf = usesWlf(shift.method);
    if (!data.empty() && std::isfinite(TrefF) && wlf && !(std::isfinite(shift.C1) && std::isfinite(shift.C2)))
        throw ComputationError(Reason::WlfConstantsNotFinite);
    const FitData d = prepareFitData(data, {}, TrefF);  // the rows checked, log10 |E*| and log10 f
    Problem pb;
    pb.method = shift.method;
    pb.C1 = shift.C1;
    pb.C2 = shift.C2;
    pb.p = static_cast<int>(fittedParameterCount(shift.method));
    pb.logE = d.logE;
    pb.logf = d.logf;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double TK = d.TK[i];
        const double dT = TK - d.trefK;
        if (shift.method == ShiftMethod::WLF && shift.C2 + dT == 0.0)
            throw ComputationError(Reason::WlfPole, rowOf(i), DataColumn::Temperature);
        pb.x.push_back(wlf ? dT : (1.0 / TK - 1.0 / d.trefK) / kArrheniusDivisor);
    }
    return pb;
}

Eigen::VectorXd Problem::solverScale() const {
    Eigen::VectorXd s = Eigen::VectorXd::Ones(p);
    switch (method) {
    case ShiftMethod::Arrhenius:
        s[kDEa] = kDEaScale;
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted:
        s[kC1] = kC1Scale;
        s[kC2] = kC2Scale;
        break;
    }
    return s;
}

Eigen::VectorXd toParameters(const Problem& pb, const Theta& theta, double C1, double C2) {
    Eigen::VectorXd P(pb.p);
    for (int j = 0; j < 4; ++j) P[j] = theta[static_cast<std::size_t>(j)];
    switch (pb.method) {
    case ShiftMethod::Arrhenius:
        P[kDEa] = theta[4];
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted:
        P[kC1] = C1;
        P[kC2] = C2;
        break;
    }
    return P;
}

// Residuals r_i = log10 E_i − (δ + (max − δ) s_i), s_i = 1/(1 + e^u_i), u_i = β + γ log10 ωr_i,
// and, when J is given, ∂r_i/∂P_j. s and 1 − s are formed from e^−|u| so that neither
// overflows nor loses its digits at either end of the curve.
void Problem::residuals(const Eigen::VectorXd& P, Eigen::VectorXd& r, Eigen::MatrixXd* J) const {
    const Problem& pb = *this;
    const double delta = P[kDelta], span = P[kMax] - P[kDelta], beta = P[kBeta], gamma = P[kGamma];
    const bool fitted = pb.method == ShiftMethod::WLFFitted;
    const double C1 = fitted ? P[kC1] : pb.C1, C2 = fitted ? P[kC2] : pb.C2;
    const std::size_t n = pb.rows();
    pb.logwr.resize(n);
    pb.e.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        pb.logwr[i] = pb.method == ShiftMethod::Arrhenius ? pb.logf[i] + P[kDEa] * pb.x[i]
                                                          : pb.logf[i] - C1 * pb.x[i] / (C2 + pb.x[i]);
        pb.e[i] = -std::fabs(beta + gamma * pb.logwr[i]);
    }
    vexp(pb.e.data(), pb.e.data(), n);  // the reference fit's exp, vectorised
    for (std::size_t i = 0; i < n; ++i) {
        const double logwr = pb.logwr[i];
        const double u = beta + gamma * logwr;
        const double e = pb.e[i];
        const double s = u > 0.0 ? e / (1.0 + e) : 1.0 / (1.0 + e);
        const double t = u > 0.0 ? 1.0 / (1.0 + e) : e / (1.0 + e);  // 1 − s
        const auto k = static_cast<Eigen::Index>(i);
        r[k] = pb.logE[i] - (delta + span * s);
        if (!J) continue;
        const double du = span * s * t;  // ∂r/∂u
        J->coeffRef(k, kDelta) = -t;
        J->coeffRef(k, kMax) = -s;
        J->coeffRef(k, kBeta) = du;
        J->coeffRef(k, kGamma) = du * logwr;
        switch (pb.method) {
        case ShiftMethod::Arrhenius:
            J->coeffRef(k, kDEa) = du * gamma * pb.x[i];
            break;
        case ShiftMethod::WLF:
            break;
        case ShiftMethod::WLFFitted: {
            const double dT = pb.x[i], d = C2 + dT;
            J->coeffRef(k, kC1) = du * gamma * (-dT / d);
            J->coeffRef(k, kC2) = du * gamma * (C1 * dT / (d * d));
            break;
        }
        }
    }
}

Box boxOf(const Problem& pb) {
    const double inf = std::numeric_limits<double>::infinity();
    Box b{Eigen::VectorXd::Constant(pb.p, -inf), Eigen::VectorXd::Constant(pb.p, inf)};
    const auto [lo, hi] = std::minmax_element(pb.logE.begin(), pb.logE.end());
    for (int j : {kDelta, kMax}) {
        b.lo[j] = std::min(kLogModulusLowPsi, *lo);
        b.hi[j] = std::max(kLogModulusHighPsi, *hi);
    }
    switch (pb.method) {
    case ShiftMethod::Arrhenius:
        b.lo[kDEa] = 0.0;
        b.hi[kDEa] = kActivationEnergyMax;
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted: {
        const double coldest = *std::min_element(pb.x.begin(), pb.x.end());  // least T − Tref, K
        b.lo[kC1] = 0.0;
        b.hi[kC1] = kC1Max;
        b.lo[kC2] = std::max(0.0, -coldest) + kC2MarginKelvin;
        b.hi[kC2] = std::max(kC2Max, b.lo[kC2]);
        break;
    }
    }
    return b;
}

// The start read from the data: asymptotes just beyond the lowest and highest log10 |E*|, the
// sigmoid's middle at the mean log reduced frequency (with the start's shift).
Eigen::VectorXd dataStart(const Problem& pb, double gamma, double extra) {
    const auto [lo, hi] = std::minmax_element(pb.logE.begin(), pb.logE.end());
    const double margin = 0.1 * (*hi - *lo);
    Eigen::VectorXd P(pb.p);
    P[kDelta] = *lo - margin;
    P[kMax] = *hi + margin;
    P[kGamma] = gamma;
    double C1 = pb.C1, C2 = pb.C2;
    switch (pb.method) {
    case ShiftMethod::Arrhenius:
        P[kDEa] = extra;
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted:
        C1 *= extra;
        C2 *= extra;
        P[kC1] = C1;
        P[kC2] = C2;
        break;
    }
    double mean = 0.0;
    for (std::size_t i = 0; i < pb.rows(); ++i) {
        const double dT = pb.x[i];
        mean +=
            pb.method == ShiftMethod::Arrhenius ? pb.logf[i] + extra * dT : pb.logf[i] - C1 * dT / (C2 + dT);
    }
    mean /= static_cast<double>(pb.rows());
    P[kBeta] = -gamma * mean;
    return P;
}

std::vector<Eigen::VectorXd> starts(const Problem& pb, const Eigen::VectorXd& reference) {
    std::vector<Eigen::VectorXd> out{reference};
    for (double gamma : kStartGammas) {
        switch (pb.method) {
        case ShiftMethod::Arrhenius:
            for (double dEa : kStartActivation) out.push_back(dataStart(pb, gamma, dEa));
            break;
        case ShiftMethod::WLF:
            out.push_back(dataStart(pb, gamma, 1.0));
            break;
        case ShiftMethod::WLFFitted:
            for (double factor : kStartWlfFactors) out.push_back(dataStart(pb, gamma, factor));
            break;
        }
    }
    return out;
}

// δ the lower asymptote, max the upper: swapping them and negating β and γ gives the same curve.
void orient(Candidate& c) {
    if (!(c.P[kMax] < c.P[kDelta])) return;
    std::swap(c.P[kDelta], c.P[kMax]);
    c.P[kBeta] = -c.P[kBeta];
    c.P[kGamma] = -c.P[kGamma];
    const bool low = c.atBound[kDelta];
    c.atBound[kDelta] = c.atBound[kMax];
    c.atBound[kMax] = low;
}

Theta toTheta(const Problem& pb, const Eigen::VectorXd& P) {
    Theta th{P[kDelta], P[kMax], P[kBeta], P[kGamma], kStartVector[4]};
    if (pb.method == ShiftMethod::Arrhenius) th[4] = P[kDEa];
    return th;
}

Shift toShift(const Problem& pb, const Eigen::VectorXd& P) {
    if (pb.method == ShiftMethod::WLFFitted) return Shift::wlfFitted(P[kC1], P[kC2]);
    return {pb.method, pb.C1, pb.C2};
}

}  // namespace

std::vector<std::string> fittedParameterNames(ShiftMethod method) {
    std::vector<std::string> names{"delta", "max", "beta", "gamma"};
    switch (method) {
    case ShiftMethod::Arrhenius:
        names.emplace_back("dEa");
        break;
    case ShiftMethod::WLF:
        break;
    case ShiftMethod::WLFFitted:
        names.emplace_back("C1");
        names.emplace_back("C2");
        break;
    }
    return names;
}

OptimumResult fitOptimum(const DataMatrix& data, double TrefF, const Shift& shift, const Theta& reference) {
    const Problem pb = prepare(data, TrefF, shift);
    const Box box = boxOf(pb);
    const Eigen::VectorXd ref = toParameters(pb, reference, shift.C1, shift.C2);

    const std::vector<Eigen::VectorXd> tried = starts(pb, ref);
    int run = 0;
    Candidate best = lsq::bestOf(pb, box, tried, run);
    // Never worse than the reference fit where that lies inside the box (the solver only ever
    // accepts a smaller S, so this holds by construction; kept as a guard).
    if (ref.allFinite() && box.contains(ref)) {
        const double Sref = lsq::sumOfSquares(pb, ref);
        if (std::isfinite(Sref) && !(best.S <= Sref)) {
            best = Candidate{ref, Sref, false, 0, std::vector<bool>(static_cast<std::size_t>(pb.p), false)};
        }
    }
    if (!std::isfinite(best.S)) throw ComputationError(Reason::NoFiniteStart);
    orient(best);

    OptimumResult out;
    out.theta = toTheta(pb, best.P);
    out.shift = toShift(pb, best.P);
    out.S = lsq::sumOfSquares(pb, best.P);
    out.converged = best.converged;
    out.iterations = best.iterations;
    out.starts = run;
    out.parameters = fittedParameterNames(pb.method);
    for (int j = 0; j < pb.p; ++j)
        if (best.atBound[static_cast<std::size_t>(j)])
            out.atBound.push_back(out.parameters[static_cast<std::size_t>(j)]);
    if (out.atBound.empty()) out.jtjInverse = lsq::jtjInverse<ComputationError>(pb, best.P);
    for (double v : out.theta)
        if (!std::isfinite(v)) throw ComputationError(Reason::FitNotFinite);
    if (!std::isfinite(out.S)) throw ComputationError(Reason::FitSumOfSquaresNotFinite);
    return out;
}

double sumOfSquares(const DataMatrix& data, double TrefF, const Shift& shift, const Theta& theta) {
    const Problem pb = prepare(data, TrefF, shift);
    const double S = lsq::sumOfSquares(pb, toParameters(pb, theta, shift.C1, shift.C2));
    if (!std::isfinite(S)) throw ComputationError(Reason::SumOfSquaresNotFinite);
    return S;
}

Eigen::MatrixXd residualJacobian(const DataMatrix& data, double TrefF, const Shift& shift,
                                 const Theta& theta) {
    const Problem pb = prepare(data, TrefF, shift);
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd J(static_cast<Eigen::Index>(pb.rows()), pb.p);
    pb.residuals(toParameters(pb, theta, shift.C1, shift.C2), r, &J);
    if (!J.allFinite()) throw ComputationError(Reason::JacobianNotFinite);
    return J;
}

}  // namespace kv
