// SPDX-License-Identifier: GPL-3.0-or-later
#include "bfgs.h"

#include <algorithm>
#include <cmath>

#include "elementary.h"

// Rounding is part of the result here: every sum runs in index order from 0.0 and every
// scalar formula keeps the evaluation order shown in its comment, so that the iterates agree
// with the reference BFGS to the last bit. Do not "simplify" an expression without checking
// the reference fits in tests/engine/bfgs_test.cpp and arrenius_test.cpp.

namespace kv {
namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// min/max as the compiled MINPACK-2 code behaves: a NaN operand in second place is dropped,
// one in first place is kept (a C conditional, not std::fmax).
double cmax(double a, double b) { return a > b ? a : b; }
double cmin(double a, double b) { return a < b ? a : b; }

double dot(const VectorXd& a, const VectorXd& b) {
    double s = 0.0;
    for (Index i = 0; i < a.size(); ++i) s += a[i] * b[i];
    return s;
}

// Infinity norm that lets a NaN through (std::max would hide it).
double maxAbs(const VectorXd& v) {
    double m = 0.0;
    for (Index i = 0; i < v.size(); ++i) {
        const double a = std::fabs(v[i]);
        if (std::isnan(a)) return a;
        if (a > m) m = a;
    }
    return m;
}

// The objective with a one-point memory: asking again at the same point (compared element by
// element with ==) costs nothing. The gradient is a forward difference with an absolute step.
class CachedObjective {
public:
    CachedObjective(const BfgsObjective& f, Index n, double step)
        : f_(f), step_(step), point_(n), gradient_(n), probe_(n) {}

    double value(const VectorXd& x) {
        moveTo(x);
        if (!hasValue_) {
            value_ = f_(point_);
            ++evaluations;
            hasValue_ = true;
        }
        return value_;
    }

    const VectorXd& gradient(const VectorXd& x) {
        const double f0 = value(x);
        if (!hasGradient_) {
            differences(f0);
            ++gradientEvaluations;
            hasGradient_ = true;
        }
        return gradient_;
    }

    int evaluations = 0;
    int gradientEvaluations = 0;

private:
    void moveTo(const VectorXd& x) {
        bool same = hasPoint_;
        for (Index i = 0; same && i < x.size(); ++i) same = (x[i] == point_[i]);
        if (same) return;
        point_ = x;
        hasPoint_ = true;
        hasValue_ = false;
        hasGradient_ = false;
    }

    // g_i = (f(x + h_i e_i) − f(x)) / dx_i, dx_i being the step as actually represented.
    void differences(double f0) {
        const Index n = point_.size();
        // The untouched coordinates get + 0.0 (turns −0.0 into +0.0, as the reference does).
        for (Index j = 0; j < n; ++j) probe_[j] = point_[j] + 0.0;
        for (Index i = 0; i < n; ++i) {
            const double xi = point_[i];
            double h = step_;
            if ((xi + h) - xi == 0.0) {
                const double sign = xi >= 0.0 ? 1.0 : -1.0;
                h = step_ * sign * std::max(1.0, std::fabs(xi));
            }
            probe_[i] = xi + h;
            const double dx = probe_[i] - xi;
            const double fi = f_(probe_);
            ++evaluations;
            gradient_[i] = (fi - f0) / dx;
            probe_[i] = xi + 0.0;
        }
    }

    const BfgsObjective& f_;
    double step_;
    VectorXd point_;
    VectorXd gradient_;
    VectorXd probe_;
    double value_ = 0.0;
    bool hasPoint_ = false;
    bool hasValue_ = false;
    bool hasGradient_ = false;
};

// Arithmetic that notes division by zero, overflow and invalid operations, for the
// interpolation formulas of the zoom search, which give up on any of them.
struct Checked {
    bool bad = false;
    double note(double r, double a, double b) {
        if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) bad = true;
        if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) bad = true;
        return r;
    }
    double add(double a, double b) { return note(a + b, a, b); }
    double sub(double a, double b) { return note(a - b, a, b); }
    double mul(double a, double b) { return note(a * b, a, b); }
    double div(double a, double b) {
        if (b == 0.0) bad = true;
        return note(a / b, a, b);
    }
    double pow(double a, double e) {
        // A library pow, as the reference uses, not the compiler's x*x folding.
        volatile double exponent = e;
        return note(kv::pow(a, static_cast<double>(exponent)), a, e);
    }
    double sqrt(double a) {
        if (a < 0.0) bad = true;
        return std::sqrt(a);
    }
};

