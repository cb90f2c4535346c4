// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Projects on the command line: `project new` makes one from data files, and the solving
// commands run every mixture of a project with the settings saved in it.

#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "batch.h"
#include "mixture_input.h"
#include "project.h"

namespace kv::cli {

// One thing to solve: a data file, or one mixture of a project.
struct InputItem {
    std::string path;
    std::shared_ptr<const Project> project;  // null for a data file
    std::size_t mixture = 0;

    const Mixture* mixtureOf() const { return project ? &project->mixtures[mixture] : nullptr; }
};

// The items of the inputs named, in order: a project gives one per mixture. A project that
// cannot be read is an InputError naming it and what is wrong; so is a project given with fit
// options typed on the command line (`givenFitOption`), which its saved settings replace.
std::vector<InputItem> inputItems(const std::vector<std::string>& paths, const std::string& givenFitOption);

struct ProjectArgs {
    std::string out;
    std::vector<std::string> files;
    FitArgs fit;
    std::string name;  // --name: the project's name (default: OUT's file name without .kvproj)
};
CLI::App* addProjectCommand(CLI::App& app, ProjectArgs& args);
int runProjectNew(const ProjectArgs& args);

struct ReportArgs {
    std::vector<std::string> inputs;
    std::string out;
    FitArgs fit;
    std::optional<std::string> language, paper;
};
// `report INPUT... -o OUT.pdf`: the inputs made into one project (data files with the fit
// options typed, projects with their saved settings), handed to korvel-vistrel-report, which
// draws the PDF with Qt; the command-line tool links no Qt. `self` is argv[0].
CLI::App* addReportCommand(CLI::App& app, ReportArgs& args);
int runReport(const ReportArgs& args, const std::string& self);

}  // namespace kv::cli
