// SPDX-License-Identifier: GPL-3.0-or-later
#include "prony.h"

#include <cmath>
#include <string>

#include "batch.h"
#include "input.h"
#include "numbers.h"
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
    putNumber(out, "max_rel_diff_storage", p.maxRelStorage);
    putNumber(out, "max_rel_diff_loss", p.maxRelLoss);
    out["fit_components"] = p.fitComponents;
    if (p.targetError > 0.0) {
        putNumber(out, "max_error", p.targetError);
        out["max_error_reached"] = p.targetReached;
    } else {
        out["max_error"] = nullptr;
        out["max_error_reached"] = nullptr;
    }
    return out;
}

Json complianceJson(const CreepCompliance& c) {
    Json out;
    putNumber(out, "D0", c.D0);
    // The long-time behaviour: a solid tends to D_inf = 1/E_inf; a series without E_inf flows
    // with viscosity eta. The other one is null by design.
    if (c.eta > 0.0) {
        out["D_inf"] = nullptr;
        putNumber(out, "eta", c.eta);
    } else {
        putNumber(out, "D_inf", c.Dinf);
        out["eta"] = nullptr;
    }
    Json terms = Json::array();
    for (const auto& t : c.terms) terms.push_back({{"tau", number(t.tau)}, {"D", number(t.D)}});
    putNumbers(out, "terms", terms);
    return out;
}

Json poissonJson(const PronySeries& p, double nu) {
    Json out;
    putNumber(out, "nu", nu);
    putNumber(out, "G0", shearFromYoung(p.E0, nu));
    putNumber(out, "K0", bulkFromYoung(p.E0, nu));
    putNumber(out, "G_inf", shearFromYoung(p.Einf, nu));
    putNumber(out, "K_inf", bulkFromYoung(p.Einf, nu));
    Json terms = Json::array();
    for (const auto& t : p.terms)
        terms.push_back({{"tau", number(t.tau)}, {"G", number(shearFromYoung(t.E, nu))},
                         {"K", number(bulkFromYoung(t.E, nu))}});
    putNumbers(out, "terms", terms);
    return out;
}

}  // namespace

void checkPronyRequest(const PronyRequest& r) {
    const std::string format = choice(r.format);
    if (r.terms && r.maxError) throw InputError("give --terms or --max-error, not both");
    if (r.terms && (*r.terms < 1 || *r.terms > kMaxPronyTerms))
        throw InputError("--terms must be 1 to " + std::to_string(kMaxPronyTerms) + ", not " +
                         std::to_string(*r.terms));
    if (r.maxError && !(*r.maxError > 0.0 && std::isfinite(*r.maxError)))
        throw InputError("--max-error must be a number above 0 (0.05 for 5 %)");
    if (r.poisson && !validPoisson(*r.poisson))
        throw InputError("--poisson must lie between -1 and 0.5 (both excluded), not " + formatReal(*r.poisson));
    if (r.compliance && format != "json" && format != "csv")
        throw InputError("--compliance applies to --format json and csv");
    if (r.poisson && format == "csv") throw InputError("--poisson applies to --format json, abaqus, ansys and lsdyna");
    if (format == "lsdyna" && !r.poisson)
        throw InputError("--format lsdyna needs --poisson: LS-DYNA takes shear and bulk moduli");
}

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

std::string pronyOutput(const Solution& s, const PronyRequest& request, CsvDialect dialect) {
    const std::string format = choice(request.format);
    if (format != "json" && format != "csv" && format != "abaqus" && format != "ansys" && format != "lsdyna")
        throw InputError("unknown format \"" + request.format + "\": use json, csv, abaqus, ansys or lsdyna");
    checkPronyRequest(request);
    PronyOptions o;
    o.terms = request.terms.value_or(0);
    o.maxError = request.maxError.value_or(0.0);
    o.fitComponents = request.fitComponents;
    PronySeries p;
    if (format == "lsdyna" && !request.terms && !request.maxError) {
        // The best series the card holds: the lowest error of 1 to 5 relaxation times.
        for (int n = 1; n <= kLsDynaDefaultTerms; ++n) {
            o.terms = n;
            PronySeries q = fitProny(s, o);
            if (n == 1 || q.maxRelDiff < p.maxRelDiff) p = std::move(q);
        }
    } else {
        p = fitProny(s, o);
    }
    const Units u = s.input.units;
    CardOptions card;
    card.shift = shiftForCard(s);
    card.poisson = request.poisson;
    if (format == "csv")
        return request.compliance ? complianceCsv(creepCompliance(p), u, dialect) : pronyCsv(p, u, dialect);
    if (format == "abaqus") return abaqusBlock(p, u, card);
    if (format == "ansys") return ansysBlock(p, u, card);
    if (format == "lsdyna") return lsdynaBlock(p, u, card);
    Json out = pronyJson(p, u);
    if (request.compliance) out["compliance"] = complianceJson(creepCompliance(p));
    if (request.poisson) out["poisson"] = poissonJson(p, *request.poisson);
    return out.dump() + "\n";
}

}  // namespace kv::cli
