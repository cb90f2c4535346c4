// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of test machines' summary files on arbitrary bytes: it reads or refuses with a
// SummaryError, never anything else; what it reads holds finite values with a modulus and a
// frequency above zero, and the table it makes has one row per point.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "machine_summary.h"
#include "workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)kv::looksLikeMachineSummary(bytes);
    kv::MachineSummary s;
    try {
        s = kv::readMachineSummary(bytes, "fuzz.csv");
    } catch (const kv::SummaryError& e) {
        // Both languages' messages must be makeable from any refusal.
        if (kv::summaryErrorText(e, kv::Language::Spanish).rfind("fuzz.csv", 0) != 0) std::abort();
        return 0;
    }
    if (s.points.empty()) std::abort();
    for (const auto& p : s.points) {
        if (!std::isfinite(p.modulusMPa) || !(p.modulusMPa > 0.0)) std::abort();
        if (!std::isfinite(p.frequencyHz) || !(p.frequencyHz > 0.0)) std::abort();
        if (!std::isfinite(p.phaseDeg) || !std::isfinite(p.temperatureC)) std::abort();
        (void)kv::qualityReason(kv::qualityFailures(p.quality), kv::Language::English);
    }
    const kv::SummaryTable t = kv::summaryTable({s}, {"fuzz.csv"});
    if (t.cells.size() != s.points.size() || t.quality.size() != s.points.size()) std::abort();
    return 0;
}
