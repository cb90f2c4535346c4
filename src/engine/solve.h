// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One solve: the data as read, the units, Tref, the shift model and the fit method in; one
// Solution value out, holding everything that is shown or exported about that solve. The
// window, the command-line tool, the benchmarks and the tests all go through solve().

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "Arrenius.h"
#include "catalogue_fit.h"
#include "datafiles.h"
#include "quality.h"
#include "shift.h"

namespace kv {

// The default fit is the least-squares optimum; the reference fit is the BFGS minimiser from
// the fixed start vector, kept bit for bit for results that must be reproduced.
enum class FitMethod { Optimum, Reference };

// AASHTO R 62-13 acceptance limits of the fit statistics.
inline constexpr double kR2Limit = 0.99;    // R² accepted only above it
inline constexpr double kSeSyLimit = 0.05;  // Se/Sy accepted at or below it
// Fixed decimals of the shown parameters δ, max (log10 psi or MPa), β, γ and ΔEa (J/mol).
// |E*| rebuilt from the shown values must stay within 0.1 % (0.000434 in log10 |E*|) of the
// full-precision curve: a shown δ or max is off by at most 0.000005, and β and γ move log10 |E*|
// by at most (max − δ)/4 × (1 + |log10 ωr|) times their rounding of 0.000005, under 0.00005 for
// max − δ up to 4 decades of modulus and |log10 ωr| up to 9; ΔEa to 0.005 J/mol moves log10 aT
// by about 1e-7. Measured on the example and two more data sets: within 0.002 % (two decimals:
// up to 2 %).
inline constexpr std::array<int, 5> kParameterDecimals{5, 5, 5, 5, 2};
// Fitted WLF constants: C1 to 0.00005 and C2 to 0.0005 K move log10 aT by less than 0.0001.
inline constexpr int kC1Decimals = 4;
inline constexpr int kC2Decimals = 3;
inline constexpr int kStatisticDecimals = 3;  // R², Se/Sy
inline constexpr int kModulusDecimals = 2;    // |E*| at a frequency, psi or MPa

// The second curve is always the Arrhenius fit at 70 °F.
inline constexpr double kSecondCurveTrefF = 70.0;

struct SolveInput {
    DataMatrix data;           // °F, Hz, ksi (SI tables converted as the table reader does)
    std::vector<double> phase; // phase angles (degrees) of the same rows; may be empty
    Units units = Units::US;
    double tref = 0.0;         // in the unit system's temperature (°F or °C), as typed
    Shift shift;               // model; C1, C2 (K) given, or the first guess under WLFFitted
    FitMethod fit = FitMethod::Optimum;
    // Rows left out of the fit and the statistics but kept (an outlier with its reason in a
    // project); empty or one flag per row of data.
    std::vector<bool> excluded;
    // Why each excluded row was left out (empty texts where none given); empty or one per row.
    std::vector<std::string> reasons;
    // The master-curve model and shift function as catalogue keys. The sigmoid with an empty
    // shift key is the fit under `shift` above (Arrhenius, WLF, fitted WLF constants); any other
    // pair is fitted through the catalogue (see usesCatalogue).
    std::string model = "sigmoid";
    std::string shiftKey;
    std::vector<HeldParameter> held;  // catalogue parameters given, not fitted (WLF's C1, C2)
    // How rows form test temperatures (test_temperatures.h): a series column's labels (empty,
    // or one per row of data; a number is the series' target in `units`) and the tolerance (K)
    // of the clustering of rows without one.
    std::vector<std::string> series;
    double temperatureToleranceK = kTemperatureToleranceK;
    // Rows from test machines' summary files: each row's quality indicators (quality.h), carried
    // to the exports; empty, or one per row of data. They take no part in the fit.
    std::vector<QualityIndicators> quality;
};

// A row the solve left out, as it was given: its 0-based row in the input and its values.
struct ExcludedRow {
    std::size_t row = 0;
    DataRow data{};        // °F, Hz, ksi
    double phase = 0.0;    // degrees; NaN when the row has none
    std::string reason;    // as given; empty when none
};

// How the fit went, for the status line and the command line's "fit" object.
struct FitStatus {
    FitMethod method = FitMethod::Optimum;
    double S = 0.0;                    // sum of squared residuals (log10 psi)²
    bool converged = false;            // reference: stopped on its gradient test
    int iterations = 0;
    FitStop stop = FitStop::Converged; // reference fit only
    std::vector<std::string> atBound;  // parameters held at a bound (optimum only)
};

struct Solution {
    SolveInput input;
    double trefF = 0.0;        // Tref in °F
    Shift shift;               // the model with the constants used (fitted under WLFFitted)
    Theta theta{};             // as fitted: δ and max in log10 psi
    Theta displayed{};         // as shown: δ and max in log10 MPa under SI
    Statistics stats;
    bool flagR2 = false;       // true: outside the AASHTO R 62 limit (painted red)
    bool flagSeSy = false;
    FitStatus fit;
    // The fitted parameters' names (δ, max, β, γ, then ΔEa, or C1 and C2) and (JᵀJ)⁻¹ of the
    // residuals at theta in their own units; empty when singular.
    std::vector<std::string> parameters;
    Eigen::MatrixXd jtjInverse;
    Theta theta70{};           // the Arrhenius fit at 70 °F, as fitted (log10 psi)
    SampledCurve curve;        // 21 points of the master curve, psi (US) or MPa (SI)
    SampledCurve curve70;      // the same at 70 °F
    MasterCurveTable table;    // per laboratory point, from theta (psi columns in psi)
    std::vector<double> pointsWr;  // reduced frequencies (Hz) of the laboratory points
    std::vector<double> pointsE;   // their moduli, psi (US) or MPa (SI)
    // With excluded rows, `input` holds the rows fitted (the solve is exactly the solve of
    // those rows alone) and these the rows left out, in input order.
    std::vector<ExcludedRow> excluded;
    // The catalogue fit when the input asked for one (theta, displayed and shift are then
    // unused: NaN and the input's), with the data as it saw them.
    std::optional<CatalogueFit> catalogue;
    std::optional<FitData> fitData;
    // The fitted shift function against free shifts per test temperature (catalogue_fit.h);
    // its maxDiff NaN with the reason when no test temperature has a free shift, nullopt with
    // the reason when the check could not be made.
    std::optional<FreeShiftCheck> freeShifts;
    std::string freeShiftsReason;
};

// True when the input's model × shift is fitted through the catalogue, not today's sigmoid path.
bool usesCatalogue(const SolveInput& input);
// The model and shift keys of a solve ("sigmoid" and "arrhenius" or "wlf" for today's path).
std::string modelKey(const Solution& s);
std::string shiftKey(const Solution& s);

// Throws ComputationError for data or settings that give no result (non-finite or
// non-positive values, a temperature at or below absolute zero, no reciprocal, overflow).
Solution solve(const SolveInput& input);
// The rows a solve fits: the input without its excluded rows (and their phase angles, reasons
// and series labels), or the input itself when none is excluded. Throws ComputationError when
// every row is excluded or the flags do not match the rows.
SolveInput fittedRows(const SolveInput& input);

// Tref in °F from the unit system's temperature.
double toFahrenheit(double t, Units units);
// The displayed parameters: δ and max moved to log10 MPa under SI.
Theta toDisplayed(Theta theta, Units units);
// δ, max, β, γ, ΔEa of the solve as shown, with kParameterDecimals.
std::array<std::string, 5> shownParameters(const Solution& s);
// The parameters at full precision (shortest round-trip text), for the clipboard: one line
// each of name, value and unit, tab-separated (delta, max, beta, gamma, then dEa under
// Arrhenius or C1 and C2 under WLF, then Tref).
std::string parametersClipboardText(const Solution& s);

// |E*| of the solve's master curve at frequency f (Hz) at Tref, from the full-precision
// parameters, in psi (US) or MPa (SI). nullopt for f that is not finite and above zero.
std::optional<double> modulusAt(const Solution& s, double f);

}  // namespace kv
