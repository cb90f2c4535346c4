// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input-file layouts (US and SI): column typing and printed cell texts, the layout
// decision of a load and what a load writes into the table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"

namespace kv {

enum class Units { US = 0, SI = 1 };  // index of the units selector

// A °F temperature and a ksi modulus of a solve in the file's own units (°C and MPa under SI).
// SI rows were converted to °F and ksi when read: back in °C and MPa they are rounded to ten
// significant digits, so that a typed 4 °C comes back 4, not 4.000000000000002.
double temperatureInUnits(double fahrenheit, Units u);
double modulusInUnits(double ksi, Units u);

inline constexpr std::string_view kTagUS = "(ksi-F)";
inline constexpr std::string_view kTagSI = "(MPa-C)";
inline constexpr std::array<std::string_view, 5> kHeaderUS{"Temp(F)", "Frecuencia(Hz)", "E*(ksi)", "Fase ()",
                                                           "Tref(F)"};
inline constexpr std::array<std::string_view, 5> kHeaderSI{"Temp(C)", "Frecuencia(Hz)", "E*(MPa)", "Fase ()",
                                                           "Tref(C)"};
inline constexpr int kMaxRows = 999;  // the row selector's maximum
// Input files above this size (50 MiB) are refused before reading: 999 rows of measurements
// take a few tens of kB, and a larger file is not a data file of this program.
inline constexpr std::uintmax_t kMaxInputBytes = 50ull * 1024 * 1024;
// The widest sheet a spreadsheet holds (16,384 columns): a file naming or filling a column
// beyond it is no export of a measurement table and is refused.
inline constexpr std::size_t kMaxColumns = 16384;
// Columns whose cells a read keeps: the first ones (every layout takes its columns from the
// first five, and a few more are shown in messages) and the first column of each US name.
inline constexpr std::size_t kKeptPositions = 16;

// Text from a file as quoted in a message: at most `limit` bytes (cut at a character
// boundary, "..." added), control characters escaped ("\n", "\t", "\0", "\x1b") so that a
// message stays one readable line and is never cut at a NUL byte.
std::string quotedText(std::string_view text, std::size_t limit = 40);

enum class ColumnType { Integer, Real, Text };

// One column of an input file, typed as a whole (over every data row). Only the cells of the
// first 999 data rows of a kept column are held (see kKeptPositions); other columns keep their
// name alone and are Text with no cells.
struct Column {
    std::string name;
    ColumnType type = ColumnType::Text;
    bool kept = false;
    std::vector<std::optional<std::string>>
        cells;                         // text (decimal commas made points), no value when missing
    std::vector<std::string> printed;  // as put into the window ("25.0", "nan")
    std::size_t lastPresent = 0;       // 1-based data row of the last present cell; 0: none
};

// The columns run to the last one that has a name or holds a cell; blank columns after them
// (what a spreadsheet's export adds) are not columns of the file.
struct InputFile {
    std::vector<Column> columns;
    std::size_t rowCount = 0;  // data rows
};

// Bytes → typed columns, read as a stream: memory follows 999 rows of the kept columns, not
// the file. Decimal commas are read where the file uses them: in a semicolon-separated file,
// and in a comma-separated one whose quoted decimal commas ("2322,6") outnumber its numbers
// with a point; there a point in a number ("9.372") can only group thousands, and in any
// other comma file "1,234" may too: both are refused (CsvError ThousandsSeparator), never
// guessed.
// Throws CsvError when unreadable or when there is no data row.
InputFile readInputFile(ByteSource& source);
InputFile readInputFile(std::string_view bytes);

// The unit system a header's names show: °F, F, ksi, psi are US; °C, C, MPa (kPa, GPa) SI,
// in the spellings headers use ("Temp(°F)", "T (F)", "E*(psi)", "Tref [ºC]", "deg F").
enum class HeaderUnits { None, US, SI, Mixed };
HeaderUnits unitsOfName(std::string_view name);
HeaderUnits unitsOfHeader(const InputFile& file);

// What a load does with a file under the selected units. The one rule for the window and the
// command line: the header decides the file's system where its names show units, and a file
// is never read in the other system than its header shows.
//  - the five US names (any order, more columns allowed): US, columns by name;
//  - otherwise five columns in the layouts' order, taken by position: the system the names
//    show, or for names without units the selected system when that is SI (US needs the
//    names); a name whose unit belongs to another position (a temperature unit over the
//    modulus) makes the file invalid;
//  - names showing both systems: invalid.
// The file's system differs from the selected one: the unit question.
enum class LayoutAction { Load, AskUnitQuestion, Invalid };
enum class LayoutProblem { None, NoLayout, MixedUnits, UnitOutOfPlace };
struct LayoutDecision {
    LayoutAction action = LayoutAction::Invalid;
    Units fileUnits = Units::US;                      // the file's system when the question is asked
    std::array<std::size_t, 5> columns{};             // temperature, frequency, modulus, phase, Tref
    LayoutProblem problem = LayoutProblem::NoLayout;  // why it is Invalid
};
LayoutDecision decideLayout(const InputFile& file, Units selected);
// The header of a refused file as found, for the message: quoted names joined by commas.
std::string headerFound(const InputFile& file);

// What the window writes after a layout was accepted (columns from the decision).
// The rows loaded run up to the last data row whose temperature is present (a gap inside
// shows "nan"; rows after it are ignored), at most 999 of them.
struct LoadPlan {
    int rowCount = 1;                               // value for the row selector (1…999)
    std::vector<std::array<std::string, 4>> cells;  // printed cells of the rows loaded
    std::string tref;                               // printed Tref of the first data row
    std::size_t rowsLeftOut = 0;                    // rows to load beyond the 999th
};
// Throws std::out_of_range when a column index is not one of the file's.
LoadPlan planLoad(const InputFile& file, const std::array<std::size_t, 5>& columns);

// Optional columns beside a layout's five, found by name in any letter case wherever they
// stand: "Excluir"/"Exclude" marks rows left out of the fit (kept in the table),
// "Probeta"/"Specimen" labels the replicate specimen of each row, and "Serie"/"Series" the
// temperature series (test temperature) each row belongs to (test_temperatures.h).
inline constexpr std::array<std::string_view, 2> kExcludeNames{"Excluir", "Exclude"};
inline constexpr std::array<std::string_view, 2> kSpecimenNames{"Probeta", "Specimen"};
inline constexpr std::array<std::string_view, 2> kSeriesNames{"Serie", "Series"};
struct OptionalColumns {
    std::optional<std::size_t> exclude, specimen, series;  // column index in the file
};
OptionalColumns optionalColumns(const InputFile& file);
// An Exclude cell: empty (or blank) keeps the row; 1, x, sí, si, yes or true (any letter case)
// excludes it; anything else gives no value, to be refused: a "no" or "0" there is not guessed.
std::optional<bool> excludeMark(std::string_view cell);

// The folder of a path chosen in a file dialog, as remembered: everything before the last
// '/' or '\\'; a root folder keeps its separator ("C:\\x.csv" -> "C:\\", "/x.csv" -> "/");
// a bare file name gives "".
std::string directoryPart(std::string_view path);

}  // namespace kv
