// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports.h"
#include "solution_exports.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalogue.h"
#include "csv.h"
#include "design.h"
#include "numbers.h"

namespace kv {
namespace {

using Grid = std::vector<std::vector<std::string>>;

// One text in both languages.
struct Text {
    const char* es;
    const char* en;
    std::string in(Language l) const { return l == Language::Spanish ? es : en; }
};

// Appends a row, padded to the table's width (every row of a CSV file has the same fields).
void addRow(Grid& g, std::vector<std::string> row) {
    const std::size_t width = g.empty() ? row.size() : g.front().size();
    row.resize(std::max(width, row.size()));
    g.push_back(std::move(row));
}

// The rows left out of the fit, below the table after an empty row: their 1-based row in the
// input, temperature, frequency, modulus (ksi, or MPa under SI, as typed) and phase angle,
// and the reason. Nothing when no row was excluded, so that files without exclusions stay
// as they were.
void appendExcluded(Grid& g, const std::vector<ExcludedRow>& excluded, Units u, Language l) {
    if (excluded.empty()) return;
    const bool si = u == Units::SI;
    addRow(g, {});
    addRow(g, {Text{"Datos excluidos del ajuste", "Rows excluded from the fit"}.in(l)});
    addRow(g, {Text{"Fila", "Row"}.in(l), si ? "Temp(C)" : "Temp(F)",
               Text{"Frecuencia (Hz)", "Frequency (Hz)"}.in(l), si ? "E* (MPa)" : "E* (ksi)", Text{"Fase (\xC2\xB0)", "Phase (\xC2\xB0)"}.in(l),
               Text{"Motivo", "Reason"}.in(l)});
    for (const ExcludedRow& e : excluded)
        addRow(g, {formatInteger(static_cast<long long>(e.row + 1)), formatReal(temperatureInUnits(e.data[0], u)),
                   formatReal(e.data[1]), formatReal(modulusInUnits(e.data[2], u)),
                   std::isfinite(e.phase) ? formatReal(e.phase) : std::string(), e.reason});
}

// The rows whose quality indicators (from test machines' summary files) fail the test
// standard's limits, below the rest after an empty row, as the excluded rows are: 1-based row,
// temperature, frequency, modulus, phase angle and the reason. Nothing when no row fails or no
// row has indicators, so that other files stay as they were.
void appendQuality(Grid& g, const Solution& s, Language l) {
    const SolveInput& in = s.input;  // the rows fitted; the excluded ones are in s.excluded
    const std::vector<std::string> flags = qualityFlags(in.quality, l);
    if (flags.size() != in.data.size() ||
        std::all_of(flags.begin(), flags.end(), [](const std::string& f) { return f.empty(); }))
        return;
    const bool si = in.units == Units::SI;
    addRow(g, {});
    addRow(g, {Text{"Puntos fuera de los l\xC3\xADmites de calidad (AASHTO T 378)",
                    "Points outside the quality limits (AASHTO T 378)"}.in(l)});
    addRow(g, {Text{"Fila", "Row"}.in(l), si ? "Temp(C)" : "Temp(F)", Text{"Frecuencia (Hz)", "Frequency (Hz)"}.in(l),
               si ? "E* (MPa)" : "E* (ksi)", Text{"Fase (\xC2\xB0)", "Phase (\xC2\xB0)"}.in(l), Text{"Motivo", "Reason"}.in(l)});
    std::size_t left = 0;  // excluded rows before this one: the row's number in the input
    for (std::size_t i = 0; i < flags.size(); ++i) {
        while (left < s.excluded.size() && s.excluded[left].row <= i + left) ++left;
        if (flags[i].empty()) continue;
        const DataRow& d = in.data[i];
        const double phase = i < in.phase.size() ? in.phase[i] : std::nan("");
        addRow(g, {formatInteger(static_cast<long long>(i + left + 1)), formatReal(temperatureInUnits(d[0], in.units)),
                   formatReal(d[1]), formatReal(modulusInUnits(d[2], in.units)),
                   std::isfinite(phase) ? formatReal(phase) : std::string(), flags[i]});
    }
}

// The sigmoid's results table (see resultsFile).
Grid sigmoidResults(const ResultsInput& in) {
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
    Grid table(rows + 1, std::vector<std::string>(kColumns));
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
    return table;
}

}  // namespace

std::string resultsFile(const ResultsInput& in, CsvDialect dialect) { return writeCsv(sigmoidResults(in), dialect); }

std::string modelName(const Solution& s, Language language) {
    const ModelEntry* m = findModel(modelKey(s));
    if (!m) return modelKey(s);
    return std::string(language == Language::Spanish ? m->nameEs : m->nameEn);
}

std::string shiftName(const Solution& s, Language language) {
    const ShiftEntry* e = findShift(shiftKey(s));
    if (!e) return shiftKey(s);
    return std::string(language == Language::Spanish ? e->nameEs : e->nameEn);
}

std::string noStandardErrorsReason(const Solution& s, Language language) {
    const bool es = language == Language::Spanish;
    if (!s.fit.atBound.empty())
        return (es ? "un par\xC3\xA1metro est\xC3\xA1 en su l\xC3\xADmite (" : "a parameter is held at a bound (") +
               s.fit.atBound.front() + ")";
    return es ? "la matriz de covarianza es singular" : "the covariance matrix is singular";
}

namespace {

// The catalogue's results file (see exports.h), one section after another down the rows.
std::string catalogueResultsFile(const Solution& s, const ResultsInput& in, Language l, CsvDialect dialect) {
    constexpr std::size_t kWidth = 6;
    const bool si = s.input.units == Units::SI;
    const std::string eUnit = si ? "E* (MPa)" : "E* (PSI)";
    const std::string tUnit = si ? "\xC2\xB0""C" : "\xC2\xB0""F";
    const std::string yes = Text{"s\xC3\xAD", "yes"}.in(l);
    Grid g{std::vector<std::string>(kWidth)};
    g.front().front() = "OrvaneZeb";
    addRow(g, {Text{"C\xC3\xA1lculo de curva maestra", "Master-curve calculation"}.in(l)});
    addRow(g, {Text{"Modelo", "Model"}.in(l), modelKey(s), modelName(s, l)});
    addRow(g, {Text{"Funci\xC3\xB3n de desplazamiento", "Shift function"}.in(l), shiftKey(s), shiftName(s, l)});
    addRow(g, {Text{"Ajuste", "Fit"}.in(l), "optimum",
               Text{"\xC3\xB3ptimo de m\xC3\xADnimos cuadrados", "least-squares optimum"}.in(l)});
    addRow(g, {Text{"Unidades", "Units"}.in(l), si ? "SI (MPa-C)" : "US (ksi-F)"});
    addRow(g, {Text{"Cantidad de datos ajustados", "Data points fitted"}.in(l), formatInteger(in.rowCount)});
    addRow(g, {Text{"Datos excluidos", "Rows excluded"}.in(l), formatInteger(static_cast<long long>(s.excluded.size()))});
    addRow(g, {"Tref", formatReal(s.input.tref), tUnit});
    addRow(g, {});
    addRow(g, {Text{"Par\xC3\xA1metro", "Parameter"}.in(l), Text{"Valor", "Value"}.in(l), Text{"Unidad", "Unit"}.in(l),
               Text{"Error est\xC3\xA1ndar", "Standard error"}.in(l), Text{"IC 95 % inferior", "95 % CI lower"}.in(l),
               Text{"IC 95 % superior", "95 % CI upper"}.in(l)});
    bool errors = false;
    using K = TableCell::Kind;
    const TableRows parameters = parameterRows(s, uncertainty(s));
    for (auto row = parameters.begin() + 1; row != parameters.end(); ++row) {
        // key, value, unit, then the error and the interval, or why there are none
        std::vector<std::string> cells{(*row)[0].key, formatReal((*row)[1].value), (*row)[2].key};
        for (std::size_t c = 3; c < row->size(); ++c) {
            const TableCell& e = (*row)[c];
            cells.push_back(e.kind == K::Held    ? (c == 3 ? Text{"dado, no ajustado", "given, not fitted"}.in(l) : "")
                            : e.kind == K::AtBound || e.kind == K::NoError ? std::string()
                                                                             : formatReal(e.value));
        }
        addRow(g, cells);
        errors |= (*row)[3].kind == K::StandardError;
    }
    if (!errors)
        addRow(g, {Text{"Sin errores est\xC3\xA1ndar", "No standard errors"}.in(l), noStandardErrorsReason(s, l)});
    addRow(g, {});
    // Moduli that do not vary have no R² or Se/Sy: the words instead, as in the window.
    const std::string none = l == Language::Spanish ? kNoVariationEs : kNoVariationEn;
    const std::string outside = Text{"fuera del l\xC3\xADmite AASHTO R 62", "outside the AASHTO R 62 limit"}.in(l);
    addRow(g, {"R2", s.stats.noVariation ? none : formatReal(s.stats.R2), s.flagR2 ? outside : ""});
    addRow(g, {"Se/Sy", s.stats.noVariation ? none : formatReal(s.stats.SeSy), s.flagSeSy ? outside : ""});
    addRow(g, {"S", formatReal(s.fit.S)});
    addRow(g, {"AICc", formatReal(s.catalogue->aicc)});
    addRow(g, {Text{"Convergi\xC3\xB3", "Converged"}.in(l), s.fit.converged ? yes : "no"});
    addRow(g, {Text{"Iteraciones", "Iterations"}.in(l), formatInteger(s.fit.iterations)});
    std::string atBound;
    for (const auto& k : s.fit.atBound) atBound += (atBound.empty() ? "" : " ") + k;
    addRow(g, {Text{"En su l\xC3\xADmite", "At a bound"}.in(l), atBound});
    addRow(g, {Text{"Frecuencia (Hz)", "Frequency (Hz)"}.in(l), in.frequencyText});
    addRow(g, {Text{"M\xC3\xB3" "dulo", "Modulus"}.in(l) + (si ? " (MPa)" : " (PSI)"), in.modulusText});
    addRow(g, {});
    addRow(g, {Text{"Factores de desplazamiento", "Shift factors"}.in(l)});
    using K = TableCell::Kind;
    for (const auto& cells : shiftFactorRows(shiftFactors(s))) {
        std::vector<std::string> row;
        for (const TableCell& c : cells)
            row.push_back(c.kind == K::TemperatureHeading ? "T (" + tUnit + ")"
                          : c.kind == K::LogShiftHeading  ? "log a(T)"
                          : c.kind == K::SourceHeading    ? Text{"Origen", "Source"}.in(l)
                          : c.kind == K::Tested           ? Text{"ensayo", "tested"}.in(l)
                          : c.kind == K::Design           ? Text{"dise\xC3\xB1o", "design"}.in(l)
                                                          : formatReal(c.value));
        addRow(g, row);
    }
    addRow(g, {});
    addRow(g, {Text{"Curva maestra a Tref", "Master curve at Tref"}.in(l)});
    addRow(g, {Text{"Frecuencia (Hz)", "Frequency (Hz)"}.in(l), eUnit});
    for (std::size_t k = 0; k < in.curveFrequencies.size() && k < in.curveModuli.size(); ++k)
        addRow(g, {formatReal(in.curveFrequencies[k]), formatReal(in.curveModuli[k])});
    addRow(g, {});
    addRow(g, {Text{"Datos de laboratorio", "Laboratory data"}.in(l)});
    addRow(g, {Text{"Frecuencia reducida (Hz)", "Reduced frequency (Hz)"}.in(l), eUnit});
    for (std::size_t k = 0; k < in.labFrequencies.size() && k < in.labModuli.size(); ++k)
        addRow(g, {formatReal(in.labFrequencies[k]), formatReal(in.labModuli[k])});
    appendExcluded(g, s.excluded, s.input.units, l);
    appendQuality(g, s, l);
    return writeCsv(g, dialect);
}

}  // namespace

std::string resultsFile(const Solution& s, const ResultsInput& in, Language language, CsvDialect dialect) {
    if (s.catalogue) return catalogueResultsFile(s, in, language, dialect);
    // The sigmoid's file as it always was; excluded rows, when there are some, below it with
    // the file's Spanish labels.
    Grid table = sigmoidResults(in);
    appendExcluded(table, s.excluded, s.input.units, Language::Spanish);
    appendQuality(table, s, Language::Spanish);
    return writeCsv(table, dialect);
}

}  // namespace kv
