// SPDX-License-Identifier: GPL-3.0-or-later
#include "Arrenius.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "elementary.h"

// Black-space and Cole-Cole data check: a quadratic of the phase angle (degrees) in
// log10 |E*|, a cubic of the loss modulus E2 in the storage modulus E1, both least squares.

namespace kv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerHalfTurn = 180.0;

struct PolyFit {
    Eigen::VectorXd coefficients;  // highest power first
    bool determined = false;       // full rank: enough distinct x for the degree
};

// Least-squares polynomial of the given degree, highest power first.
//
// The basis is the Vandermonde matrix with every column divided by its Euclidean norm: that
// keeps the powers of a modulus in ksi (E1³ ~ 1e10) on one scale. It is also the basis of
// NumPy's polyfit, which engineers compare these curves with: a rank-deficient system (fewer
// distinct x than the degree needs) then gets the same minimum-norm solution, not merely
// some solution. Singular values below n·ε of the largest count as zero.
//
// The degree names the fit in refusals (2: Black space, 3: Cole-Cole): a power that overflows
// a double is refused with its row.
PolyFit polyfit(const std::vector<double>& x, const std::vector<double>& y, int degree) {
    const Eigen::Index n = static_cast<Eigen::Index>(x.size());
    const Eigen::Index m = degree + 1;
    Eigen::MatrixXd V(n, m);
    for (Eigen::Index i = 0; i < n; ++i) {
        double power = 1.0;
        for (Eigen::Index j = m - 1; j >= 0; --j) {
            V(i, j) = power;
            power *= x[static_cast<std::size_t>(i)];
        }
        if (!V.row(i).allFinite())
            throw ComputationError(Reason::CheckPowerOverflows, rowOf(static_cast<std::size_t>(i)),
                                   DataColumn::Modulus, degree);
    }
    Eigen::VectorXd scale = V.colwise().norm().transpose();
    for (Eigen::Index j = 0; j < m; ++j) {
        // The plain norm squares its entries; beyond about 1e154 that overflows, the scaled
        // one does not (and gives the same value to rounding).
        if (!std::isfinite(scale[j])) scale[j] = V.col(j).stableNorm();
        // An all-zero column (every x = 0) carries nothing; leave it as it is.
        if (scale[j] == 0.0) scale[j] = 1.0;
        V.col(j) /= scale[j];
    }
    Eigen::VectorXd rhs(n);
    for (Eigen::Index i = 0; i < n; ++i) rhs[i] = y[static_cast<std::size_t>(i)];

    Eigen::JacobiSVD<Eigen::MatrixXd> svd(V, Eigen::ComputeThinU | Eigen::ComputeThinV);
    if (svd.info() != Eigen::Success)
        throw ComputationError(Reason::CheckFitNoSolution, 0, DataColumn::None, degree);
    svd.setThreshold(static_cast<double>(n) * std::numeric_limits<double>::epsilon());
    PolyFit fit;
    fit.coefficients = svd.solve(rhs).cwiseQuotient(scale);
    if (!fit.coefficients.allFinite())
        throw ComputationError(Reason::CheckPolynomialOverflows, 0, DataColumn::None, degree);
    fit.determined = svd.rank() == m;
    return fit;
}

// Horner's scheme, highest power first.
double polyval(const Eigen::VectorXd& c, double x) {
    double y = 0.0;
    for (Eigen::Index i = 0; i < c.size(); ++i) y = y * x + c[i];
    return y;
}

// n evenly spaced values from the smallest to the largest of v; the last is the largest
// exactly, and a single value stands alone.
std::vector<double> evenSamples(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const std::size_t n = v.size();
    std::vector<double> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = n == 1 ? *lo : *lo + (static_cast<double>(i) * (*hi - *lo)) / static_cast<double>(n - 1);
    if (n > 1) s[n - 1] = *hi;
    return s;
}

Curve sampledFit(const std::vector<double>& x, const std::vector<double>& y, int degree, PolyFit& fit) {
    fit = polyfit(x, y, degree);
    Curve c;
    c.x = evenSamples(x);
    c.y.reserve(c.x.size());
    for (double xi : c.x) c.y.push_back(polyval(fit.coefficients, xi));
    for (std::size_t i = 0; i < c.x.size(); ++i)
        if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i]))
            throw ComputationError(Reason::CheckFitOverflowsBetweenPoints, 0, DataColumn::None, degree);
    return c;
}

// R² of the cubic at the data points, or NaN when E2 does not vary beyond rounding (identical
// rows give 1, 0, -3, NaN or -inf by chance). Deviations are taken relative to the largest
// |E2| so that squaring them cannot overflow.
double cubicR2(const std::vector<double>& E1, const std::vector<double>& E2, const Eigen::VectorXd& cubic) {
    const std::size_t n = E2.size();
    double sum = 0.0, largest = 0.0;
    for (double v : E2) {
        sum += v;
        largest = std::max(largest, std::abs(v));
    }
    const double mean = sum / static_cast<double>(n);
    double widest = 0.0;
    for (double v : E2) widest = std::max(widest, std::abs(v - mean));
    constexpr double kRoundingSpread = 8.0 * std::numeric_limits<double>::epsilon();
    if (!(widest > kRoundingSpread * static_cast<double>(n) * largest)) return std::nan("");
    double ssRes = 0.0, ssTot = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = (E2[i] - polyval(cubic, E1[i])) / largest;
        const double t = (E2[i] - mean) / largest;
        ssRes += r * r;
        ssTot += t * t;
    }
    return 1.0 - ssRes / ssTot;
}

}  // namespace

Comparison grafComp(const RawMatrix& data) {
    if (data.empty()) throw ComputationError(Reason::NoDataRows);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const RawRow& row = data[i];
        if (!std::isfinite(row[2]) || !std::isfinite(row[3]))
            throw ComputationError(Reason::NotFinite, rowOf(i),
                                   std::isfinite(row[2]) ? DataColumn::PhaseAngle : DataColumn::Modulus);
        if (row[2] <= 0.0) throw ComputationError(Reason::ModulusNotPositive, rowOf(i), DataColumn::Modulus);
    }

    Comparison out;
    const std::size_t n = data.size();
    out.LE.reserve(n);
    out.A.reserve(n);
    for (const RawRow& row : data) {
        out.LE.push_back(kv::log10(row[2]));
        out.A.push_back(row[3]);
    }
    out.Ep.reserve(n);
    out.Epp.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double radians = (data[i][3] * kPi) / kDegreesPerHalfTurn;
        out.Ep.push_back(data[i][2] * kv::cos(radians));
        out.Epp.push_back(data[i][2] * kv::sin(radians));
        // A phase angle near the double range has no cosine (its radians overflow).
        if (!std::isfinite(out.Ep.back()) || !std::isfinite(out.Epp.back()))
            throw ComputationError(Reason::PhaseTooLargeForE1E2, rowOf(i), DataColumn::PhaseAngle);
    }

    PolyFit quadratic, cubic;
    out.quadratic = sampledFit(out.LE, out.A, 2, quadratic);
    out.cubic = sampledFit(out.Ep, out.Epp, 3, cubic);

    out.R2 = cubicR2(out.Ep, out.Epp, cubic.coefficients);
    out.spread = quadratic.determined && cubic.determined && !std::isnan(out.R2);
    if (!out.spread) out.R2 = std::nan("");
    return out;
}

}  // namespace kv