// Minimiser of the cubic through (a, fa) with slope fpa, (b, fb) and (c, fc); false if it
// cannot be formed.
bool cubicMin(double a, double fa, double fpa, double b, double fb, double c, double fc, double& xmin) {
    Checked k;
    const double C = fpa;
    const double db = k.sub(b, a);
    const double dc = k.sub(c, a);
    const double denom = k.mul(k.pow(k.mul(db, dc), 2.0), k.sub(db, dc));
    const double m00 = k.pow(dc, 2.0);
    const double m01 = -k.pow(db, 2.0);
    const double m10 = -k.pow(dc, 3.0);
    const double m11 = k.pow(db, 3.0);
    const double v0 = k.sub(k.sub(fb, fa), k.mul(C, db));
    const double v1 = k.sub(k.sub(fc, fa), k.mul(C, dc));
    // 2×2 product, each row summed in index order from 0.0.
    const double A = k.div(k.add(k.add(0.0, k.mul(m00, v0)), k.mul(m01, v1)), denom);
    const double B = k.div(k.add(k.add(0.0, k.mul(m10, v0)), k.mul(m11, v1)), denom);
    const double radical = k.sub(k.mul(B, B), k.mul(k.mul(3.0, A), C));
    xmin = k.add(a, k.div(k.add(-B, k.sqrt(radical)), k.mul(3.0, A)));
    return !k.bad && std::isfinite(xmin);
}

// Minimiser of the quadratic through (a, fa) with slope fpa and (b, fb).
bool quadMin(double a, double fa, double fpa, double b, double fb, double& xmin) {
    Checked k;
    const double db = k.sub(b, a);
    const double B = k.div(k.sub(k.sub(fb, fa), k.mul(fpa, db)), k.mul(db, db));
    xmin = k.sub(a, k.div(fpa, k.mul(2.0, B)));
    return !k.bad && std::isfinite(xmin);
}

