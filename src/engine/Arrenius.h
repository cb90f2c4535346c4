// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The master-curve model: sigmoidal fit of log|E*| against log reduced frequency with an
// Arrhenius or WLF time-temperature shift, its statistics, the master-curve table, the
// sampled curve and the data-consistency fits of the Black-space and Cole-Cole diagrams.
// Free functions without state; failures are thrown as kv::ComputationError.

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "elementary.h"
#include "refusal.h"
#include "shift.h"

namespace kv {

// One row of the data matrix: temperature (°F), frequency (Hz), |E*| (ksi).
using DataRow = std::array<double, 3>;
using DataMatrix = std::vector<DataRow>;
// One row of the raw matrix: temperature, frequency (Hz), |E*|, phase angle (degrees), in the
// table's own units (°F/ksi or °C/MPa), never converted.
using RawRow = std::array<double, 4>;
using RawMatrix = std::vector<RawRow>;

// delta, max (log10 psi as fitted), beta, gamma (dimensionless), dEa (J/mol).
using Theta = std::array<double, 5>;

// Every fit starts here, whatever the data and the shift.
inline constexpr Theta kStartVector{0.5, 1.0, -1.0, -0.5, 200000.0};
// °F + 460.67, then / 1.8, gives kelvin (460.67, not 459.67: kept as the program always had it).
inline constexpr double kRankineOffset = 460.67;
inline constexpr double kRankinePerKelvin = 1.8;
// 2.303 × 8.314 J/(mol·K): divides dEa in the Arrhenius shift.
inline constexpr double kArrheniusDivisor = 19.14714;
// MPa → ksi for table values, and psi → MPa for results.
inline constexpr double kKsiPerMPa = 0.1450377;
inline constexpr double kPsiPerMPa = 145.0377;
// Added to a log10 modulus in psi to make it log10 MPa: log10(0.006894759086775369).
inline const double kLogPsiToLogMPa = kv::log10(0.006894759086775369);

// Why the minimiser stopped; kept for tests and the command-line tool, not shown to users.
enum class FitStop { Converged, IterationCap, LineSearchFailed, NotFinite };

struct FitReport {
    Theta theta{};
    int iterations = 0;
    int evaluations = 0;  // objective evaluations, difference quotients included
    FitStop stop = FitStop::Converged;
};

// The fits with the minimiser's report (iterations, evaluations, why it stopped);
// ajuste_curva2 and ajuste_curvaWilli below return only theta.
FitReport fitArrhenius(const DataMatrix& data, double Tref);
FitReport fitWLF(const DataMatrix& data, double Tref, double C1, double C2);
// The fit of the given shift (fitArrhenius or fitWLF).
FitReport fitCurve(const DataMatrix& data, double Tref, const Shift& shift);

Theta ajuste_curva2(const DataMatrix& data, double Tref);
Theta ajuste_curvaWilli(const DataMatrix& data, double Tref, double C1, double C2);

struct Statistics {
    double R2 = 0.0;
    double SeSy = 0.0;
    // The moduli do not vary (Sy within kNoVariationSy of 0): R² and Se/Sy are NaN, and no
    // AASHTO limit can be met.
    bool noVariation = false;
};
// Sy (sample deviation of log10 |E*|) at or below this counts as no variation. A log10
// difference is a relative one in |E*| (Δlog10 E = 0.434 ΔE/E), so this is a relative
// tolerance: moduli that spread by less than 2.3e-10 of their size. Equal moduli give an Sy of
// rounding noise only (the mean of 999 equal logarithms of at most 8 is off by < 2e-13), and
// ten significant digits, the most a unit conversion keeps, cannot express a smaller spread.
inline constexpr double kNoVariationSy = 1e-10;
// The texts that stand for R² and Se/Sy then: the results file's (always Spanish) and the
// command line's.
inline constexpr const char* kNoVariationEs = "sin variaci\xC3\xB3n";
inline constexpr const char* kNoVariationEn = "no variation";
// Statistics after AASHTO R 62 (n − p degrees of freedom, sample deviation of log|E*|).
Statistics calculoR2(const DataMatrix& data, double Tref, const Theta& theta, const Shift& shift);

// The master-curve table: one row per laboratory point, eleven named columns.
struct MasterCurveTable {
    static constexpr std::array<std::string_view, 11> kColumns{
        "Temp(F)",   "Frecuencia(Hz)", "E*(ksi)", "E*(psi)", "loga(T)", "log(wr)",
        "log(Emed)", "log(Epred)",     "Epred",   "wr",      "error^2"};
    std::vector<std::array<double, 11>> rows;

    // Index of a named column; throws std::out_of_range for an unknown name.
    static std::size_t indexOf(std::string_view name);
    std::vector<double> column(std::string_view name) const;
};

MasterCurveTable calculoCurvaMaestra(const DataMatrix& data, double Tref, const Theta& theta,
                                     const Shift& shift);

// 21 frequencies 1e-10 … 1e10 Hz and the moduli of the curve at them (no shift applied).
struct SampledCurve {
    std::vector<double> xC;
    std::vector<double> EC;
};
SampledCurve datPlot(const Theta& aprox);
// Modulus of the curve at one frequency (Hz); throws for frec <= 0.
double datFrec(const Theta& aprox, double frec);

// Data-consistency fits (Black space and Cole-Cole).
struct Curve {
    std::vector<double> x;
    std::vector<double> y;
};
struct Comparison {
    std::vector<double> LE;   // log10 |E*| in the table's unit
    std::vector<double> A;    // phase angle, degrees
    std::vector<double> Ep;   // storage modulus E1
    std::vector<double> Epp;  // loss modulus E2
    Curve quadratic;          // Black space: phase angle against LE
    Curve cubic;              // Cole-Cole: E2 against E1
    // False when the points do not determine both polynomials (fewer distinct log |E*| than
    // 3 or E1 than 4) or E2 does not vary beyond rounding: the curves are then NumPy's
    // minimum-norm ones, and an R² would be rounding noise, so it is NaN.
    bool spread = true;
    double R2 = 0.0;  // of the cubic; NaN without spread
};
// Throws ComputationError for a non-positive or non-finite modulus, a non-finite phase angle,
// or values whose E1, E2 or powers overflow a double (naming the row).
Comparison grafComp(const RawMatrix& data);

}  // namespace kv
