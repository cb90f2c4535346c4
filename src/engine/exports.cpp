// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports.h"

#include <algorithm>
#include <stdexcept>

#include "Arrenius.h"
#include "csv.h"
#include "numbers.h"

namespace kv {

std::string resultsFile(const ResultsInput& in, CsvDialect dialect) {
    constexpr std::size_t kCurvePoints = 21;  // one per decade, 1e-10 to 1e10 Hz
    constexpr std::size_t kLabelRows = 13;    // label block: rows 0 to 12
    constexpr std::size_t kCurveRows = kCurvePoints + 2;
    constexpr std::size_t kColumns = 8;
    if (in.curveFrequencies.size() != kCurvePoints || in.curveModuli.size() != kCurvePoints)
        throw std::invalid_argument("the sampled curve must have 21 points");
    if (in.labFrequencies.size() != in.labModuli.size())
        throw std::invalid_argument("laboratory frequencies and moduli differ in count");

    constexpr std::size_t kFirstStatistic = 5;  // R2, then Se/Sy
    static const char* const kShownLabels[7] = {"delta", "max", "beta", "gamma", "dEa", "R2", "Se/Sy"};
    const bool si = in.units == Units::SI;
    const std::string modulusLabel = si ? "E* (MPa)" : "E* (PSI)";

    std::vector<std::array<std::string, 2>> labels{
        {"OrvaneZeb", ""},
        {"C\xC3\xA1lculo de curva maestra", ""},
        {"M\xC3\xA9todo de c\xC3\xA1lculo", in.method},
        {"Cantidad de datos para generar la curva", formatInteger(in.rowCount)},
    };
    for (std::size_t k = 0; k < in.shown.size(); ++k) {
        if (k >= kFirstStatistic && in.noVariation) {
            labels.push_back({kShownLabels[k], kNoVariationEs});
            continue;
        }
        const auto value = parseNumber(in.shown[k]);
        if (!value) throw std::invalid_argument(std::string(kShownLabels[k]) + " does not read as a number");
        labels.push_back({kShownLabels[k], formatReal(*value)});
    }
    labels.push_back({"Frecuencia (Hz)", in.frequencyText});
    labels.push_back({si ? "Modulo (MPa)" : "Modulo (PSI)", in.modulusText});

    const std::size_t n = in.labFrequencies.size();
    const std::size_t rows = std::max(kCurveRows, n + 2);
    std::vector<std::vector<std::string>> table(rows + 1, std::vector<std::string>(kColumns));
    for (std::size_t c = 0; c < kColumns; ++c) table[0][c] = formatInteger(static_cast<long long>(c));
    auto cell = [&](std::size_t row, std::size_t col) -> std::string& { return table[row + 1][col]; };

    for (std::size_t r = 0; r < kLabelRows; ++r) {
        cell(r, 0) = labels[r][0];
        cell(r, 1) = labels[r][1];
        cell(r, 2) = " ";
    }
    cell(0, 3) = "Datos de ecuaci\xC3\xB3n sigmoidal";
    cell(1, 3) = "Frecuencia (Hz)";
    cell(1, 4) = modulusLabel;
    for (std::size_t k = 0; k < kCurvePoints; ++k) {
        cell(k + 2, 3) = formatReal(in.curveFrequencies[k]);
        cell(k + 2, 4) = formatReal(in.curveModuli[k]);
    }
    for (std::size_t r = 0; r < kCurveRows; ++r) cell(r, 5) = " ";
    cell(0, 6) = "Datos de laboratorio";
    cell(1, 6) = "Frecuencia (Hz)";
    cell(1, 7) = modulusLabel;
    for (std::size_t k = 0; k < n; ++k) {
        cell(k + 2, 6) = formatReal(in.labFrequencies[k]);
        cell(k + 2, 7) = formatReal(in.labModuli[k]);
    }
    return writeCsv(table, dialect);
}

}  // namespace kv
