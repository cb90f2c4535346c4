// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "elementary.h"
#include "lsq.h"
#include "solve.h"

namespace kv {
namespace {

// Fits a model of log10 |E*| together with a temperature shift function to measured rows by
// bounded least squares, then judges, evaluates and ranks the results. A fit runs from a combined
// parameter vector, the model's parameters first and the shift's after them, through a grid of
// starts to the lowest sum of squares, a second try at bounds, and a canonical ordering. The
// finished fit carries its keys and that same vector, so the evaluation functions look the entries
// up again and split the values at modelCount. The free-shift check then refits one shift per test
// temperature with the model's parameters frozen, and the comparison repeats fit and check over
// many pairs of keys.
constexpr double kLn10 = 2.302585092994045684;
constexpr double kRadPerDeg = 0.017453292519943295;
constexpr double kDegPerRad = 57.295779513082320877;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns a failed lookup into an exception, so callers can use the reference without a null test.
const ModelEntry& modelOf(std::string_view key) {
    if (const ModelEntry* m = findModel(key)) return *m;
    throw ComputationError(Reason::UnknownModel);
}
const ShiftEntry& shiftOf(std::string_view key) {
    if (const ShiftEntry* s = findShift(key)) return *s;
    throw ComputationError(Reason::UnknownShift);
}

// The least-squares problem of one model × shift function over the data (see lsq.h).
struct CatalogueProblem {
    // The data and both catalogue entries are held by reference and must outlive the problem.
    CatalogueProblem(const FitData& data, const ModelEntry& model, const ShiftEntry& shift)
        : d(data), m(model), s(shift), specs(model.parameters(data)) {
        // Taken before the shift's specs are appended, because this count is the offset at which
        // the shift's parameters begin.
        mp = specs.size();
        const auto shiftSpecs = shift.parameters(data);
        specs.insert(specs.end(), shiftSpecs.begin(), shiftSpecs.end());
        p = static_cast<int>(specs.size());
        // Rows with a non-finite phase angle are left out here, so each index in phaseRows adds
        // exactly one extra residual after the |E*| ones.
        if (m.phase)
            for (std::size_t i = 0; i < d.rows(); ++i)
                if (std::isfinite(d.phase[i])) phaseRows.push_back(i);
        dm.resize(mp);
        ds.resize(specs.size() - mp);
    }

    const FitData& d;
    const ModelEntry& m;
    const ShiftEntry& s;
    std::vector<ParameterSpec> specs;
    std::size_t mp = 0;  // the model's parameters come first
    int p = 0;
    std::vector<std::size_t> phaseRows;
    // Written from const methods, so one problem object must not be evaluated by two threads at
    // once.
    mutable std::vector<double> dm, ds;  // per-row scratch: ∂ model, ∂ log aT

    std::size_t rows() const { return d.rows() + phaseRows.size(); }
    Eigen::VectorXd solverScale() const {
        Eigen::VectorXd out(p);
        for (int j = 0; j < p; ++j) out[j] = specs[static_cast<std::size_t>(j)].scale;
        return out;
    }

    // One row's model value (log10 |E*| or phase angle) and, with J, its row of −∂/∂P.
    template <class Value>
    double row(Value value, const double* P, std::size_t i, Eigen::MatrixXd* J, Eigen::Index k) const {
        const bool wantJ = J != nullptr;
        // The shift is added to the log frequency, giving the reduced frequency at which the model
        // is read. Null derivative buffers mean that only values are wanted.
        const double x = d.logf[i] + s.logAT(d, P + mp, d.TK[i], d.testOf[i], wantJ ? ds.data() : nullptr);
        double dx = 0.0;
        const double v = value(P, x, wantJ ? dm.data() : nullptr, &dx);
        if (wantJ) {
            for (std::size_t j = 0; j < mp; ++j) J->coeffRef(k, static_cast<Eigen::Index>(j)) = -dm[j];
            // The shift's parameters act only through x, so the chain rule multiplies their
            // derivatives by the model's slope dx. The minus sign comes from the residual being
            // measured minus predicted.
            for (std::size_t j = 0; j < ds.size(); ++j)
                J->coeffRef(k, static_cast<Eigen::Index>(mp + j)) = -dx * ds[j];
        }
        return v;
    }

