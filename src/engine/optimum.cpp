// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimum.h"

#include <unsupported/Eigen/LevenbergMarquardt>
#include <Eigen/SVD>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "elementary.h"
#include "vexp.h"

// The parameter vector P inside this file is the model's fitted parameters in their own units:
// δ, max (log10 psi), β, γ, then ΔEa (J/mol) under Arrhenius, or C1, C2 (K) under WLFFitted.
// The solver sees P divided by kScale, so every coordinate is of order one.

namespace kv {
namespace {

constexpr int kDelta = 0, kMax = 1, kBeta = 2, kGamma = 3, kDEa = 4, kC1 = 4, kC2 = 5;

// Solver units: ΔEa in 1e5 J/mol, C1 in tens, C2 in 100 K.
constexpr double kDEaScale = 1e5;
constexpr double kC1Scale = 10.0;
constexpr double kC2Scale = 100.0;

// MINPACK tolerances (relative change of the scaled parameters, of the sum of squares). Every
// start is first run to the loose ones, which tell the basins apart; the best is then polished
// to the tight ones, which make any start reaching that optimum agree to far better than 1e-6.
struct Tolerances {
    double xtol, ftol;
    int maxEvaluations;
};
constexpr Tolerances kScreening{1e-6, 1e-8, 400};
constexpr Tolerances kPolish{1e-12, 1e-15, 2000};
// The starts stop early once this many of them, from different places, have ended at the same
// lowest S (relative difference below kSameOptimum after screening): on well-posed data they
// all do, and the rest would only repeat the fit. Data with several minima run every start.
constexpr int kAgreeingStarts = 3;
constexpr double kSameOptimum = 1e-6;

// The fixed starts around the one read from the data: slopes γ of the sigmoid (per decade of
// reduced frequency), activation energies (J/mol) and factors on the given C1, C2.
constexpr double kStartGammas[] = {-0.3, -0.6, -1.2};
constexpr double kStartActivation[] = {120000.0, 200000.0, 300000.0};
constexpr double kStartWlfFactors[] = {1.0, 2.0, 0.5};

double toKelvin(double fahrenheit) { return (fahrenheit + kRankineOffset) / kRankinePerKelvin; }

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
};

Problem prepare(const DataMatrix& data, double TrefF, const Shift& shift) {
    if (data.empty()) throw ComputationError(Reason::NoDataRows);
    if (!std::isfinite(TrefF)) throw ComputationError(Reason::ReferenceNotFinite);
    const double trefK = toKelvin(TrefF);
    if (!(trefK > 0.0)) throw ComputationError(Reason::ReferenceBelowAbsoluteZero);
    Problem pb;
    pb.method = shift.method;
    pb.C1 = shift.C1;
    pb.C2 = shift.C2;
    pb.p = static_cast<int>(fittedParameterCount(shift.method));
    const bool wlf = usesWlf(shift.method);
    if (wlf && !(std::isfinite(shift.C1) && std::isfinite(shift.C2)))
        throw ComputationError(Reason::WlfConstantsNotFinite);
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
        pb.logE.push_back(logE);
        pb.logf.push_back(kv::log10(f));
        const double dT = TK - trefK;
        if (shift.method == ShiftMethod::WLF && shift.C2 + dT == 0.0)
            throw ComputationError(Reason::WlfPole, rowOf(i), DataColumn::Temperature);
        pb.x.push_back(wlf ? dT : (1.0 / TK - 1.0 / trefK) / kArrheniusDivisor);
    }
    return pb;
}