// Moré & Thuente 1994, the DCSTEP safeguarded step: cubic/quadratic/secant interpolation in
// four cases, updating the interval of uncertainty [stx, sty].
void dcstep(double& stx, double& fx, double& dx, double& sty, double& fy, double& dy, double& stp, double fp,
            double dp, bool& brackt, double stpmin, double stpmax) {
    const double sgnd = dp * (dx / std::fabs(dx));
    double stpf;
    if (fp > fx) {
        // Case 1: higher value; the minimum is bracketed.
        const double theta = ((3.0 * (fx - fp)) / (stp - stx) + dx) + dp;
        const double s = cmax(cmax(std::fabs(theta), std::fabs(dx)), std::fabs(dp));
        double gamma = s * std::sqrt((theta / s) * (theta / s) - (dx / s) * (dp / s));
        if (stp < stx) gamma = -gamma;
        const double p = (gamma - dx) + theta;
        const double q = ((gamma - dx) + gamma) + dp;
        const double r = p / q;
        const double stpc = stx + r * (stp - stx);
        const double stpq = stx + ((dx / ((fx - fp) / (stp - stx) + dx)) / 2.0) * (stp - stx);
        if (std::fabs(stpc - stx) < std::fabs(stpq - stx))
            stpf = stpc;
        else
            stpf = stpc + (stpq - stpc) / 2.0;
        brackt = true;
    } else if (sgnd < 0.0) {
        // Case 2: lower value, derivatives of opposite sign; bracketed.
        const double theta = ((3.0 * (fx - fp)) / (stp - stx) + dx) + dp;
        const double s = cmax(cmax(std::fabs(theta), std::fabs(dx)), std::fabs(dp));
        double gamma = s * std::sqrt((theta / s) * (theta / s) - (dx / s) * (dp / s));
        if (stp > stx) gamma = -gamma;
        const double p = (gamma - dp) + theta;
        const double q = ((gamma - dp) + gamma) + dx;
        const double r = p / q;
        const double stpc = stp + r * (stx - stp);
        const double stpq = stp + (dp / (dp - dx)) * (stx - stp);
        if (std::fabs(stpc - stp) > std::fabs(stpq - stp))
            stpf = stpc;
        else
            stpf = stpq;
        brackt = true;
    } else if (std::fabs(dp) < std::fabs(dx)) {
        // Case 3: lower value, same sign, derivative decreasing in magnitude.
        const double theta = ((3.0 * (fx - fp)) / (stp - stx) + dx) + dp;
        const double s = cmax(cmax(std::fabs(theta), std::fabs(dx)), std::fabs(dp));
        double gamma = s * std::sqrt(cmax(0.0, (theta / s) * (theta / s) - (dx / s) * (dp / s)));
        if (stp > stx) gamma = -gamma;
        const double p = (gamma - dp) + theta;
        const double q = (gamma + (dx - dp)) + gamma;
        const double r = p / q;
        double stpc;
        if (r < 0.0 && gamma != 0.0)
            stpc = stp + r * (stx - stp);
        else if (stp > stx)
            stpc = stpmax;
        else
            stpc = stpmin;
        const double stpq = stp + (dp / (dp - dx)) * (stx - stp);
        if (brackt) {
            stpf = std::fabs(stpc - stp) < std::fabs(stpq - stp) ? stpc : stpq;
            if (stp > stx)
                stpf = cmin(stp + 0.66 * (sty - stp), stpf);
            else
                stpf = cmax(stp + 0.66 * (sty - stp), stpf);
        } else {
            stpf = std::fabs(stpc - stp) > std::fabs(stpq - stp) ? stpc : stpq;
            stpf = cmin(stpmax, stpf);
            stpf = cmax(stpmin, stpf);
        }
    } else {
        // Case 4: lower value, same sign, derivative not decreasing.
        if (brackt) {
            const double theta = ((3.0 * (fp - fy)) / (sty - stp) + dy) + dp;
            const double s = cmax(cmax(std::fabs(theta), std::fabs(dy)), std::fabs(dp));
            double gamma = s * std::sqrt((theta / s) * (theta / s) - (dy / s) * (dp / s));
            if (stp > sty) gamma = -gamma;
            const double p = (gamma - dp) + theta;
            const double q = ((gamma - dp) + gamma) + dy;
            const double r = p / q;
            stpf = stp + r * (sty - stp);
        } else if (stp > stx) {
            stpf = stpmax;
        } else {
            stpf = stpmin;
        }
    }

    if (fp > fx) {
        sty = stp;
        fy = fp;
        dy = dp;
    } else {
        if (sgnd < 0.0) {
            sty = stx;
            fy = fx;
            dy = dx;
        }
        stx = stp;
        fx = fp;
        dx = dp;
    }
    stp = stpf;
}

enum class Task { FG, Convergence, Warning, Error };

// Moré & Thuente 1994, the DCSRCH driver: one call per trial point, keeping its state here.
class MoreThuente {
public:
    MoreThuente(double ftol, double gtol, double xtol, double stpmin, double stpmax)
        : ftol_(ftol), gtol_(gtol), xtol_(xtol), stpmin_(stpmin), stpmax_(stpmax) {}

    Task start(double stp, double f, double g) {
        bool error = false;
        if (stp < stpmin_) error = true;
        if (stp > stpmax_) error = true;
        if (g >= 0.0) error = true;  // not a descent direction
        if (error) return Task::Error;
        brackt_ = false;
        stage_ = 1;
        finit_ = f;
        ginit_ = g;
        gtest_ = ftol_ * ginit_;
        width_ = stpmax_ - stpmin_;
        width1_ = width_ / 0.5;
        stx_ = 0.0;
        fx_ = finit_;
        gx_ = ginit_;
        sty_ = 0.0;
        fy_ = finit_;
        gy_ = ginit_;
        stmin_ = 0.0;
        stmax_ = stp + 4.0 * stp;
        return Task::FG;
    }