    // Fills r with the |E*| residuals first and the phase ones after them, an order statistics()
    // relies on. Neither r nor J is resized here: the caller provides rows() entries, and rows()
    // by p when J is given.
    void residuals(const Eigen::VectorXd& P, Eigen::VectorXd& r, Eigen::MatrixXd* J) const {
        const std::size_t n = d.rows();
        for (std::size_t i = 0; i < n; ++i) {
            const auto k = static_cast<Eigen::Index>(i);
            r[k] = d.logE[i] - row(m.logModulus, P.data(), i, J, k);
        }
        for (std::size_t q = 0; q < phaseRows.size(); ++q) {
            const std::size_t i = phaseRows[q];
            const auto k = static_cast<Eigen::Index>(n + q);
            // Dividing radians by ln 10 puts phase on the scale of decades: a miss of 1° is
            // 0.01745 rad, which counts as about 0.0076.
            r[k] = (d.phase[i] * kRadPerDeg - row(m.phase, P.data(), i, J, k)) / kLn10;
            // row() wrote the derivatives of the unscaled angle, so they need the same division as
            // the residual or the gradient would not match S.
            if (J) J->row(k) /= kLn10;
        }
    }
};

// Every shift start, each with the model's starts read under it.
std::vector<Eigen::VectorXd> startsOf(const CatalogueProblem& pb, const std::vector<HeldParameter>& held) {
    std::vector<Eigen::VectorXd> out;
    for (const auto& sp : pb.s.starts(pb.d)) {
        std::vector<double> x(pb.d.rows());
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = pb.d.logf[i] + pb.s.logAT(pb.d, sp.data(), pb.d.TK[i], pb.d.testOf[i], nullptr);
        // The model's starts depend on the reduced frequencies, so they are read again for each
        // shift start. With 3 shift starts giving 2 model starts each, 6 vectors come out.
        for (const auto& mstart : pb.m.starts(pb.d, x)) {
            Eigen::VectorXd P(pb.p);
            for (std::size_t j = 0; j < pb.mp; ++j) P[static_cast<Eigen::Index>(j)] = mstart[j];
            for (std::size_t j = 0; j < sp.size(); ++j) P[static_cast<Eigen::Index>(pb.mp + j)] = sp[j];
            // Held values are written last, over whatever the starts supplied, so every start
            // already carries them.
            for (const auto& h : held)
                for (int j = 0; j < pb.p; ++j)
                    if (pb.specs[static_cast<std::size_t>(j)].key == h.key) P[j] = h.value;
            out.push_back(P);
        }
    }
    return out;
}

lsq::Box boxOf(const CatalogueProblem& pb, const std::vector<HeldParameter>& held) {
    lsq::Box b{Eigen::VectorXd(pb.p), Eigen::VectorXd(pb.p)};
    for (int j = 0; j < pb.p; ++j) {
        b.lo[j] = pb.specs[static_cast<std::size_t>(j)].lo;
        b.hi[j] = pb.specs[static_cast<std::size_t>(j)].hi;
        // A given value outside the physical box is the user's: the box takes it in.
        for (const auto& h : held)
            if (pb.specs[static_cast<std::size_t>(j)].key == h.key) {
                // With a box of 0 to 10 and a held value of 12, the range becomes 0 to 12; a held
                // value within the box changes nothing.
                b.lo[j] = std::min(b.lo[j], h.value);
                b.hi[j] = std::max(b.hi[j], h.value);
            }
    }
    return b;
}

// A best fit whose polishing ran out of evaluations may be creeping along a long curved valley
// towards a bound, as 2S2P1D's towards its glassy modulus on data far from the glassy state
// (the measured public_cardenas_ampt with second-order polynomial or free shifts: S 0.0613767
// and 0.0613909 after polishing, 0.0613741 at the bound, which thousands of evaluations more
// only approach). Each parameter still inside the box is then tried held at the bound its
// descent points to, the others fitted again (the bound released if S falls inward), and the
// lowest S kept.
void tryBoundsAhead(const CatalogueProblem& pb, const lsq::Box& box, lsq::Candidate& best,
                    const std::vector<bool>& fixed) {
    if (best.converged) return;
    lsq::Solver<CatalogueProblem> solver(pb, box);
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    Eigen::MatrixXd J(static_cast<Eigen::Index>(pb.rows()), pb.p);
    pb.residuals(best.P, r, &J);
    const Eigen::VectorXd descent = -(J.transpose() * r);  // J = ∂r/∂P: −Jᵀr = −½ ∂S/∂P
    // Each trial sets out from this copy, not from an improvement found earlier in the loop,
    // because the descent directions were computed at this point.
    const lsq::Candidate from = best;
    for (int j = 0; j < pb.p; ++j) {
        const auto k = static_cast<std::size_t>(j);
        // Given parameters, those already at a bound and those with no slope have no bound ahead
        // of them to try.
        if (fixed[k] || from.atBound[k] || descent[j] == 0.0) continue;
        const double bound = descent[j] > 0.0 ? box.hi[j] : box.lo[j];
        if (!std::isfinite(bound)) continue;
        Eigen::VectorXd P = from.P;
        P[j] = bound;
        // Parameters that were at a bound start the trial there too, with this one added to them.
        std::vector<bool> held = from.atBound;
        held[k] = true;
        lsq::Candidate next = lsq::fitFrom(pb, box, solver, P, held, fixed);
        // A NaN sum compares false, so a failed trial can't replace the best fit.
        if (next.S < best.S) {
            // The kept candidate reports the work that led to it as well as its own; the
            // iterations of rejected trials are not counted.
            next.iterations += from.iterations;
            best = std::move(next);
        }
    }
}

// The model in its canonical form; a swap of the first two parameters swaps their bound marks.
void orient(const ModelEntry& m, lsq::Candidate& c) {
    if (!m.orient) return;
    // A swap is recognised by the first value changing. Values (5, 1) with marks (true, false)
    // become (1, 5) with marks (false, true), so each mark stays with its value.
    const double first = c.P[0];
    m.orient(c.P.data());
    if (c.P[0] != first) {
        const bool low = c.atBound[0];
        c.atBound[0] = c.atBound[1];
        c.atBound[1] = low;
    }
}

// Needs f.n and f.p already set, and r in the order residuals() gives it. The goodness figures use
// the |E*| part alone, while S also takes in the phase rows.
void statistics(CatalogueFit& f, const CatalogueProblem& pb, const Eigen::VectorXd& r) {
    const std::size_t n = f.n, p = static_cast<std::size_t>(f.p);
    f.SE = r.head(static_cast<Eigen::Index>(n)).squaredNorm();
    f.S = r.squaredNorm();
    double mean = 0.0, dev2 = 0.0;
    for (double v : pb.d.logE) mean += v;
    mean /= static_cast<double>(n);
    for (double v : pb.d.logE) dev2 += (v - mean) * (v - mean);
    f.stats = {kNaN, kNaN};
    // Without more rows than fitted parameters there are no degrees of freedom to divide by, and
    // both figures stay NaN.
    if (n > p) {
        // AASHTO R 62, as calculoR2: Se at n − p, Sy at n − 1, R² = 1 − ((n − p)/(n − 1))(Se/Sy)².
        const double Se = std::sqrt(f.SE / static_cast<double>(n - p));
        const double Sy = std::sqrt(dev2 / static_cast<double>(n - 1));
        // Measurements that barely vary would make the ratio meaningless, so it is marked as such
        // instead of being computed.
        if (Sy <= kNoVariationSy) {
            f.stats.noVariation = true;
        } else {
            const double ratio = Se / Sy;
            // With n = 30, p = 6 and Se/Sy = 0.1, R² is 1 − 24/29 × 0.01, about 0.9917.
            f.stats = {1.0 - static_cast<double>(n - p) / static_cast<double>(n - 1) * ratio * ratio, ratio};
        }
    }
    // Written as negated comparisons so that a NaN statistic raises the flag; the plain opposite
    // comparison would let it pass.
    f.flagR2 = !(f.stats.R2 > kR2Limit);
    f.flagSeSy = !(f.stats.SeSy <= kSeSyLimit);
    const double k = static_cast<double>(p + 1), nn = static_cast<double>(n);
    // With n = 30 and p = 6, k is 7 and the two penalty terms are 14 and 112/22, about 5.09. The
    // guards keep the last denominator positive and avoid the logarithm of zero.
    f.aicc = nn > k + 1.0 && f.SE > 0.0 ? nn * kv::log(f.SE / nn) + 2.0 * k + 2.0 * k * (k + 1.0) / (nn - k - 1.0)
                                        : kNaN;
}

}  // namespace

CatalogueFit fitCatalogue(const FitData& d, std::string_view modelKey, std::string_view shiftKey,
                          const std::vector<HeldParameter>& held) {
    const ModelEntry& m = modelOf(modelKey);
    const ShiftEntry& s = shiftOf(shiftKey);
    const CatalogueProblem pb(d, m, s);
    std::vector<bool> fixed(static_cast<std::size_t>(pb.p), false);
    for (const auto& h : held) {
        bool found = false;
        for (std::size_t j = 0; j < pb.specs.size(); ++j)
            if (pb.specs[j].key == h.key) fixed[j] = found = true;
        // A held key that matches neither the model nor the shift is rejected, as is a non-finite
        // value, before either can reach the box or the starts.
        if (!found || !std::isfinite(h.value))
            throw ComputationError(Reason::HeldParameterInvalid);
    }
    const lsq::Box box = boxOf(pb, held);
    int run = 0;
    lsq::Candidate best = lsq::bestOf(pb, box, startsOf(pb, held), run, fixed);
    if (!std::isfinite(best.S))
        throw ComputationError(Reason::NoFiniteStart);
    // The bound trials come before the reordering, and everything copied into the result below
    // comes after it, so values and bound marks agree.
    tryBoundsAhead(pb, box, best, fixed);
    orient(m, best);

    CatalogueFit f;
    f.model = std::string(modelKey);
    f.shift = std::string(shiftKey);
    f.parameters = pb.specs;
    f.modelCount = pb.mp;
    f.values.assign(best.P.data(), best.P.data() + best.P.size());
    f.held = fixed;
    // Parameters that ended at a bound still count as fitted here, though they get no covariance
    // column below.
    f.p = static_cast<int>(std::count(fixed.begin(), fixed.end(), false));
    f.n = d.rows();
    f.nPhase = pb.phaseRows.size();
    f.converged = best.converged;
    f.iterations = best.iterations;
    f.starts = run;
    std::vector<int> fitted;
    for (int j = 0; j < pb.p; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (fixed[k]) continue;
        fitted.push_back(j);
        if (best.atBound[k]) f.atBound.push_back(pb.specs[k].key);
    }
    // Residuals are evaluated again at the final, reordered parameters, so the statistics describe
    // exactly the values that are returned.
    Eigen::VectorXd r(static_cast<Eigen::Index>(pb.rows()));
    pb.residuals(best.P, r, nullptr);
    if (!r.allFinite()) throw ComputationError(Reason::FitNotFinite);
    statistics(f, pb, r);
    for (int j : fitted)
        if (!best.atBound[static_cast<std::size_t>(j)]) f.covarianceColumns.push_back(j);
    if (!f.covarianceColumns.empty())
        f.jtjInverse = lsq::jtjInverse<ComputationError>(pb, best.P, f.covarianceColumns);
    std::vector<double> rowLogAT(d.rows());
    // fittedRowLogAT reads the shift key, the values and modelCount from f, so those must be
    // filled in before this loop.
    for (std::size_t i = 0; i < d.rows(); ++i) rowLogAT[i] = fittedRowLogAT(f, d, i);
    for (const TestTemperature& t : d.tests) f.logAT.push_back(exactMean(rowLogAT, t.rows));
    return f;
}

// Passes kNoTest in place of a test index, since the temperature belongs to no data row;
// fittedRowLogAT passes the row's own index instead.
double fittedLogAT(const CatalogueFit& fit, const FitData& d, double TK) {
    // + 0.0: log10 aT at Tref is 0, never the −0 of −C1 × 0 / C2.
    return shiftOf(fit.shift).logAT(d, fit.values.data() + fit.modelCount, TK, kNoTest, nullptr) + 0.0;
}

double fittedLogModulus(const CatalogueFit& fit, const FitData& d, double TK, double f) {
    const double x = kv::log10(f) + fittedLogAT(fit, d, TK);
    return modelOf(fit.model).logModulus(fit.values.data(), x, nullptr, nullptr);
}

double fittedRowLogAT(const CatalogueFit& fit, const FitData& d, std::size_t i) {
    return shiftOf(fit.shift).logAT(d, fit.values.data() + fit.modelCount, d.TK[i], d.testOf[i], nullptr) + 0.0;
}

double fittedRowLogModulus(const CatalogueFit& fit, const FitData& d, std::size_t i) {
    const double x = d.logf[i] + fittedRowLogAT(fit, d, i);
    return modelOf(fit.model).logModulus(fit.values.data(), x, nullptr, nullptr);
}

double fittedPhaseDeg(const CatalogueFit& fit, double fr) {
    const ModelEntry& m = modelOf(fit.model);
    const double x = kv::log10(fr);
    if (m.phase) return m.phase(fit.values.data(), x, nullptr, nullptr) * kDegPerRad;
    // The parameter derivatives collected here are discarded; only the slope dx is used. A slope
    // of 0.3 gives 27°.
    std::vector<double> dp(fit.modelCount);
    double dx = 0.0;
    m.logModulus(fit.values.data(), x, dp.data(), &dx);
    return 90.0 * dx;
}

ModelCurves modelCurves(const CatalogueFit& fit, double frLow, double frHigh, int points) {
    ModelCurves c;
    const ModelEntry& m = modelOf(fit.model);
    // The negated comparisons also turn away NaN limits. At least two points are needed because
    // the spacing divides by points − 1.
    if (!m.phase || points < 2 || !(frLow > 0.0) || !(frHigh > frLow) || !std::isfinite(frHigh)) return c;
    const double a = kv::log10(frLow), b = kv::log10(frHigh);
    for (int k = 0; k < points; ++k) {
        // From 0.01 to 100 Hz with 5 points, x takes the values −2, −1, 0, 1 and 2.
        const double x = a + (b - a) * k / (points - 1);
        const double logE = m.logModulus(fit.values.data(), x, nullptr, nullptr);
        const double phase = m.phase(fit.values.data(), x, nullptr, nullptr) * kDegPerRad;
        // A point is dropped from all three vectors together, so they stay the same length but may
        // hold fewer than `points` entries.
        if (!std::isfinite(logE) || !std::isfinite(phase)) continue;
        c.fr.push_back(kv::pow(10.0, x));
        c.logE.push_back(logE);
        c.phaseDeg.push_back(phase);
    }
    return c;
}

std::vector<double> fittedLogModulusGradient(const CatalogueFit& fit, const FitData& d, double TK, double f) {
    const ModelEntry& m = modelOf(fit.model);
    std::vector<double> g(fit.values.size(), 0.0);
    const double* shiftP = fit.values.data() + fit.modelCount;
    // Runs before the model because x needs the shift; its derivatives go straight into the tail
    // of g.
    const double x = kv::log10(f) + shiftOf(fit.shift).logAT(d, shiftP, TK, kNoTest, g.data() + fit.modelCount);
    double dx = 0.0;
    m.logModulus(fit.values.data(), x, g.data(), &dx);
    // The shift function's parameters move log10 |E*| through x = log10 f + log10 aT.
    for (std::size_t j = fit.modelCount; j < g.size(); ++j) g[j] *= dx;
    return g;
}

namespace {

// One test temperature's rows as a function of its shift s (decades): the residuals of the fit
// with the model's parameters held, and their derivatives in s.
struct OneShift {
    const FitData& d;
    const ModelEntry& m;
    const double* p;
    const std::vector<std::size_t>& rows;
    // Scratch for the model's parameter derivatives, which are not used; it must have room for one
    // per model parameter.
    mutable std::vector<double> dp;

