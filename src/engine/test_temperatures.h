// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test temperatures: the rows measured in one temperature series, grouped. A test machine
// records the temperature measured during each frequency (21.1, 21.1, 21.2, 21.4 °C … for a
// 21 °C series), so rows rarely share a temperature to the last digit; what is "per tested
// temperature" (free shifts, the check of a shift function against them, replicate statistics,
// the shift factors at the tested temperatures) is per group. The fits of continuous shift
// functions (Arrhenius, WLF, polynomial, ...) keep each row's own temperature.
//
// Rows are grouped by a series column (Serie/Series) where the file has one; otherwise, and
// for rows whose series cell is empty, by single linkage on the sorted temperatures: a gap
// larger than the tolerance between neighbours starts a new group.

#include <cstddef>
#include <string>
#include <vector>

#include "layouts.h"

namespace kv {

// Default tolerance (K, the same in °C; 2.7 °F). The standard test temperatures lie 13 to
// 25 K apart (−10, 4.4, 21.1, 37.8, 54.4 °C; 4, 20, 35–45 °C), so 1.5 K is well under half
// the smallest spacing and never joins two series, while a series held within the usual
// ±0.5 °C of its target, or drifting a few tenths of a degree from frequency to frequency,
// stays one group (single linkage joins a drift of any length in steps under 1.5 K).
inline constexpr double kTemperatureToleranceK = 1.5;
// Two temperatures closer than this (K) are one; it also absorbs the rounding of unit
// conversions when a gap equals the tolerance.
inline constexpr double kSameTemperatureK = 1e-6;

struct TestTemperature {
    double nominal = 0.0;           // the series' target where the data give one, else the mean
    double mean = 0.0;              // of its rows' temperatures (exactly theirs when all are equal)
    std::vector<std::size_t> rows;  // 0-based, ascending
    std::size_t frequencies = 0;    // distinct frequencies among its rows
    std::string series;             // the series label that formed it; empty when clustered
    bool target = false;            // nominal is the series' target, read from its label
};

struct TemperatureGrouping {
    double toleranceK = kTemperatureToleranceK;
    // A series column's labels, one per row (or empty: no column). A label that reads as a
    // number in `seriesUnits` (the file's temperature unit) lying within the tolerance of its
    // rows' mean temperature is the series' target; any other label only names the series.
    std::vector<std::string> series;
    Units seriesUnits = Units::US;
};

// The test temperatures of rows at `temperatures` (°F under US, °C under SI) and `frequencies`
// (Hz), ascending by nominal temperature; rows marked in `skip` (excluded from the fit) take no
// part and have group −1 in `groupOf`. Temperatures and tolerance in the same unit throughout,
// so the same rows group the same way in °F, °C or K.
std::vector<TestTemperature> groupTestTemperatures(const std::vector<double>& temperatures, Units units,
                                                   const std::vector<double>& frequencies,
                                                   const TemperatureGrouping& grouping,
                                                   std::vector<int>* groupOf = nullptr,
                                                   const std::vector<bool>& skip = {});

// The mean of the values at the indices, computed from the first one so that it is exactly that
// value when all are equal (a test temperature typed once per row keeps its bits).
double exactMean(const std::vector<double>& values, const std::vector<std::size_t>& indices);

// A tolerance typed in a unit system's temperature (a difference of °F or °C), in kelvin.
// Throws ComputationError (TemperatureToleranceInvalid) unless finite and at or above 0.
double toleranceInKelvin(double typed, Units units);
// The default tolerance in a unit system's temperature (1.5 °C, 2.7 °F).
double defaultTolerance(Units units);

}  // namespace kv
