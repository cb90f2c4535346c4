// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viscoelastic outputs on the command line: the `prony` command's texts and the
// phase-angle check that `solve` adds to its report.

#include <string>

#include "csv.h"
#include "report.h"
#include "solve.h"

namespace kv::cli {

// "phase_check" of the solve report: rms_deg, threshold_deg, flagged (count) and points
// (wr in Hz, measured and predicted in degrees, flagged), put into out. Null, with
// phase_check_reason, when no point has a usable reduced frequency.
void putPhaseCheck(Json& out, const Solution& solution);

// What `prony --format FORMAT` prints for a solve: json (default), csv (in the given dialect),
// abaqus or ansys. InputError for another format; ComputationError when the curve gives no series.
std::string pronyOutput(const Solution& solution, const std::string& format,
                        CsvDialect dialect = CsvDialect::Comma);

}  // namespace kv::cli