    // S(s) and, with grad, Σ r ∂r/∂s in *g and Σ (∂r/∂s)² in *h.
    double sum(double s, double* g = nullptr, double* h = nullptr) const {
        double S = 0.0, G = 0.0, H = 0.0;
        const auto add = [&](double r, double dr) {
            S += r * r;
            G += r * dr;
            H += dr * dr;
        };
        for (std::size_t i : rows) {
            const double x = d.logf[i] + s;
            double dx = 0.0;
            const double r = d.logE[i] - m.logModulus(p, x, dp.data(), &dx);
            // The shift adds directly to x, so the derivative of the residual in s is just minus
            // the model's slope.
            add(r, -dx);
            if (m.phase && std::isfinite(d.phase[i])) {
                const double phi = m.phase(p, x, dp.data(), &dx);
                // Uses the same ln 10 scaling as CatalogueProblem, so the free shift minimises the
                // same kind of sum as the full fit.
                add((d.phase[i] * kRadPerDeg - phi) / kLn10, -dx / kLn10);
            }
        }
        if (g) *g = G;
        if (h) *h = H;
        return S;
    }
};

constexpr double kFreeShiftBound = 30.0;  // decades, as the free shifts' box
constexpr int kShiftIterations = 60;
constexpr int kStepHalvings = 40;

// Gauss–Newton on the one shift from `start`, each step halved until S falls; stops when a step
// no longer moves s (relative 1e-12) or no longer lowers S. NaN when S is not finite.
double fitOneShift(const OneShift& f, double start) {
    double s = std::clamp(start, -kFreeShiftBound, kFreeShiftBound);
    double g = 0.0, h = 0.0;
    double S = f.sum(s, &g, &h);
    if (!std::isfinite(S)) return kNaN;
    // A zero h means the curve is flat at these rows; the loop then ends without dividing by it
    // and the current shift is returned.
    for (int k = 0; k < kShiftIterations && h > 0.0 && std::isfinite(g) && std::isfinite(h); ++k) {
        double step = -g / h;
        double next = s, Snext = S;
        for (int halving = 0; halving < kStepHalvings; ++halving, step *= 0.5) {
            next = std::clamp(s + step, -kFreeShiftBound, kFreeShiftBound);
            Snext = f.sum(next);
            // A NaN sum fails this test as well, so a step into a region without finite values is
            // shortened too.
            if (Snext <= S) break;
        }
        // When no halving helped, s is still the last accepted shift and S its sum.
        if (!(Snext <= S)) break;
        const bool still = std::fabs(next - s) <= 1e-12 * (1.0 + std::fabs(s));
        s = next;
        S = f.sum(s, &g, &h);
        if (still || !std::isfinite(S)) break;
    }
    return std::isfinite(S) ? s : kNaN;
}

}  // namespace

FreeShiftCheck freeShiftCheck(const FitData& d, std::string_view model, const double* modelParameters,
                              const std::vector<double>& rowLogAT) {
    const ModelEntry& m = modelOf(model);
    FreeShiftCheck c;
    // NaN makes the first finite difference pass the test `!(diff <= c.maxDiff)`. Differences of
    // 0.1, 0.35 and 0.35 then leave 0.35 with the index of the second test, as a tie doesn't
    // replace it.
    c.maxDiff = kNaN;
    for (std::size_t t = 0; t < d.tests.size(); ++t) {
        const TestTemperature& test = d.tests[t];
        TestShift ts;
        ts.logAT = exactMean(rowLogAT, test.rows);
        ts.freeShift = kNaN;
        if (test.frequencies < 2) {
            ts.why = NoFreeShift::OneFrequency;
        } else {
            const OneShift f{d, m, modelParameters, test.rows, std::vector<double>(m.parameters(d).size())};
            // The search starts at the shift being checked, so it looks for the minimum reached
            // from there.
            ts.freeShift = fitOneShift(f, ts.logAT);
            if (!std::isfinite(ts.freeShift)) ts.why = NoFreeShift::NotFinite;
        }
        const double diff = std::fabs(ts.logAT - ts.freeShift);
        if (std::isfinite(diff) && !(diff <= c.maxDiff)) {
            c.maxDiff = diff;
            c.temperatureK = d.testK[t];
            c.temperatureIndex = t;
        }
        // Added even when there is no free shift, which keeps this vector parallel to d.tests.
        c.tests.push_back(ts);
    }
    // If no test gave a free shift, maxDiff is still NaN and the comparison is false, so there is
    // no warning.
    c.warn = c.maxDiff > c.threshold;
    return c;
}

FreeShiftCheck freeShiftCheck(const FitData& d, const CatalogueFit& fit) {
    std::vector<double> rowLogAT(d.rows());
    for (std::size_t i = 0; i < d.rows(); ++i) rowLogAT[i] = fittedRowLogAT(fit, d, i);
    return freeShiftCheck(d, fit.model, fit.values.data(), rowLogAT);
}

std::string noFreeShiftText(NoFreeShift why) {
    switch (why) {
    case NoFreeShift::None:
        return {};
    case NoFreeShift::OneFrequency:
        return "fewer than two frequencies";
    case NoFreeShift::NotFinite:
        return "no finite free shift";
    }
    return {};
}

// An index past the last test gives NaN.
double testTemperatureF(const FitData& d, std::size_t index) {
    return index < d.tests.size() ? d.tests[index].nominal : kNaN;
}

std::vector<CompareRow> compareFits(const FitData& d, std::vector<std::string> modelKeys,
                                    std::vector<std::string> shiftKeys) {
    if (modelKeys.empty())
        for (const auto& m : models()) modelKeys.emplace_back(m.key);
    if (shiftKeys.empty())
        for (const auto& s : shifts()) shiftKeys.emplace_back(s.key);
    // Called only for the exception: inside the loop an unknown key would be caught and recorded
    // as a failed row.
    for (const auto& k : modelKeys) modelOf(k);
    for (const auto& k : shiftKeys) shiftOf(k);
    std::vector<CompareRow> rows;
    for (const auto& mk : modelKeys) {
        for (const auto& sk : shiftKeys) {
            CompareRow row{mk, sk, std::nullopt, std::nullopt, {}};
            try {
                row.fit = fitCatalogue(d, mk, sk);
                // Should the check throw after a successful fit, the row keeps the fit and also
                // gets the error text.
                row.freeCheck = freeShiftCheck(d, *row.fit);
            } catch (const ComputationError& e) {
                row.error = e.what();
            }
            rows.push_back(std::move(row));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const CompareRow& a, const CompareRow& b) {
        const double x = a.fit ? a.fit->aicc : kNaN, y = b.fit ? b.fit->aicc : kNaN;
        // NaN stands for a failed fit or an undefined AICc and sorts last, so −120, NaN, −150
        // becomes −150, −120, NaN. Two NaNs compare as equal, and the stable sort leaves them in
        // key order.
        if (std::isnan(y)) return !std::isnan(x);
        if (std::isnan(x)) return false;
        return x < y;
    });
    return rows;
}

}  // namespace kv
