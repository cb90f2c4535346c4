// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solve and table modes: fit options shared by both, several input files per call (one
// JSON line and one summary row per file, in input order), "-" for standard input or output,
// and the design table and workbook outputs.

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "solve_command.h"

namespace kv::cli {

// What the fit options give, as typed.
struct FitArgs {
    std::string method = "arrhenius";
    std::string fit = "optimum";
    bool fitConstants = false;
    std::optional<std::string> tref, c1, c2;
    std::vector<std::string> frequencies;  // --frequency, any number of times
    bool first999 = false;                 // take the first 999 rows of a longer file
    std::string replicates = "all";        // all rows, or the means per temperature and frequency
    std::optional<std::string> cvLimit;    // percent; flags replicate conditions above it
    std::optional<std::string> temperatureTolerance;  // the file's unit; groups rows into test temperatures
    std::string given;                     // the first fit setting typed (refused with a project)
    std::string model = "sigmoid";         // --model: a catalogue model key
    std::optional<std::string> shift;      // --shift: a catalogue shift key, as typed
    const CLI::Option* methodOption = nullptr;  // to tell a typed --method from its default
};

struct SolveArgs {
    std::vector<std::string> files;
    FitArgs fit;
    std::optional<std::string> results, xlsx, summary;
    std::optional<std::string> csvDialect;  // --csv-dialect: comma (default) or semicolon
};

struct TableArgs {
    std::string file;
    FitArgs fit;
    std::string format = "json";
    std::optional<std::string> xlsx;
    std::optional<std::string> csvDialect;
};

struct PronyArgs {
    std::string file;
    FitArgs fit;
    std::string format = "json";  // json, csv, abaqus, ansys or lsdyna
    std::optional<std::string> csvDialect;
    std::optional<int> terms;
    std::optional<double> maxError, poisson;
    bool fitComponents = false, compliance = false;
};

// The subcommands with their options; run*() after parsing. Both return the exit status:
// 0 done, 2 a bad input (every other file still solved), 1 a file could not be written.
CLI::App* addSolveCommand(CLI::App& app, SolveArgs& args);
CLI::App* addTableCommand(CLI::App& app, TableArgs& args);
int runSolve(const SolveArgs& args);
int runTable(const TableArgs& args);
CLI::App* addPronyCommand(CLI::App& app, PronyArgs& args);
int runProny(const PronyArgs& args);

// The fit options' checked values; InputError for a bad one.
SolveOptions fitOptionsOf(const FitArgs& args);
// The fit options (--tref, --method, --c1, --c2, --fit, --fit-wlf-constants, --replicates,
// --first-999), --cv-limit and --temperature-tolerance on a command; after parsing, the first fit
// setting typed there (not --first-999, --cv-limit or --temperature-tolerance, which are not
// saved settings), or "".
void addFitOptions(CLI::App* cmd, FitArgs& args);
std::string givenFitOption(const CLI::App* cmd);
// --temperature-tolerance (compare has it without the other fit options) and its value.
void addTemperatureToleranceOption(CLI::App* cmd, std::optional<std::string>& tolerance);
double temperatureToleranceOf(const std::string& text);

// One file solved into what it prints: its JSON line (empty when it failed), its summary
// row, and the one-line error. Independent of every other file, so files may later be solved
// in parallel and printed in input order.
struct FileOutcome {
    std::string jsonLine;
    std::vector<std::string> summaryRow;
    std::string error;
    std::vector<std::string> notes;  // for stderr, printed in input order too
    bool writeFailed = false;
    bool internal = false;  // out of memory or a fault of this program: exit status 3
};
FileOutcome solveFile(const std::string& path, const SolveArgs& args);
struct InputItem;
FileOutcome solveItem(const InputItem& item, const SolveArgs& args);

// An input file's table, "-" being standard input (read once, at most 50 MiB).
LoadedTable loadInput(const std::string& path, bool first999);

// A choice value as compared: JSON, Json and json are one (ASCII letters folded to lower case).
std::string choice(std::string typed);

// How messages name an input: its path, or "standard input" for "-".
std::string inputName(const std::string& path);

// --csv-dialect as typed: comma (default) or semicolon; refused (InputError) where no CSV is
// written. The option itself, naming the outputs it applies to.
CsvDialect csvDialectOf(const std::optional<std::string>& text, bool writesCsv = true);
void addCsvDialectOption(CLI::App* cmd, std::optional<std::string>& dialect, const std::string& outputs);

// The summary CSV's header row.
std::vector<std::string> summaryHeader();

}  // namespace kv::cli
