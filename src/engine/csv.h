// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV text in and out, as the program's files use it: UTF-8, commas, CR LF after every line,
// quotes only where needed; on reading a BOM is skipped, CR LF or LF accepted, empty lines
// skipped, quoted fields unquoted. Reading also takes what spreadsheets of comma-decimal
// locales save: semicolons between fields with decimal commas in the numbers, and
// Windows-1252 text where the file is not UTF-8.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Text that cannot be read as a table (not UTF-8, an unterminated quote, a row longer than
// the header, no line at all).
// The message (English) names the line and column where one is known; the window words the
// same facts in its language from reason, line and column.
class CsvError : public std::runtime_error {
public:
    enum class Reason {
        NotText,
        UnclosedQuote,
        TooManyFields,
        NoLine,
        NoDataRow,
        TooManyColumns,     // a header naming more columns than a spreadsheet holds
        ThousandsSeparator  // a number whose point or comma may group thousands; see cell()
    };
    CsvError(Reason reason, std::size_t line, std::size_t column, const std::string& what)
        : std::runtime_error(what), reason_(reason), line_(line), column_(column) {}
    CsvError(Reason reason, std::size_t line, std::size_t column, const std::string& what, std::string cell)
        : CsvError(reason, line, column, what) {
        cell_ = std::move(cell);
    }
    explicit CsvError(const std::string& what) : CsvError(Reason::NoDataRow, 0, 0, what) {}
    Reason reason() const { return reason_; }
    const std::string& cell() const { return cell_; }  // the cell's text, for ThousandsSeparator
    std::size_t line() const { return line_; }         // 1-based; 0 when the whole file is meant
    std::size_t column() const { return column_; }     // 1-based field (byte for NotText); 0: none

private:
    Reason reason_;
    std::size_t line_;
    std::size_t column_;
    std::string cell_;
};

// Where a file's bytes come from: `read` fills up to n bytes and returns how many (0 at the
// end); `rewind` starts again from the first byte. Reading streams through the source twice
// (text encoding and separator first, then the fields), holding one block at a time.
struct ByteSource {
    std::function<std::size_t(char*, std::size_t)> read;
    std::function<void()> rewind;
};
// Bytes already in memory (they must outlive the source).
ByteSource memorySource(std::string_view bytes);

// Fields as the reader meets them, one at a time, so that a file of any width or length is
// read without being held. Lines without any character are not reported.
class CsvVisitor {
public:
    virtual ~CsvVisitor() = default;
    virtual void begin(char separator) { (void)separator; }
    // Whether the text of field `column` (0-based) of the record now read is needed; a field
    // nobody wants is skipped without being copied.
    virtual bool wants(std::size_t column) = 0;
    // A wanted field; `quoted`: it began with a double quote. `line` is where the record began.
    virtual void field(std::size_t line, std::size_t column, std::string_view text, bool quoted) = 0;
    // False: empty fields are not reported (their absence says they are missing).
    virtual bool wantsEmptyFields() const { return true; }
    virtual void endRecord(std::size_t line, std::size_t fieldCount) = 0;
};
// Reads the whole source through the visitor; CsvError (NotText, UnclosedQuote) when the text
// cannot be split, or whatever the visitor throws.
void readCsvFields(ByteSource& source, CsvVisitor& visitor);


// How a written CSV file separates its fields and writes its decimals.
// Comma: the program's own files (commas, decimal points, no BOM), the default everywhere.
// Semicolon: what a spreadsheet of a decimal-comma locale (es_ES, de_DE) opens as it is:
// semicolons between fields, decimal commas in numbers, a UTF-8 BOM so that a spreadsheet
// reads the accents as UTF-8 without asking. Both end every line with CR LF.
enum class CsvDialect { Comma, Semicolon };

// A number text with its decimal point as a comma ("0.5" → "0,5", "1.5e-05" → "1,5e-05"),
// when the text reads as a finite number; any other text unchanged ("E* (PSI)", "nan").
std::string withDecimalComma(std::string_view text);

// A field quoted only when it holds the dialect's separator, a double quote, CR or LF; inner
// quotes doubled.
std::string csvField(std::string_view text, CsvDialect dialect = CsvDialect::Comma);
// Rows of already-formed field texts → file text, each line ended by CR LF. Under the
// semicolon dialect every field that reads as a number is written with a decimal comma.
std::string writeCsv(const std::vector<std::vector<std::string>>& rows, CsvDialect dialect = CsvDialect::Comma);
// One numeric column as written to a file: an integer column ("14") when every value is a
// whole number and none is missing, otherwise a real column ("70.0", "1e-05"); a missing
// value gives an empty text.
std::vector<std::string> typedColumnTexts(const std::vector<std::optional<double>>& values);

// One parsed line: each field's text, or no value for an empty field.
using CsvRow = std::vector<std::optional<std::string>>;
// File bytes → header + data rows (rows shorter than the header filled with missing cells).
// In a semicolon-separated file, fields that read as numbers once their one decimal comma is
// a point ("0,5", "-1,25e3") come back with the point.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
    char separator = ',';
};
CsvTable readCsv(std::string_view bytes);

}  // namespace kv
