#pragma once
// The table's clipboard text: the spreadsheet tab dialect written by Copy and read by Paste.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

using Grid = std::vector<std::vector<std::string>>;

// Grid → text: tab between fields, CR LF after every row, a field quoted only when it holds a
// tab, a quote, CR or LF (quotes doubled), a row of one empty field written as "".
std::string formClipboardText(const Grid& grid);

// Text → rows of fields, reading the same dialect (quoted fields unquoted; a tab or line break
// inside quotes belongs to the field; a last line without a line break is kept).
Grid splitClipboardText(std::string_view text);

}  // namespace kv
