// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replicate specimens: rows measured at the same test temperature (test_temperatures.h) and
// frequency on different specimens, summarised per condition (mean |E*|, mean phase angle,
// coefficient of variation) and, on request, fitted through their means.

#include <string>
#include <vector>

#include "Arrenius.h"
#include "layouts.h"
#include "test_temperatures.h"

namespace kv {

// Coefficient of variation of |E*| above which a condition is flagged, in percent. Replicate
// specimens of one mixture usually agree within about 10 %; 15 % leaves room for that scatter
// and still flags two specimens that differ by more than about a fifth (for two values the
// CV is |a − b| / (√2 × mean), so 15 % is a 21 % difference), which is one specimen to look at.
inline constexpr double kReplicateCvLimitPercent = 15.0;

// One measured row, in the file's own units (°F or °C, Hz, ksi or MPa, degrees).
struct ReplicateRow {
    double temperature = 0.0, frequency = 0.0, modulus = 0.0;
    double phase = 0.0;  // NaN when the row has none
    std::string specimen;
    bool excluded = false;  // left out of the means as it is left out of the fit
    std::string series;     // the series column's label; empty where none
};

// The rows of one test temperature and frequency (equal as numbers).
struct ReplicateGroup {
    double temperature = 0.0, frequency = 0.0;  // the test temperature's nominal, the frequency
    double meanTemperature = 0.0;  // the mean of the test temperature's rows (the means are fitted there)
    std::string series;            // the test temperature's series label; empty when clustered
    std::vector<std::size_t> rows;       // 0-based rows of the input, in input order
    std::vector<std::string> specimens;  // their labels
    double meanModulus = 0.0;            // arithmetic mean of |E*|
    double meanPhase = 0.0;              // of the rows that have one; NaN when none has
    double cvPercent = 0.0;              // sample standard deviation / mean × 100; NaN for one row
    double cvPhasePercent = 0.0;         // the same of the phase angles; NaN below two of them
    bool flagged = false;                // cvPercent above the limit
};

// The groups in the order of their first row; excluded rows take no part. Temperatures are in
// `units` (°F or °C) and form test temperatures as the solve forms them (series labels, else
// the tolerance in kelvin). `cvLimitPercent` must be a finite number above zero
// (std::invalid_argument otherwise).
std::vector<ReplicateGroup> replicateGroups(const std::vector<ReplicateRow>& rows,
                                            double cvLimitPercent = kReplicateCvLimitPercent,
                                            Units units = Units::US,
                                            double toleranceK = kTemperatureToleranceK);

// The means as the solve takes them: one row per group in the groups' order at its test
// temperature's mean, °F, Hz, ksi (SI groups converted as the table reader converts a row), each
// mean phase angle (degrees; NaN where the group has none) and series label. `units` are the
// units the groups were formed in.
struct MeanRows {
    DataMatrix data;
    std::vector<double> phase;
    std::vector<std::string> series;
};
MeanRows meanRows(const std::vector<ReplicateGroup>& groups, Units units);

}  // namespace kv
