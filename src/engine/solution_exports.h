// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Solution is exported as, whatever its model × shift function: the results CSV file in
// the sigmoid's layout (the sigmoid under Arrhenius or WLF, byte for byte as earlier versions
// wrote it) or in the catalogue's layout, the rows excluded from the fit with their reasons,
// and the fitted parameters as every export (CSV, workbook, PDF report) lists them.

#include <optional>
#include <string>
#include <vector>

#include "exports.h"
#include "solve.h"
#include "workbook.h"

namespace kv {

// The results file of a solve: the sigmoid's layout above for the sigmoid under Arrhenius or
// WLF (`in` as the window shows it), else the catalogue's layout, which holds, in sections down
// the rows: the model and shift function (key and name in `language`), the fit, Tref, the
// parameters at full precision with units and standard errors, R² and Se/Sy, the shift
// factors, the master curve at Tref, the laboratory points and the rows excluded. Labels are
// in `language`; numbers are full precision with a point (a decimal comma in the semicolon
// dialect). Throws std::invalid_argument as resultsFile does.
std::string resultsFile(const Solution& s, const ResultsInput& in, Language language,
                        CsvDialect dialect = CsvDialect::Comma);

// Why a catalogue fit's parameters have no standard errors, in a language: a parameter held
// at a bound (named), else a singular covariance matrix.
std::string noStandardErrorsReason(const Solution& s, Language language);
// The model's and the shift function's names in a language ("Sigmoide logística generalizada").
std::string modelName(const Solution& s, Language language);
std::string shiftName(const Solution& s, Language language);


}  // namespace kv
