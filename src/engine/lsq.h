// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one bounded least-squares driver: MINPACK's Levenberg–Marquardt (lmder, through Eigen)
// over a box, from several starts, with parameters that leave the box held at their bound.
// The standard sigmoid's optimum (optimum.cpp) and every catalogue model × shift
// (catalogue_fit.cpp) run through it.
//
// A Problem provides:
//   int p;                                   fitted parameters
//   std::size_t rows() const;                residuals
//   Eigen::VectorXd solverScale() const;     the parameters' order of size (solver units)
//   void residuals(const Eigen::VectorXd& P, Eigen::VectorXd& r, Eigen::MatrixXd* J) const;
//       r_i and, when J is given, ∂r_i/∂P_j in the parameters' own units.

#include "refusal.h"
#include <unsupported/Eigen/LevenbergMarquardt>
#include <Eigen/SVD>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kv::lsq {

// MINPACK tolerances (relative change of the scaled parameters, of the sum of squares). Every
// start is first run to the loose ones, which tell the basins apart; the best is then polished
// to the tight ones, which make any start reaching that optimum agree to far better than 1e-6.
struct Tolerances {
    double xtol, ftol;
    int maxEvaluations;
};
inline constexpr Tolerances kScreening{1e-6, 1e-8, 400};
inline constexpr Tolerances kPolish{1e-12, 1e-15, 2000};
// The starts stop early once this many of them, from different places, have ended at the same
// lowest S (relative difference below kSameOptimum after screening): on well-posed data they
// all do, and the rest would only repeat the fit. Data with several minima run every start.
inline constexpr int kAgreeingStarts = 3;
inline constexpr double kSameOptimum = 1e-6;

// The physical box of the parameters.
struct Box {
    Eigen::VectorXd lo, hi;
    Eigen::VectorXd clamp(const Eigen::VectorXd& P) const { return P.cwiseMax(lo).cwiseMin(hi); }
    bool contains(const Eigen::VectorXd& P) const {
        return (P.array() >= lo.array()).all() && (P.array() <= hi.array()).all();
    }
};

template <class Problem>
double sumOfSquares(const Problem& pb, const Eigen::VectorXd& P) {
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    pb.residuals(P, r, nullptr);
    return r.squaredNorm();
}

