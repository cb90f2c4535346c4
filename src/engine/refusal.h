// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the engine refuses a computation, as facts rather than a sentence: a reason code, the
// data row and column it concerns where there is one, and the number its wording needs.
// The command line words a refusal in English (englishText); the window words it in its own
// language from the same facts and selects the cell, so nothing is parsed back from text.
// A new refusal is one Reason below, its case in englishText and its Spanish source text in
// src/app/errorTexts.cpp; the tests walk every code up to kReasonCount.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kv {

enum class Reason {
    // The data rows (row and column named where known).
    NoDataRows,
    NotANumber,  // a cell (row, column) or, without a row, a field
    NotFinite,   // a column named, or none: "a temperature, frequency or modulus"
    TemperatureBelowAbsoluteZero,
    TemperatureNoReciprocal,  // −460.67 °F: the model's own kelvin are zero
    FrequencyNotPositive,
    ModulusNotPositive,
    ModulusTooLargeForPsi,  // ksi × 1000 leaves the double range
    ModulusOutOfRange,      // log10 of the modulus in psi is not finite
    WlfPole,                // C2 + T − Tref = 0 (K)
    PhaseTooLargeForE1E2,   // cos/sin of the phase angle times |E*| leave the double range
    // The data check's polynomial fits; number is the degree: 2 the Black-space quadratic in
    // log |E*|, 3 the Cole-Cole cubic in E1.
    CheckPowerOverflows,
    CheckFitNoSolution,
    CheckPolynomialOverflows,
    CheckFitOverflowsBetweenPoints,
    // The settings.
    ReferenceNotFinite,
    ReferenceBelowAbsoluteZero,
    ReferenceNoReciprocal,  // Tref −460.67 °F under Arrhenius
    WlfConstantsNotFinite,
    UnknownShift,
    UnknownFitMethod,
    // The numbers of a fit.
    ExponentialOutOfRange,
    PowerOfTenOutOfRange,
    JacobianNotFinite,
    JacobianAtOptimumNotFinite,
    JacobianDecompositionFailed,
    NoFiniteStart,
    FitNotFinite,
    FitSumOfSquaresNotFinite,
    SumOfSquaresNotFinite,
    // The design table and the modulus at one frequency.
    DesignModulusOutOfRange,
    FrequencyNotAboveZero,  // the modulus at one frequency (Hz): NaN and ≤ 0 refused
    FrequencyNotFiniteAboveZero,
    // The phase check and the Prony series; number is a frequency (Hz) for CurveTooSteep.
    NoPositiveReducedFrequency,
    PhaseCountMismatch,
    PronySizesDiffer,
    PronyValuesNotPositive,
    CurveTooSteep,
    // The Prony series' options and outputs; number is the largest term count for
    // PronyTermCountOutOfRange and the series' term count for LsDynaTooManyTerms.
    PronyComponentSizesDiffer,
    PronyLossNotValid,
    PronyTermCountOutOfRange,
    PronyMaxErrorInvalid,
    PronyTermsAndMaxError,
    ComplianceNeedsSeries,
    LsDynaNeedsPoisson,
    LsDynaTooManyTerms,
    // Excluded rows; number is the count of exclusion flags for ExclusionFlagsMismatch.
    ExclusionFlagsMismatch,
    EveryRowExcluded,
    // The model catalogue.
    UnknownModel,
    HeldParameterInvalid,     // a held parameter the model × shift has not, or not finite
    FreeShiftsTrefOutside,    // free shifts need Tref within the test temperatures (or the tolerance beyond)
    ReferenceFitSigmoidOnly,  // the reference fit is the sigmoid's with Arrhenius or WLF only
    // Test temperatures (test_temperatures.h).
    FreeShiftsNeedTwoFrequencies,  // no test temperature has two frequencies to fit a free shift to
    TemperatureToleranceInvalid,   // the grouping tolerance is not a number at or above 0
};
// One past the last reason: tests walk [0, kReasonCount).
constexpr int kReasonCount = static_cast<int>(Reason::TemperatureToleranceInvalid) + 1;

// The columns of the data table, in its order.
enum class DataColumn { None = -1, Temperature = 0, Frequency = 1, Modulus = 2, PhaseAngle = 3 };

struct Refusal {
    Reason reason = Reason::NoDataRows;
    int row = 0;  // 1-based data row; 0 when no row is meant
    DataColumn column = DataColumn::None;
    double number = std::numeric_limits<double>::quiet_NaN();  // see the reason; NaN: none
};

// The refusal in English, as the command line prints it (and as what() gives it).
std::string englishText(const Refusal& refusal);

// A computation that cannot give a result (non-positive frequency or modulus, a value out of
// the double range, a non-finite input); what() is the English wording.
class ComputationError : public std::runtime_error {
public:
    explicit ComputationError(const Refusal& refusal)
        : std::runtime_error(englishText(refusal)), refusal_(refusal) {}
    explicit ComputationError(Reason reason, int row = 0, DataColumn column = DataColumn::None,
                              double number = std::numeric_limits<double>::quiet_NaN())
        : ComputationError(Refusal{reason, row, column, number}) {}
    const Refusal& refusal() const { return refusal_; }

private:
    Refusal refusal_;
};

// The 1-based row of a 0-based index, as refusals carry it.
inline int rowOf(std::size_t index) { return static_cast<int>(index) + 1; }

}  // namespace kv
