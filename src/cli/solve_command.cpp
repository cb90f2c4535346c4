// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve_command.h"

#include "quality.h"
#include "workbook.h"

#include <algorithm>
#include <cmath>

#include "numbers.h"

namespace kv::cli {
namespace {

double finiteOption(const std::string& text, const std::string& what) {
    const double v = readNumber(text, what);
    if (!std::isfinite(v)) throw InputError(what + " is not a finite number");
    return v;
}

Shift shiftOf(const SolveOptions& options) {
    switch (options.method) {
    case ShiftMethod::Arrhenius:
        return Shift::arrhenius();
    case ShiftMethod::WLF:
    case ShiftMethod::WLFFitted: {
        if (!options.c1 || !options.c2) throw InputError("--method wlf needs --c1 and --c2");
        const double c1 = finiteOption(*options.c1, "--c1");
        const double c2 = finiteOption(*options.c2, "--c2");
        return options.fitConstants || options.method == ShiftMethod::WLFFitted ? Shift::wlfFitted(c1, c2)
                                                                                : Shift::wlf(c1, c2);
    }
    }
    throw InputError("unknown method");
}

// The rows as the replicate statistics take them, in the file's units; solveMatrix has
// checked the numbers first.
std::vector<ReplicateRow> replicateRows(const LoadedTable& table) {
    std::vector<ReplicateRow> rows(table.cells.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& cells = table.cells[i];
        const auto number = [](const std::string& text) { return parseNumber(text).value_or(std::nan("")); };
        rows[i] = {number(cells[0]), number(cells[1]), number(cells[2]), number(cells[3]),
                   i < table.specimens.size() ? table.specimens[i] : std::string(),
                   i < table.excluded.size() && table.excluded[i],
                   i < table.series.size() ? table.series[i] : std::string()};
    }
    return rows;
}

// One row per test temperature and frequency holding the means, at the test temperature's mean
// and with its series label, nothing excluded (excluded rows took no part in the means).
LoadedTable meansTable(const LoadedTable& table, const std::vector<ReplicateGroup>& groups) {
    LoadedTable means = table;
    means.cells.clear();
    means.empty.clear();
    means.series.clear();
    for (const auto& g : groups) {
        means.cells.push_back({formatReal(g.meanTemperature), formatReal(g.frequency), formatReal(g.meanModulus),
                               formatReal(g.meanPhase)});
        means.empty.push_back({false, false, false, !std::isfinite(g.meanPhase)});
        means.series.push_back(g.series);
    }
    means.excluded.assign(means.cells.size(), false);
    means.reasons.assign(means.cells.size(), {});
    means.specimens.assign(means.cells.size(), {});
    means.quality.clear();  // a mean is no one test's point
    return means;
}

double toleranceK(const LoadedTable& table, const SolveOptions& options) {
    if (!options.temperatureTolerance) return kTemperatureToleranceK;
    try {
        return toleranceInKelvin(*options.temperatureTolerance, table.units);
    } catch (const ComputationError& e) {
        throw InputError(e.what());
    }
}

}  // namespace

SolveInput solveInputOf(const LoadedTable& table, const SolveOptions& options) {
    SolveInput in;
    in.units = table.units;
    in.data = solveMatrix(table);
    if (std::find(table.excluded.begin(), table.excluded.end(), true) != table.excluded.end()) {
        in.excluded = table.excluded;
        in.reasons = table.reasons;
    }
    in.tref = options.tref ? finiteOption(*options.tref, "--tref")
                           : finiteOption(table.trefText, "the reference temperature of the first data row");
    in.model = options.model;
    in.shiftKey = options.shift;
    if (options.shift.empty()) {
        in.shift = shiftOf(options);
    } else if (options.c1 && options.c2 && !options.fitConstants) {
        // WLF constants given to the catalogue: held there.
        in.held = {{"C1", finiteOption(*options.c1, "--c1")}, {"C2", finiteOption(*options.c2, "--c2")}};
    }
    in.fit = options.fit;
    if (table.hasSeries) in.series = table.series;
    if (table.quality.size() == table.cells.size()) in.quality = table.quality;
    in.temperatureToleranceK = toleranceK(table, options);
    for (const auto& row : table.cells) {
        const auto phase = parseNumber(row[3]);
        in.phase.push_back(phase ? *phase : std::nan(""));
    }
    return in;
}

SolveResult solve(const LoadedTable& given, const SolveOptions& options) {
    if (!std::isfinite(options.cvLimitPercent) || !(options.cvLimitPercent > 0.0))
        throw InputError("the coefficient-of-variation limit must be a number above 0 %");
    SolveResult r;
    r.replicated = given.hasSpecimens || options.fitMeans;
    r.fitMeans = options.fitMeans;
    r.cvLimitPercent = options.cvLimitPercent;
    for (std::size_t i = 0; i < given.excluded.size(); ++i)
        if (given.excluded[i])
            r.excluded.push_back({i, given.cells[i], i < given.reasons.size() ? given.reasons[i] : std::string()});
    r.qualityFlags = qualityFlags(given.quality, Language::English);
    solveMatrix(given);  // every row's numbers checked first, excluded ones too
    if (r.replicated)
        r.replicates = replicateGroups(replicateRows(given), options.cvLimitPercent, given.units,
                                       toleranceK(given, options));
    if (options.fitMeans && r.replicates.empty()) throw InputError("every data row is excluded");
    const LoadedTable table = options.fitMeans ? meansTable(given, r.replicates) : given;
    r.solution = kv::solve(solveInputOf(table, options));
    const Solution& s = r.solution;
    const auto parameters = shownParameters(s);
    std::copy(parameters.begin(), parameters.end(), r.shown.begin());
    // The window's English texts: no statistic stands for data whose moduli do not vary.
    r.shown[5] = s.stats.noVariation ? kNoVariationEn : formatFixed(s.stats.R2, kStatisticDecimals);
    r.shown[6] = s.stats.noVariation ? kNoVariationEn : formatFixed(s.stats.SeSy, kStatisticDecimals);
    if (options.frequency) {
        r.frequencyText = *options.frequency;
        const auto f = parseNumber(r.frequencyText);
        if (f) r.modulus = modulusAt(s, *f);
    }
    return r;
}

ResultsInput resultsInput(const SolveResult& r) {
    const Solution& s = r.solution;
    ResultsInput in;
    in.method = std::string(methodName(s.shift.method));
    in.rowCount = static_cast<int>(s.input.data.size());
    in.shown = r.shown;
    in.noVariation = s.stats.noVariation;
    in.frequencyText = r.frequencyText;
    in.modulusText = r.modulus ? formatFixed(*r.modulus, kModulusDecimals) : std::string();
    in.units = s.input.units;
    in.curveFrequencies = s.curve.xC;
    in.curveModuli = s.curve.EC;
    in.labFrequencies = s.pointsWr;
    in.labModuli = s.pointsE;
    return in;
}

}  // namespace kv::cli
