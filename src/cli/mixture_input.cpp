// SPDX-License-Identifier: GPL-3.0-or-later
#include "mixture_input.h"

namespace kv::cli {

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
        t.series.push_back(row.series);
        t.hasSeries = t.hasSeries || !row.series.empty();
        t.quality.push_back(row.quality);
    }
    t.specimenInfo = m.specimens;
    return t;
}

SolveOptions optionsOf(const Mixture& m, const SolveOptions& base) {
    const SolveSettings& s = m.settings;
    SolveOptions o = base;
    o.model = s.model;
    // The sigmoid with Arrhenius, or with WLF and its constants given, is the fit of old; any
    // other model × shift goes through the catalogue (keys checked when the project was read).
    const bool wlf = s.shift == "wlf";
    const bool today = s.model == "sigmoid" && (s.shift == "arrhenius" || (wlf && !s.c1.empty() && !s.c2.empty()));
    if (today)
        o.method = wlf ? ShiftMethod::WLF : ShiftMethod::Arrhenius;
    else
        o.shift = s.shift;
    o.tref = s.tref.empty() ? std::nullopt : std::optional<std::string>(s.tref);
    o.c1 = s.c1.empty() ? std::nullopt : std::optional<std::string>(s.c1);
    o.c2 = s.c2.empty() ? std::nullopt : std::optional<std::string>(s.c2);
    if (!wlf) o.c1 = o.c2 = std::nullopt;  // C1 and C2 are WLF's; Kaelble's are its own, fitted
    o.fitConstants = s.fitConstants;
    o.fit = s.fit;
    o.fitMeans = s.fitMeans;
    return o;
}

}  // namespace kv::cli
