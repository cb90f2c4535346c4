// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fitted master curve says about the mixture as a linear viscoelastic material: the
// phase angle its slope implies, checked against the measured phase angles, and a Prony series
// of the relaxation modulus for finite-element programs.
//
// The phase angle follows from the approximate Kramers–Kronig relation
//   δ(ω) ≈ 90° × d log10|E*| / d log10 ω,
// taken analytically on the sigmoid. The Prony series E(t) = E∞ + Σ Eᵢ exp(−t/τᵢ) has one
// relaxation time per decade of angular frequency ω = 2π f (f the reduced frequency, Hz, at
// Tref) over the data's span plus one decade each side; its storage modulus
//   E′(ω) = E∞ + Σ Eᵢ ω²τᵢ² / (1 + ω²τᵢ²)
// is fitted to the master curve's |E*| cos δ by non-negative least squares.

#include <functional>
#include <vector>

#include "Arrenius.h"

namespace kv {

struct Solution;

// A master curve's log10 |E*| or phase angle (degrees) at log10 fr (fr in Hz, at Tref).
using CurveFunction = std::function<double(double)>;

// Measured phase angles further than this from the predicted ones are marked (degrees). A
// good |E*| and phase-angle set agree to a few degrees; 5° is beyond the scatter of repeat
// measurements and the error of the approximate relation on a smooth curve.
inline constexpr double kPhaseFlagDeg = 5.0;
// Samples per decade of the predicted phase-angle curve, of the fitting grid and of E(t).
inline constexpr int kSamplesPerDecade = 10;

// d log10|E*| / d log10 f of the sigmoid at log10 f (f in Hz), analytic.
double sigmoidSlope(const Theta& theta, double logf);
// 90° × that slope (degrees).
double predictedPhase(const Theta& theta, double logf);

struct PhaseCheck {
    // The predicted curve over the data's span plus one decade each side.
    std::vector<double> curveWr;     // reduced frequency (Hz)
    std::vector<double> curveDelta;  // degrees
    // One entry per laboratory point with a measured phase angle (finite); the others are
    // left out of every vector below.
    std::vector<double> wr;         // reduced frequency (Hz)
    std::vector<double> measured;   // degrees
    std::vector<double> predicted;  // degrees
    std::vector<bool> flagged;      // |measured − predicted| > threshold
    double threshold = kPhaseFlagDeg;
    double rms = 0.0;  // degrees; NaN when no point has a measured phase angle
    int flaggedCount = 0;
};

// theta: as fitted (the slope does not depend on the modulus unit); wr: reduced frequencies
// (Hz) of the laboratory points; phase: their measured phase angles (degrees), same length or
// empty. Throws ComputationError for lengths that differ or no positive finite frequency.
PhaseCheck phaseCheck(const Theta& theta, const std::vector<double>& wr, const std::vector<double>& phase);
// The same against any model's predicted phase angle.
PhaseCheck phaseCheck(const CurveFunction& predicted, const std::vector<double>& wr, const std::vector<double>& phase);
// From a solve's fitted parameters, its points' reduced frequencies and the measured angles.
PhaseCheck phaseCheck(const Solution& solution);

struct PronyTerm {
    double tau = 0.0;  // relaxation time (s)
    double E = 0.0;    // modulus of the term, in the curve's unit (psi or MPa)
    double g = 0.0;    // E / E0
};

struct PronySeries {
    std::vector<PronyTerm> terms;       // τ ascending, one per decade
    double Einf = 0.0;                  // long-time modulus E∞
    double E0 = 0.0;                    // instantaneous modulus E∞ + Σ Eᵢ
    double spanLo = 0.0, spanHi = 0.0;  // reduced-frequency span fitted (Hz)
    // Largest |(|E*|series − |E*|curve)| / |E*|curve over the fitted span (0.02 = 2 %).
    double maxRelDiff = 0.0;
    // E(t) sampled for plotting, t from τmin/10 to τmax×10 (s).
    std::vector<double> t;
    std::vector<double> Et;
};

// theta: the sigmoid in the unit wanted for the moduli (log10 psi, or log10 MPa for SI);
// wr: the laboratory points' reduced frequencies (Hz). Throws ComputationError when no
// frequency is positive and finite, or when the curve is so steep that its storage modulus
// |E*| cos δ is not positive.
PronySeries fitProny(const Theta& theta, const std::vector<double>& wr);
// The same for any model: its log10 |E*| (in the unit wanted) and phase angle at log10 fr.
PronySeries fitProny(const CurveFunction& logModulusAt, const CurveFunction& phaseAt, const std::vector<double>& wr);
// From a solve: its displayed parameters (psi for US, MPa for SI) and its points.
PronySeries fitProny(const Solution& solution);

// The core of the fit: relaxation times tau (s) given, storage moduli given at angular
// frequencies omega (rad/s); fills the terms, E∞, E0 and E(t), not the span or maxRelDiff.
// Throws ComputationError for sizes that differ or values that are not positive and finite.
PronySeries fitPronyStorage(const std::vector<double>& omega, const std::vector<double>& storage,
                            const std::vector<double>& tau);

// The series' storage and loss moduli and |E*| at angular frequency ω (rad/s).
double pronyStorage(const PronySeries& p, double omega);
double pronyLoss(const PronySeries& p, double omega);
double pronyModulus(const PronySeries& p, double omega);
// E(t) at time t (s).
double pronyRelaxation(const PronySeries& p, double t);

}  // namespace kv
