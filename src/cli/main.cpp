// SPDX-License-Identifier: GPL-3.0-or-later
// korvel-vistrel-cli: the master-curve engine from a shell. Prints JSON on stdout; refuses bad
// input with one line on stderr and exit status 2; a file or standard output that cannot be
// written gives 1 (a reader that closed its pipe early is no failure: 0); an internal failure
// (out of memory included) gives 3.

#include <CLI/CLI.hpp>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "Arrenius.h"
#include "arguments.h"
#include "datafiles.h"
#include "numbers.h"
#include "report.h"
#include "savefile.h"
#include "solve_command.h"
#include "batch.h"
#include "compare.h"
#include "outputs.h"
#include "project_command.h"

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitInternal = 3;
constexpr const char* kProgram = "korvel-vistrel-cli";

// Messages may quote file text; keep them on one line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

int fail(int status, const std::string& message) {
    std::cerr << kProgram << ": " << oneLine(message) << '\n';
    return status;
}

// Standard output that cannot take the whole report (full disk) is a failed write, never a
// success with a cut-off JSON; a reader that has gone (closed pipe) ends the run quietly.
class StdoutError : public std::runtime_error {
public:
    StdoutError() : std::runtime_error("cannot write to standard output") {}
};

void print(const kv::cli::Json& json) {
    std::cout << json.dump() << '\n';
    std::cout.flush();
    if (std::cout) return;
    kv::cli::endIfReaderGone();
    throw StdoutError();
}

void writeFile(const std::string& path, const std::string& bytes) { kv::saveFile(path, bytes); }

int runCheck(const std::string& file, bool first999) {
    kv::cli::checkCall({file}, {});
    const auto table = kv::cli::loadInput(file, first999);
    print(kv::cli::checkReport(kv::grafComp(kv::cli::checkMatrix(table))));
    return 0;
}

int runTemplate(const std::string& typed, const std::string& out) {
    const std::string kind = kv::cli::choice(typed);
    if (kind == "base-us")
        writeFile(out, kv::templateBaseUS());
    else if (kind == "base-si")
        writeFile(out, kv::templateBaseSI());
    else if (kind == "example")
        writeFile(out, kv::templateExample());
    else
        return fail(kExitBadInput, "unknown template \"" + typed + "\": use base-us, base-si or example");
    return 0;
}

std::string commandList(const CLI::App& app) {
    std::string list;
    for (const CLI::App* cmd : app.get_subcommands({})) list += (list.empty() ? "" : ", ") + cmd->get_name();
    return list;
}

// The first word that is not an option: the command as typed, or nothing.
std::string typedCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') return argv[i];
    return {};
}

// `help` alone: the tool's help; `help CMD`: that command's.
int runHelp(CLI::App& app, const std::string& name) {
    if (name.empty()) {
        // app.help() would give the help of the command parsed, `help` itself.
        std::cout << app.get_formatter()->make_help(&app, kProgram, CLI::AppFormatMode::Normal);
    } else {
        CLI::App* cmd = nullptr;
        for (CLI::App* c : app.get_subcommands({}))
            if (c->get_name() == name) cmd = c;
        if (!cmd)
            return fail(kExitBadInput, "unknown command \"" + name + "\"; commands: " + commandList(app));
        std::cout << cmd->help(kProgram);
    }
    std::cout.flush();
    return 0;  // help cut short by a closed pipe, or not written at all, is no failure worth a status
}

