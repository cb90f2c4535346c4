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
    // log10 aT of each test temperature (FitData::tests): the mean of its rows' (a free shift's
    // own value; exactly the shift at the temperature when its rows share one).
    std::vector<double> logAT;
};

// Throws ComputationError for an unknown key, a held key the entry has not, or data that give
// no finite fit.
CatalogueFit fitCatalogue(const FitData& d, std::string_view model, std::string_view shift,
                          const std::vector<HeldParameter>& held = {});

// log10 aT at T (K) and log10 |E*| (psi) at T and f (Hz) of a fit, at a temperature that is no
// row's (Tref, design temperatures: free shifts interpolate there).
double fittedLogAT(const CatalogueFit& fit, const FitData& d, double TK);
double fittedLogModulus(const CatalogueFit& fit, const FitData& d, double TK, double f);
// The same at data row i (its own temperature, or its test temperature's free shift) and its
// own frequency.
double fittedRowLogAT(const CatalogueFit& fit, const FitData& d, std::size_t i);
double fittedRowLogModulus(const CatalogueFit& fit, const FitData& d, std::size_t i);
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

// The check of a fitted shift function against free shifts. With the master curve's shape held
// at the fit being checked, each test temperature's free shift is the one log10 aT that fits
// its own rows best (a one-dimensional least-squares fit: the rows' residuals of the fit, 2S2P1D's
// phase-angle ones included, over that one shift), and it is set against the shift function's
// log10 aT there: the mean of its rows' log10 aT, the shift the fitted curve applies to those
// rows (a row's own temperature under a continuous shift function), which needs no temperature
// of the group's own and is exactly the shift at the test temperature when its rows share one.
// A test temperature with fewer than two frequencies gets no free shift: one frequency can
// always be met by a shift, so it would say nothing.
inline constexpr double kFreeShiftThreshold = 0.3;  // decades of aT
enum class NoFreeShift { None, OneFrequency, NotFinite };
struct TestShift {
    double logAT = 0.0;      // the shift function's (decades)
    double freeShift = 0.0;  // the free shift (decades); NaN when there is none
    NoFreeShift why = NoFreeShift::None;
};
struct FreeShiftCheck {
    double maxDiff = 0.0;              // decades; NaN when no test temperature has a free shift
    double temperatureK = 0.0;         // where it occurs (the test temperature's nominal)
    std::size_t temperatureIndex = 0;  // that test temperature in FitData::tests
    double threshold = kFreeShiftThreshold;
    bool warn = false;                 // maxDiff > threshold
    std::vector<TestShift> tests;      // one per test temperature
};
// The check of a fit of `model` with parameters `modelParameters` whose shift function gives
// each data row rowLogAT (decades).
FreeShiftCheck freeShiftCheck(const FitData& d, std::string_view model, const double* modelParameters,
                              const std::vector<double>& rowLogAT);
// The same for a catalogue fit.
FreeShiftCheck freeShiftCheck(const FitData& d, const CatalogueFit& fit);
// Why a test temperature has no free shift, and why a check has no max_diff (English).
std::string noFreeShiftText(NoFreeShift why);
inline constexpr const char* kNoFreeShiftAnywhere = "no test temperature has two or more frequencies";
// A test temperature's nominal as the data give it, °F.
double testTemperatureF(const FitData& d, std::size_t index);

struct CompareRow {
    std::string model, shift;
    std::optional<CatalogueFit> fit;          // nullopt when the fit failed
    std::optional<FreeShiftCheck> freeCheck;  // with every fit
    std::string error;                        // why the fit failed
};
// Every model × shift named (all when empty), ranked by AICc (lowest first; failed fits
// last, in catalogue order). Throws ComputationError for an unknown key.
std::vector<CompareRow> compareFits(const FitData& d, std::vector<std::string> modelKeys = {},
                                    std::vector<std::string> shiftKeys = {});

}  // namespace kv
