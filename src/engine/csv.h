#pragma once
// CSV text in and out, as the program's files use it: UTF-8, commas, CR LF after every line,
// quotes only where needed; on reading a BOM is skipped, CR LF or LF accepted, empty lines
// skipped, quoted fields unquoted.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Text that cannot be read as a table (not UTF-8, an unterminated quote, a row longer than
// the header, no line at all).
class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field quoted only when it holds a comma, a double quote, CR or LF; inner quotes doubled.
std::string csvField(std::string_view text);
// Rows of already-formed field texts → file text, each line ended by CR LF.
std::string writeCsv(const std::vector<std::vector<std::string>>& rows);
// One numeric column as written to a file: an integer column ("14") when every value is a
// whole number and none is missing, otherwise a real column ("70.0", "1e-05"); a missing
// value gives an empty text.
std::vector<std::string> typedColumnTexts(const std::vector<std::optional<double>>& values);

// One parsed line: each field's text, or no value for an empty field.
using CsvRow = std::vector<std::optional<std::string>>;
// File bytes → header + data rows (rows shorter than the header filled with missing cells).
struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
};
CsvTable readCsv(std::string_view bytes);

}  // namespace kv