// The last word on memory: a std::bad_alloc raised where nothing may throw (nlohmann::json
// allocates while it destroys an array, inside a noexcept destructor) ends in std::terminate.
// Under such a shortage the run ends as any other out-of-memory failure does, with its line
// and the internal-failure status, not with an abort and a core file.
[[noreturn]] void endOnShortage() {
    try {
        if (const std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        std::fputs("korvel-vistrel-cli: out of memory\n", stderr);
        std::fflush(stderr);
        std::_Exit(kExitInternal);
    } catch (...) {
    }
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(endOnShortage);
    kv::cli::Arguments arguments(argc, argv);  // UTF-8 and binary standard streams on Windows too
    CLI::App app{
        "Korvel-Vistrel master-curve engine from the command line.\n"
        "Results are printed as one JSON object per line, with \"schema\": 1; a number that is not\n"
        "finite (NaN, infinity) is null, with the reason in the field NAME_reason beside it.\n"
        "\"help COMMAND\" prints a command's options.\n"
        "Input files: regular files of at most 50 MiB and 999 data rows.\n"
        "Exit status: 0 done, 1 a file or standard output could not be written, 2 bad input\n"
        "(a message on standard error names it), 3 internal failure (out of memory included).",
        kProgram};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(kProgram) + " " + KV_VERSION);

    kv::cli::SolveArgs s;
    auto* solveCmd = kv::cli::addSolveCommand(app, s);
    kv::cli::TableArgs t;
    auto* tableCmd = kv::cli::addTableCommand(app, t);
    kv::cli::PronyArgs p;
    auto* pronyCmd = kv::cli::addPronyCommand(app, p);
    kv::cli::CompareArgs cmp;
    auto* compareCmd = kv::cli::addCompareCommand(app, cmp);

    std::string checkFile;
    auto* checkCmd = app.add_subcommand(
        "check",
        "Data check: Black-space and Cole-Cole points, the quadratic and cubic fits and the R2 of\n"
        "the cubic, from the file's values in its own units");
    checkCmd->add_option("FILE", checkFile, "Input data CSV (US or SI layout), or - for standard input")
        ->required();
    bool checkFirst999 = false;
    checkCmd->add_flag("--first-999", checkFirst999,
                       "Take the first 999 data rows of a longer file; without it more are refused");

    std::string templateKind, templateOut;
    auto* templateCmd = app.add_subcommand("template", "Write an input template file");
    templateCmd
        ->add_option("KIND", templateKind,
                     "base-us (empty, ksi and F), base-si (empty, MPa and C) "
                     "or example (30 measurements, ksi and F)")
        ->required();
    templateCmd->add_option("OUT", templateOut, "File to write (replaced if present)")->required();

    kv::cli::ProjectArgs projectArgs;
    auto* projectCmd = kv::cli::addProjectCommand(app, projectArgs);
    kv::cli::ReportArgs reportArgs;
    auto* reportCmd = kv::cli::addReportCommand(app, reportArgs);

    std::string helpTopic;
    auto* helpCmd = app.add_subcommand("help", "Print this help, or with COMMAND that command's options");
    helpCmd->add_option("COMMAND", helpTopic, "solve, table, prony, compare, check, template, project or report");

    try {
        app.parse(arguments.argc(), arguments.argv());
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        const std::string typed = typedCommand(arguments.argc(), arguments.argv());
        bool known = false;
        for (const CLI::App* cmd : app.get_subcommands({})) known = known || cmd->get_name() == typed;
        if (typed.empty())
            return fail(kExitBadInput, "a command is required; commands: " + commandList(app) + " (see --help)");
        if (!known)
            return fail(kExitBadInput, "unknown command \"" + typed + "\"; commands: " + commandList(app));
        return fail(kExitBadInput, std::string(e.what()) + " (see --help)");
    }

    // A project's mixtures carry their own fit settings: the ones typed are named if given.
    s.fit.given = kv::cli::givenFitOption(solveCmd);
    t.fit.given = kv::cli::givenFitOption(tableCmd);
    p.fit.given = kv::cli::givenFitOption(pronyCmd);
    reportArgs.fit.given = kv::cli::givenFitOption(reportCmd);

#ifdef SIGPIPE
    // A write to a closed pipe then fails with EPIPE, which ends the run quietly with status 0
    // (as coreutils do) where a signal would give 141; every other write failure still gives 1.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    try {
        if (*helpCmd) return runHelp(app, helpTopic);
        if (*solveCmd) return kv::cli::runSolve(s);
        if (*tableCmd) return kv::cli::runTable(t);
        if (*pronyCmd) return kv::cli::runProny(p);
        if (*compareCmd) return kv::cli::runCompare(cmp);
        if (*checkCmd) return runCheck(checkFile, checkFirst999);
        if (*projectCmd) return kv::cli::runProjectNew(projectArgs);
        if (*reportCmd) return kv::cli::runReport(reportArgs, argv[0]);
        return runTemplate(templateKind, templateOut);
    } catch (const kv::cli::StdoutClosed&) {
        return 0;
    } catch (const StdoutError& e) {
        return fail(kExitWriteFailed, e.what());
    } catch (const kv::cli::InputError& e) {
        return fail(kExitBadInput, e.what());
    } catch (const kv::ComputationError& e) {
        return fail(kExitBadInput, "the data give no result: " + kv::englishText(e.refusal()));
    } catch (const kv::WriteError& e) {
        return fail(kExitWriteFailed, std::string("cannot write the file: ") + e.what());
    } catch (const std::bad_alloc&) {
        return fail(kExitInternal, "out of memory");
    } catch (const std::exception& e) {
        return fail(kExitInternal, std::string("internal failure: ") + e.what());
    }
}
