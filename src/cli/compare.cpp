// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare.h"

#include <iostream>

#include "batch.h"
#include "catalogue_fit.h"
#include "csv.h"
#include "numbers.h"
#include "outputs.h"
#include "report.h"
#include "savefile.h"
#include "solve_command.h"

namespace kv::cli {
namespace {

// Fits pairs of catalogue model and shift function to each input and prints them ranked, as JSON
// lines or one CSV table. runCompare checks the options first, so a bad one ends the run before
// any fit. compareFile then loads an input, drops its excluded rows and fits the rest; rowJson and
// csvRow render the same rows, and the format decides which form is printed. JSON goes out input
// by input, while CSV rows are collected and written once at the end. An input that fails is
// reported and skipped, and the exit status remembers it.
constexpr int kExitBadInput = 2;
constexpr int kExitWriteFailed = 1;

// Folds each name with choice and looks it up in the model or the shift catalogue, as the flag
// says. The error quotes the name as typed, not as folded. Order and repeats are kept, and an
// empty list stays empty.
std::vector<std::string> keysOf(const std::vector<std::string>& typed, bool model) {
    std::vector<std::string> out;
    for (const auto& t : typed) {
        const std::string k = choice(t);
        if (model ? !findModel(k) : !findShift(k))
            throw InputError(std::string(model ? "unknown model \"" : "unknown shift \"") + t +
                             "\": use " + (model ? modelKeys() : shiftKeys()));
        out.push_back(k);
    }
    return out;
}

// Kept together because a row's free-shift check holds an index into the test temperatures of
// data, and input holds the units that temperature is shown in.
struct Compared {
    SolveInput input;
    FitData data;
    std::vector<CompareRow> rows;
};

// Adds the input's name to errors from loading. The option readers temperatureToleranceOf and
// keysOf stand outside that try, since their errors belong to no input; runCompare has already
// called both once.
Compared compareFile(const std::string& path, const CompareArgs& a) {
    SolveOptions o;
    o.tref = a.tref;
    if (a.temperatureTolerance) o.temperatureTolerance = temperatureToleranceOf(*a.temperatureTolerance);
    Compared c;
    try {
        c.input = solveInputOf(loadInput(path, a.first999), o);
        c.input = fittedRows(c.input);  // rows excluded from the fit take no part, as in solve
    } catch (const InputError& e) {
        throw InputError(inputName(path) + ": " + e.what());
    }
    // The reference temperature enters the fit in Fahrenheit, so 20 °C becomes 68, while
    // c.input.tref keeps the file's unit for the report.
    c.data = prepareFitData(c.input.data, c.input.phase, kv::toFahrenheit(c.input.tref, c.input.units),
                            TemperatureGrouping{c.input.temperatureToleranceK, c.input.series, c.input.units});
    c.rows = compareFits(c.data, keysOf(a.models, true), keysOf(a.shifts, false));
    return c;
}

double shownTemperature(const Compared& c, const FreeShiftCheck& check) {
    return temperatureInUnits(testTemperatureF(c.data, check.temperatureIndex), c.input.units);
}

// A failed fit has a null rank and ends after its error text, so readers of the JSON must expect
// the statistics and parameters to be absent there.
Json rowJson(const Compared& c, const CompareRow& row, int rank) {
    Json out;
    out["rank"] = row.fit ? Json(rank) : Json(nullptr);
    out["model"] = row.model;
    out["shift"] = row.shift;
    if (!row.fit) {
        out["error"] = row.error;
        return out;
    }
    const CatalogueFit& f = *row.fit;
    putNumber(out, "AICc", f.aicc, "too few points for the parameters");
    putNumber(out, "S", f.S);
    // Without variation in the data both ratios are null here; the CSV row puts a text in the same
    // two places. The flags are written either way.
    if (f.stats.noVariation) {
        out["SeSy"] = nullptr;
        out["R2"] = nullptr;
    } else {
        putNumber(out, "SeSy", f.stats.SeSy);
        putNumber(out, "R2", f.stats.R2);
    }
    out["flags"] = {{"R2", f.flagR2}, {"SeSy", f.flagSeSy}};
    out["p"] = f.p;
    out["n"] = f.n;
    out["n_phase"] = f.nPhase;
    out["free_shift_check"] = freeShiftReport(row.freeCheck, kNoFreeShiftAnywhere, c.data, c.input.units);
    out["at_bound"] = f.atBound;
    out["converged"] = f.converged;
    Json values;
    for (std::size_t j = 0; j < f.parameters.size(); ++j) putNumber(values, f.parameters[j].key, f.values[j]);
    out["parameters"] = values;
    return out;
}

// The order must match csvRow, whose two returns are plain lists of 17 cells. A failed row fills
// the 12 cells between shift and error with empty text, so a new column needs a change in all
// three lists.
std::vector<std::string> csvHeader() {
    return {"file", "rank", "model", "shift", "AICc", "S", "SeSy", "R2", "flag_SeSy", "flag_R2", "p", "n",
            "free_max_diff", "free_temperature", "free_warn", "at_bound", "error"};
}

std::vector<std::string> csvRow(const std::string& path, const Compared& c, const CompareRow& row, int rank) {
    if (!row.fit) return {path, "", row.model, row.shift, "", "", "", "", "", "", "", "", "", "", "", "", row.error};
    const CatalogueFit& f = *row.fit;
    std::string bound;
    for (const auto& b : f.atBound) bound += (bound.empty() ? "" : " ") + b;
    const bool nv = f.stats.noVariation;
    // The check's columns stay empty (with the reason under error) where it has no number.
    const auto& k = row.freeCheck && std::isfinite(row.freeCheck->maxDiff) ? row.freeCheck : std::nullopt;
    // A fitted row can also have text in its last cell, when the free-shift check gave no number.
    // An empty rank, not a filled error column, is what marks a failed fit.
    return {path,
            std::to_string(rank),
            row.model,
            row.shift,
            formatReal(f.aicc),
            formatReal(f.S),
            nv ? kNoVariationEn : formatReal(f.stats.SeSy),
            nv ? kNoVariationEn : formatReal(f.stats.R2),
            f.flagSeSy ? "1" : "0",
            f.flagR2 ? "1" : "0",
            std::to_string(f.p),
            std::to_string(f.n),
            k ? formatReal(k->maxDiff) : "",
            k ? formatReal(shownTemperature(c, *k)) : "",
            k ? (k->warn ? "1" : "0") : "",
            bound,
            k ? "" : kNoFreeShiftAnywhere};
}

}  // namespace

// CLI11 keeps references to the fields of a and fills them while parsing, so a must outlive the
// parse. Names and format are stored as typed and checked later in runCompare.
CLI::App* addCompareCommand(CLI::App& app, CompareArgs& a) {
    auto* cmd = app.add_subcommand(
        "compare",
        "Fit every master-curve model with every shift function (or those named with --model and\n"
        "--shift) and print them ranked by AICc: S, Se/Sy and R2 with their AASHTO R 62 flags, the\n"
        "number of parameters p, the largest difference to free shifts at a test temperature and\n"
        "the parameters held at a bound. One JSON line per file, or CSV with --format csv.");
    cmd->add_option("FILE", a.files, "Input data CSVs (US or SI layout), or - for standard input; a folder of test machine summary files, or such "
                    "files named one after another, is one input")->required();
    cmd->add_option("--tref", a.tref,
                    "Reference temperature in the file's unit (F or C); default: the Tref of the file's first "
                    "data row")
        ->type_name("NUMBER");
    cmd->add_option("--model", a.models, "A model to compare (sigmoid, glsigmoid, cam, 2s2p1d); may be repeated")
        ->type_name("MODEL");
    cmd->add_option("--shift", a.shifts,
                    "A shift function to compare (arrhenius, wlf, loglinear, poly2, kaelble, free); may be "
                    "repeated. WLF's C1 and C2 are fitted")
        ->type_name("SHIFT");
    cmd->add_option("--format", a.format, "json (default) or csv")->type_name("json|csv");
    addCsvDialectOption(cmd, a.csvDialect, "--format csv");
    cmd->add_flag("--first-999", a.first999, "Take the first 999 data rows of a longer file");
    addTemperatureToleranceOption(cmd, a.temperatureTolerance);
    return cmd;
}

int runCompare(const CompareArgs& a) {
    const std::string format = choice(a.format);
    CsvDialect dialect = CsvDialect::Comma;
    try {
        if (format != "json" && format != "csv")
            throw InputError("unknown format \"" + a.format + "\": use json or csv");
        dialect = csvDialectOf(a.csvDialect, format == "csv");
        // The results are thrown away: these calls are made for their exceptions, so a misspelt
        // name is reported once and not again for each input.
        keysOf(a.models, true);
        keysOf(a.shifts, false);
        if (a.temperatureTolerance) temperatureToleranceOf(*a.temperatureTolerance);
        checkCall(a.files, {});
    } catch (const InputError& e) {
        std::cerr << "korvel-vistrel-cli: " << e.what() << '\n';
        return kExitBadInput;
    }
    bool bad = false;
    std::vector<std::vector<std::string>> csv{csvHeader()};
    for (const auto& path : groupedSummaryArguments(a.files)) {
        try {
            const Compared c = compareFile(path, a);
            Json out = topLevel();
            out["file"] = path;
            out["units"] = c.input.units == Units::SI ? "si" : "us";
            putNumber(out, "tref", c.input.tref);
            out["ranking"] = "AICc";
            out["test_temperatures"] = testTemperaturesReport(c.data, c.input.units);
            Json rows = Json::array();
            int rank = 0;
            for (const auto& row : c.rows) {
                // Failed fits do not advance the rank: two fitted rows and then a failed one give
                // 1, 2 and null. Equal AICc values still get successive ranks.
                rank += row.fit ? 1 : 0;
                rows.push_back(rowJson(c, row, rank));
                csv.push_back(csvRow(path, c, row, rank));
            }
            out["fits"] = rows;
            if (format == "json") std::cout << out.dump() << '\n';
        } catch (const InputError& e) {
            std::cerr << "korvel-vistrel-cli: " << e.what() << '\n';
            bad = true;
        } catch (const ComputationError& e) {
            std::cerr << "korvel-vistrel-cli: " << inputName(path) << ": the data give no result: " << e.what() << '\n';
            bad = true;
        }
    }
    if (format == "csv") std::cout << writeCsv(csv, dialect);
    // Output is buffered, so a full disk or closed pipe may show only after the flush; the stream
    // is tested after it. A failed write returns 1 even when an input was bad as well.
    std::cout.flush();
    if (!std::cout) {
        endIfReaderGone();
        std::cerr << "korvel-vistrel-cli: cannot write to standard output\n";
        return kExitWriteFailed;
    }
    return bad ? kExitBadInput : 0;
}

}  // namespace kv::cli
