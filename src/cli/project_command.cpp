// SPDX-License-Identifier: GPL-3.0-or-later
#include "project_command.h"

#include "mixture_input.h"

#include <filesystem>
#include <iostream>
#include <random>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "numbers.h"
#include "outputs.h"
#include "savefile.h"

namespace kv::cli {
namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitWriteFailed = 1;

// A folder given as "dir/" is named "dir".
std::string fileName(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string stem(const std::string& path) {
    std::string name = fileName(path);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// A name not yet taken in the project: "Base", then "Base (2)", "Base (3)", ...
std::string uniqueName(const Project& p, const std::string& wanted) {
    const auto taken = [&](const std::string& n) {
        for (const auto& m : p.mixtures)
            if (m.name == n) return true;
        return false;
    };
    std::string name = wanted;
    for (int k = 2; taken(name); ++k) name = wanted + " (" + std::to_string(k) + ")";
    return name;
}

// The saved settings of a mixture made from a data file and the typed fit options.
SolveSettings settingsOf(const FitArgs& a, const SolveOptions& o, const LoadedTable& table) {
    SolveSettings s;
    // --model and --shift go with the mixture (a report or project of another model × shift
    // function fits that one, not the sigmoid).
    s.model = o.model;
    s.shift = !o.shift.empty() ? o.shift : o.method == ShiftMethod::Arrhenius ? "arrhenius" : "wlf";
    s.tref = a.tref ? *a.tref : table.trefText;
    s.c1 = a.c1.value_or("");
    s.c2 = a.c2.value_or("");
    s.fitConstants = o.fitConstants;
    s.fit = o.fit;
    s.fitMeans = o.fitMeans;
    return s;
}

Mixture mixtureOf(const std::string& name, const std::string& source, const LoadedTable& table,
                  SolveSettings settings) {
    Mixture m;
    m.name = name;
    m.source = source;
    m.units = table.units;
    m.settings = std::move(settings);
    for (std::size_t i = 0; i < table.cells.size(); ++i) {
        ProjectRow row;
        row.cells = table.cells[i];
        for (std::size_t c = 0; c < 4; ++c)
            if (i < table.empty.size() && table.empty[i][c]) row.cells[c].clear();
        row.excluded = i < table.excluded.size() && table.excluded[i];
        if (i < table.specimens.size()) row.specimen = table.specimens[i];
        if (i < table.series.size()) row.series = table.series[i];
        if (i < table.quality.size()) row.quality = table.quality[i];
        m.rows.push_back(std::move(row));
    }
    m.specimens = table.specimenInfo;
    return m;
}

// This program's own folder, where korvel-vistrel-report is installed beside it.
std::filesystem::path ownFolder(const std::string& self) {
    namespace fs = std::filesystem;
    std::error_code ec;
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    if (n > 0 && n < 32768) return fs::path(std::wstring(buffer, n)).parent_path();
#else
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
#endif
    return fs::absolute(fs::u8path(self), ec).parent_path();
}

// Runs the program with its arguments (no shell) and returns its exit status; -1 when it could
// not be started.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
#ifdef _WIN32
    std::vector<std::wstring> wide{L"\"" + program.wstring() + L"\""};
    for (const auto& a : arguments) wide.push_back(L"\"" + std::filesystem::u8path(a).wstring() + L"\"");
    std::vector<const wchar_t*> argv;
    for (const auto& w : wide) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    return static_cast<int>(_wspawnv(_P_WAIT, program.wstring().c_str(), argv.data()));
#else
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, all.front().c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
#endif
}

}  // namespace

std::vector<InputItem> inputItems(const std::vector<std::string>& paths, const std::string& givenFitOption) {
    std::vector<InputItem> items;
    for (const auto& path : groupedSummaryArguments(paths)) {
        if (!isProjectPath(path)) {
            items.push_back({path, nullptr, 0});
            continue;
        }
        if (!givenFitOption.empty())
            throw InputError(path + ": a project's mixtures are solved with the settings saved in it; " +
                             givenFitOption + " applies to data files only");
        std::shared_ptr<const Project> project;
        try {
            project = std::make_shared<const Project>(loadProject(path));
        } catch (const ProjectError& e) {
            throw InputError(e.what());
        }
        if (project->mixtures.empty()) throw InputError(path + ": the project has no mixture");
        for (std::size_t m = 0; m < project->mixtures.size(); ++m) items.push_back({path, project, m});
    }
    return items;
}

CLI::App* addProjectCommand(CLI::App& app, ProjectArgs& a) {
    auto* cmd = app.add_subcommand("project", "Make project files (.kvproj): several mixtures in one file");
    cmd->require_subcommand(1);
    auto* make = cmd->add_subcommand(
        "new",
        "Write a project with one mixture per data file, named after the file, holding its rows as\n"
        "read (Excluir/Exclude, Probeta/Specimen and Serie/Series columns included) and the fit options given\n"
        "as its solve settings. solve, table, prony and report then run every mixture of it.");
    make->add_option("OUT", a.out, "Project file to write (.kvproj; replaced if present)")->required();
    make->add_option("CSV", a.files,
                    "Input data CSVs (US or SI layout); a folder of test machine summary files, or such files "
                    "named one after another, is one mixture (named after the folder or the first file)")->required();
    make->add_option("--name", a.name, "Project name (default: OUT's file name without .kvproj)");
    addFitOptions(make, a.fit);
    return cmd;
}

int runProjectNew(const ProjectArgs& a) {
    try {
        if (!isProjectPath(a.out)) throw InputError(a.out + ": a project file's name ends in .kvproj");
        checkCall(a.files, {{"OUT", a.out}});
        // Not a saved setting: it applies where the project is solved, and would be lost here.
        if (a.fit.temperatureTolerance)
            throw InputError("--temperature-tolerance is not saved in a project: give it to solve, table, prony or "
                             "report");
        const SolveOptions options = fitOptionsOf(a.fit);
        Project p;
        p.name = a.name.empty() ? stem(a.out) : a.name;
        for (const auto& path : groupedSummaryArguments(a.files)) {
            if (path == kStdio) throw InputError("a project is made from named files, not standard input");
            const LoadedTable table = loadInput(path, a.fit.first999);
            p.mixtures.push_back(mixtureOf(uniqueName(p, stem(path)), fileName(path), table,
                                           settingsOf(a.fit, options, table)));
        }
        saveProject(a.out, p, std::string("korvel-vistrel-cli ") + KV_VERSION);
        return 0;
    } catch (const InputError& e) {
        std::cerr << "korvel-vistrel-cli: " << e.what() << '\n';
        return kExitBadInput;
    } catch (const ProjectError& e) {
        std::cerr << "korvel-vistrel-cli: " << e.what() << '\n';
        return kExitBadInput;
    } catch (const WriteError& e) {
        std::cerr << "korvel-vistrel-cli: cannot write the file: " << e.what() << '\n';
        return kExitWriteFailed;
    }
}

CLI::App* addReportCommand(CLI::App& app, ReportArgs& a) {
    auto* cmd = app.add_subcommand(
        "report",
        "Write a PDF report of data files and projects: per mixture the inputs with exclusions, the\n"
        "master curve, shift factors, Black space, parameters with standard errors and 95 % intervals,\n"
        "R2 and Se/Sy with the AASHTO R 62 verdict, the design table, the phase-angle check and the\n"
        "Prony series; a comparison of the mixtures when there are several. Drawn by\n"
        "korvel-vistrel-report (installed with the window), which must be beside this program.");
    cmd->add_option("INPUT", a.inputs, "Input data CSVs and project files (.kvproj)")->required();
    cmd->add_option("-o,--output", a.out, "PDF file to write (replaced if present)")->required();
    addFitOptions(cmd, a.fit);
    cmd->add_option("--language", a.language, "es or en (default: the locale's; Spanish for es_*)")->type_name("es|en");
    cmd->add_option("--paper", a.paper, "a4 or letter (default: the locale's paper)")->type_name("a4|letter");
    return cmd;
}

int runReport(const ReportArgs& a, const std::string& self) {
    namespace fs = std::filesystem;
    fs::path project;
    try {
        checkCall(a.inputs, {{"--output", a.out}});
        if (isStandardOutput(a.out)) throw InputError("the report is written to a file, not standard output");
        const SolveOptions options = fitOptionsOf(a.fit);
        const fs::path tool = ownFolder(self) / (std::string("korvel-vistrel-report") +
#ifdef _WIN32
                                                 ".exe"
#else
                                                 ""
#endif
                                                );
        std::error_code ec;
        if (!fs::is_regular_file(tool, ec))
            throw WriteError(WriteError::Kind::Other,
                             "the PDF report is drawn by korvel-vistrel-report, which is not installed beside "
                             "this program (" + tool.u8string() + "); it comes with the window");
        Project p;
        std::size_t projects = 0;
        for (const auto& item : inputItems(a.inputs, a.fit.given)) {
            if (const Mixture* m = item.mixtureOf()) {
                Mixture copy = *m;
                copy.name = uniqueName(p, m->name);
                p.mixtures.push_back(std::move(copy));
                if (item.mixture == 0) {
                    ++projects;
                    p.name = item.project->name;
                }
                continue;
            }
            if (item.path == kStdio) throw InputError("a report is made from named files, not standard input");
            const LoadedTable table = loadInput(item.path, a.fit.first999);
            p.mixtures.push_back(mixtureOf(uniqueName(p, stem(item.path)), fileName(item.path), table,
                                           settingsOf(a.fit, options, table)));
        }
        // The project's name heads the report only when the report is that one project.
        if (!(projects == 1 && a.inputs.size() == 1)) p.name.clear();
        std::random_device random;
        project = fs::temp_directory_path() / ("kv-report-" + std::to_string(random()) + ".kvproj");
        saveProject(project.u8string(), p, std::string("korvel-vistrel-cli ") + KV_VERSION);
        std::vector<std::string> arguments{project.u8string(), "--output", a.out};
        if (a.language) arguments.insert(arguments.end(), {"--language", *a.language});
        if (a.paper) arguments.insert(arguments.end(), {"--paper", *a.paper});
        if (a.fit.cvLimit) arguments.insert(arguments.end(), {"--cv-limit", *a.fit.cvLimit});
        if (a.fit.temperatureTolerance)
            arguments.insert(arguments.end(), {"--temperature-tolerance", *a.fit.temperatureTolerance});
        const int status = runProgram(tool, arguments);
        fs::remove(project, ec);
        if (status < 0) throw WriteError(WriteError::Kind::Other, "cannot run " + tool.u8string());
        return status;
    } catch (const InputError& e) {
        std::cerr << "korvel-vistrel-cli: " << e.what() << '\n';
    } catch (const ProjectError& e) {
        std::cerr << "korvel-vistrel-cli: " << e.what() << '\n';
    } catch (const WriteError& e) {
        std::error_code ec;
        if (!project.empty()) fs::remove(project, ec);
        std::cerr << "korvel-vistrel-cli: cannot write the report: " << e.what() << '\n';
        return kExitWriteFailed;
    }
    return kExitBadInput;
}

}  // namespace kv::cli
