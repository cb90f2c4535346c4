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
    std::vector<PronyTerm> terms;       // τ ascending, every Eᵢ > 0 (terms fitted to 0 are dropped)
    double Einf = 0.0;                  // long-time modulus E∞
    double E0 = 0.0;                    // instantaneous modulus E∞ + Σ Eᵢ
    double spanLo = 0.0, spanHi = 0.0;  // reduced-frequency span fitted (Hz)
    // Largest |(|E*|series − |E*|curve)| / |E*|curve over the fitted span (0.02 = 2 %).
    double maxRelDiff = 0.0;
    // The same for the storage modulus E′ = |E*| cos δ and the loss modulus E″ = |E*| sin δ.
    double maxRelStorage = 0.0, maxRelLoss = 0.0;
    // The options it was fitted with, and under maxError whether the error was reached.
    double targetError = 0.0;
    bool targetReached = true;
    bool fitComponents = false;
    // E(t) sampled for plotting, t from τmin/10 to τmax×10 (s).
    std::vector<double> t;
    std::vector<double> Et;
};

// The most relaxation times a series may ask for: far more than the decades any master curve
// spans (a finite-element program slows with every term, and NNLS leaves most of them at 0).
inline constexpr int kMaxPronyTerms = 60;

// How the series is chosen. By default one relaxation time per decade over the data's span
// plus one decade each side, fitted to the storage modulus.
struct PronyOptions {
    // 1 … kMaxPronyTerms: that many relaxation times, evenly spaced in log τ over the same
    // range (terms fitted to 0 are still dropped, so the series may hold fewer). 0: the default.
    int terms = 0;
    // Above 0: the fewest evenly spaced times (1, 2, … up to kMaxPronyTerms) whose largest
    // relative |E*| difference over the data's span is under it (0.05 = 5 %); where none
    // reaches it, the best of them, with targetReached false. Not together with terms.
    double maxError = 0.0;
    // Fit the storage and the loss modulus together, each row relative to |E*| (a relative
    // error per component would blow up where δ, and so E″, nears 0 on the plateaus).
    bool fitComponents = false;
};

// theta: the sigmoid in the unit wanted for the moduli (log10 psi, or log10 MPa for SI);
// wr: the laboratory points' reduced frequencies (Hz). Throws ComputationError when no
// frequency is positive and finite, when the curve is so steep that its storage modulus
// |E*| cos δ is not positive, or for options out of range.
PronySeries fitProny(const Theta& theta, const std::vector<double>& wr, const PronyOptions& options = {});
// The same for any model: its log10 |E*| (in the unit wanted) and phase angle at log10 fr.
PronySeries fitProny(const CurveFunction& logModulusAt, const CurveFunction& phaseAt, const std::vector<double>& wr,
                     const PronyOptions& options = {});
// From a solve: its displayed parameters (psi for US, MPa for SI) and its points.
PronySeries fitProny(const Solution& solution, const PronyOptions& options = {});

// The core of the fit: relaxation times tau (s) given, storage moduli given at angular
// frequencies omega (rad/s); fills the terms, E∞, E0 and E(t), not the span or maxRelDiff.
// Throws ComputationError for sizes that differ or values that are not positive and finite.
PronySeries fitPronyStorage(const std::vector<double>& omega, const std::vector<double>& storage,
                            const std::vector<double>& tau);

// The same core fitting storage and loss moduli together (each row divided by |E*| at its
// frequency); loss has the size of storage.
PronySeries fitPronyComponents(const std::vector<double>& omega, const std::vector<double>& storage,
                               const std::vector<double>& loss, const std::vector<double>& tau);

// The series' storage and loss moduli and |E*| at angular frequency ω (rad/s).
double pronyStorage(const PronySeries& p, double omega);
double pronyLoss(const PronySeries& p, double omega);
double pronyModulus(const PronySeries& p, double omega);
// E(t) at time t (s).
double pronyRelaxation(const PronySeries& p, double t);

// Creep compliance D(t) of the same material, interconverted exactly from the Prony series:
// the Carson transform of E(t) is F(s) = E∞ + Σ Eᵢ s/(s + 1/τᵢ), that of D(t) is 1/F(s), so
// the retardation times λⱼ are −1/sⱼ at the roots sⱼ of F (one between each pair of poles
// −1/τᵢ, and one between the slowest pole and 0 when E∞ > 0), and
//   D(t) = D0 + Σ Dⱼ (1 − exp(−t/λⱼ)) + t/η,  Dⱼ = λⱼ / F′(sⱼ) > 0,
// with D0 = 1/E0. With E∞ > 0 the material is a solid: D(∞) = 1/E∞ and no flow term (η = ∞,
// stored as 0 in inverseEta). With E∞ = 0 it flows: η = Σ Eᵢτᵢ and one retardation term fewer.
struct RetardationTerm {
    double tau = 0.0;  // retardation time λ (s)
    double D = 0.0;    // compliance of the term, 1/psi or 1/MPa
};
struct CreepCompliance {
    double D0 = 0.0;    // 1/E0, the instantaneous compliance
    double Dinf = 0.0;  // 1/E∞, the long-time compliance; 0 when the series flows (E∞ = 0)
    double eta = 0.0;   // flow viscosity Σ Eᵢτᵢ (modulus unit × s) when E∞ = 0; else 0
    std::vector<RetardationTerm> terms;  // λ ascending
    // D(t) sampled for plotting, t from λmin/10 to λmax×10 (s).
    std::vector<double> t;
    std::vector<double> Dt;
};
// Throws ComputationError for a series without terms or with E0 not above 0.
CreepCompliance creepCompliance(const PronySeries& p);
// D(t) at time t (s).
double complianceAt(const CreepCompliance& c, double t);

// Poisson's ratio taken constant in time: the shear and bulk relaxation moduli are E(t) scaled,
// G = E / (2(1 + ν)) and K = E / (3(1 − 2ν)), so their relative terms gᵢ equal E's.
inline constexpr double kPoissonLow = -1.0, kPoissonHigh = 0.5;  // open interval of valid ν
double shearFromYoung(double E, double nu);
double bulkFromYoung(double E, double nu);
// True for a finite ν strictly between −1 and 0.5.
bool validPoisson(double nu);

}  // namespace kv
