// SPDX-License-Identifier: GPL-3.0-or-later
#include "replicates.h"

#include <cmath>
#include <map>
#include <utility>
#include <stdexcept>

#include "solve.h"

namespace kv {
namespace {

// Sample coefficient of variation in percent: standard deviation (n − 1) over the mean × 100.
double cvPercentOf(const std::vector<double>& values, double mean) {
    if (values.size() < 2) return std::nan("");
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / (static_cast<double>(values.size()) - 1.0)) / mean * 100.0;
}

double meanOf(const std::vector<double>& values) {
    if (values.empty()) return std::nan("");
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

void summarise(ReplicateGroup& g, const std::vector<ReplicateRow>& rows, double cvLimitPercent) {
    std::vector<double> moduli, phases;
    for (std::size_t i : g.rows) {
        moduli.push_back(rows[i].modulus);
        if (std::isfinite(rows[i].phase)) phases.push_back(rows[i].phase);
    }
    g.meanModulus = meanOf(moduli);
    g.meanPhase = meanOf(phases);
    g.cvPercent = cvPercentOf(moduli, g.meanModulus);
    g.cvPhasePercent = cvPercentOf(phases, g.meanPhase);
    g.flagged = g.cvPercent > cvLimitPercent;  // false for NaN: one specimen is no scatter
}

}  // namespace

std::vector<ReplicateGroup> replicateGroups(const std::vector<ReplicateRow>& rows, double cvLimitPercent, Units units,
                                            double toleranceK) {
    if (!std::isfinite(cvLimitPercent) || !(cvLimitPercent > 0.0))
        throw std::invalid_argument("the coefficient-of-variation limit must be a number above 0 %");
    std::vector<double> temperatures, frequencies;
    std::vector<bool> skip;
    TemperatureGrouping grouping;
    grouping.toleranceK = toleranceK;
    grouping.seriesUnits = units;
    // A row without a finite temperature or frequency belongs to no condition (the solve names
    // it); it takes no part, as an excluded row.
    const auto out = [](const ReplicateRow& r) {
        return r.excluded || !std::isfinite(r.temperature) || !std::isfinite(r.frequency);
    };
    for (const ReplicateRow& r : rows) {
        temperatures.push_back(r.temperature);
        frequencies.push_back(r.frequency);
        skip.push_back(out(r));
        grouping.series.push_back(r.series);
    }
    std::vector<int> testOf;
    const std::vector<TestTemperature> tests =
        groupTestTemperatures(temperatures, units, frequencies, grouping, &testOf, skip);
    std::vector<ReplicateGroup> groups;
    std::map<std::pair<int, double>, std::size_t> byCondition;  // (test temperature, frequency) → group
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReplicateRow& r = rows[i];
        if (out(r)) continue;
        const auto [at, added] = byCondition.emplace(std::make_pair(testOf[i], r.frequency), groups.size());
        ReplicateGroup* group = added ? nullptr : &groups[at->second];
        if (!group) {
            const TestTemperature& test = tests[static_cast<std::size_t>(testOf[i])];
            groups.push_back({});
            group = &groups.back();
            group->temperature = test.nominal;
            group->meanTemperature = test.mean;
            group->series = test.series;
            group->frequency = r.frequency;
        }
        group->rows.push_back(i);
        group->specimens.push_back(r.specimen);
    }
    for (auto& g : groups) summarise(g, rows, cvLimitPercent);
    return groups;
}

MeanRows meanRows(const std::vector<ReplicateGroup>& groups, Units units) {
    MeanRows m;
    for (const auto& g : groups) {
        DataRow row{g.meanTemperature, g.frequency, g.meanModulus};
        if (units == Units::SI) {
            row[0] = toFahrenheit(row[0], Units::SI);
            row[2] *= kKsiPerMPa;  // MPa → ksi, as the table reader converts a row
        }
        m.data.push_back(row);
        m.phase.push_back(g.meanPhase);
        m.series.push_back(g.series);
    }
    return m;
}

}  // namespace kv
