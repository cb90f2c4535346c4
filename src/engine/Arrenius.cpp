// SPDX-License-Identifier: GPL-3.0-or-later
#include "Arrenius.h"

#include "bfgs.h"
#include "elementary.h"
#include "vexp.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

// The objective is evaluated in the operation order of the NumPy array expression that the
// reference fits (SciPy's BFGS) evaluate: element by element, then NumPy's pairwise sum. With
// the same exp and log10 the minimiser then walks the same path to the last bit and stops at
// the same iteration; the Arrhenius fit is flat enough along dEa that anything less shows up
// in its second decimal.

// The row loops of the objective are also compiled for AVX-512 and AVX2 and picked at run
// time. They are plain IEEE additions, multiplications and divisions (no fused multiply-add:
// the engine is compiled with -ffp-contract=off), so every version gives the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define KV_ROW_LOOP __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KV_ROW_LOOP
#endif

namespace kv {
namespace {

// NumPy's summation: eight partial sums over blocks of up to 128 values; longer runs are
// split in halves at a multiple of 8.
KV_ROW_LOOP double pairwiseSum(const double* a, std::size_t n) {
    if (n < 8) {
        double s = 0.0;
        for (std::size_t i = 0; i < n; ++i) s += a[i];
        return s;
    }
    if (n <= 128) {
        double r[8];
        for (int j = 0; j < 8; ++j) r[j] = a[j];
        std::size_t i = 8;
        for (; i < n - (n % 8); i += 8)
            for (int j = 0; j < 8; ++j) r[j] += a[i + j];
        double s = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
        for (; i < n; ++i) s += a[i];
        return s;
    }
    std::size_t half = n / 2;
    half -= half % 8;
    return pairwiseSum(a, half) + pairwiseSum(a + half, n - half);
}

double sum(const std::vector<double>& v) { return 0.0 + pairwiseSum(v.data(), v.size()); }

// °F → K: the sum first, then / 1.8.
double toKelvin(double fahrenheit) { return (fahrenheit + kRankineOffset) / kRankinePerKelvin; }

// The sigmoid in log10 psi, given e = exp(beta + gamma × log10 ωr).
double sigmoid(const Theta& th, double e) { return th[0] + (th[1] - th[0]) / (1.0 + e); }

// What the objective needs from the data, computed once per fit: log10 of the moduli in psi,
// log10 of the frequencies (Hz) and, per shift, the θ-free part of log10 ωr.
struct PreparedData {
    std::vector<double> logE;  // log10 |E*| (psi)
    std::vector<double> logf;  // log10 f (Hz)
    std::vector<double> x;     // Arrhenius: 1/TK − 1/TrefK (1/K); WLF: log10 ωr (Hz)
};

PreparedData prepare(const DataMatrix& data) {
    PreparedData p;
    const std::size_t n = data.size();
    p.logE.resize(n);
    p.logf.resize(n);
    p.x.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        p.logE[i] = kv::log10(data[i][2] * 1000.0);
        p.logf[i] = kv::log10(data[i][1]);
    }
    return p;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// exp's arguments beta + gamma (log10 f + (dEa / 19.14714) x) (Arrhenius, c = dEa / 19.14714)
// or beta + gamma x (WLF, logf null).
KV_ROW_LOOP void exponentArguments(const double* logf, const double* x, double beta, double gamma, double c,
                                   double* out, std::size_t n) {
    if (logf) {
        for (std::size_t i = 0; i < n; ++i) out[i] = beta + gamma * (logf[i] + c * x[i]);
    } else {
        for (std::size_t i = 0; i < n; ++i) out[i] = beta + gamma * x[i];
    }
}

// (log10 E − (delta + span / (1 + e)))² per row.
KV_ROW_LOOP void squaredResiduals(const double* logE, const double* e, double delta, double span, double* out,
                                  std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const double r = logE[i] - (delta + span / (1.0 + e[i]));
        out[i] = r * r;
    }
}

// S(θ) = Σ (log10 E − model)² over the rows, with log10 ωr = log10 f + log10 aT:
//   Arrhenius: log10 aT = (dEa / 19.14714)(1/TK − 1/TrefK), dEa = θ[4];
//   WLF: log10 aT fixed by C1 and C2 (already in x).
// The exponentials exp(beta + gamma log10 ωr) of the last evaluation are kept: a forward
// difference in delta or max changes none of their arguments, and the same argument gives
// the same exponential, so those quotients cost no exponential at all.
class Objective {
public:
    Objective(PreparedData data, bool arrhenius)
        : d_(std::move(data)), arrhenius_(arrhenius), e_(d_.logE.size()), squares_(d_.logE.size()) {}

