// SPDX-License-Identifier: GPL-3.0-or-later
#include "prony.h"

#include "input.h"
#include "prony_export.h"
#include "viscoelastic.h"

namespace kv::cli {
namespace {

Json pronyJson(const PronySeries& p, Units units) {
    Json out;
    out["units"] = units == Units::SI ? "si" : "us";
    out["E_inf"] = number(p.Einf);
    out["E0"] = number(p.E0);
    Json terms = Json::array();
    for (const auto& t : p.terms)
        terms.push_back({{"tau", number(t.tau)}, {"E", number(t.E)}, {"g", number(t.g)}});
    out["terms"] = terms;
    out["max_rel_diff"] = number(p.maxRelDiff);
    return out;
}

}  // namespace

Json phaseCheckReport(const Solution& s) {
    PhaseCheck c;
    try {
        c = phaseCheck(s);
    } catch (const ComputationError&) {
        return nullptr;
    }
    Json out;
    out["rms_deg"] = number(c.rms);
    out["threshold_deg"] = number(c.threshold);
    out["flagged"] = c.flaggedCount;
    Json flags = Json::array();
    for (bool f : c.flagged) flags.push_back(f);
    out["points"] = {{"wr", numbers(c.wr)},
                     {"measured", numbers(c.measured)},
                     {"predicted", numbers(c.predicted)},
                     {"flagged", flags}};
    return out;
}

std::string pronyOutput(const Solution& s, const std::string& format, CsvDialect dialect) {
    if (format != "json" && format != "csv" && format != "abaqus" && format != "ansys")
        throw InputError("unknown format \"" + format + "\": use json, csv, abaqus or ansys");
    const PronySeries p = fitProny(s);
    const Units u = s.input.units;
    if (format == "csv") return pronyCsv(p, u, dialect);
    if (format == "abaqus") return abaqusBlock(p, u);
    if (format == "ansys") return ansysBlock(p, u);
    return pronyJson(p, u).dump() + "\n";
}

}  // namespace kv::cli
