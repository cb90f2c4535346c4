// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's clipboard text: the spreadsheet tab dialect written by Copy and read by Paste,
// and the plan of a paste into the four-column table.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

using Grid = std::vector<std::vector<std::string>>;

inline constexpr int kTableColumns = 4;  // temperature, frequency, modulus, phase angle

// Grid → text: tab between fields, CR LF after every row, a field quoted only when it holds a
// tab, a quote, CR or LF (quotes doubled), a row of one empty field written as "". With
// decimalComma, every field that reads as a number has its point written as a comma, for a
// spreadsheet of a decimal-comma locale.
std::string formClipboardText(const Grid& grid, bool decimalComma = false);

// Text → rows of fields, reading the same dialect: rows end at LF or CR LF; a field that starts
// with a quote is unquoted ("" inside gives one quote, and a tab or line break inside belongs to
// the field); other fields are taken unchanged. A last line without a line break is kept; an
// empty line is a row of one empty field.
Grid splitClipboardText(std::string_view text);

// One cell written by a paste.
struct PasteWrite {
    int row = 0;
    int column = 0;
    std::string text;
};
struct PastePlan {
    int rowCount = 1;                // new value of the row selector (never below the old one)
    std::vector<PasteWrite> writes;  // in paste order, row by row
};
// The rows of `lines` written from (anchorRow, anchorColumn) into a table of `rowCount` rows:
// the table grows to take them, up to 999 rows; each line gives at most as many fields as the
// first line has, and a shorter line writes only the fields it has; cells right of the fourth
// column or below row 999 are dropped.
PastePlan planPaste(int anchorRow, int anchorColumn, int rowCount, const Grid& lines);

}  // namespace kv