    double operator()(const Eigen::VectorXd& th) {
        const double dEa = arrhenius_ ? th[4] : 0.0;
        if (!(valid_ && sameBits(th[2], beta_) && sameBits(th[3], gamma_) && sameBits(dEa, dEa_)))
            exponentials(th[2], th[3], dEa);
        squaredResiduals(d_.logE.data(), e_.data(), th[0], th[1] - th[0], squares_.data(), e_.size());
        return sum(squares_);
    }

private:
    // The arguments first, then their exponentials in one pass of vexp (std::exp to the bit).
    void exponentials(double beta, double gamma, double dEa) {
        const double c = arrhenius_ ? dEa / kArrheniusDivisor : 0.0;
        exponentArguments(arrhenius_ ? d_.logf.data() : nullptr, d_.x.data(), beta, gamma, c, e_.data(),
                          e_.size());
        vexp(e_.data(), e_.data(), e_.size());
        beta_ = beta;
        gamma_ = gamma;
        dEa_ = dEa;
        valid_ = true;
    }

    PreparedData d_;
    bool arrhenius_;
    std::vector<double> e_;
    std::vector<double> squares_;
    bool valid_ = false;
    double beta_ = 0.0, gamma_ = 0.0, dEa_ = 0.0;
};

double wlfLogShift(double TK, double TrefK, double C1, double C2) {
    const double dT = TK - TrefK;
    return (-C1 * dT) / (C2 + dT);
}

FitStop stopOf(const BfgsResult& r) {
    switch (r.status) {
    case BfgsStatus::Converged:
        return FitStop::Converged;
    case BfgsStatus::MaxIterations:
        return FitStop::IterationCap;
    case BfgsStatus::PrecisionLoss:
        return std::isfinite(r.f) ? FitStop::LineSearchFailed : FitStop::NotFinite;
    case BfgsStatus::NaNResult:
        return FitStop::NotFinite;
    }
    return FitStop::NotFinite;
}

// 10^x and e^x that refuse to overflow from a finite argument (an infinite argument gives
// the IEEE limit, as the table always did).
double checkedExp(double x) {
    const double e = kv::exp(x);
    if (std::isinf(e) && std::isfinite(x)) throw ComputationError(Reason::ExponentialOutOfRange);
    return e;
}
double checkedPow10(double x) {
    const double e = kv::pow(10.0, x);
    if (std::isinf(e) && std::isfinite(x)) throw ComputationError(Reason::PowerOfTenOutOfRange);
    return e;
}

}  // namespace

FitReport fitArrhenius(const DataMatrix& data, double Tref) {
    const double trefK = toKelvin(Tref);
    if (trefK == 0.0) throw ComputationError(Reason::ReferenceNoReciprocal);
    PreparedData p = prepare(data);
    const double recipRef = 1.0 / trefK;
    for (std::size_t i = 0; i < data.size(); ++i) p.x[i] = 1.0 / toKelvin(data[i][0]) - recipRef;

    Eigen::VectorXd x0(5);
    for (int i = 0; i < 5; ++i) x0[i] = kStartVector[static_cast<std::size_t>(i)];
    Objective objective(std::move(p), true);
    const BfgsResult r = minimizeBfgs([&objective](const Eigen::VectorXd& th) { return objective(th); }, x0);
    FitReport report;
    for (int i = 0; i < 5; ++i) report.theta[static_cast<std::size_t>(i)] = r.x[i];
    report.iterations = r.iterations;
    report.evaluations = r.evaluations;
    report.stop = stopOf(r);
    return report;
}

FitReport fitWLF(const DataMatrix& data, double Tref, double C1, double C2) {
    const double trefK = toKelvin(Tref);
    PreparedData p = prepare(data);
    for (std::size_t i = 0; i < data.size(); ++i)
        p.x[i] = p.logf[i] + wlfLogShift(toKelvin(data[i][0]), trefK, C1, C2);

    // dEa is not in the WLF objective: its difference quotient is exactly 0, so it never
    // moves. Minimising over the other four with the five-parameter cap (1000) walks the
    // same path and saves one evaluation per gradient.
    BfgsParams params;
    params.maxIterations = params.iterationsPerParameter * static_cast<int>(kStartVector.size());
    Eigen::VectorXd x0(4);
    for (int i = 0; i < 4; ++i) x0[i] = kStartVector[static_cast<std::size_t>(i)];
    Objective objective(std::move(p), false);
    const BfgsResult r =
        minimizeBfgs([&objective](const Eigen::VectorXd& th) { return objective(th); }, x0, params);
    FitReport report;
    for (int i = 0; i < 4; ++i) report.theta[static_cast<std::size_t>(i)] = r.x[i];
    report.theta[4] = kStartVector[4];
    report.iterations = r.iterations;
    report.evaluations = r.evaluations;
    report.stop = stopOf(r);
    return report;
}

FitReport fitCurve(const DataMatrix& data, double Tref, const Shift& shift) {
    switch (shift.method) {
    case ShiftMethod::Arrhenius:
        return fitArrhenius(data, Tref);
    // The reference minimiser has no fitted constants: it keeps the ones given.
    case ShiftMethod::WLF:
    case ShiftMethod::WLFFitted:
        return fitWLF(data, Tref, shift.C1, shift.C2);
    }
    throw ComputationError(Reason::UnknownShift);
}

