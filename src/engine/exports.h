// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a solve is exported as: the results CSV file in the sigmoid's layout, from the values
// the window shows (solution_exports.h adds the catalogue's layout and the excluded rows).

#include <array>
#include <string>
#include <vector>

#include "csv.h"
#include "layouts.h"

namespace kv {

// What the export reads from the window, as plain values.
struct ResultsInput {
    std::string method;                // "Arrhenius" or "Williams-Landel-Ferry"
    int rowCount = 0;                  // value of the row selector
    std::array<std::string, 7> shown;  // delta, max, beta, gamma, dEa, R2, Se/Sy texts
    bool noVariation = false;          // the moduli do not vary: R2 and Se/Sy are not numbers
    std::string frequencyText;         // le_f, unchanged
    std::string modulusText;           // le_m, unchanged
    Units units = Units::US;
    std::vector<double> curveFrequencies;  // dataReal xC (21)
    std::vector<double> curveModuli;       // dataReal EC (21)
    std::vector<double> labFrequencies;    // datos "wr"
    std::vector<double> labModuli;         // datos "E*(psi)" (MPa under SI)
};
// The results file's bytes, in the given CSV dialect (the program's own commas by default).
// Throws std::invalid_argument when a shown number does not read.
std::string resultsFile(const ResultsInput& in, CsvDialect dialect = CsvDialect::Comma);

}  // namespace kv
