// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue of master-curve models and shift functions. Each entry is one table row:
// key, names (Spanish, English), parameters with units and solver scale, bounds and starts
// read from the data, the value and its analytic derivatives. The least-squares driver
// (catalogue_fit.h over lsq.h), the tables and the command line iterate over the catalogue;
// adding a model or a shift function is one entry in catalogue.cpp plus its texts.
//
// Units inside the catalogue: log10 |E*| in log10 psi, log10 of the reduced frequency in
// log10 Hz, temperatures in kelvin (ΔT = T − Tref in K), log10 aT in decades.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "test_temperatures.h"

namespace kv {

// One term of a test temperature's free shift: coefficient × p[index].
struct FreeTerm {
    int index = 0;
    double coefficient = 1.0;
};

// The data as every entry sees it, checked and converted once.
struct FitData {
    std::vector<double> logE;     // log10 |E*| (psi)
    std::vector<double> logf;     // log10 f (Hz)
    std::vector<double> TK;       // each row's own temperature (K)
    std::vector<double> phase;    // phase angle (degrees); NaN where not measured
    double trefK = 0.0;           // reference temperature (K)
    double coldestK = 0.0;        // the coldest row's temperature (K)
    // The test temperatures (°F; test_temperatures.h), ascending, each row's, and each one's
    // nominal temperature in kelvin as a row at that temperature converts.
    std::vector<TestTemperature> tests;
    std::vector<int> testOf;
    std::vector<double> testK;
    double toleranceK = kTemperatureToleranceK;
    // Free shifts: one log10 aT per test temperature with two or more frequencies (freeTests,
    // ascending), the sum of freeTerms[t] (none: 0, the test temperature at Tref); a test
    // temperature with fewer frequencies takes log10 aT linear in T through the nearest two of
    // those (see catalogue.cpp, "free"). freeAnchored false when Tref lies outside them (beyond
    // the tolerance), where free shifts are refused; freeTests empty when no test temperature
    // has two frequencies.
    std::vector<std::vector<FreeTerm>> freeTerms;
    std::vector<std::size_t> freeTests;
    int freeCount = 0;
    bool freeAnchored = false;
    std::size_t rows() const { return logE.size(); }
};

// A temperature that is no row's (a design temperature, Tref): shift functions that work per
// test temperature (free shifts) interpolate there.
inline constexpr int kNoTest = -1;

struct ParameterSpec {
    std::string key;   // "delta", "C1", "logaT(264.26K)", ...
    std::string unit;  // "log10 psi", "J/mol", "K", "1/K", "", ...
    double scale = 1;  // order of size: the solver works in key/scale
    double lo = 0, hi = 0;  // the physical box
};

using Starts = std::vector<std::vector<double>>;

struct ModelEntry {
    std::string_view key, nameEs, nameEn;
    // The model's parameters with their box for these data.
    std::vector<ParameterSpec> (*parameters)(const FitData& d);
    // Starts from the data, given x = log10 fr of each row under the shift's start.
    Starts (*starts)(const FitData& d, const std::vector<double>& x);
    // log10 |E*| (psi) at x = log10 fr (Hz); when dp is given, ∂/∂p_j there, and ∂/∂x in *dx.
    double (*logModulus)(const double* p, double x, double* dp, double* dx);
    // The phase angle (radians) the model itself gives at x, with its derivatives; null for
    // models of |E*| alone (their phase angle is the slope estimate 90° × d log|E*|/d log fr).
    double (*phase)(const double* p, double x, double* dp, double* dx);
    // Puts p in its canonical form (the sigmoid's δ below max); may be null.
    void (*orient)(double* p);
};

struct ShiftEntry {
    std::string_view key, nameEs, nameEn;
    std::vector<ParameterSpec> (*parameters)(const FitData& d);
    Starts (*starts)(const FitData& d);
    // log10 aT at temperature T (K) of a row of test temperature `test` (kNoTest for a
    // temperature that is no row's); when dp is given, ∂/∂p_j there. Continuous shift
    // functions read T alone; free shifts read the test temperature.
    double (*logAT)(const FitData& d, const double* p, double TK, int test, double* dp);
};

const std::vector<ModelEntry>& models();
const std::vector<ShiftEntry>& shifts();
// The entry of a key; nullptr for an unknown key.
const ModelEntry* findModel(std::string_view key);
const ShiftEntry* findShift(std::string_view key);
// "sigmoid, glsigmoid, cam or 2s2p1d" (for messages).
std::string modelKeys();
std::string shiftKeys();

// The data prepared for the catalogue: data rows as (°F, Hz, ksi), phase angles in degrees
// (same length or empty), Tref in °F, and how rows form test temperatures. Throws
// ComputationError naming the row of a value the models cannot take.
FitData prepareFitData(const std::vector<std::array<double, 3>>& data, const std::vector<double>& phaseDeg,
                       double TrefF, const TemperatureGrouping& grouping = {});

}  // namespace kv
