// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a pavement designer takes from a solve: the |E*| table at the standard design
// temperatures and frequencies, the shift factors, the uncertainty of the fitted parameters
// with the 95 % band of the master curve, and the curve sampled densely for plots and files.
// Everything is computed from one Solution, in the units of that solve.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <Eigen/Core>

#include "csv.h"
#include "solve.h"

namespace kv {

// The design temperatures: 14, 40, 70, 100, 130 °F, or −10, 4.4, 21.1, 37.8, 54.4 °C under SI.
inline constexpr std::array<double, 5> kDesignTemperaturesF{14.0, 40.0, 70.0, 100.0, 130.0};
inline constexpr std::array<double, 5> kDesignTemperaturesC{-10.0, 4.4, 21.1, 37.8, 54.4};
// The design frequencies (Hz), fastest first.
inline constexpr std::array<double, 6> kDesignFrequencies{25.0, 10.0, 5.0, 1.0, 0.5, 0.1};
// Points of the dense master curve, 1e-10 to 1e10 Hz (ten per decade).
inline constexpr int kDenseCurvePoints = 201;
// Two-sided confidence level of the intervals and of the band.
inline constexpr double kConfidence = 0.95;

// log10 a(T) of the solve's shift at a temperature in the solve's unit (°F or °C).
double logShiftAt(const Solution& s, double temperature);
// |E*| at a temperature (solve's unit) and frequency (Hz): psi (US) or MPa (SI).
double modulusAtTemperature(const Solution& s, double temperature, double frequency);

// Where a design cell lies against the data of the fit. Outside the tested temperatures, or at
// a reduced frequency outside those of the fitted rows, its modulus and phase angle are read off
// the fitted functions where no measurement holds them: an extrapolation, which a designer
// should know of.
struct Extrapolation {
    bool temperature = false;  // the design temperature lies outside the test temperatures
    bool frequency = false;    // f·a(T) lies outside the fitted rows' reduced frequencies
    bool any() const { return temperature || frequency; }
};
// Two reduced frequencies this close (decades) are one: the rows' and a cell's f·a(T) are
// computed in different operation orders, and a cell on the data's edge must not flip outside.
inline constexpr double kSameReducedFrequencyDecades = 1e-9;

// What the table's phase angles come from: the model's own complex modulus (2S2P1D), or the
// slope of the fitted |E*| curve, δ ≈ 90° × d log|E*| / d log fr (models of |E*| alone).
enum class PhaseSource { Model, Slope };

struct DesignTable {
    Units units = Units::US;
    std::array<double, 5> temperatures{};      // °F or °C
    std::vector<double> frequencies;           // Hz
    std::vector<std::vector<double>> modulus;  // [temperature][frequency], psi or MPa
    std::array<double, 5> logAT{};             // log10 a(T) at each temperature
    // The 95 % interval of each modulus (delta method through the fitted parameters and the
    // shift function's); empty when the solve has no standard errors.
    std::vector<std::vector<double>> lower, upper;
    // The phase angle of each cell (degrees) at its reduced frequency, and where it comes from.
    std::vector<std::vector<double>> phase;
    PhaseSource phaseSource = PhaseSource::Slope;
    // Each cell against the data: [temperature][frequency].
    std::vector<std::vector<Extrapolation>> extrapolated;
    // The span of the data: the lowest and highest test temperature (nominal, °F or °C; a design
    // temperature within the grouping tolerance of them counts as tested, as it would be
    // grouped with them) and the fitted rows' lowest and highest reduced frequency (Hz, at Tref).
    double testedLow = 0.0, testedHigh = 0.0, temperatureTolerance = 0.0;
    double reducedLow = 0.0, reducedHigh = 0.0;
    bool anyExtrapolated() const;
};
// The table at the design temperatures and the given frequencies (Hz, in the order given; by
// default the six design frequencies). Throws ComputationError when a modulus is out of range.
DesignTable designTable(const Solution& s, const std::vector<double>& frequencies = {
                                               kDesignFrequencies.begin(), kDesignFrequencies.end()});

// The table as a CSV file: header "T(F)" (or "T(C)"), the frequencies (Hz) and "log_aT"; one row
// per temperature with its moduli (psi or MPa) and log10 a(T); then "phase(F)" per frequency F
// (degrees), "extrapolated_T" (1: the temperature lies outside the tested ones, else 0) and
// "extrapolated_fr(F)" per frequency (1: f·a(T) outside the fitted rows'); in the given dialect.
std::string designTableCsv(const DesignTable& t, CsvDialect dialect = CsvDialect::Comma);

struct ShiftFactor {
    double temperature = 0.0;  // °F or °C
    double logAT = 0.0;
    bool tested = false;  // a laboratory temperature (else a design temperature)
};
// The test temperatures' nominal ones (each once, in rising order) and then the five design temperatures.
std::vector<ShiftFactor> shiftFactors(const Solution& s);

// A table as every output lays it out (the window, the command line's CSV, the workbook, the
// PDF report): one heading row, then the rows of numbers. The cells say what they hold; each
// output words the headings and forms the numbers its own way (fixed decimals on screen and
// in the report, full precision in files, numbers in the workbook).
struct TableCell {
    enum class Kind {
        TemperatureHeading,  // "T (°F)" and the like
        FrequencyHeading,    // a frequency column's heading; value: the frequency (Hz)
        LogShiftHeading,     // "log a(T)"
        SourceHeading,       // tested or design temperature
        Temperature,         // °F or °C
        Modulus,             // psi or MPa
        LogShift,            // log10 a(T)
        Tested,              // a laboratory temperature's factor
        Design,              // a design temperature's factor
        // The parameter table (parameterRows): headings, then per parameter its key, value
        // and unit, and either its standard error and 95 % interval or why it has none.
        ParameterHeading,
        ValueHeading,
        UnitHeading,
        StandardErrorHeading,
        LowerHeading,  // 95 % interval
        UpperHeading,
        Parameter,      // key: the parameter's catalogue key ("delta", "logE00", "C1", ...)
        Value,          // as shown: moduli in log10 MPa under SI
        Unit,           // key: "log10 psi", "log10 MPa", "J/mol", "K", "1/K" or "" (a plain number)
        StandardError,  // same unit as the value
        Lower,
        Upper,
        Held,     // given, not fitted: no error (the three error cells)
        AtBound,  // fitted to its bound: no error or interval (the three error cells)
        NoError,  // the fit gives no errors at all (singular, too few data; the three error cells)
        // The Prony series' terms (pronyRows): headings, then per term its number (from 1),
        // relaxation time, modulus (Modulus, psi or MPa) and ratio to E0.
        TermHeading,
        RelaxationTimeHeading,
        TermModulusHeading,
        RatioHeading,
        Term,
        RelaxationTime,  // τi, s
        Ratio,           // gi = Ei / E0
        Phase,           // the design table's phase angle, degrees
    };
    TableCell(Kind kind = Kind::Temperature, double value = 0.0, std::string key = {})
        : kind(kind), value(value), key(std::move(key)) {}
    Kind kind;
    double value;
    std::string key;  // what a Parameter or Unit cell names; empty elsewhere
    // A design table's Temperature, Modulus and Phase cells: where the cell lies against the
    // data (a Temperature cell carries its row's temperature flag).
    Extrapolation outside;
};
using TableRows = std::vector<std::vector<TableCell>>;
// The design table: temperature, one column per frequency, log a(T); a row per temperature.
TableRows designTableRows(const DesignTable& t);
// Its phase angles: temperature and one column per frequency (Phase cells, degrees).
TableRows designPhaseRows(const DesignTable& t);
// The shift factors: temperature, log a(T) and whether the temperature was tested.
TableRows shiftFactorRows(const std::vector<ShiftFactor>& factors);

// Standard errors and 95 % intervals of the fitted parameters; `available` false with a
// reason (singular covariance, too few data, a parameter held at a bound) and no numbers.
// A catalogue fit with a parameter at a bound keeps the intervals of the others: that one is
// marked in atBound, with NaN for its standard error and interval, and is held in the band.
struct Uncertainty {
    bool available = false;
    std::string reason;  // English, for files and the command line
    enum class Why { None, TooFewData, Singular, AtBound } why = Why::None;
    std::vector<std::string> names;  // "delta", "max", "beta", "gamma", then "dEa" or "C1", "C2"
    std::vector<double> values;      // as fitted: δ and max in log10 psi
    std::vector<double> standardErrors;
    std::vector<double> lower, upper;  // 95 % interval
    int dof = 0;                       // n − p
    double s2 = 0.0;                   // S / (n − p), (log10 psi)²
    double t = 0.0;                    // Student's t, 97.5 % quantile at dof
    Eigen::MatrixXd covariance;        // s² (JᵀJ)⁻¹, over `names` (zero row and column at a bound)
    std::vector<bool> atBound;         // per name: held at its bound, no interval
};
Uncertainty uncertainty(const Solution& s);

// The fitted parameters with value, unit, standard error and 95 % interval, one row each after
// the headings: a catalogue fit's own (the model's then the shift function's, held ones
// included), or the sigmoid's names in `u` (δ, max, β, γ, then ΔEa or C1 and C2). Six cells a
// row; moduli move to log10 MPa under SI with their interval, never their standard error.
TableRows parameterRows(const Solution& s, const Uncertainty& u);

struct PronySeries;
// The Prony series' terms in the series' order, four cells a row: number, τi (s), Ei (psi or
// MPa, the series' unit) and gi = Ei / E0; E∞ and E0 are the outputs' own lines.
TableRows pronyRows(const PronySeries& p);

// The 95 % confidence band of the master curve at Tref (delta method through the gradient of
// log10 |E*| with respect to the fitted parameters), psi (US) or MPa (SI). Empty when the
// uncertainty is not available.
struct ConfidenceBand {
    std::vector<double> frequencies;  // Hz
    std::vector<double> lower, upper;
};
ConfidenceBand confidenceBand(const Solution& s, const Uncertainty& u,
                              const std::vector<double>& frequencies);

// The master curve at Tref sampled at kDenseCurvePoints frequencies, 1e-10 to 1e10 Hz.
SampledCurve denseCurve(const Solution& s);

// The Jacobian of the residuals log10 E − log10 Epred (rows: laboratory points; columns: the
// fitted parameters in Uncertainty's order) at the solve's θ.
Eigen::MatrixXd residualJacobianOf(const Solution& s);

// Student's t quantile: P(T ≤ t) = p at dof degrees of freedom (dof ≥ 1, 0 < p < 1).
double studentQuantile(double p, int dof);

}  // namespace kv
