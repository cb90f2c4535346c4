// SPDX-License-Identifier: GPL-3.0-or-later
#include "replicates.h"

#include <cmath>
#include <stdexcept>

namespace kv {

std::vector<ReplicateGroup> replicateGroups(const std::vector<ReplicateRow>& rows, double cvLimitPercent) {
    if (!std::isfinite(cvLimitPercent) || !(cvLimitPercent > 0.0))
        throw std::invalid_argument("the coefficient-of-variation limit must be a number above 0 %");
    std::vector<ReplicateGroup> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReplicateRow& r = rows[i];
        if (r.excluded) continue;
        ReplicateGroup* group = nullptr;
        for (auto& g : groups)
            if (g.temperature == r.temperature && g.frequency == r.frequency) group = &g;
        if (!group) {
            groups.push_back({});
            group = &groups.back();
            group->temperature = r.temperature;
            group->frequency = r.frequency;
        }
        group->rows.push_back(i);
        group->specimens.push_back(r.specimen);
    }
    for (auto& g : groups) {
        double sumE = 0.0, sumPhase = 0.0;
        std::size_t phases = 0;
        for (std::size_t i : g.rows) {
            sumE += rows[i].modulus;
            if (std::isfinite(rows[i].phase)) {
                sumPhase += rows[i].phase;
                ++phases;
            }
        }
        const double n = static_cast<double>(g.rows.size());
        g.meanModulus = sumE / n;
        g.meanPhase = phases > 0 ? sumPhase / static_cast<double>(phases) : std::nan("");
        if (g.rows.size() < 2) {
            g.cvPercent = std::nan("");
            continue;
        }
        double squares = 0.0;
        for (std::size_t i : g.rows) squares += (rows[i].modulus - g.meanModulus) * (rows[i].modulus - g.meanModulus);
        g.cvPercent = std::sqrt(squares / (n - 1.0)) / g.meanModulus * 100.0;
        g.flagged = g.cvPercent > cvLimitPercent;
    }
    return groups;
}

}  // namespace kv
