// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viscoelastic outputs on the command line: the `prony` command's texts and the
// phase-angle check that `solve` adds to its report.

#include <optional>
#include <string>

#include "csv.h"
#include "report.h"
#include "solve.h"

namespace kv::cli {

// "phase_check" of the solve report: rms_deg, threshold_deg, flagged (count) and points
// (wr in Hz, measured and predicted in degrees, flagged), put into out. Null, with
// phase_check_reason, when no point has a usable reduced frequency.
void putPhaseCheck(Json& out, const Solution& solution);

// The options of `prony` besides the fit's.
struct PronyRequest {
    std::string format = "json";    // json, csv, abaqus, ansys or lsdyna
    std::optional<int> terms;       // --terms N
    std::optional<double> maxError; // --max-error E (0.05 = 5 %)
    bool fitComponents = false;     // --fit-components
    bool compliance = false;        // --compliance
    std::optional<double> poisson;  // --poisson NU
};

// LS-DYNA's card holds 5 terms and the long-term modulus: without --terms or --max-error it
// gets the series of 1 to this many relaxation times with the lowest error.
inline constexpr int kLsDynaDefaultTerms = 5;

// InputError for options that do not go with the format or with each other (--terms with
// --max-error, --compliance in a card, lsdyna without --poisson) or out of range; checked
// before any file is read.
void checkPronyRequest(const PronyRequest& request);

// What `prony --format FORMAT` prints for a solve: json (default), csv (in the given dialect),
// abaqus, ansys or lsdyna; the cards carry the solve's shift function. InputError for another
// format or options that do not go together; ComputationError when the curve gives no series.
std::string pronyOutput(const Solution& solution, const PronyRequest& request,
                        CsvDialect dialect = CsvDialect::Comma);

}  // namespace kv::cli
