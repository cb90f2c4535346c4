// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON the command-line tool prints. Numbers are written in their shortest round-trip
// form; NaN and the infinities, which JSON cannot hold, as null with the reason in the field
// NAME_reason beside them, so that a field keeps its type. Every object printed on its own
// line carries "schema": kJsonSchema.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Arrenius.h"
#include "solve_command.h"

namespace kv::cli {

using Json = nlohmann::ordered_json;

inline const std::string kNotFinite = "not a finite number";

// Raised when a stable field is renamed, removed or changes type; new fields do not raise it.
constexpr int kJsonSchema = 1;

// A new top-level object with its schema number first.
Json topLevel();

// The value, or null where it is not a finite number.
Json number(double value);
Json numbers(const std::vector<double>& values);
// out[key] = value, or null and out[key + "_reason"] = reason where the value is not finite.
void putNumber(Json& out, const std::string& key, double value, const std::string& reason = kNotFinite);
// out[key] = array (of numbers, arrays or objects); where any of its values is null, out[key + "_reason"]
// says how many are not finite numbers.
void putNumbers(Json& out, const std::string& key, const Json& array);
Json solveReport(const SolveResult& result);
// free_shift_check: max_diff (decades), temperature (the file's unit), threshold, warn; or a
// null max_diff with its reason; and `tests`, one per test temperature: log_aT (the shift
// function's), free_shift (null with free_shift_reason where there is none) and diff.
Json freeShiftReport(const std::optional<FreeShiftCheck>& check, const std::string& reason, const FitData& d,
                     Units units);
// test_temperatures: per test temperature its nominal and mean temperature (the file's unit),
// rows, distinct frequencies, series label (null when clustered) and whether the nominal is
// the series' target.
Json testTemperaturesReport(const FitData& d, Units units);
Json checkReport(const Comparison& comparison);

}  // namespace kv::cli
