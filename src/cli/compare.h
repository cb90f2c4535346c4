// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The `compare` command: every model × shift function of the catalogue (or the ones named)
// fitted to each file and ranked by AICc, as JSON lines or CSV.

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace kv::cli {

struct CompareArgs {
    std::vector<std::string> files;
    std::optional<std::string> tref;
    std::vector<std::string> models, shifts;  // empty: all
    std::string format = "json";
    std::optional<std::string> csvDialect;
    bool first999 = false;
    std::optional<std::string> temperatureTolerance;  // the file's unit; groups rows into test temperatures
};

CLI::App* addCompareCommand(CLI::App& app, CompareArgs& args);
// 0 done; 2 a bad option or file (the other files still compared); 1 output not written.
int runCompare(const CompareArgs& args);

}  // namespace kv::cli