Theta ajuste_curva2(const DataMatrix& data, double Tref) { return fitArrhenius(data, Tref).theta; }

Theta ajuste_curvaWilli(const DataMatrix& data, double Tref, double C1, double C2) {
    return fitWLF(data, Tref, C1, C2).theta;
}

std::size_t MasterCurveTable::indexOf(std::string_view name) {
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (kColumns[i] == name) return i;
    throw std::out_of_range("no master-curve column named " + std::string(name));
}

std::vector<double> MasterCurveTable::column(std::string_view name) const {
    const std::size_t c = indexOf(name);
    std::vector<double> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(row[c]);
    return out;
}

MasterCurveTable calculoCurvaMaestra(const DataMatrix& data, double Tref, const Theta& theta,
                                     const Shift& shift) {
    const bool wlf = usesWlf(shift.method);
    if (!std::isfinite(Tref)) throw ComputationError(Reason::ReferenceNotFinite);
    if (wlf && !(std::isfinite(shift.C1) && std::isfinite(shift.C2)))
        throw ComputationError(Reason::WlfConstantsNotFinite);
    const double trefK = toKelvin(Tref);
    if (!wlf && trefK == 0.0) throw ComputationError(Reason::ReferenceNoReciprocal);

    MasterCurveTable table;
    table.rows.reserve(data.size());
    for (const DataRow& d : data) {
        const double T = d[0], f = d[1], E = d[2];
        if (!std::isfinite(T) || !std::isfinite(f) || !std::isfinite(E))
            throw ComputationError(Reason::NotFinite);
        if (f <= 0.0) throw ComputationError(Reason::FrequencyNotPositive);
        if (E <= 0.0) throw ComputationError(Reason::ModulusNotPositive);

        const double Epsi = E * 1000.0;
        const double TK = toKelvin(T);
        double loga;
        if (wlf) {
            if (shift.C2 + (TK - trefK) == 0.0)
                throw ComputationError(Reason::WlfPole);
            loga = wlfLogShift(TK, trefK, shift.C1, shift.C2);
        } else {
            if (TK == 0.0) throw ComputationError(Reason::TemperatureNoReciprocal);
            loga = (theta[4] / kArrheniusDivisor) * (1.0 / TK - 1.0 / trefK);
        }
        const double logwr = kv::log10(f) + loga;
        const double logEmed = kv::log10(Epsi);
        const double e = checkedExp(theta[2] + theta[3] * logwr);
        const double logEpred = sigmoid(theta, e);
        const double Epred = checkedPow10(logEpred);
        const double wr = checkedPow10(logwr);
        const double err = logEmed - logEpred;
        table.rows.push_back({T, f, E, Epsi, loga, logwr, logEmed, logEpred, Epred, wr, err * err});
    }
    return table;
}

Statistics calculoR2(const DataMatrix& data, double Tref, const Theta& theta, const Shift& shift) {
    const MasterCurveTable table = calculoCurvaMaestra(data, Tref, theta, shift);
    const std::size_t n = data.size();
    // Fitted parameters: dEa is not fitted under WLF; fitted constants count.
    const std::size_t p = fittedParameterCount(shift.method);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (n <= p) return {nan, nan};

    // AASHTO R 62: Se with n − p degrees of freedom, Sy the sample deviation (n − 1) of
    // log10 |E*|, R² = 1 − ((n − p)/(n − 1))(Se/Sy)².
    const std::vector<double> err2 = table.column("error^2");
    const std::vector<double> logE = table.column("log(Emed)");
    const double Se = std::sqrt(sum(err2) / static_cast<double>(n - p));
    const double mean = sum(logE) / static_cast<double>(n);
    std::vector<double> dev2(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = logE[i] - mean;
        dev2[i] = d * d;
    }
    const double Sy = std::sqrt(sum(dev2) / static_cast<double>(n - 1));
    // Without variation Se/Sy would divide by rounding noise and read as a perfect fit.
    if (Sy <= kNoVariationSy) return {nan, nan, true};
    const double ratio = Se / Sy;
    const double dof = static_cast<double>(n - p) / static_cast<double>(n - 1);
    return {1.0 - dof * (ratio * ratio), ratio};
}

SampledCurve datPlot(const Theta& aprox) {
    SampledCurve c;
    c.xC.reserve(21);
    c.EC.reserve(21);
    for (int k = -10; k <= 10; ++k) {
        const double x = kv::pow(10.0, static_cast<double>(k));
        const double logx = kv::log10(x);
        const double e = kv::exp(aprox[2] + aprox[3] * logx);
        c.xC.push_back(x);
        c.EC.push_back(kv::pow(10.0, sigmoid(aprox, e)));
    }
    return c;
}

double datFrec(const Theta& aprox, double frec) {
    if (!(frec > 0.0)) throw ComputationError(Reason::FrequencyNotAboveZero);
    const double logf = kv::log10(frec);
    return kv::pow(10.0, sigmoid(aprox, kv::exp(aprox[2] + aprox[3] * logf)));
}

}  // namespace kv
