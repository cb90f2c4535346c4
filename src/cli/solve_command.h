// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's Solve computes, from a loaded file and the command line's choices.

#include <array>
#include <optional>
#include <string>

#include "datafiles.h"
#include "replicates.h"
#include "input.h"
#include "solve.h"

namespace kv::cli {

struct SolveOptions {
    std::optional<std::string> tref;  // in the file's unit; default: the file's first Tref
    ShiftMethod method = ShiftMethod::Arrhenius;
    std::optional<std::string> c1, c2;     // WLF constants (C2 in kelvin), required under WLF
    bool fitConstants = false;             // WLF: fit C1 and C2, starting from the given ones
    FitMethod fit = FitMethod::Optimum;    // the least-squares optimum, or the reference BFGS
    std::optional<std::string> frequency;  // Hz, the modulus-at-a-frequency query
    bool fitMeans = false;                 // replicates: fit the means per temperature and frequency
    double cvLimitPercent = kReplicateCvLimitPercent;
    std::string model = "sigmoid";         // catalogue model key
    std::string shift;                     // catalogue shift key; empty: `method` above
    // How far apart (the file's °F or °C) rows of one temperature series may lie; default
    // kTemperatureToleranceK in the file's unit (test_temperatures.h).
    std::optional<double> temperatureTolerance;
};

struct SolveResult {
    Solution solution;
    std::array<std::string, 7> shown;  // delta, max, beta, gamma, dEa, R2, Se/Sy texts
    std::string frequencyText;         // as given, empty without --frequency
    std::optional<double> modulus;     // from the full-precision parameters
    bool replicated = false;           // the file has specimens, or the means were fitted
    std::vector<ReplicateGroup> replicates;  // in the file's units
    bool fitMeans = false;
    double cvLimitPercent = kReplicateCvLimitPercent;
    struct Excluded {
        std::size_t row = 0;  // 0-based data row of the file
        std::array<std::string, 4> cells;
        std::string reason;
    };
    std::vector<Excluded> excluded;    // rows left out of the fit, as the file has them
    // Per row of the file, why its quality indicators fail the test standard's limits (English;
    // empty where they pass); empty when the file gives no indicators (quality.h).
    std::vector<std::string> qualityFlags;
};

// The engine's input from a loaded file and the options (InputError for a bad option value).
SolveInput solveInputOf(const LoadedTable& table, const SolveOptions& options);

// Runs the solve. InputError for a bad option value, ComputationError from the engine.
SolveResult solve(const LoadedTable& table, const SolveOptions& options);

// The export right after that solve, as plain values for kv::resultsFile.
ResultsInput resultsInput(const SolveResult& result);

}  // namespace kv::cli
