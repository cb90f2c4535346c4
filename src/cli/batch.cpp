// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>

#include "catalogue.h"
#include "csv.h"
#include "layouts.h"
#include "design.h"
#include "exports.h"
#include "solution_exports.h"
#include "numbers.h"
#include "ordered.h"
#include "outputs.h"
#include "prony.h"
#include "project_command.h"
#include "report.h"
#include "savefile.h"
#include "workbook.h"

namespace kv::cli {
namespace {

// Turns the typed options of the solve, table and prony subcommands into fits, and the fits into
// JSON lines, CSV, workbooks or solver cards. Each add function binds options to an argument
// struct; the matching run function checks the call, expands the inputs into items, passes each
// through solveOf and returns the exit status. Errors travel as exceptions: solveItem turns them
// into a FileOutcome so that the remaining files still run, while table and prony stop at the
// first one through reportingFailures. Standard output carries one kind of output per call, and
// notes and errors go to stderr.
constexpr int kExitBadInput = 2;
constexpr int kExitWriteFailed = 1;
// Returned by solve alone, when an item ran out of memory or threw an exception of no expected
// type.
constexpr int kExitInternal = 3;

// The message on stderr: the program's name and one line (file text may hold line breaks).
void complain(std::string message) {
    // The cast matters where char is signed: the UTF-8 bytes of "ñ" (0xC3 0xB1) would be negative,
    // compare below 0x20 and be blanked. As unsigned values they pass, and only control bytes
    // become spaces.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    std::cerr << "korvel-vistrel-cli: " << message << '\n';
}

// A bad option value, found before any file is read.
class UsageError : public InputError {
public:
    using InputError::InputError;
};

// The model and shift function: --shift names the shift function for every model; without it
// --method does (arrhenius, or wlf with --c1 and --c2). Both given must agree.
void modelOptionsOf(const FitArgs& a, SolveOptions& o, const std::string& method) {
    // Keys are compared in lower case, but the messages quote the option as typed.
    o.model = choice(a.model);
    if (!findModel(o.model)) throw UsageError("unknown model \"" + a.model + "\": use " + modelKeys());
    // a.method holds a default when nothing was typed, so its value can't tell the two cases
    // apart; the option's count does. The pointer is null when the struct was never bound by
    // addFitOptions.
    const bool methodTyped = a.methodOption && a.methodOption->count() > 0;
    std::string shift = a.shift ? choice(*a.shift) : method;
    if (a.shift && !findShift(shift)) throw UsageError("unknown shift \"" + *a.shift + "\": use " + shiftKeys());
    // --shift kaelble alone passes although the method reads arrhenius, because that is only the
    // default. --method wlf --shift kaelble is refused.
    if (a.shift && methodTyped && shift != method)
        throw UsageError("--method " + a.method + " contradicts --shift " + *a.shift + ": give one of them");
    const bool wlf = shift == "wlf";
    if (a.fitConstants && !wlf) throw UsageError("--fit-wlf-constants needs --method wlf or --shift wlf");
    // The message names --c1 when both constants were given, --c2 only when it stands alone.
    if (!wlf && (a.c1 || a.c2))
        throw UsageError(std::string(a.c1 ? "--c1" : "--c2") + " applies to the wlf shift only, not to " + shift);
    // The inequality is true when exactly one constant was given. With --fit-wlf-constants a lone
    // constant gets past this test, and so does a call that chose wlf through --method.
    if (wlf && a.shift && !a.fitConstants && (a.c1.has_value() != a.c2.has_value()))
        throw UsageError("--shift wlf takes both --c1 and --c2, or neither (then both are fitted)");
    // Today's sigmoid path: Arrhenius, or WLF with its constants given (fitted on request).
    const bool today = o.model == "sigmoid" && (shift == "arrhenius" || (wlf && a.c1 && a.c2));
    // Another model or shift, or wlf without both constants, goes through the model and shift
    // catalogue, which has no reference fit.
    if (o.fit == FitMethod::Reference && !today)
        throw UsageError("--fit reference is the sigmoid's with arrhenius, or wlf with --c1 and --c2, only");
    if (today) {
        // Needed for --shift wlf without --method: optionsOf saw the default arrhenius and left
        // o.method alone. For an Arrhenius shift there is nothing to set.
        if (wlf) o.method = ShiftMethod::WLF;
    } else {
        // A named shift is what marks the solve as a catalogue one; on the sigmoid's own path
        // o.shift keeps its default.
        o.shift = shift;
    }
}

// Checks the typed texts and builds the solver's options, throwing UsageError at the first bad
// one. Method and fit come first because modelOptionsOf reads o.fit and may replace o.method.
SolveOptions optionsOf(const FitArgs& a) {
    SolveOptions o;
    const std::string method = choice(a.method), fit = choice(a.fit);
    if (method == "wlf")
        o.method = ShiftMethod::WLF;
    else if (method != "arrhenius")
        throw UsageError("unknown method \"" + a.method + "\": use arrhenius or wlf");
    if (fit == "reference")
        o.fit = FitMethod::Reference;
    else if (fit != "optimum")
        throw UsageError("unknown fit \"" + a.fit + "\": use optimum or reference");
    // The plain sigmoid without --shift is settled here. Naming a shift, even arrhenius, or
    // another model takes the stricter checks of modelOptionsOf.
    if (!a.shift && choice(a.model) == "sigmoid") {
        if (a.fitConstants && o.method != ShiftMethod::WLF)
            throw UsageError("--fit-wlf-constants needs --method wlf");
        if (method != "wlf" && (a.c1 || a.c2))
            throw UsageError(std::string(a.c1 ? "--c1" : "--c2") + " applies to --method wlf only, not to " +
                             a.method);
    } else {
        modelOptionsOf(a, o, method);
    }
    // Every frequency is checked although the solver options take only the first: the others are
    // read again from their text by moduliAt, after the fit, and a bad one should stop the call
    // before it.
    for (const auto& text : a.frequencies) {
        const auto f = parseNumber(text);
        if (!f || !std::isfinite(*f) || *f <= 0.0)
            throw UsageError("--frequency " + quotedText(text) + " is not a finite frequency above 0 Hz");
    }
    const std::string replicates = choice(a.replicates);
    if (replicates != "all" && replicates != "means")
        throw UsageError("unknown replicates choice \"" + a.replicates + "\": use all or means");
    // Means are taken per temperature and frequency, so a condition with many specimens weighs no
    // more than one with few.
    o.fitMeans = replicates == "means";
    if (a.cvLimit) {
        const auto limit = parseNumber(*a.cvLimit);
        // Zero is refused here, unlike the temperature tolerance. The value is in percent: 15
        // means 15 %, and 0.15 would flag nearly every replicate condition.
        if (!limit || !std::isfinite(*limit) || !(*limit > 0.0))
            throw UsageError("--cv-limit " + quotedText(*a.cvLimit) + " is not a percentage above 0");
        o.cvLimitPercent = *limit;
    }
    // Left out, the tolerance keeps the default of SolveOptions.
    if (a.temperatureTolerance) o.temperatureTolerance = temperatureToleranceOf(*a.temperatureTolerance);
    o.fitConstants = a.fitConstants;
    o.tref = a.tref;
    o.c1 = a.c1;
    o.c2 = a.c2;
    // The guard is required, since front() on an empty vector is undefined.
    if (!a.frequencies.empty()) o.frequency = a.frequencies.front();
    return o;
}

}  // namespace

// --csv-dialect: the program's own commas, or semicolons with decimal commas for a spreadsheet of
// a decimal-comma locale. Given where no CSV is written, it is refused as an option that does not
// apply.
CsvDialect csvDialectOf(const std::optional<std::string>& text, bool writesCsv) {
    // An absent option is accepted even where no CSV is written; only a typed one can be out of
    // place.
    if (!text) return CsvDialect::Comma;
    // Tested before the value, so a misspelt dialect in a call without CSV output is reported as
    // not applying rather than as unknown.
    if (!writesCsv) throw UsageError("--csv-dialect applies to CSV outputs only");
    const std::string dialect = choice(*text);
    if (dialect == "semicolon") return CsvDialect::Semicolon;
    if (dialect != "comma") throw UsageError("unknown CSV dialect \"" + *text + "\": use comma or semicolon");
    return CsvDialect::Comma;
}

// The outputs text ends the help sentence with the outputs of that command which the dialect
// affects.
void addCsvDialectOption(CLI::App* cmd, std::optional<std::string>& dialect, const std::string& outputs) {
    cmd->add_option("--csv-dialect", dialect,
                    "comma (default): commas and decimal points; semicolon: semicolons, decimal commas, "
                    "UTF-8 with BOM, for a spreadsheet in a decimal-comma locale. Applies to " +
                        outputs)
        ->type_name("comma|semicolon");
}

// Gives code outside this unit the conversion that optionsOf does in the unnamed namespace.
SolveOptions fitOptionsOf(const FitArgs& a) { return optionsOf(a); }

LoadedTable loadInput(const std::string& path, bool first999) {
    if (path != kStdio) {
        // One path may stand for several test machine summary files, which are then loaded
        // together as a single table. An empty list means an ordinary data file.
        const std::vector<std::string> summaries = summaryFilesOf(path);
        return summaries.empty() ? loadTable(path, first999) : loadSummaries(summaries);
    }
    // Standard input cannot be read twice as a file is: it is held (in blocks) and read from memory.
    LoadedTable table;
    try {
        table = readStream(std::cin, "standard input");
    } catch (const InputError& e) {
        const std::string what = e.what();
        // rfind with position 0 tests whether the text starts with the prefix, so the name is not
        // put in front twice. The bare throw passes the original exception on unchanged.
        if (what.rfind("standard input:", 0) == 0) throw;
        throw InputError("standard input: " + what);
    }
    // Rows past kMaxRows are counted, not kept. Without --first-999 the table is refused, since a
    // fit to part of the data would otherwise look like a fit to all of it.
    if (table.rowsLeftOut > 0 && !first999)
        throw InputError("standard input: more than " + std::to_string(kMaxRows) +
                         " data rows (--first-999 takes the first " + std::to_string(kMaxRows) + ")");
    return table;
}

namespace {

// Standard output that took every byte, or a failed write.
void writeStdout(const std::string& bytes) {
    // write takes an explicit length, so zero bytes inside a workbook go out like any others.
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Without the flush the bytes could still sit in the buffer, and a full disk or closed pipe
    // would go unnoticed until after success was reported.
    std::cout.flush();
    if (std::cout) return;
    endIfReaderGone();
    // Reached only when endIfReaderGone returns.
    throw WriteError(WriteError::Kind::Other, "standard output: cannot write");
}

// The note a save through one of several hard links deserves: the other names keep the
// earlier content (the file was replaced whole, not changed in place).
std::string linkNote(const std::string& path, const SaveReport& report) {
    // The empty text means no note; noteTo and the other callers drop it.
    if (report.otherLinks == 0) return {};
    return "note: " + path + " had " + std::to_string(report.otherLinks) +
           " other hard link(s); they keep the earlier content, this name has the new file";
}

void noteTo(std::vector<std::string>& notes, const std::string& note) {
    if (!note.empty()) notes.push_back(note);
}

// Returns a note for stderr, or nothing.
std::string writeOut(const std::string& path, const std::string& bytes) {
    // Both branches report failure by throwing. The returned text is only the hard link note,
    // which standard output can't have.
    if (isStandardOutput(path)) {
        writeStdout(bytes);
        return {};
    }
    return linkNote(path, saveFile(path, bytes));
}

// The workbook: into the target's folder through the safe save, or through a temporary file
// to standard output.
std::string writeWorkbookOut(const std::string& path, const Solution& s, const std::string& input) {
    // The workbook names its source without folders. In "data/mix.csv" the slash is at 4, so the
    // name starts at 5. Without a separator find_last_of gives npos, and npos + 1 wraps to 0,
    // which keeps the whole text. Standard input has no file name.
    const std::string source = input == kStdio ? std::string() : input.substr(input.find_last_of("/\\") + 1);
    if (isStandardOutput(path)) {
        writeStdout(workbookBytes(s, Language::English, source));
        return {};
    }
    return linkNote(path, saveWorkbook(path, s, Language::English, source));
}

// An absent output is not standard output. Callers use this to hold back the JSON that would
// otherwise mix with the chosen output.
bool goesToStdout(const std::optional<std::string>& output) { return output && isStandardOutput(*output); }

std::vector<Output> outputsOf(
    std::initializer_list<std::pair<const char*, std::optional<std::string>>> given) {
    // Keeps only the outputs that were given, each with its option's name, for checkCall to
    // examine together.
    std::vector<Output> out;
    for (const auto& [option, path] : given)
        if (path) out.push_back({option, *path});
    return out;
}

// The moduli at every --frequency; a note on stderr for each that is not a frequency.
Json moduliAt(const Solution& s, const std::vector<std::string>& texts, std::vector<std::string>& notes) {
    // One entry per typed text, in the typed order and with repeats kept, so a reader can match
    // entries to options by position.
    Json out = Json::array();
    for (const auto& text : texts) {
        const auto f = parseNumber(text);
        // Two steps can fail: the text may be no number, or modulusAt may give nothing for the
        // number. Both end in the same note.
        const auto m = f ? modulusAt(s, *f) : std::nullopt;
        // The reason has to fit the case: with a modulus in hand, the only thing left to explain
        // is a value that is not finite.
        const std::string why = m ? kNotFinite : "not a frequency above 0 Hz";
        if (!m) notes.push_back("note: no modulus at --frequency \"" + text + "\" (" + why + ")");
        Json entry;
        // The frequency as a number and as typed (the call refuses a text that is no frequency).
        putNumber(entry, "frequency", f ? *f : std::nan(""), "not a number");
        entry["frequency_text"] = text;
        putNumber(entry, "modulus", m ? *m : std::nan(""), why);
        out.push_back(entry);
    }
    return out;
}

// The design table's phase angles and where each cell lies against the data.
void putDesignExtras(Json& json, const DesignTable& t) {
    // The phase and extrapolated arrays are built in step, one row of each per table row, so the
    // same pair of indexes finds a cell in both. t.extrapolated needs at least as many rows as
    // t.phase.
    Json phase = Json::array(), outside = Json::array();
    for (std::size_t i = 0; i < t.phase.size(); ++i) {
        phase.push_back(numbers(t.phase[i]));
        Json row = Json::array();
        for (const Extrapolation& e : t.extrapolated[i])
            row.push_back({{"temperature", e.temperature}, {"frequency", e.frequency}});
        outside.push_back(row);
    }
    putNumbers(json, "phase", phase);
    json["phase_source"] = t.phaseSource == PhaseSource::Model ? "model" : "slope";
    json["extrapolated"] = outside;
    Json span;
    putNumber(span, "temperature_low", t.testedLow);
    putNumber(span, "temperature_high", t.testedHigh);
    putNumber(span, "temperature_tolerance", t.temperatureTolerance);
    // The reduced bounds carry their own reason because they can be missing when the temperature
    // bounds are not.
    putNumber(span, "reduced_frequency_low", t.reducedLow, "no fitted row has a reduced frequency");
    putNumber(span, "reduced_frequency_high", t.reducedHigh, "no fitted row has a reduced frequency");
    json["data_span"] = span;
}

// Exit status after printing: standard output that did not take it all is a failed write.
int printed() {
    // A stream that has failed stays failed, so one test after the last write covers all the
    // writes before it.
    std::cout.flush();
    if (std::cout) return 0;
    endIfReaderGone();
    complain("cannot write to standard output");
    return kExitWriteFailed;
}

std::string real(double v) { return formatReal(v); }

// The summary row's last cells: R², Se/Sy, their flags, the status and no error.
std::vector<std::string> withStatistics(std::vector<std::string> row, const Solution& s) {
    // R2 and Se/Sy both compare the fit's error with the scatter of the data about their mean.
    // With no scatter that is a division by zero, so the cells hold a text in place of a number.
    row.push_back(s.stats.noVariation ? std::string(kNoVariationEn) : real(s.stats.R2));
    row.push_back(s.stats.noVariation ? std::string(kNoVariationEn) : real(s.stats.SeSy));
    row.push_back(s.flagR2 ? "1" : "0");
    row.push_back(s.flagSeSy ? "1" : "0");
    row.push_back(s.fit.converged ? "converged" : "not converged");
    // The error cell is added though empty, to keep the row as long as the header.
    row.push_back("");
    return row;
}

// A fit of another model × shift function (a project's mixture) has none of the sigmoid's
// parameters: their cells stay empty rather than "nan", the method is the shift's key (as the
// JSON line's), and C1 and C2 are the fitted or given WLF constants.
std::vector<std::string> catalogueSummaryOf(const std::string& path, const Solution& s) {
    // The caller must have checked that s.catalogue is set.
    const CatalogueFit& f = *s.catalogue;
    // Five cells are filled, then five left empty for delta, max, beta, gamma and dEa; C1 and C2
    // follow below.
    std::vector<std::string> row{path, s.input.units == Units::SI ? "si" : "us", f.shift, "optimum",
                                 real(s.input.tref), "", "", "", "", ""};
    for (const char* key : {"C1", "C2"}) {
        std::string cell;
        // values runs parallel to parameters, so j serves both. The test on the shift keeps a
        // like-named parameter of another shift function out of the WLF columns.
        for (std::size_t j = 0; j < f.parameters.size(); ++j)
            if (f.shift == "wlf" && f.parameters[j].key == key) cell = real(f.values[j]);
        row.push_back(cell);
    }
    return withStatistics(std::move(row), s);
}

std::vector<std::string> summaryOf(const std::string& path, const Solution& s) {
    if (s.catalogue) return catalogueSummaryOf(path, s);
    const bool wlf = usesWlf(s.shift.method);
    std::vector<std::string> row{path, s.input.units == Units::SI ? "si" : "us", wlf ? "wlf" : "arrhenius",
                                 s.fit.method == FitMethod::Reference ? "reference" : "optimum",
                                 real(s.input.tref)};
    // theta must hold five values, for the columns from delta to dEa; another length would shift
    // the cells after it.
    for (double v : s.theta) row.push_back(real(v));
    // Arrhenius rows leave C1 and C2 empty but present, so the statistics stay in their columns.
    row.push_back(wlf ? real(s.shift.C1) : "");
    row.push_back(wlf ? real(s.shift.C2) : "");
    return withStatistics(std::move(row), s);
}

std::vector<std::string> failedSummary(const std::string& path, const std::string& error) {
    // Starts with as many empty cells as the header has. Of the 18 cells, 0 is the file, 16 the
    // status and 17 the error, so status and error must remain the last two columns.
    std::vector<std::string> row(summaryHeader().size());
    row.front() = path;
    row[row.size() - 2] = "failed";
    row.back() = error;
    return row;
}

// Runs one single-file mode; a failure is one line on stderr and its exit status.
template <class Body>
int reportingFailures(Body body) {
    // Exceptions of other types are not caught and leave through the run function. A file that
    // gives no result counts as bad input, status 2.
    try {
        return body();
    } catch (const InputError& e) {
        complain(e.what());
        return kExitBadInput;
    } catch (const ComputationError& e) {
        complain("the data give no result: " + englishText(e.refusal()));
        return kExitBadInput;
    } catch (const WriteError& e) {
        complain(std::string("cannot write the file: ") + e.what());
        return kExitWriteFailed;
    } catch (const WorkbookError& e) {
        complain(e.what());
        return kExitWriteFailed;
    }
}

// The solve of one loaded file; a bad cell or option is named with the file it came from.
SolveResult solveNamed(const std::string& path, const LoadedTable& table, const SolveOptions& options) {
    try {
        return solve(table, options);
    } catch (const InputError& e) {
        // The solver knows the table but not where it came from. A ComputationError passes through
        // without the name.
        throw InputError(inputName(path) + ": " + e.what());
    }
}

// How messages and the summary name an item: its file, and a project's mixture after "#".
std::string itemName(const InputItem& item) {
    const Mixture* m = item.mixtureOf();
    // Mixture B of file A is named A#B, which tells apart the mixtures of one project in messages
    // and summary rows.
    return m ? item.path + "#" + m->name : item.path;
}

// The solve of an item: a data file with the typed options, a mixture with its saved ones.
SolveResult solveOf(const InputItem& item, const FitArgs& fit) {
    // Done before anything is loaded, so a bad option is reported without reading the data. A
    // mixture needs it too: the typed options are passed on with its saved ones.
    const SolveOptions options = optionsOf(fit);
    if (const Mixture* m = item.mixtureOf()) {
        SolveOptions saved;
        try {
            saved = optionsOf(*m, options);
        } catch (const InputError& e) {
            // Named here because solveNamed has not been entered yet.
            throw InputError(itemName(item) + ": " + e.what());
        }
        return solveNamed(itemName(item), tableOf(*m), saved);
    }
    return solveNamed(item.path, loadInput(item.path, fit.first999), options);
}

}  // namespace

// CLI11 keeps references to the fields of a and fills them while parsing, so the struct must stay
// alive and in place until then.
void addFitOptions(CLI::App* cmd, FitArgs& a) {
    cmd->add_option("--tref", a.tref,
                    "Reference temperature in the file's unit (F or C); default: the Tref of the file's "
                    "first data row")
        ->type_name("NUMBER");
    // The option itself is kept so that modelOptionsOf can tell a typed --method from the default.
    // It belongs to cmd; copies of FitArgs stay usable as long as the command exists.
    a.methodOption = cmd->add_option("--method", a.method, "Shift method: arrhenius (default) or wlf")
                         ->type_name("arrhenius|wlf");
    cmd->add_option("--model", a.model,
                    "Master-curve model: sigmoid (default), glsigmoid (generalized logistic), cam (modified "
                    "CAM) or 2s2p1d (fitted to |E*| and phase angle)")
        ->type_name("sigmoid|glsigmoid|cam|2s2p1d");
    cmd->add_option("--shift", a.shift,
                    "Shift function: arrhenius, wlf, loglinear, poly2, kaelble or free (one log a(T) per "
                    "test temperature); default: --method's. With --method too, both must name the same")
        ->type_name("arrhenius|wlf|loglinear|poly2|kaelble|free");
    cmd->add_option("--c1", a.c1, "WLF constant C1 (dimensionless); required with --method wlf")
        ->type_name("NUMBER");
    cmd->add_option("--c2", a.c2, "WLF constant C2 (kelvin); required with --method wlf")
        ->type_name("NUMBER");
    cmd->add_option("--fit", a.fit,
                    "optimum (default): the least-squares optimum of the sigmoid; reference: the BFGS "
                    "minimiser from the fixed start, as earlier versions computed it")
        ->type_name("optimum|reference");
    cmd->add_flag("--fit-wlf-constants", a.fitConstants,
                  "With --method wlf: fit C1 and C2 too, starting from --c1 and --c2");
    cmd->add_flag(
        "--first-999", a.first999,
        "Take the first 999 data rows of a longer file, as the window does; without it more than 999 "
        "rows are refused");
    cmd->add_option("--replicates", a.replicates,
                    "With replicate specimens (a Probeta/Specimen column): fit all rows (default) or the "
                    "means per temperature and frequency")
        ->type_name("all|means");
    cmd->add_option("--cv-limit", a.cvLimit,
                    "Coefficient of variation of |E*| (percent) above which a replicate condition is "
                    "flagged; default 15")
        ->type_name("PERCENT");
    addTemperatureToleranceOption(cmd, a.temperatureTolerance);
}

// Kept as text so that temperatureToleranceOf can quote what was typed. The two defaults are one
// difference: 1.5 C times 1.8 is 2.7 F, without the 32 degree offset of a temperature reading.
void addTemperatureToleranceOption(CLI::App* cmd, std::optional<std::string>& tolerance) {
    cmd->add_option("--temperature-tolerance", tolerance,
                    "Rows whose temperatures lie within this of each other (the file's unit, F or C) are one "
                    "test temperature, unless a Serie/Series column groups them; default 1.5 C (2.7 F); 0 "
                    "makes every distinct temperature one")
        ->type_name("DEGREES");
}

double temperatureToleranceOf(const std::string& text) {
    const auto v = parseNumber(text);
    // Zero is valid and turns the grouping of near temperatures off.
    if (!v || !std::isfinite(*v) || !(*v >= 0.0))
        throw UsageError("--temperature-tolerance " + quotedText(text) +
                         " is not a temperature difference at or above 0 (the file's unit)");
    return *v;
}

std::string givenFitOption(const CLI::App* cmd) {
    // Gives the first match in the order of this list, not in the order typed, and an empty text
    // for no match. CLI11 throws when asked to count an option it doesn't know, so cmd must have
    // been through addFitOptions.
    for (const char* name : {"--tref", "--method", "--c1", "--c2", "--fit", "--fit-wlf-constants", "--replicates"})
        if (cmd->count(name) > 0) return name;
    return {};
}


// The column order is shared with summaryOf, catalogueSummaryOf, withStatistics and failedSummary,
// which fill cells by position: 5 cells up to tref, 5 for theta, 2 WLF constants and 6 from
// withStatistics make 18. A new column needs a change in each of them.
std::vector<std::string> summaryHeader() {
    return {"file", "units", "method", "fit", "tref", "delta",   "max",       "beta",   "gamma",
            "dEa",  "C1",    "C2",     "R2",  "SeSy", "flag_R2", "flag_SeSy", "status", "error"};
}

// Lowers ASCII letters only, independent of the locale; bytes of other UTF-8 characters are
// untouched. "WLF" becomes "wlf".
std::string choice(std::string typed) {
    for (char& c : typed)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return typed;
}

std::string inputName(const std::string& path) { return path == kStdio ? "standard input" : path; }

FileOutcome solveFile(const std::string& path, const SolveArgs& args) { return solveItem({path, nullptr, 0}, args); }

// Solves one item and keeps every standard exception inside the outcome, since forEachInOrder may
// run this on another thread. It prints no messages itself: they are stored for runSolve to show
// in input order.
FileOutcome solveItem(const InputItem& item, const SolveArgs& args) {
    FileOutcome out;
    const Mixture* mixture = item.mixtureOf();
    const std::string path = mixture ? itemName(item) : item.path;
    try {
        const SolveResult r = solveOf(item, args.fit);
        Json json = solveReport(r);
        // The JSON keeps file and mixture apart, whereas the summary row joins them with "#".
        json["file"] = item.path;
        if (mixture) json["mixture"] = mixture->name;
        if (!args.fit.frequencies.empty())
            json["moduli"] = moduliAt(r.solution, args.fit.frequencies, out.notes);
        // Set before the files are written; if a write then fails, the end of the method replaces
        // it with a failed row.
        out.summaryRow = summaryOf(path, r.solution);
        // Several items can't reach the same output file at once, because runSolve allows
        // --results and --xlsx for a single item only.
        if (args.results)
            noteTo(out.notes, writeOut(*args.results, resultsFile(r.solution, resultsInput(r), Language::English, csvDialectOf(args.csvDialect))));
        if (args.xlsx) noteTo(out.notes, writeWorkbookOut(*args.xlsx, r.solution, mixture ? mixture->source : path));
        // The results or workbook already fill standard output, so jsonLine stays empty and
        // nothing is printed after them.
        if (goesToStdout(args.results) || goesToStdout(args.xlsx)) return out;
        // Last step of the block: a failure anywhere above leaves no JSON line beside the error.
        out.jsonLine = json.dump();
    } catch (const InputError& e) {
        out.error = e.what();
    } catch (const ComputationError& e) {
        out.error = inputName(path) + ": the data give no result: " + englishText(e.refusal());
    } catch (const WriteError& e) {
        out.error = std::string("cannot write the file: ") + e.what();
        out.writeFailed = true;
    } catch (const WorkbookError& e) {
        out.error = e.what();
        out.writeFailed = true;
    } catch (const std::bad_alloc&) {  // this file fails, the others still run; the exit status is 3
        // This handler has to precede the one for std::exception, its base class, which would
        // otherwise take it.
        out.error = inputName(path) + ": out of memory";
        out.internal = true;
    } catch (const std::exception& e) {
        out.error = inputName(path) + ": internal failure: " + e.what();
        out.internal = true;
    }
    if (!out.error.empty()) out.summaryRow = failedSummary(path, out.error);
    return out;
}

// The returned command lets the caller see whether it was chosen. The options write into a, which
// must outlive the parse.
CLI::App* addSolveCommand(CLI::App& app, SolveArgs& a) {
    auto* cmd = app.add_subcommand(
        "solve",
        "Fit the sigmoidal master curve to input data files (US or SI layout) and print, per file,\n"
        "one JSON line: parameters, R2 and Se/Sy with their AASHTO R 62 flags, the curves at Tref and\n"
        "at 70 F, the laboratory points at their reduced frequencies and the moduli at --frequency.\n"
        "A bad file is reported on stderr; the others still run; the exit status is then 2.");
    cmd->add_option(
           "FILE", a.files,
           "Input data CSVs, or - for standard input: US header (Temp(F),Frecuencia(Hz),E*(ksi),Fase (),"
           "Tref(F)) or SI header (Temp(C),Frecuencia(Hz),E*(MPa),Fase (),Tref(C)); the header decides "
           "the units. Spreadsheet saves with semicolons and decimal commas are read too. A folder of test "
           "machine summary files, or such files named one after another, is one mixture")
        ->required();
    addFitOptions(cmd, a.fit);
    // Held as text, so each JSON entry can repeat the frequency as it was typed.
    cmd->add_option(
           "--frequency", a.fit.frequencies,
           "Frequency in Hz at which to report the modulus of the shown curve (psi for US files, MPa "
           "for SI files); may be given more than once")
        ->type_name("NUMBER");
    cmd->add_option(
           "--results", a.results,
           "Also write the results CSV file here (- for standard output), as the window's export does "
           "right after the solve; one input file only")
        ->type_name("OUT.csv");
    cmd->add_option("--xlsx", a.xlsx,
                    "Also write the workbook (.xlsx) here (- for standard output); one input file only")
        ->type_name("OUT.xlsx");
    cmd->add_option(
           "--summary", a.summary,
           "Write one CSV row per input file here (- for standard output): file, units, method, fit, "
           "Tref, theta, C1, C2, R2, Se/Sy, flags, status, error")
        ->type_name("OUT.csv");
    addCsvDialectOption(cmd, a.csvDialect, "--results and --summary");
    return cmd;
}

int runSolve(const SolveArgs& a) {
    std::vector<InputItem> items;
    try {
        // Called only for its checks. A bad dialect ends the call here rather than after the fits,
        // when the CSV is written.
        csvDialectOf(a.csvDialect, a.results || a.summary);
        // Summary files of one mixture count as one input, so naming several of them still allows
        // --results.
        if (groupedSummaryArguments(a.files).size() > 1 && (a.results || a.xlsx))
            throw UsageError("--results and --xlsx take one input file; give them per file");
        checkCall(a.files,
                  outputsOf({{"--results", a.results}, {"--xlsx", a.xlsx}, {"--summary", a.summary}}));
        items = inputItems(a.files, a.fit.given);
        // A second count is needed because one file can hold several mixtures, which shows only
        // once inputItems has expanded it.
        if (items.size() > 1 && (a.results || a.xlsx))
            throw UsageError("--results and --xlsx take one mixture; " + a.files.front() + " has " +
                             std::to_string(items.size()));
    } catch (const InputError& e) {
        complain(e.what());
        return kExitBadInput;
    }
    // With the summary on standard output the JSON lines are held back, which leaves a clean CSV
    // there.
    const bool summaryToStdout = goesToStdout(a.summary);
    std::vector<std::vector<std::string>> summary{summaryHeader()};
    bool bad = false, writeFailed = false, internal = false;
    // Files are solved on every core and printed in input order as each is ready.
    const bool completed = forEachInOrder<FileOutcome>(
        items.size(), [&](std::size_t i) { return solveItem(items[i], a); },
        [&](FileOutcome&& o) {
            // Notes are shown even when the item failed later, for instance about a results file
            // saved before the workbook could not be.
            for (const auto& note : o.notes) complain(note);
            if (!o.error.empty()) complain(o.error);
            if (!o.jsonLine.empty() && !summaryToStdout) {
                // Flushed line by line, so a reader gets each result when it is ready and a failed
                // write is noticed at once.
                std::cout << o.jsonLine << '\n' << std::flush;
                if (!std::cout) {
                    endIfReaderGone();
                    complain("cannot write to standard output");
                    // Stops the run: there is nowhere left to print. The summary is then not
                    // written and the status is 1.
                    return false;
                }
            }
            // Failed items add a row as well, so the summary has one row per item below its
            // header.
            if (a.summary) summary.push_back(std::move(o.summaryRow));
            // Write and internal failures also set an error text, so they are excluded here to
            // keep the three kinds apart.
            bad = bad || (!o.error.empty() && !o.writeFailed && !o.internal);
            writeFailed = writeFailed || o.writeFailed;
            internal = internal || o.internal;
            return true;
        });
    if (!completed) return kExitWriteFailed;
    if (a.summary) {
        try {
            // Written after the last item, from rows gathered in input order.
            const std::string note = writeOut(*a.summary, writeCsv(summary, csvDialectOf(a.csvDialect)));
            if (!note.empty()) complain(note);
        } catch (const WriteError& e) {
            complain(std::string("cannot write the file: ") + e.what());
            writeFailed = true;
        }
    }
    // The gravest kind wins: a bad file together with a failed write gives 1, and either of them
    // with an internal failure gives 3.
    return internal ? kExitInternal : writeFailed ? kExitWriteFailed : bad ? kExitBadInput : 0;
}

// The Celsius list is the Fahrenheit one converted and rounded: (40 - 32) / 1.8 is 4.44, given as
// 4.4.
CLI::App* addTableCommand(CLI::App& app, TableArgs& a) {
    auto* cmd = app.add_subcommand(
        "table",
        "Fit as solve does and print the |E*| design table: 14, 40, 70, 100, 130 F (-10, 4.4, 21.1,\n"
        "37.8, 54.4 C for SI files) by 25, 10, 5, 1, 0.5, 0.1 Hz, in psi (MPa), with log a(T) of each\n"
        "temperature, and the phase angle at each cell. JSON {units, temperatures, frequencies, modulus,\n"
        "log_aT, phase, extrapolated, data_span} or CSV; a cell outside the tested temperatures or the\n"
        "data's reduced frequencies is flagged as extrapolated.");
    cmd->add_option("FILE", a.file, "Input data CSV (US or SI layout), or - for standard input")->required();
    addFitOptions(cmd, a.fit);
    // The same field as solve's --frequency with another use: here the values become the table's
    // columns.
    cmd->add_option("--frequency", a.fit.frequencies,
                    "Frequencies (Hz) of the table's columns in place of the six design frequencies; may be "
                    "given more than once")
        ->type_name("NUMBER");
    cmd->add_option("--format", a.format, "json (default) or csv")->type_name("json|csv");
    addCsvDialectOption(cmd, a.csvDialect, "--format csv");
    cmd->add_option("--xlsx", a.xlsx, "Also write the workbook (.xlsx) here")->type_name("OUT.xlsx");
    return cmd;
}

int runTable(const TableArgs& a) {
    return reportingFailures([&] {
        const std::string format = choice(a.format);
        if (format != "json" && format != "csv")
            throw UsageError("unknown format \"" + a.format + "\": use json or csv");
        const CsvDialect dialect = csvDialectOf(a.csvDialect, format == "csv");
        // A copy, because the frequencies are taken out of it below and a is const.
        FitArgs fit = a.fit;
        std::vector<double> frequencies(kDesignFrequencies.begin(), kDesignFrequencies.end());
        if (!fit.frequencies.empty()) {
            // Typed frequencies replace the six design ones entirely, in the typed order.
            frequencies.clear();
            for (const auto& text : fit.frequencies) {
                const double f = readNumber(text, "--frequency");
                if (!(f > 0.0) || !std::isfinite(f))
                    throw UsageError("--frequency \"" + text + "\" is not a frequency above 0 Hz");
                frequencies.push_back(f);
            }
            // They are columns now. Left in, optionsOf would hand the first one to the solver as
            // its frequency.
            fit.frequencies.clear();
        }
        checkCall({a.file}, outputsOf({{"--xlsx", a.xlsx}}));
        const auto items = inputItems({a.file}, a.fit.given);
        // A CSV or workbook holds one table, while JSON can print a line per mixture. After this
        // check the early returns in the loop skip no item.
        if (items.size() > 1 && (format != "json" || a.xlsx))
            throw UsageError(a.file + " has " + std::to_string(items.size()) +
                             " mixtures: --format csv and --xlsx take one (JSON prints a line per mixture)");
        for (const InputItem& item : items) {
        // A failure here ends the command; lines printed for earlier mixtures stay printed.
        const SolveResult r = solveOf(item, fit);
        const DesignTable t = designTable(r.solution, frequencies);
        if (a.xlsx) {
            const std::string note = writeWorkbookOut(*a.xlsx, r.solution, item.mixtureOf() ? item.mixtureOf()->source : a.file);
            if (!note.empty()) complain(note);
            if (goesToStdout(a.xlsx)) return 0;  // the workbook is standard output's one output
        }
        const bool si = t.units == Units::SI;
        if (format == "csv") {
            std::cout << designTableCsv(t, dialect);
            // Returning from inside the loop is enough, as CSV was limited to one item above.
            return printed();
        }
        Json json = topLevel();
        json["units"] = si ? "si" : "us";
        putNumbers(json, "temperatures", numbers({t.temperatures.begin(), t.temperatures.end()}));
        putNumbers(json, "frequencies", numbers(t.frequencies));
        Json modulus = Json::array();
        for (const auto& row : t.modulus) modulus.push_back(numbers(row));
        putNumbers(json, "modulus", modulus);
        putNumbers(json, "log_aT", numbers({t.logAT.begin(), t.logAT.end()}));
        // The 95 % interval of each modulus; null, with the reason, without standard errors.
        for (const auto& [key, bound] : {std::pair{"modulus_lower", &t.lower}, std::pair{"modulus_upper", &t.upper}}) {
            // An empty bound means the fit gave no standard errors. The key is still written, as
            // null, and its partner such as "modulus_lower_reason" says why, so readers find the
            // same keys either way.
            if (bound->empty()) {
                json[key] = nullptr;
                json[std::string(key) + "_reason"] = "no standard errors: " + uncertainty(r.solution).reason;
                continue;
            }
            Json rows = Json::array();
            for (const auto& row : *bound) rows.push_back(numbers(row));
            putNumbers(json, key, rows);
        }
        putDesignExtras(json, t);
        if (const Mixture* m = item.mixtureOf()) json["mixture"] = m->name;
        std::cout << json.dump() << '\n';
        // Checked after each mixture, so a closed output stops the remaining fits.
        if (printed() != 0) return kExitWriteFailed;
        }
        return 0;
    });
}

CLI::App* addPronyCommand(CLI::App& app, PronyArgs& a) {
    auto* cmd = app.add_subcommand(
        "prony",
        "Fit the master curve as solve does, then print the Prony series of its relaxation modulus\n"
        "(tau in s; moduli in psi for US files, MPa for SI files) as JSON, CSV, or an Abaqus, ANSYS\n"
        "or LS-DYNA card with the fit's shift function");
    cmd->add_option("FILE", a.file, "Input data CSV (US or SI layout), or - for standard input")->required();
    addFitOptions(cmd, a.fit);
    // An unknown format is refused while the command line is parsed, before runProny is called.
    cmd->add_option("--format", a.format, "json (default), csv, abaqus, ansys or lsdyna (needs --poisson)")
        ->type_name("json|csv|abaqus|ansys|lsdyna")
        ->check(CLI::IsMember({"json", "csv", "abaqus", "ansys", "lsdyna"}, CLI::ignore_case));
    addCsvDialectOption(cmd, a.csvDialect, "--format csv");
    cmd->add_option("--terms", a.terms,
                    "Relaxation times to fit, evenly spaced in log tau over the default range (1 to 60; terms "
                    "fitted to 0 are left out). Default: one per decade (5 for lsdyna)");
    cmd->add_option("--max-error", a.maxError,
                    "The fewest terms whose largest relative |E*| difference over the data is under this "
                    "(0.05 = 5 %); the best series found if none is");
    cmd->add_flag("--fit-components", a.fitComponents,
                  "Fit the storage and loss moduli together (default: the storage modulus alone)");
    cmd->add_flag("--compliance", a.compliance,
                  "Add the creep compliance D(t) interconverted from the series (json: \"compliance\"; csv: "
                  "its table instead of the series)");
    // The limits come from G = E / (2(1 + nu)) and K = E / (3(1 - 2 nu)), whose divisors reach
    // zero at -1 and 0.5. With nu = 0.35, G is E / 2.7 and K is E / 0.9.
    cmd->add_option("--poisson", a.poisson,
                    "Poisson's ratio, constant in time (-1 < nu < 0.5): G and K series, *Elastic for Abaqus, "
                    "MP,PRXY for ANSYS; json gains \"poisson\"");
    return cmd;
}

int runProny(const PronyArgs& a) {
    return reportingFailures([&] {
        const CsvDialect dialect = csvDialectOf(a.csvDialect, a.format == "csv");
        PronyRequest q;
        q.format = a.format;
        q.terms = a.terms;
        q.maxError = a.maxError;
        q.fitComponents = a.fitComponents;
        q.compliance = a.compliance;
        q.poisson = a.poisson;
        // Conflicts between the Prony options are found here, before any input is opened or
        // fitted.
        checkPronyRequest(q);
        // No outputs are listed, as this command writes to standard output only.
        checkCall({a.file}, {});
        const auto items = inputItems({a.file}, a.fit.given);
        const bool json = choice(a.format) == "json";
        // A card or CSV describes one material, so several mixtures need JSON.
        if (items.size() > 1 && !json)
            throw UsageError(a.file + " has " + std::to_string(items.size()) + " mixtures: --format " + a.format +
                             " takes one (JSON prints a line per mixture)");
        for (const InputItem& item : items) {
            const SolveResult r = solveOf(item, a.fit);
            std::string text = pronyOutput(r.solution, q, dialect);
            if (const Mixture* m = item.mixtureOf(); m && json) {
                // pronyOutput knows nothing of mixtures, so its JSON is parsed again to add the
                // name. dump gives no line break, hence the one added to keep one line per
                // mixture.
                Json line = Json::parse(text);
                line["mixture"] = m->name;
                text = line.dump() + "\n";
            }
            std::cout << text;
            if (printed() != 0) return kExitWriteFailed;
        }
        return 0;
    });
}

}  // namespace kv::cli
