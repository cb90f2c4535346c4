// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data-quality checks of dynamic-modulus points: the quality indicators a test machine reports
// for every frequency, against the limits of the test standard. A point whose file gives no
// indicators is not judged (no flag): only values present are compared.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class Language;  // workbook.h

enum class QualityIndicator { LoadStandardError, DeformationStandardError, DeformationUniformity, PhaseUniformity };
inline constexpr std::size_t kQualityIndicatorCount = 4;

// The limits AASHTO T 378 (dynamic modulus and flow number in the Asphalt Mixture Performance
// Tester; AASHTO TP 79 was its provisional edition) sets on the data quality statistics of each
// dynamic modulus measurement: load standard error ≤ 10 %, deformation standard error ≤ 10 %,
// deformation uniformity ≤ 30 %, phase uniformity ≤ 3°. A value at the limit passes; above it
// fails. The three percentages are of the signal's amplitude; phase uniformity is in degrees of
// phase angle. (The clause number is not given here: the standard's text at hand did not reach
// that table; README, "Data-quality checks", says what was and was not checked.)
struct QualityLimit {
    QualityIndicator indicator;
    double limit;            // % for the first three, degrees for phase uniformity
    std::string_view unit;   // "%" or "°" as shown after a value (UTF-8)
    std::string_view key;    // JSON and CSV key
};
inline constexpr std::array<QualityLimit, kQualityIndicatorCount> kQualityLimits{{
    {QualityIndicator::LoadStandardError, 10.0, "%", "load_standard_error"},
    {QualityIndicator::DeformationStandardError, 10.0, "%", "deformation_standard_error"},
    {QualityIndicator::DeformationUniformity, 30.0, "%", "deformation_uniformity"},
    {QualityIndicator::PhaseUniformity, 3.0, "\xC2\xB0", "phase_uniformity"},
}};

// One point's indicators, indexed by QualityIndicator; no value where the file gives none.
struct QualityIndicators {
    std::array<std::optional<double>, kQualityIndicatorCount> values{};

    bool any() const {
        for (const auto& v : values)
            if (v) return true;
        return false;
    }
    bool operator==(const QualityIndicators& o) const { return values == o.values; }
};

struct QualityFailure {
    QualityIndicator indicator;
    double value;
    double limit;
};

// The indicators above their limits, in the order of kQualityLimits.
std::vector<QualityFailure> qualityFailures(const QualityIndicators& q);

// "load standard error 12.5 % > 10 %; phase uniformity 3.4° > 3°" (Spanish: "error estándar
// de la carga 12.5 % > 10 %; …"); empty when nothing fails. Used as the reason of an exclusion.
std::string qualityReason(const std::vector<QualityFailure>& failures, Language language);
std::string_view indicatorName(QualityIndicator indicator, Language language);

// The reasons of every row (empty text where a row passes or has no indicators), or an empty
// vector when no row has indicators at all: files without quality rows carry no flags.
std::vector<std::string> qualityFlags(const std::vector<QualityIndicators>& rows, Language language);

}  // namespace kv
