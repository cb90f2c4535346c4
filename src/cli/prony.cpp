// SPDX-License-Identifier: GPL-3.0-or-later
#include "prony.h"

#include "batch.h"
#include "input.h"
#include "prony_export.h"
#include "viscoelastic.h"

namespace kv::cli {
namespace {

Json pronyJson(const PronySeries& p, Units units) {
    Json out = topLevel();
    out["units"] = units == Units::SI ? "si" : "us";
    putNumber(out, "E_inf", p.Einf);
    putNumber(out, "E0", p.E0);
    Json terms = Json::array();
    for (const auto& t : p.terms)
        terms.push_back({{"tau", number(t.tau)}, {"E", number(t.E)}, {"g", number(t.g)}});
    putNumbers(out, "terms", terms);
    putNumber(out, "max_rel_diff", p.maxRelDiff);
    return out;
}

}  // namespace

void putPhaseCheck(Json& report, const Solution& s) {
    PhaseCheck c;
    try {
        c = phaseCheck(s);
    } catch (const ComputationError& e) {
        report["phase_check"] = nullptr;
        report["phase_check_reason"] = englishText(e.refusal());
        return;
    }
    Json out;
    putNumber(out, "rms_deg", c.rms, c.wr.empty() ? "no phase angles" : kNotFinite);
    putNumber(out, "threshold_deg", c.threshold);
    out["flagged"] = c.flaggedCount;
    Json flags = Json::array();
    for (bool f : c.flagged) flags.push_back(f);
    Json points;
    putNumbers(points, "wr", numbers(c.wr));
    putNumbers(points, "measured", numbers(c.measured));
    putNumbers(points, "predicted", numbers(c.predicted));
    points["flagged"] = flags;
    out["points"] = points;
    report["phase_check"] = out;
}

std::string pronyOutput(const Solution& s, const std::string& typed, CsvDialect dialect) {
    const std::string format = choice(typed);
    if (format != "json" && format != "csv" && format != "abaqus" && format != "ansys")
        throw InputError("unknown format \"" + typed + "\": use json, csv, abaqus or ansys");
    const PronySeries p = fitProny(s);
    const Units u = s.input.units;
    if (format == "csv") return pronyCsv(p, u, dialect);
    if (format == "abaqus") return abaqusBlock(p, u);
    if (format == "ansys") return ansysBlock(p, u);
    return pronyJson(p, u).dump() + "\n";
}

}  // namespace kv::cli
