// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusal.h"

#include "numbers.h"
#include "prony_export.h"

namespace kv {
namespace {

// "row 3: " before a fault of one data row, as scripts reading the command line expect.
std::string rowPrefix(const Refusal& r) { return r.row > 0 ? "row " + std::to_string(r.row) + ": " : ""; }
std::string dataRow(const Refusal& r) { return "data row " + std::to_string(r.row); }

const char* columnName(DataColumn c) {
    switch (c) {
    case DataColumn::Temperature:
        return "temperature";
    case DataColumn::Frequency:
        return "frequency";
    case DataColumn::Modulus:
        return "modulus";
    case DataColumn::PhaseAngle:
        return "phase angle";
    case DataColumn::None:
        break;
    }
    return "";
}

// A count carried in Refusal::number, as an integer.
std::string count(double n) { return std::to_string(static_cast<long long>(n)); }

// The data check's two fits, told apart by their degree.
std::string checkFitName(const Refusal& r) {
    return r.number == 2.0 ? "log |E*| (Black space, phase angles)" : "E1 (Cole-Cole)";
}

std::string dataText(const Refusal& r) {
    const std::string p = rowPrefix(r);
    const bool row = r.row > 0;
    switch (r.reason) {
    case Reason::NotANumber:
        if (!row) return "a field is not a number";
        return "row " + std::to_string(r.row) + ", column " + std::to_string(static_cast<int>(r.column) + 1) +
               " is not a number";
    case Reason::NotFinite:
        if (r.column == DataColumn::None) return p + "a temperature, frequency or modulus is not finite";
        return p + "the " + columnName(r.column) + " is not a finite number";
    case Reason::TemperatureBelowAbsoluteZero:
        return p + "the temperature is at or below absolute zero";
    case Reason::TemperatureNoReciprocal:
        return p + "temperature -460.67 °F has no reciprocal";
    case Reason::FrequencyNotPositive:
        return row ? p + "the frequency is zero or negative" : "a frequency is zero or negative";
    case Reason::ModulusNotPositive:
        return row ? p + "the modulus is zero or negative" : "a modulus is zero or negative";
    case Reason::ModulusTooLargeForPsi:
        return p + "the modulus is too large to convert to psi";
    case Reason::ModulusOutOfRange:
        return p + "the modulus is out of range";
    case Reason::WlfPole:
        return row ? p + "the WLF shift divides by zero (C2 + T − Tref = 0)"
                   : "WLF shift divides by zero at this temperature";
    case Reason::PhaseTooLargeForE1E2:
        return "the phase angle of " + dataRow(r) + " is too large for E1 and E2";
    case Reason::CheckPowerOverflows:
        return checkFitName(r) + " of " + dataRow(r) + " is too large: its power " +
               std::to_string(static_cast<int>(r.number)) + " overflows";
    default:
        return {};
    }
}

}  // namespace

std::string englishText(const Refusal& r) {
    if (std::string data = dataText(r); !data.empty()) return data;
    switch (r.reason) {
    case Reason::NoDataRows:
        return "there are no data rows";
    case Reason::CheckFitNoSolution:
        return "the fit in " + checkFitName(r) + " has no solution (SVD failed)";
    case Reason::CheckPolynomialOverflows:
        return "the polynomial in " + checkFitName(r) + " overflows: the values are too large";
    case Reason::CheckFitOverflowsBetweenPoints:
        return "the fit in " + checkFitName(r) + " overflows between the points: the values are too large";
    case Reason::ReferenceNotFinite:
        return "the reference temperature is not a finite number";
    case Reason::ReferenceBelowAbsoluteZero:
        return "the reference temperature is at or below absolute zero";
    case Reason::ReferenceNoReciprocal:
        return "reference temperature -460.67 °F has no reciprocal";
    case Reason::WlfConstantsNotFinite:
        return "the WLF constants C1 and C2 must be finite numbers";
    case Reason::UnknownShift:
        return "unknown shift model";
    case Reason::UnknownFitMethod:
        return "unknown fit method";
    case Reason::ExponentialOutOfRange:
        return "exponential out of range";
    case Reason::PowerOfTenOutOfRange:
        return "power of ten out of range";
    case Reason::JacobianNotFinite:
        return "the Jacobian is not finite";
    case Reason::JacobianAtOptimumNotFinite:
        return "the Jacobian at the optimum is not finite";
    case Reason::JacobianDecompositionFailed:
        return "the Jacobian's decomposition failed";
    case Reason::NoFiniteStart:
        return "no start gave a finite least-squares fit";
    case Reason::FitNotFinite:
        return "the least-squares fit is not finite";
    case Reason::FitSumOfSquaresNotFinite:
        return "the least-squares sum of squares is not finite";
    case Reason::SumOfSquaresNotFinite:
        return "the sum of squares is not finite";
    case Reason::DesignModulusOutOfRange:
        return "a modulus of the design table is out of range";
    case Reason::FrequencyNotAboveZero:
        return "the frequency must be above zero";
    case Reason::FrequencyNotFiniteAboveZero:
        return "the frequency must be a finite number above zero";
    case Reason::NoPositiveReducedFrequency:
        return "no laboratory point has a positive reduced frequency";
    case Reason::PhaseCountMismatch:
        return "the phase angles and the laboratory points differ in number";
    case Reason::PronySizesDiffer:
        return "the Prony fit needs storage moduli at as many frequencies, and relaxation times";
    case Reason::PronyValuesNotPositive:
        return "the Prony fit needs positive finite frequencies and storage moduli";
    case Reason::CurveTooSteep:
        return "the master curve is too steep for a storage modulus above zero near " + formatReal(r.number) +
               " Hz";
    case Reason::PronyComponentSizesDiffer:
        return "the Prony fit needs storage and loss moduli at as many frequencies, and relaxation times";
    case Reason::PronyLossNotValid:
        return "the Prony fit needs finite loss moduli of 0 or more";
    case Reason::PronyTermCountOutOfRange:
        return "the number of Prony terms must be 1 to " + count(r.number);
    case Reason::PronyMaxErrorInvalid:
        return "the largest relative error of the Prony series must be a number above 0";
    case Reason::PronyTermsAndMaxError:
        return "give either the number of Prony terms or the largest error, not both";
    case Reason::ComplianceNeedsSeries:
        return "the creep compliance needs a Prony series with terms and E0 above 0";
    case Reason::LsDynaNeedsPoisson:
        return "the LS-DYNA card needs Poisson's ratio: it takes shear and bulk moduli";
    case Reason::LsDynaTooManyTerms:
        return "the LS-DYNA card takes at most " + std::to_string(kLsDynaMaxCards - 1) +
               " Prony terms besides the long-term modulus; this series has " + count(r.number);
    case Reason::ExclusionFlagsMismatch:
        return "the exclusion flags do not match the data rows (" + count(r.number) + " flags)";
    case Reason::EveryRowExcluded:
        return "every data row is excluded";
    case Reason::UnknownModel:
        return "unknown master-curve model";
    case Reason::HeldParameterInvalid:
        return "a parameter held at a given value is not one of the model's and shift function's, or is not finite";
    case Reason::FreeShiftsTrefOutside:
        return "free shifts need the reference temperature within the tested temperatures";
    case Reason::ReferenceFitSigmoidOnly:
        return "the reference fit is the sigmoid's with Arrhenius or WLF shifts only";
    case Reason::FreeShiftsNeedTwoFrequencies:
        return "free shifts need a test temperature with two or more frequencies";
    case Reason::TemperatureToleranceInvalid:
        return "the temperature tolerance must be a number at or above 0";
    default:
        break;
    }
    return "refused (reason " + std::to_string(static_cast<int>(r.reason)) + ")";
}

}  // namespace kv
