// SPDX-License-Identifier: GPL-3.0-or-later
// Input-file bytes through the whole load: CSV reading and column typing, the layout decision
// under both unit systems, the load plan, and the command-line tool's reading of the cells.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Arrenius.h"
#include "csv.h"
#include "datafiles.h"
#include "input.h"

namespace {

void checkPlan(const kv::InputFile& file, const kv::LayoutDecision& decision) {
    for (std::size_t c : decision.columns)
        if (c >= file.columns.size()) std::abort();
    const kv::LoadPlan plan = kv::planLoad(file, decision.columns);
    if (plan.rowCount < 1 || plan.rowCount > kv::kMaxRows) std::abort();
    if (plan.cells.size() > static_cast<std::size_t>(kv::kMaxRows)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kv::InputFile file;
    try {
        file = kv::readInputFile(bytes);
    } catch (const kv::CsvError&) {
        return 0;
    }
    if (file.rowCount == 0) std::abort();  // a file without data rows is refused
    // Kept columns hold the first 999 rows, the others nothing.
    const std::size_t held = std::min<std::size_t>(file.rowCount, kv::kMaxRows);
    for (const auto& column : file.columns) {
        const std::size_t want = column.kept ? held : 0;
        if (column.cells.size() != want || column.printed.size() != want) std::abort();
        if (column.lastPresent > file.rowCount) std::abort();
    }

    for (kv::Units units : {kv::Units::US, kv::Units::SI}) {
        const kv::LayoutDecision decision = kv::decideLayout(file, units);
        if (decision.action != kv::LayoutAction::Invalid) checkPlan(file, decision);
    }

    // The command-line tool's path from the same bytes to the two matrices.
    try {
        const auto table = kv::cli::layOut(bytes);
        try {
            (void)kv::cli::solveMatrix(table);
        } catch (const kv::cli::InputError&) {}
        (void)kv::cli::checkMatrix(table);
    } catch (const kv::cli::InputError&) {}
    return 0;
}
