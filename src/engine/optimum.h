// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The least-squares optimum of the master-curve objective
//   S(θ) = Σ (log10 E_measured − log10 E_predicted)²
// (the same model, shifts and units as the reference fit), found by Levenberg–Marquardt
// (MINPACK's algorithm through Eigen) with an analytic Jacobian from several deterministic
// starts, inside bounds that keep the parameters physical.

#include <string>
#include <vector>

#include <Eigen/Core>

#include "Arrenius.h"
#include "shift.h"

namespace kv {

struct OptimumResult {
    // δ (lower asymptote) and max (upper asymptote) in log10 psi, β, γ, ΔEa (J/mol; the start
    // value 200000 under the WLF models, where it is not fitted). Always δ ≤ max.
    Theta theta{};
    Shift shift;                       // the model with the constants used (fitted under WLFFitted)
    double S = 0.0;                    // sum of squared residuals at theta
    bool converged = false;            // the winning start ended on a convergence test
    int iterations = 0;                // LM iterations of the winning start
    int starts = 0;                    // starts run (of the fixed set)
    std::vector<std::string> atBound;  // fitted parameters held at a bound: "delta", "max",
                                       // "beta", "gamma", "dEa", "C1", "C2"
    // The fitted parameters in order (δ, max, β, γ, then ΔEa, or C1 and C2 under WLFFitted;
    // the WLF model has only the first four) and (JᵀJ)⁻¹ at the optimum in those parameters'
    // own units (log10 psi, J/mol, K). Empty when JᵀJ is singular or a parameter is at a bound.
    std::vector<std::string> parameters;
    Eigen::MatrixXd jtjInverse;
};

// The box the optimum stays in. δ and max: 1 psi to 1e8 psi (beyond any asphalt mixture, glassy
// or soft), widened to take in every measured modulus so that a flat curve through the data is
// always inside. ΔEa: 0 to 1e7 J/mol (asphalt mixtures lie near 1e5 to 3e5 J/mol). C1: 0 to 1000;
// C2: 1 K above the largest Tref − T of the data (so that C2 + ΔT > 0 on every row) to 1e4 K.
// Where WLF data have no finite optimum, C1 and C2 grow together towards a straight-line shift
// and one of them stops at its upper bound.
inline constexpr double kLogModulusLowPsi = 0.0;
inline constexpr double kLogModulusHighPsi = 8.0;
inline constexpr double kActivationEnergyMax = 1e7;  // J/mol
inline constexpr double kC1Max = 1000.0;
inline constexpr double kC2Max = 1e4;           // K
inline constexpr double kC2MarginKelvin = 1.0;  // least C2 + ΔT over the rows, K

// The fitted parameters' names in order: "delta", "max", "beta", "gamma", then "dEa"
// (Arrhenius) or "C1", "C2" (WLFFitted).
std::vector<std::string> fittedParameterNames(ShiftMethod method);

// data in °F, Hz, ksi; Tref in °F. Under WLFFitted shift.C1/C2 are the first guess.
// `reference` is the reference fit's θ for the same data (one of the starts, so the optimum is
// never worse than it). Throws ComputationError on data the objective cannot take.
OptimumResult fitOptimum(const DataMatrix& data, double TrefF, const Shift& shift, const Theta& reference);

// S(θ) = Σ (log10 E_measured(psi) − log10 E_predicted)² under the shift (its C1, C2 under both
// WLF models). Throws ComputationError on data the objective cannot take.
double sumOfSquares(const DataMatrix& data, double TrefF, const Shift& shift, const Theta& theta);

// ∂r_i/∂θ_j of the residuals r_i = log10 E_measured − log10 E_predicted: one row per data row,
// one column per fitted parameter in the order of fittedParameterNames, in the parameters' own
// units (per log10 psi, per J/mol, per K).
Eigen::MatrixXd residualJacobian(const DataMatrix& data, double TrefF, const Shift& shift,
                                 const Theta& theta);

}  // namespace kv