// The least-squares problem in solver units. A point outside the box is evaluated at its
// projection on the box, where the objective stays finite; beyond a bound the parameter's
// column is zero, so the solver has no reason to go further. A held parameter keeps its value
// and has a zero column. One instance (and one solver) serves every start of a fit, so the
// n-row work arrays are allocated once.
template <class Problem>
struct BoxedResiduals : Eigen::DenseFunctor<double> {
    BoxedResiduals(const Problem& pb, const Box& box)
        : Eigen::DenseFunctor<double>(pb.p, static_cast<int>(std::max<std::size_t>(pb.rows(), pb.p))),
          pb_(pb),
          box_(box),
          scale_(pb.solverScale()),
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
        pb_.residuals(box_.clamp(unclamped(z)), r_, &J_);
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

inline bool convergedStatus(Eigen::LevenbergMarquardtSpace::Status s) {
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
template <class Problem>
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
    BoxedResiduals<Problem> f_;
    Eigen::LevenbergMarquardt<BoxedResiduals<Problem>> lm_;
};

// Releases the held parameters whose bound no longer holds them: S falls when they move inward.
// `fixed` parameters (given, never fitted) stay held.
template <class Problem>
bool releaseInward(const Problem& pb, const Box& box, Candidate& c, const std::vector<bool>& fixed) {
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd J(static_cast<Eigen::Index>(pb.rows()), pb.p);
    pb.residuals(c.P, r, &J);
    const Eigen::VectorXd g = J.transpose() * r;  // ½ ∂S/∂P
    bool released = false;
    for (int j = 0; j < pb.p; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (!fixed.empty() && fixed[k]) continue;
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
template <class Problem>
Candidate fitFrom(const Problem& pb, const Box& box, Solver<Problem>& solver, const Eigen::VectorXd& start,
                  std::vector<bool> held = {}, const std::vector<bool>& fixed = {}) {
    Candidate c;
    c.P = box.clamp(start);
    c.atBound = held.empty() ? (fixed.empty() ? std::vector<bool>(static_cast<std::size_t>(pb.p), false) : fixed)
                             : std::move(held);
    for (int pass = 0; pass < 2 * pb.p + 1; ++pass) {
        const std::vector<bool> before = c.atBound;
        if (!solver.run(c)) return Candidate{};
        if (c.atBound == before && !releaseInward(pb, box, c, fixed)) break;
    }
    c.S = sumOfSquares(pb, c.P);
    if (!std::isfinite(c.S) || !c.P.allFinite()) return Candidate{};
    return c;
}

// Every start screened (stopping once kAgreeingStarts agree on the lowest S), the best polished.
// `run` counts the starts tried. The result's S is infinite when no start gave a finite fit.
template <class Problem>
Candidate bestOf(const Problem& pb, const Box& box, const std::vector<Eigen::VectorXd>& tried, int& run,
                 const std::vector<bool>& fixed = {}) {
    Solver<Problem> solver(pb, box);
    solver.use(kScreening);
    Candidate best;
    int agreeing = 0;  // screened starts that ended at the best S found so far
    run = 0;
    for (const Eigen::VectorXd& start : tried) {
        if (!start.allFinite()) continue;
        ++run;
        Candidate c = fitFrom(pb, box, solver, start, {}, fixed);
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
        Candidate polished = fitFrom(pb, box, solver, best.P, best.atBound, fixed);
        polished.iterations += best.iterations;
        if (polished.S <= best.S) best = std::move(polished);
    }
    return best;
}

// (JᵀJ)⁻¹ in the parameters' own units from the SVD of the Jacobian in solver units (where the
// columns are of one order), over the columns marked in `use` (all when empty); empty when J
// has not full column rank there. Throws E on a non-finite Jacobian.
template <class Error, class Problem>
Eigen::MatrixXd jtjInverse(const Problem& pb, const Eigen::VectorXd& P, const std::vector<int>& use = {}) {
    std::vector<int> cols = use;
    if (cols.empty())
        for (int j = 0; j < pb.p; ++j) cols.push_back(j);
    const int q = static_cast<int>(cols.size());
    if (static_cast<int>(pb.rows()) < q) return {};
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd Jall(static_cast<Eigen::Index>(pb.rows()), pb.p);
    pb.residuals(P, r, &Jall);
    const Eigen::VectorXd all = pb.solverScale();
    Eigen::MatrixXd J(Jall.rows(), q);
    Eigen::VectorXd scale(q);
    for (int k = 0; k < q; ++k) {
        J.col(k) = Jall.col(cols[static_cast<std::size_t>(k)]);
        scale[k] = all[cols[static_cast<std::size_t>(k)]];
    }
    const Eigen::MatrixXd Js = J * scale.asDiagonal();
    if (!Js.allFinite()) throw Error(Reason::JacobianAtOptimumNotFinite);
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(Js, Eigen::ComputeThinV);
    if (svd.info() != Eigen::Success) throw Error(Reason::JacobianDecompositionFailed);
    // Singular values below √ε of the largest: JᵀJ is singular to working precision.
    svd.setThreshold(std::sqrt(std::numeric_limits<double>::epsilon()));
    if (svd.rank() < q) return {};
    const Eigen::VectorXd inv2 = svd.singularValues().cwiseInverse().cwiseAbs2();
    const Eigen::MatrixXd inner = svd.matrixV() * inv2.asDiagonal() * svd.matrixV().transpose();
    Eigen::MatrixXd out = scale.asDiagonal() * inner * scale.asDiagonal();
    if (!out.allFinite()) return {};
    return out;
}

}  // namespace kv::lsq
