// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an input data file for the command-line tool: the file's own layout decides its
// units, and the printed cells are read the way the window reads its table.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Arrenius.h"
#include "csv.h"
#include "datafiles.h"
#include "machine_summary.h"

namespace kv::cli {

// Input the tool refuses: unreadable file, a layout it cannot take, a cell that is not a
// usable number. main() prints it as one line and exits with status 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file as the window would hold it after a load: the rows of the table (printed cells of
// temperature, frequency, modulus, phase angle), the reference-temperature text and the
// unit system of the file.
struct LoadedTable {
    Units units = Units::US;
    std::string trefText;
    std::vector<std::array<std::string, 4>> cells;
    std::vector<std::array<bool, 4>> empty;  // the file left that cell empty (cells shows "nan")
    std::array<std::string, 4> columnNames;  // for messages
    std::size_t rowsLeftOut = 0;             // data rows beyond the 999th, not in cells
    std::vector<bool> excluded;              // per row: the file's Excluir/Exclude column marks it
    std::vector<std::string> reasons;        // per row: why it is excluded (projects only)
    std::vector<std::string> specimens;      // per row: the Probeta/Specimen column's label
    bool hasSpecimens = false;               // the file has a specimen column
    std::vector<std::string> series;         // per row: the Serie/Series column's label
    bool hasSeries = false;                  // the file has a series column
    // Rows from test machines' summary files: each row's quality indicators (empty for data
    // files) and each specimen's test information.
    std::vector<QualityIndicators> quality;
    std::vector<SpecimenInfo> specimenInfo;
};

// Machine summary files as input (machine_summary.h). A folder given as input stands for the
// summary files in it (by name; other files are passed over), one mixture; summary files named
// one after another make one mixture together; a single one is a mixture of its own.
bool isSummaryFile(const std::string& path);
// The arguments with each run of consecutive summary files made one entry, which loadInput
// (batch.h) reads as one table; data files, folders, projects and "-" stay as they are.
std::vector<std::string> groupedSummaryArguments(const std::vector<std::string>& paths);
// The files of such an entry or folder; empty for anything else.
std::vector<std::string> summaryFilesOf(const std::string& argument);
// The table the summary files make (SI: °C, Hz, MPa; Tref 21.1 °C); InputError naming the file
// and line of what cannot be read.
LoadedTable loadSummaries(const std::vector<std::string>& paths);

// Reads and lays out FILE. A file whose header holds the five US names (any order, extra
// columns ignored) is US; a file whose header is exactly the five SI names is SI, taken by
// position. Anything else is refused, with the header found. Only a regular file of at most
// kMaxInputBytes is opened (a FIFO, device or socket is refused before opening); more than 999
// data rows are refused unless `first999` takes the first 999 as the window does.
LoadedTable loadTable(const std::string& path, bool first999 = false);

// Same, from bytes already in memory, or from a source of bytes.
LoadedTable layOut(std::string_view bytes);
LoadedTable layOut(ByteSource& source);
// Same, from a stream read to its end once (standard input), refused past kMaxInputBytes;
// `name` for the messages.
LoadedTable readStream(std::istream& in, const std::string& name);

// A typed number or an InputError naming what was being read (an empty text is called empty).
double readNumber(std::string_view text, const std::string& what);

// The data matrix of a solve, in US units (°F, Hz, ksi): SI rows converted as the window's
// table reader does. Every value must be finite, frequencies and moduli above zero.
DataMatrix solveMatrix(const LoadedTable& table);

// The raw matrix of a data check, in the file's own units, never converted. All four cells
// must be numbers; modulus and phase angle finite, modulus above zero.
RawMatrix checkMatrix(const LoadedTable& table);

// The optional columns' values of the rows loaded: an Exclude cell that is no exclusion mark
// is refused naming its row and column.
void readOptionalColumns(const InputFile& file, LoadedTable& table);

// A temperature typed in the file's unit, in °F.
double toFahrenheit(double t, Units units);

}  // namespace kv::cli
