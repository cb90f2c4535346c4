// SPDX-License-Identifier: GPL-3.0-or-later
#include "project_command.h"

#include <iostream>

#include "numbers.h"
#include "outputs.h"
#include "savefile.h"

namespace kv::cli {
namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitWriteFailed = 1;

std::string fileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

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
    s.shift = o.method == ShiftMethod::Arrhenius ? "arrhenius" : "wlf";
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
        m.rows.push_back(std::move(row));
    }
    return m;
}

}  // namespace

LoadedTable tableOf(const Mixture& m) {
    LoadedTable t;
    t.units = m.units;
    t.trefText = m.settings.tref;
    const auto& names = m.units == Units::SI ? kHeaderSI : kHeaderUS;
    for (std::size_t c = 0; c < 4; ++c) t.columnNames[c] = std::string(names[c]);
    for (const auto& row : m.rows) {
        t.cells.push_back(row.cells);
        std::array<bool, 4> empty{};
        for (std::size_t c = 0; c < 4; ++c) empty[c] = row.cells[c].find_first_not_of(" \t") == std::string::npos;
        t.empty.push_back(empty);
        t.excluded.push_back(row.excluded);
        t.reasons.push_back(row.reason);
        t.specimens.push_back(row.specimen);
        t.hasSpecimens = t.hasSpecimens || !row.specimen.empty();
    }
    return t;
}

SolveOptions optionsOf(const Mixture& m, const SolveOptions& base) {
    const SolveSettings& s = m.settings;
    if (s.model != "sigmoid")
        throw InputError("the model \"" + s.model + "\" is not available in this version (sigmoid is)");
    SolveOptions o = base;
    if (s.shift == "arrhenius")
        o.method = ShiftMethod::Arrhenius;
    else if (s.shift == "wlf")
        o.method = ShiftMethod::WLF;
    else
        throw InputError("the shift function \"" + s.shift + "\" is not available in this version (arrhenius and wlf are)");
    o.tref = s.tref.empty() ? std::nullopt : std::optional<std::string>(s.tref);
    o.c1 = s.c1.empty() ? std::nullopt : std::optional<std::string>(s.c1);
    o.c2 = s.c2.empty() ? std::nullopt : std::optional<std::string>(s.c2);
    o.fitConstants = s.fitConstants;
    o.fit = s.fit;
    o.fitMeans = s.fitMeans;
    return o;
}

std::vector<InputItem> inputItems(const std::vector<std::string>& paths, const std::string& givenFitOption) {
    std::vector<InputItem> items;
    for (const auto& path : paths) {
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
        "read (Excluir/Exclude and Probeta/Specimen columns included) and the fit options given\n"
        "as its solve settings. solve, table, prony and report then run every mixture of it.");
    make->add_option("OUT", a.out, "Project file to write (.kvproj; replaced if present)")->required();
    make->add_option("CSV", a.files, "Input data CSVs (US or SI layout)")->required();
    make->add_option("--name", a.name, "Project name (default: OUT's file name without .kvproj)");
    addFitOptions(make, a.fit);
    return cmd;
}

int runProjectNew(const ProjectArgs& a) {
    try {
        if (!isProjectPath(a.out)) throw InputError(a.out + ": a project file's name ends in .kvproj");
        checkCall(a.files, {{"OUT", a.out}});
        const SolveOptions options = fitOptionsOf(a.fit);
        Project p;
        p.name = a.name.empty() ? stem(a.out) : a.name;
        for (const auto& path : a.files) {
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

}  // namespace kv::cli