Eigen::VectorXd solverScale(const Problem& pb) {
    Eigen::VectorXd s = Eigen::VectorXd::Ones(pb.p);
    switch (pb.method) {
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
void residuals(const Problem& pb, const Eigen::VectorXd& P, Eigen::VectorXd& r, Eigen::MatrixXd* J) {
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

double sumOfSquares(const Problem& pb, const Eigen::VectorXd& P) {
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    residuals(pb, P, r, nullptr);
    return r.squaredNorm();
}

// The physical box of the parameters (see optimum.h).
struct Box {
    Eigen::VectorXd lo, hi;
    Eigen::VectorXd clamp(const Eigen::VectorXd& P) const { return P.cwiseMax(lo).cwiseMin(hi); }
    bool contains(const Eigen::VectorXd& P) const {
        return (P.array() >= lo.array()).all() && (P.array() <= hi.array()).all();
    }
};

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

// The least-squares problem in solver units. A point outside the box is evaluated at its
// projection on the box, where the objective stays finite; beyond a bound the parameter's
// column is zero, so the solver has no reason to go further. A held parameter keeps its value
// and has a zero column. One instance (and one solver) serves every start of a fit, so the
// n-row work arrays are allocated once.
struct BoxedResiduals : Eigen::DenseFunctor<double> {
    BoxedResiduals(const Problem& pb, const Box& box)
        : Eigen::DenseFunctor<double>(pb.p, static_cast<int>(std::max<std::size_t>(pb.rows(), pb.p))),
          pb_(pb),
          box_(box),
          scale_(solverScale(pb)),
          J_(values(), pb.p) {}

    // Starts from P with the parameters marked in held fixed there; returns z for the solver.
    Eigen::VectorXd start(const Eigen::VectorXd& P, const std::vector<bool>& held) {
        base_ = P;
        held_ = held;
        z_.resize(0);
        return P.cwiseQuotient(scale_);
    }
    bool held(int j) const { return held_[static_cast<std::size_t>(j)]; }
    Eigen::VectorXd unclamped(const Eigen::VectorXd& z) const {
        Eigen::VectorXd P = z.cwiseProduct(scale_);
        for (int j = 0; j < pb_.p; ++j)
            if (held(j)) P[j] = base_[j];
        return P;
    }

    // The Jacobian is formed with the residuals (it costs a few products per row once the
    // exponentials are there) and kept: the solver asks for it at the point it just accepted.
    int operator()(const Eigen::VectorXd& z, Eigen::VectorXd& fvec) const {
        if (!evaluate(z)) return -1;
        fvec = r_;
        return 0;
    }

    int df(const Eigen::VectorXd& z, Eigen::MatrixXd& fjac) const {
        if (!(z.size() == z_.size() && z == z_) && !evaluate(z)) return -1;
        const Eigen::VectorXd P = unclamped(z);
        for (int j = 0; j < pb_.p; ++j) {
            if (held(j) || P[j] < box_.lo[j] || P[j] > box_.hi[j])
                fjac.col(j).setZero();
            else
                fjac.col(j) = J_.col(j) * scale_[j];
        }
        return 0;
    }

private:
    bool evaluate(const Eigen::VectorXd& z) const {
        z_.resize(0);
        if (!z.allFinite()) return false;
        // Rows beyond the data (fewer rows than parameters) stay zero.
        r_.setZero(values());
        J_.setZero();
        residuals(pb_, box_.clamp(unclamped(z)), r_, &J_);
        if (!r_.allFinite() || !J_.allFinite()) return false;
        z_ = z;
        return true;
    }

    const Problem& pb_;
    const Box& box_;
    Eigen::VectorXd scale_;
    Eigen::VectorXd base_;
    std::vector<bool> held_;
    mutable Eigen::VectorXd z_, r_;  // the last point evaluated (solver units), its residuals
    mutable Eigen::MatrixXd J_;      // and their Jacobian in own units
};

struct Candidate {
    Eigen::VectorXd P;
    double S = std::numeric_limits<double>::infinity();
    bool converged = false;
    int iterations = 0;
    std::vector<bool> atBound;
};

bool convergedStatus(Eigen::LevenbergMarquardtSpace::Status s) {
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (s) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    // The tolerances asked for are below what the arithmetic can give: no further progress.
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall:
        return true;
    case NotStarted:
    case Running:
    case ImproperInputParameters:
    case TooManyFunctionEvaluation:
    case UserAsked:
        return false;
    }
    return false;
}

// MINPACK's Levenberg–Marquardt (lmder) over the boxed residuals.
class Solver {
public:
    Solver(const Problem& pb, const Box& box) : pb_(pb), box_(box), f_(pb, box), lm_(f_) { use(kPolish); }

    void use(const Tolerances& t) {
        lm_.setXtol(t.xtol);
        lm_.setFtol(t.ftol);
        lm_.setMaxfev(t.maxEvaluations);
    }

    // One run from c.P over the parameters not held; marks those that leave the box as held
    // at their bound. False if the solver could not run (a non-finite point).
    bool run(Candidate& c) {
        if (std::find(c.atBound.begin(), c.atBound.end(), false) == c.atBound.end()) return true;
        Eigen::VectorXd z = f_.start(c.P, c.atBound);
        const auto status = lm_.minimize(z);
        if (status == Eigen::LevenbergMarquardtSpace::ImproperInputParameters ||
            status == Eigen::LevenbergMarquardtSpace::UserAsked || !z.allFinite())
            return false;
        c.iterations += static_cast<int>(lm_.iterations());
        c.converged = convergedStatus(status);
        const Eigen::VectorXd P = f_.unclamped(z);
        for (int j = 0; j < pb_.p; ++j)
            if (P[j] < box_.lo[j] || P[j] > box_.hi[j]) c.atBound[static_cast<std::size_t>(j)] = true;
        c.P = box_.clamp(P);
        return true;
    }

private:
    const Problem& pb_;
    const Box& box_;
    BoxedResiduals f_;
    Eigen::LevenbergMarquardt<BoxedResiduals> lm_;
};

// Releases the held parameters whose bound no longer holds them: S falls when they move inward.
bool releaseInward(const Problem& pb, const Box& box, Candidate& c) {
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd J(static_cast<Eigen::Index>(pb.rows()), pb.p);
    residuals(pb, c.P, r, &J);
    const Eigen::VectorXd g = J.transpose() * r;  // ½ ∂S/∂P
    bool released = false;
    for (int j = 0; j < pb.p; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (c.atBound[k] && ((c.P[j] <= box.lo[j] && g[j] < 0.0) || (c.P[j] >= box.hi[j] && g[j] > 0.0))) {
            c.atBound[k] = false;
            released = true;
        }
    }
    return released;
}

// The optimum from one start: the solver over all parameters not held; a parameter that leaves
// the box is held at its bound and the others fitted again, until no bound is crossed and no
// held parameter would lower S by moving inward.
Candidate fitFrom(const Problem& pb, const Box& box, Solver& solver, const Eigen::VectorXd& start,
                  std::vector<bool> held = {}) {
    Candidate c;
    c.P = box.clamp(start);
    c.atBound = held.empty() ? std::vector<bool>(static_cast<std::size_t>(pb.p), false) : std::move(held);
    for (int pass = 0; pass < 2 * pb.p + 1; ++pass) {
        const std::vector<bool> before = c.atBound;
        if (!solver.run(c)) return Candidate{};
        if (c.atBound == before && !releaseInward(pb, box, c)) break;
    }
    c.S = sumOfSquares(pb, c.P);
    if (!std::isfinite(c.S) || !c.P.allFinite()) return Candidate{};
    return c;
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

// (JᵀJ)⁻¹ in the parameters' own units from the SVD of the Jacobian in solver units (where the
// columns are of one order); empty when J has not full column rank.
Eigen::MatrixXd jtjInverse(const Problem& pb, const Eigen::VectorXd& P) {
    if (static_cast<int>(pb.rows()) < pb.p) return {};
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd J(static_cast<Eigen::Index>(pb.rows()), pb.p);
    residuals(pb, P, r, &J);
    const Eigen::VectorXd scale = solverScale(pb);
    const Eigen::MatrixXd Js = J * scale.asDiagonal();
    if (!Js.allFinite()) throw ComputationError(Reason::JacobianAtOptimumNotFinite);
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(Js, Eigen::ComputeThinV);
    if (svd.info() != Eigen::Success) throw ComputationError(Reason::JacobianDecompositionFailed);
    // Singular values below √ε of the largest: JᵀJ is singular to working precision.
    svd.setThreshold(std::sqrt(std::numeric_limits<double>::epsilon()));
    if (svd.rank() < pb.p) return {};
    const Eigen::VectorXd inv2 = svd.singularValues().cwiseInverse().cwiseAbs2();
    const Eigen::MatrixXd inner = svd.matrixV() * inv2.asDiagonal() * svd.matrixV().transpose();
    Eigen::MatrixXd out = scale.asDiagonal() * inner * scale.asDiagonal();
    if (!out.allFinite()) return {};
    return out;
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
    Solver solver(pb, box);
    solver.use(kScreening);
    Candidate best;
    int agreeing = 0;  // screened starts that ended at the best S found so far
    int run = 0;
    for (const Eigen::VectorXd& start : tried) {
        if (!start.allFinite()) continue;
        ++run;
        Candidate c = fitFrom(pb, box, solver, start);
        if (!std::isfinite(c.S)) continue;
        if (c.S < best.S * (1.0 - kSameOptimum)) {
            agreeing = 1;
            best = std::move(c);
        } else if (c.S <= best.S * (1.0 + kSameOptimum)) {
            ++agreeing;
            if (c.S < best.S) best = std::move(c);
        }
        if (agreeing >= kAgreeingStarts) break;
    }
    if (std::isfinite(best.S)) {
        solver.use(kPolish);
        Candidate polished = fitFrom(pb, box, solver, best.P, best.atBound);
        polished.iterations += best.iterations;
        if (polished.S <= best.S) best = std::move(polished);
    }
    // Never worse than the reference fit where that lies inside the box (the solver only ever
    // accepts a smaller S, so this holds by construction; kept as a guard).
    if (ref.allFinite() && box.contains(ref)) {
        const double Sref = sumOfSquares(pb, ref);
        if (std::isfinite(Sref) && !(best.S <= Sref)) {
            best = Candidate{ref, Sref, false, 0, std::vector<bool>(static_cast<std::size_t>(pb.p), false)};
        }
    }
    if (!std::isfinite(best.S)) throw ComputationError(Reason::NoFiniteStart);
    orient(best);

    OptimumResult out;
    out.theta = toTheta(pb, best.P);
    out.shift = toShift(pb, best.P);
    out.S = sumOfSquares(pb, best.P);
    out.converged = best.converged;
    out.iterations = best.iterations;
    out.starts = run;
    out.parameters = fittedParameterNames(pb.method);
    for (int j = 0; j < pb.p; ++j)
        if (best.atBound[static_cast<std::size_t>(j)])
            out.atBound.push_back(out.parameters[static_cast<std::size_t>(j)]);
    if (out.atBound.empty()) out.jtjInverse = jtjInverse(pb, best.P);
    for (double v : out.theta)
        if (!std::isfinite(v)) throw ComputationError(Reason::FitNotFinite);
    if (!std::isfinite(out.S)) throw ComputationError(Reason::FitSumOfSquaresNotFinite);
    return out;
}

double sumOfSquares(const DataMatrix& data, double TrefF, const Shift& shift, const Theta& theta) {
    const Problem pb = prepare(data, TrefF, shift);
    const double S = sumOfSquares(pb, toParameters(pb, theta, shift.C1, shift.C2));
    if (!std::isfinite(S)) throw ComputationError(Reason::SumOfSquaresNotFinite);
    return S;
}

Eigen::MatrixXd residualJacobian(const DataMatrix& data, double TrefF, const Shift& shift,
                                 const Theta& theta) {
    const Problem pb = prepare(data, TrefF, shift);
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd J(static_cast<Eigen::Index>(pb.rows()), pb.p);
    residuals(pb, toParameters(pb, theta, shift.C1, shift.C2), r, &J);
    if (!J.allFinite()) throw ComputationError(Reason::JacobianNotFinite);
    return J;
}

}  // namespace kv