    // f and g are φ(stp) and φ'(stp); on FG, stp is the next trial step.
    Task next(double& stp, double f, double g) {
        const double ftest = finit_ + stp * gtest_;
        if (stage_ == 1 && f <= ftest && g >= 0.0) stage_ = 2;

        Task task = Task::FG;
        if (brackt_ && (stp <= stmin_ || stp >= stmax_)) task = Task::Warning;   // rounding
        if (brackt_ && stmax_ - stmin_ <= xtol_ * stmax_) task = Task::Warning;  // xtol
        if (stp == stpmax_ && f <= ftest && g <= gtest_) task = Task::Warning;
        if (stp == stpmin_ && (f > ftest || g >= gtest_)) task = Task::Warning;
        // Strong Wolfe conditions: sufficient decrease and curvature.
        if (f <= ftest && std::fabs(g) <= gtol_ * (-ginit_)) task = Task::Convergence;
        if (task != Task::FG) return task;

        if (stage_ == 1 && f <= fx_ && f > ftest) {
            // The modified function ψ(α) = φ(α) − φ(0) − ftol·φ'(0)·α of the paper.
            const double fm = f - stp * gtest_;
            double fxm = fx_ - stx_ * gtest_;
            double fym = fy_ - sty_ * gtest_;
            const double gm = g - gtest_;
            double gxm = gx_ - gtest_;
            double gym = gy_ - gtest_;
            dcstep(stx_, fxm, gxm, sty_, fym, gym, stp, fm, gm, brackt_, stmin_, stmax_);
            fx_ = fxm + stx_ * gtest_;
            fy_ = fym + sty_ * gtest_;
            gx_ = gxm + gtest_;
            gy_ = gym + gtest_;
        } else {
            dcstep(stx_, fx_, gx_, sty_, fy_, gy_, stp, f, g, brackt_, stmin_, stmax_);
        }

        // Bisect when the bracket has not shrunk enough over two steps.
        if (brackt_) {
            if (std::fabs(sty_ - stx_) >= 0.66 * width1_) stp = stx_ + 0.5 * (sty_ - stx_);
            width1_ = width_;
            width_ = std::fabs(sty_ - stx_);
        }
        if (brackt_) {
            stmin_ = cmin(stx_, sty_);
            stmax_ = cmax(stx_, sty_);
        } else {
            stmin_ = stp + 1.1 * (stp - stx_);
            stmax_ = stp + 4.0 * (stp - stx_);
        }
        stp = cmax(stp, stpmin_);
        stp = cmin(stp, stpmax_);
        if ((brackt_ && (stp <= stmin_ || stp >= stmax_)) || (brackt_ && stmax_ - stmin_ <= xtol_ * stmax_))
            stp = stx_;
        return Task::FG;
    }

private:
    double ftol_, gtol_, xtol_, stpmin_, stpmax_;
    bool brackt_ = false;
    int stage_ = 1;
    double finit_ = 0, ginit_ = 0, gtest_ = 0, width_ = 0, width1_ = 0;
    double stx_ = 0, fx_ = 0, gx_ = 0, sty_ = 0, fy_ = 0, gy_ = 0, stmin_ = 0, stmax_ = 0;
};

struct StepResult {
    bool found = false;
    double alpha = 0.0;
    double f = 0.0;
    bool hasGradient = false;
};

// φ(α) = f(x + α p) and φ'(α) = ∇f(x + α p)·p along one search direction.
class LineSearch {
public:
    LineSearch(CachedObjective& objective, const BfgsParams& params, Index n)
        : obj_(objective), prm_(params), trial_(n), gradient_(n) {}

    // Tries Moré–Thuente first and the bracketing/zoom search if that fails.
    StepResult search(const VectorXd& x, const VectorXd& p, const VectorXd& g, double f0, double fPrevious) {
        x_ = &x;
        p_ = &p;
        const double derphi0 = dot(g, p);
        StepResult r = moreThuente(f0, fPrevious, derphi0);
        if (!r.found) r = fallback(f0, fPrevious, derphi0);
        return r;
    }

    // Gradient at the accepted step when StepResult::hasGradient is set.
    const VectorXd& gradient() const { return gradient_; }

private:
    double phi(double alpha) {
        place(alpha);
        return obj_.value(trial_);
    }
    double derphi(double alpha) {
        place(alpha);
        gradient_ = obj_.gradient(trial_);
        return dot(gradient_, *p_);
    }
    void place(double alpha) {
        for (Index i = 0; i < trial_.size(); ++i) trial_[i] = (*x_)[i] + alpha * (*p_)[i];
    }

    // min(1, 2.02 (φ(0) − f_{k−1}) / φ'(0)), 1 when negative, NaN or φ'(0) = 0.
    double initialStep(double phi0, double oldPhi0, double derphi0) const {
        double a = 1.0;
        if (derphi0 != 0.0) {
            a = std::min(1.0, (prm_.initialStepFactor * (phi0 - oldPhi0)) / derphi0);
            if (a < 0.0) a = 1.0;
        }
        return a;
    }

