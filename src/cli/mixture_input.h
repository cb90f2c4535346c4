// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project's mixture as the solving code takes a data file: its rows as a loaded table and its
// saved settings as solve options. Qt-free, shared by the command line and the report tool.

#include "input.h"
#include "project.h"
#include "solve_command.h"

namespace kv::cli {

// The table of a mixture's rows (cells as typed, exclusions with reasons, specimen labels).
LoadedTable tableOf(const Mixture& mixture);
// The mixture's saved settings, with the frequency and the CV limit of `base` (not saved
// settings). InputError for a model or shift function this version does not solve.
SolveOptions optionsOf(const Mixture& mixture, const SolveOptions& base);

}  // namespace kv::cli
