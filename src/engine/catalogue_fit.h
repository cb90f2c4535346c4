// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Any catalogue model × shift function fitted by the one least-squares driver (lsq.h), the
// comparison of several by AICc, and the check of a shift function against free shifts.
//
// Residuals: log10 |E*| measured − predicted (log10 psi) on every row; for a model that gives
// its own phase angle (2S2P1D) also (φ measured − φ predicted)/ln 10 with φ in radians on every
// row with a measured phase angle: the real and imaginary parts of log10 E* = log10|E*| + iφ/ln 10,
// so a decade of modulus weighs as 132° of phase angle (one radian weighs 0.434 decades).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "Arrenius.h"
#include "catalogue.h"

namespace kv {

// A parameter held at a given value, not fitted (WLF's C1 and C2 given).
struct HeldParameter {
    std::string key;
    double value = 0.0;
};

struct CatalogueFit {
    std::string model, shift;              // catalogue keys
    std::vector<ParameterSpec> parameters;  // the model's, then the shift function's
    std::size_t modelCount = 0;             // how many of them are the model's
    std::vector<double> values;             // as fitted (held ones at their given value)
    std::vector<bool> held;                 // given, not fitted
    int p = 0;                              // fitted parameters
    std::size_t n = 0;                      // |E*| residuals (data rows)
    std::size_t nPhase = 0;                 // phase-angle residuals (2S2P1D)
    double S = 0.0;                         // sum of squares of every residual
    double SE = 0.0;                        // of the log10 |E*| residuals alone
    Statistics stats;                       // AASHTO R 62 on the |E*| residuals (n − p)
    bool flagR2 = false, flagSeSy = false;  // outside the AASHTO R 62 limits
    // AICc on the |E*| residuals: n ln(SE/n) + 2k + 2k(k + 1)/(n − k − 1) with k = p + 1 (the
    // residual variance counts); NaN where n ≤ k + 1.
    double aicc = 0.0;
    bool converged = false;
    int iterations = 0, starts = 0;
    std::vector<std::string> atBound;  // fitted parameters held at a bound
    // (JᵀJ)⁻¹ over the fitted parameters not held at a bound (covarianceColumns: their indices in
    // `parameters`), in their own units; empty when singular or when every one is at a bound.
    // A parameter at its bound is not free to move there, so it is held, as a given one is.
    Eigen::MatrixXd jtjInverse;
    std::vector<int> covarianceColumns;
    std::vector<double> logAT;  // log10 aT at each tested temperature (FitData::temps)
};

// Throws ComputationError for an unknown key, a held key the entry has not, or data that give
// no finite fit.
CatalogueFit fitCatalogue(const FitData& d, std::string_view model, std::string_view shift,
                          const std::vector<HeldParameter>& held = {});

// log10 aT at T (K) and log10 |E*| (psi) at T and f (Hz) of a fit.
double fittedLogAT(const CatalogueFit& fit, const FitData& d, double TK);
double fittedLogModulus(const CatalogueFit& fit, const FitData& d, double TK, double f);
// The phase angle (degrees) at reduced frequency fr (Hz, at Tref): the model's own, or
// 90° × d log10|E*| / d log10 fr for a model of |E*| alone.
double fittedPhaseDeg(const CatalogueFit& fit, double fr);
// The model's own complex modulus at Tref over reduced frequencies from frLow to frHigh (Hz),
// `points` of them evenly spaced in log10 fr: log10 |E*| (psi) and the phase angle (degrees), for
// the phase-angle master curve, the Black-space and the Cole-Cole curves. Empty for a model of
// |E*| alone, which has no phase angle of its own.
struct ModelCurves {
    std::vector<double> fr, logE, phaseDeg;
};
ModelCurves modelCurves(const CatalogueFit& fit, double frLow, double frHigh, int points);
// ∂ log10 |E*| / ∂ parameter (every one of fit.parameters, held ones included) at T (K) and
// f (Hz), from the catalogue's analytic derivatives of the model and the shift function.
std::vector<double> fittedLogModulusGradient(const CatalogueFit& fit, const FitData& d, double TK, double f);

// Where a shift function departs most from the free shifts at a tested temperature.
inline constexpr double kFreeShiftThreshold = 0.3;  // decades of aT
struct FreeShiftCheck {
    double maxDiff = 0.0;       // decades
    double temperatureK = 0.0;  // where it occurs
    std::size_t temperatureIndex = 0;  // that temperature in FitData::temps
    double threshold = kFreeShiftThreshold;
    bool warn = false;          // maxDiff > threshold
};
// logAT: the shift function's log10 aT at each tested temperature (FitData::temps).
FreeShiftCheck freeShiftCheck(const std::vector<double>& logAT, const CatalogueFit& free, const FitData& d);
// A tested temperature as the data give it, °F (the first row tested there).
double testedTemperatureF(const std::vector<std::array<double, 3>>& data, const FitData& d, std::size_t index);

struct CompareRow {
    std::string model, shift;
    std::optional<CatalogueFit> fit;          // nullopt when the fit failed
    std::optional<FreeShiftCheck> freeCheck;  // nullopt without a free-shift fit of the model
    std::string error;                        // why the fit or the free-shift fit failed
};
// Every model × shift named (all when empty), ranked by AICc (lowest first; failed fits
// last, in catalogue order). Throws ComputationError for an unknown key.
std::vector<CompareRow> compareFits(const FitData& d, std::vector<std::string> modelKeys = {},
                                    std::vector<std::string> shiftKeys = {});

}  // namespace kv