    StepResult moreThuente(double phi0, double oldPhi0, double derphi0) {
        MoreThuente mt(prm_.c1, prm_.c2, prm_.xtol, prm_.stepMin, prm_.stepMax);
        double stp = initialStep(phi0, oldPhi0, derphi0);
        double f = phi0;
        Task task = mt.start(stp, phi0, derphi0);
        for (int call = 1; task == Task::FG; ++call) {
            if (call > 1) task = mt.next(stp, f, lastSlope_);
            if (task != Task::FG) break;
            f = phi(stp);
            lastSlope_ = derphi(stp);
            if (call == prm_.moreThuenteMaxCalls) return {};
        }
        if (task != Task::Convergence) return {};
        return {true, stp, f, true};
    }

    StepResult fallback(double phi0, double oldPhi0, double derphi0) {
        const double c1 = prm_.c1, c2 = prm_.c2, amax = prm_.fallbackStepMax;
        double alpha0 = 0.0;
        double alpha1 = std::min(initialStep(phi0, oldPhi0, derphi0), amax);
        double phiA1 = phi(alpha1);
        double phiA0 = phi0;
        double derphiA0 = derphi0;
        for (int i = 0; i < prm_.fallbackMaxIterations; ++i) {
            if (alpha1 == 0.0 || alpha0 == amax) return {};
            if (phiA1 > phi0 + (c1 * alpha1) * derphi0 || (phiA1 >= phiA0 && i > 0))
                return zoom(alpha0, alpha1, phiA0, phiA1, derphiA0, phi0, derphi0);
            const double derphiA1 = derphi(alpha1);
            if (std::fabs(derphiA1) <= (-c2) * derphi0) return {true, alpha1, phiA1, true};
            if (derphiA1 >= 0.0) return zoom(alpha1, alpha0, phiA1, phiA0, derphiA1, phi0, derphi0);
            const double alpha2 = std::min(2.0 * alpha1, amax);
            alpha0 = alpha1;
            alpha1 = alpha2;
            phiA0 = phiA1;
            phiA1 = phi(alpha1);
            derphiA0 = derphiA1;
        }
        // Out of doublings: the last step is taken unchecked, without a gradient.
        return {true, alpha1, phiA1, false};
    }

    // Nocedal & Wright Alg. 3.6 with cubic, then quadratic, then bisection trial points.
    StepResult zoom(double lo, double hi, double phiLo, double phiHi, double derphiLo, double phi0,
                    double derphi0) {
        const double c1 = prm_.c1, c2 = prm_.c2;
        double phiRec = phi0;
        double aRec = 0.0;
        for (int i = 0;; ++i) {
            const double d = hi - lo;
            double a = lo, b = hi;
            if (d < 0.0) std::swap(a, b);
            // The safeguards keep the sign of d: with hi < lo they admit points outside [a, b].
            double aj = 0.0;
            bool ok = false;
            if (i > 0) {
                const double cchk = 0.2 * d;
                ok = cubicMin(lo, phiLo, derphiLo, hi, phiHi, aRec, phiRec, aj) && !(aj > b - cchk) &&
                     !(aj < a + cchk);
            }
            if (!ok) {
                const double qchk = 0.1 * d;
                if (!quadMin(lo, phiLo, derphiLo, hi, phiHi, aj) || aj > b - qchk || aj < a + qchk)
                    aj = lo + 0.5 * d;
            }
            const double phiAj = phi(aj);
            if (phiAj > phi0 + (c1 * aj) * derphi0 || phiAj >= phiLo) {
                phiRec = phiHi;
                aRec = hi;
                hi = aj;
                phiHi = phiAj;
            } else {
                const double derphiAj = derphi(aj);
                if (std::fabs(derphiAj) <= (-c2) * derphi0) return {true, aj, phiAj, true};
                if (derphiAj * (hi - lo) >= 0.0) {
                    phiRec = phiHi;
                    aRec = hi;
                    hi = lo;
                    phiHi = phiLo;
                } else {
                    phiRec = phiLo;
                    aRec = lo;
                }
                lo = aj;
                phiLo = phiAj;
                derphiLo = derphiAj;
            }
            if (i + 1 > prm_.zoomMaxIterations) return {};
        }
    }

    CachedObjective& obj_;
    const BfgsParams& prm_;
    const VectorXd* x_ = nullptr;
    const VectorXd* p_ = nullptr;
    VectorXd trial_;
    VectorXd gradient_;
    double lastSlope_ = 0.0;
};

