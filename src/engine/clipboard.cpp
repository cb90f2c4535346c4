// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard.h"

#include <algorithm>

#include "csv.h"  // withDecimalComma
#include "datafiles.h"  // kMaxRows, the row selector's maximum

namespace kv {

// Converts between a grid of text cells and tab-separated clipboard text, and works out which
// table cells a paste would fill. Writing and reading share one quoting rule: a field holding a
// tab, quote or line break is wrapped in quotes and its inner quotes are doubled, so a"b travels
// as "a""b". Planning a paste changes no table; it takes the split lines and returns the new row
// count with the list of cell writes.
std::string formClipboardText(const Grid& grid, bool decimalComma) {
    std::string out;
    for (const auto& row : grid) {
        if (row.size() == 1 && row.front().empty()) {
            out += "\"\"";  // a lone empty field, so the line is not read as nothing
        } else {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0) out.push_back('\t');
                const std::string field = decimalComma ? withDecimalComma(row[i]) : row[i];
                if (field.find_first_of("\t\"\r\n") == std::string::npos) {
                    out += field;
                    continue;
                }
                out.push_back('"');
                for (char c : field) {
                    if (c == '"') out.push_back('"');
                    out.push_back(c);
                }
                out.push_back('"');
            }
        }
        out += "\r\n";
    }
    return out;
}

Grid splitClipboardText(std::string_view text) {
    Grid rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    // Tells a finished line from a pending one at the end of the text: "a\n" gives one row, while
    // "a\t" still owes a row with an empty second field.
    bool atLineStart = true;
    while (i < text.size()) {
        atLineStart = false;
        // A quote opens a quoted field only when nothing has been read into the field yet; in 5"
        // it is an ordinary character.
        if (field.empty() && text[i] == '"') {
            // Quoted: up to the closing quote; an unclosed quote runs to the end of the text.
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(text[i++]);
            }
            // Whatever follows the closing quote up to the next tab or line end is kept.
            while (i < text.size() && text[i] != '\t' && text[i] != '\n' &&
                   !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                field.push_back(text[i++]);
            continue;
        }
        const char c = text[i];
        if (c == '\t') {
            row.push_back(std::move(field));
            field.clear();
            // A carriage return without a line feed after it does not end the line and is kept as
            // field text.
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            i += (c == '\r') ? 2 : 1;
            atLineStart = true;
        } else {
            field.push_back(c);
            ++i;
        }
    }
    if (!atLineStart) {  // a last line without a line break
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

PastePlan planPaste(int anchorRow, int anchorColumn, int rowCount, const Grid& lines) {
    PastePlan plan;
    plan.rowCount = rowCount;
    if (lines.empty() || anchorRow < 0 || anchorColumn < 0) return plan;
    // The line count is capped before the cast to int; one more than the maximum is enough to show
    // that the paste doesn't fit.
    const int needed = anchorRow + static_cast<int>(std::min<std::size_t>(lines.size(), kMaxRows + 1));
    // The table only grows: pasting 5 lines at row 8 of a 10-row table asks for 13 rows, limited
    // to kMaxRows.
    if (rowCount < needed) plan.rowCount = std::min(needed, kMaxRows);
    // The first line sets the width. Longer lines are cut to it, and shorter ones leave the
    // remaining cells unwritten.
    const std::size_t columns = lines.front().size();
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const int row = anchorRow + static_cast<int>(r);
        if (row >= plan.rowCount) break;
        const std::size_t fields = std::min(columns, lines[r].size());
        for (std::size_t c = 0; c < fields; ++c) {
            const int column = anchorColumn + static_cast<int>(c);
            if (column >= kTableColumns) break;
            plan.writes.push_back({row, column, lines[r][c]});
        }
    }
    return plan;
}

}  // namespace kv
