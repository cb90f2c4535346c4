// SPDX-License-Identifier: GPL-3.0-or-later
#include "quality.h"

#include "numbers.h"
#include "workbook.h"

namespace kv {

std::vector<QualityFailure> qualityFailures(const QualityIndicators& q) {
    std::vector<QualityFailure> out;
    for (const auto& limit : kQualityLimits) {
        const auto& v = q.values[static_cast<std::size_t>(limit.indicator)];
        // The standard bounds each indicator from above; a value at the limit meets it.
        if (v && *v > limit.limit) out.push_back({limit.indicator, *v, limit.limit});
    }
    return out;
}

std::string_view indicatorName(QualityIndicator indicator, Language language) {
    const bool es = language == Language::Spanish;
    switch (indicator) {
        case QualityIndicator::LoadStandardError:
            return es ? "error est\xC3\xA1ndar de la carga" : "load standard error";
        case QualityIndicator::DeformationStandardError:
            return es ? "error est\xC3\xA1ndar de la deformaci\xC3\xB3n" : "deformation standard error";
        case QualityIndicator::DeformationUniformity:
            return es ? "uniformidad de la deformaci\xC3\xB3n" : "deformation uniformity";
        case QualityIndicator::PhaseUniformity:
            return es ? "uniformidad de la fase" : "phase uniformity";
    }
    return {};
}

namespace {

// "12.5 %" or "3.4°": a percentage is spaced from its sign, an angle is not.
std::string withUnit(double value, std::string_view unit) {
    std::string text = formatReal(value);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return unit == "%" ? text + " %" : text + std::string(unit);
}

}  // namespace

std::string qualityReason(const std::vector<QualityFailure>& failures, Language language) {
    std::string out;
    for (const auto& f : failures) {
        const std::string_view unit = kQualityLimits[static_cast<std::size_t>(f.indicator)].unit;
        if (!out.empty()) out += "; ";
        out += indicatorName(f.indicator, language);
        out += ' ' + withUnit(f.value, unit) + " > " + withUnit(f.limit, unit);
    }
    return out;
}

std::vector<std::string> qualityFlags(const std::vector<QualityIndicators>& rows, Language language) {
    bool any = false;
    for (const auto& q : rows) any = any || q.any();
    if (!any) return {};
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& q : rows) out.push_back(qualityReason(qualityFailures(q), language));
    return out;
}

}  // namespace kv