// Nocedal & Wright eq. 6.17: H ← (I − ρ s yᵀ) H (I − ρ y sᵀ) + ρ s sᵀ, as plain products
// summed in index order; H is not symmetrised.
void updateInverseHessian(MatrixXd& H, const VectorXd& s, const VectorXd& y, double rhoIfZero, MatrixXd& A1,
                          MatrixXd& A2, MatrixXd& T) {
    const Index n = s.size();
    const double r = dot(y, s);
    const double rho = r == 0.0 ? rhoIfZero : 1.0 / r;
    for (Index i = 0; i < n; ++i)
        for (Index j = 0; j < n; ++j) {
            const double delta = i == j ? 1.0 : 0.0;
            A1(i, j) = delta - (s[i] * y[j]) * rho;
            A2(i, j) = delta - (y[i] * s[j]) * rho;
        }
    for (Index i = 0; i < n; ++i)
        for (Index j = 0; j < n; ++j) {
            double t = 0.0;
            for (Index k = 0; k < n; ++k) t += H(i, k) * A2(k, j);
            T(i, j) = t;
        }
    for (Index i = 0; i < n; ++i)
        for (Index j = 0; j < n; ++j) {
            double u = 0.0;
            for (Index k = 0; k < n; ++k) u += A1(i, k) * T(k, j);
            H(i, j) = u + (rho * s[i]) * s[j];
        }
}

}  // namespace

BfgsResult minimizeBfgs(const BfgsObjective& f, const Eigen::VectorXd& x0, const BfgsParams& params) {
    const Index n = x0.size();
    const int maxIterations = params.maxIterations >= 0 ? params.maxIterations
                                                        : params.iterationsPerParameter * static_cast<int>(n);
    CachedObjective objective(f, n, params.differenceStep);
    LineSearch lineSearch(objective, params, n);

    VectorXd x = x0;
    double fx = objective.value(x);
    VectorXd g = objective.gradient(x);
    MatrixXd H = MatrixXd::Identity(n, n);
    MatrixXd A1(n, n), A2(n, n), T(n, n);
    VectorXd p(n), s(n), y(n), gNew(n);

    // First trial step of about unit length: pretend the previous value was f0 + ‖g0‖/2.
    double fPrevious = fx + std::sqrt(dot(g, g)) / 2.0;
    double gnorm = maxAbs(g);
    int k = 0;
    bool precisionLoss = false;

    while (gnorm > params.gradientTolerance && k < maxIterations) {
        for (Index i = 0; i < n; ++i) {
            double t = 0.0;
            for (Index j = 0; j < n; ++j) t += H(i, j) * g[j];
            p[i] = -t;
        }
        const StepResult step = lineSearch.search(x, p, g, fx, fPrevious);
        if (!step.found) {
            precisionLoss = true;
            break;
        }
        fPrevious = fx;
        fx = step.f;
        for (Index i = 0; i < n; ++i) {
            s[i] = step.alpha * p[i];
            x[i] = x[i] + s[i];
        }
        gNew = step.hasGradient ? lineSearch.gradient() : objective.gradient(x);
        y = gNew - g;
        g = gNew;
        ++k;
        gnorm = maxAbs(g);
        if (gnorm <= params.gradientTolerance) break;
        const double stepLength = step.alpha * std::sqrt(dot(p, p));
        if (stepLength <= params.xrtol * (params.xrtol + std::sqrt(dot(x, x)))) break;
        if (!std::isfinite(fx)) {
            precisionLoss = true;
            break;
        }
        updateInverseHessian(H, s, y, params.rhoWhenCurvatureZero, A1, A2, T);
    }

    BfgsResult result;
    result.x = x;
    result.f = fx;
    result.g = g;
    result.Hinv = H;
    result.iterations = k;
    result.evaluations = objective.evaluations;
    result.gradientEvaluations = objective.gradientEvaluations;
    if (precisionLoss)
        result.status = BfgsStatus::PrecisionLoss;
    else if (k >= maxIterations)
        result.status = BfgsStatus::MaxIterations;
    else if (std::isnan(gnorm) || std::isnan(fx) || x.hasNaN())
        result.status = BfgsStatus::NaNResult;
    else
        result.status = BfgsStatus::Converged;
    return result;
}

}  // namespace kv
