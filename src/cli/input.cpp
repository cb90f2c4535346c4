// SPDX-License-Identifier: GPL-3.0-or-later
#include "input.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "csv.h"
#include "numbers.h"

namespace kv::cli {
namespace {

// Turns data files, standard input and test machine summary files into a LoadedTable, and that
// table into the number matrices for solving and checking. loadTable, readStream and layOut differ
// in where the bytes come from, but all end in layOutFile, which settles units and column order;
// loadSummaries fills the same table from summary files. Cells stay text until solveMatrix or
// checkMatrix parses them, so a bad number is reported there and not on loading.
// groupedSummaryArguments must run before summaryFilesOf can resolve the group names it makes, as
// the two share one map. Refused input leaves as InputError.
std::string joined(const std::array<std::string_view, 5>& names) {
    std::string out;
    for (auto name : names) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

constexpr std::uintmax_t kMiB = 1024 * 1024;

// Rows are counted from 1 and without the header: index 0 is named "data row 1".
std::string cellName(std::size_t row, const std::string& column) {
    return "data row " + std::to_string(row + 1) + ", column \"" + column + "\"";
}

// A cell's value; a cell the file left empty is called empty, not "not a number".
double cellValue(const LoadedTable& table, std::size_t row, std::size_t column, const std::string& what) {
    // The size test is needed because layOutFile may add rows to cells after sizing empty. Such
    // rows hold blank text, which readNumber reports as empty too.
    if (row < table.empty.size() && table.empty[row][column]) throw InputError(what + " is empty");
    return readNumber(table.cells[row][column], what);
}

// Refuses what is not a regular file before opening it (a FIFO would block, a device never
// end) and anything larger than an input file can sensibly be.
void checkInputPath(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);  // UTF-8 on every platform; Windows opens it wide
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, because a missing file may set the error code as well and would then get
    // the vaguer message.
    if (status.type() == fs::file_type::not_found) throw InputError(path + ": no such file");
    if (ec) throw InputError(path + ": cannot reach the file: " + ec.message());
    if (fs::is_directory(status)) throw InputError(path + ": is a folder, not a file");
    if (!fs::is_regular_file(status))
        throw InputError(path + ": is not a regular file (a FIFO, device or socket); refused");
    // On failure file_size returns the largest possible value, so ec must be tested before size. A
    // file that cannot be measured is let through here, since the readers count the bytes again.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxInputBytes)
        throw InputError(path + ": the file is " + std::to_string(size / kMiB) + " MiB; input files above " +
                         std::to_string(kMaxInputBytes / kMiB) + " MiB are refused");
}

// The file as a stream of blocks, read twice by the reader. A file that grew past the limit
// since it was measured is caught on the way.
ByteSource fileSource(std::ifstream& in, const std::string& path) {
    // Shared by the read and rewind functions, and by copies of them, so there is one count per
    // source. The stream itself is held by reference and must outlive the source.
    auto total = std::make_shared<std::uintmax_t>(0);
    ByteSource source;
    source.read = [&in, path, total](char* out, std::size_t n) {
        in.read(out, static_cast<std::streamsize>(n));
        if (in.bad()) throw InputError(path + ": cannot read the file");
        const auto got = static_cast<std::size_t>(in.gcount());
        *total += got;
        if (*total > kMaxInputBytes)
            throw InputError(path + ": input files above " + std::to_string(kMaxInputBytes / kMiB) +
                             " MiB are refused");
        return got;
    };
    // A read that reached the end leaves the fail flag set, and seekg would then do nothing, so
    // the flags are cleared first. The count restarts too; otherwise the second pass would refuse
    // a file larger than half the limit.
    source.rewind = [&in, total] {
        in.clear();
        in.seekg(0);
        *total = 0;
    };
    return source;
}

// The table of a file already read into columns.
LoadedTable layOutFile(const InputFile& file) {
    // The file's own system: the header decides it as it does in the window, whose question
    // (switch the units?) a CLI user has nobody to answer, so the file's system is taken.
    LayoutDecision decision = decideLayout(file, Units::US);
    if (decision.action == LayoutAction::AskUnitQuestion) decision = decideLayout(file, decision.fileUnits);
    // The two particular problems come before the general test below, which refuses whatever is
    // not ready to load and would hide the more exact message.
    if (decision.problem == LayoutProblem::MixedUnits)
        throw InputError("not an input data file: the header found is " + headerFound(file) +
                         "; its names show units of both systems (ksi-F and MPa-C)");
    if (decision.problem == LayoutProblem::UnitOutOfPlace)
        throw InputError("not an input data file: the header found is " + headerFound(file) +
                         "; a unit stands over the wrong column (the order is " + joined(kHeaderUS) + ")");
    if (decision.action != LayoutAction::Load)
        throw InputError("not an input data file: the header found is " + headerFound(file) +
                         "; it must name the columns " + joined(kHeaderUS) + " (any order) or be exactly " +
                         joined(kHeaderSI));
    const Units units = decision.fileUnits;

    const LoadPlan plan = planLoad(file, decision.columns);
    LoadedTable table;
    table.units = units;
    table.trefText = plan.tref;
    table.cells = plan.cells;
    table.rowsLeftOut = plan.rowsLeftOut;
    // Sized before rows are added below, so empty covers the rows the file really has.
    // decision.columns[c] is the file's column for table column c, whatever order the file uses.
    table.empty.resize(table.cells.size());
    for (std::size_t r = 0; r < table.cells.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c) table.empty[r][c] = !file.columns[decision.columns[c]].cells[r];
    // The table always has the row selector's count of rows; rows the file left without a
    // temperature stay empty, and reading them fails as it would in the window.
    if (table.cells.size() < static_cast<std::size_t>(plan.rowCount))
        table.cells.resize(static_cast<std::size_t>(plan.rowCount));
    const auto& names = units == Units::SI ? kHeaderSI : kHeaderUS;
    for (std::size_t c = 0; c < 4; ++c) table.columnNames[c] = std::string(names[c]);
    // Comes last because it sizes its per-row lists from table.cells, which must already have its
    // final length.
    readOptionalColumns(file, table);
    return table;
}

InputError unreadable(const CsvError& e) {
    return InputError(std::string("cannot be read as a table: ") + e.what());
}

// The whole file (at most kMaxInputBytes), for the summary reader.
std::string fileBytes(const std::string& path) {
    checkInputPath(path);
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (!in) throw InputError(path + ": cannot open the file");
    std::string bytes;
    char block[1 << 16];
    // The last block is usually short and makes read fail, but gcount is still above zero, so it
    // is kept. A file of 70,000 bytes comes as 65,536 and then 4,464; the next read yields 0 and
    // ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxInputBytes)
            throw InputError(path + ": input files above " + std::to_string(kMaxInputBytes / kMiB) + " MiB are refused");
    }
    if (in.bad()) throw InputError(path + ": cannot read the file");
    return bytes;
}

// Entries standing for runs of summary files named one after another: written once, before
// any solve starts, and only read afterwards (solves run on several threads).
std::map<std::string, std::vector<std::string>>& summaryGroups() {
    static std::map<std::string, std::vector<std::string>> groups;
    return groups;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::u8path(path), ec);
}

}  // namespace

// A path that is missing, unreadable or not a regular file gives no error here; the later load
// reports it. "-" is turned away first, so standard input is not consumed by the test.
bool isSummaryFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path == "-" || !fs::is_regular_file(fs::u8path(path), ec)) return false;
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was read, so the zero padding of the buffer does not reach the test. A file that
    // could not be opened is tested as empty text.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return looksLikeMachineSummary(head);
}

// Joins neighbouring summary files into one entry and keeps the order of the rest. If a, b and c
// are summaries and d is not, then a b d c gives "a (+1 summary files)", d, c: c stays apart
// because d stands between. A run of one keeps its plain path and needs no entry in the map.
std::vector<std::string> groupedSummaryArguments(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    std::vector<std::string> run;
    const auto flush = [&] {
        if (run.size() == 1) out.push_back(run.front());
        if (run.size() > 1) {
            const std::string name = run.front() + " (+" + std::to_string(run.size() - 1) + " summary files)";
            summaryGroups()[name] = run;
            out.push_back(name);
        }
        run.clear();
    };
    for (const auto& path : paths) {
        if (isSummaryFile(path)) {
            run.push_back(path);
            continue;
        }
        flush();
        out.push_back(path);
    }
    // A run that reaches the end of the list has no other file after it to close it.
    flush();
    return out;
}

// Tries a group name, then a folder, then a single summary file. An empty result means the
// argument is no summary input; a folder without summary files throws instead.
std::vector<std::string> summaryFilesOf(const std::string& argument) {
    const auto& groups = summaryGroups();
    if (const auto it = groups.find(argument); it != groups.end()) return it->second;
    if (isFolder(argument)) {
        namespace fs = std::filesystem;
        std::vector<std::string> files;
        std::error_code ec;
        for (fs::directory_iterator it(fs::u8path(argument), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string path = it->path().u8string();
            if (isSummaryFile(path)) files.push_back(path);
        }
        // An error while stepping ends the loop with a partial list, so it must be caught before
        // the list is used.
        if (ec) throw InputError(argument + ": cannot list the folder: " + ec.message());
        // By name, so that the rows come in the same order on every system.
        std::sort(files.begin(), files.end());
        if (files.empty()) throw InputError(argument + ": the folder holds no test machine summary file");
        return files;
    }
    if (isSummaryFile(argument)) return {argument};
    return {};
}

// Files are read in the order given, and paths is handed on with them so that entry i of both
// lists belongs together. The units are fixed to SI, so solveMatrix converts these rows like those
// of any SI file. No cell is marked empty and no row excluded.
LoadedTable loadSummaries(const std::vector<std::string>& paths) {
    std::vector<MachineSummary> files;
    try {
        for (const auto& path : paths) files.push_back(readMachineSummary(fileBytes(path), path));
        const SummaryTable t = summaryTable(files, paths);
        LoadedTable table;
        table.units = Units::SI;
        table.trefText = std::string(kSummaryTrefC);
        table.cells = t.cells;
        table.empty.assign(t.cells.size(), {false, false, false, false});
        for (std::size_t c = 0; c < 4; ++c) table.columnNames[c] = std::string(kHeaderSI[c]);
        table.excluded.assign(t.cells.size(), false);
        table.reasons.assign(t.cells.size(), {});
        table.specimens = t.specimens;
        table.hasSpecimens = true;
        table.series = t.series;
        table.hasSeries = true;
        table.quality = t.quality;
        table.specimenInfo = t.info;
        return table;
    } catch (const SummaryError& e) {
        throw InputError(e.what());
    }
}

// The per-row lists get one entry per table row even when the file lacks the column, so they can
// be indexed by row number. hasSpecimens and hasSeries tell a missing column from one whose cells
// are blank.
void readOptionalColumns(const InputFile& file, LoadedTable& table) {
    const std::size_t n = table.cells.size();
    table.excluded.assign(n, false);
    table.reasons.assign(n, {});
    table.specimens.assign(n, {});
    table.series.assign(n, {});
    const OptionalColumns optional = optionalColumns(file);
    // Returns a reference, so rows past the column's end need a lasting empty value to refer to; a
    // local one would be gone on return.
    const auto cellOf = [&](std::size_t column, std::size_t row) -> const std::optional<std::string>& {
        static const std::optional<std::string> kNone;
        const auto& cells = file.columns[column].cells;
        return row < cells.size() ? cells[row] : kNone;
    };
    if (optional.exclude) {
        const std::string& name = file.columns[*optional.exclude].name;
        for (std::size_t r = 0; r < n; ++r) {
            const auto& cell = cellOf(*optional.exclude, r);
            if (!cell) continue;
            // There are three outcomes: excluded, kept, or not a mark at all. The last stops the
            // load, so a typing error cannot silently keep or drop a row.
            const auto mark = excludeMark(*cell);
            if (!mark)
                throw InputError(cellName(r, name) + ": " + quotedText(*cell) +
                                 " is no exclusion mark (1, x, s\xC3\xAD, si, yes or true excludes the row; "
                                 "leave it empty to keep it)");
            table.excluded[r] = *mark;
        }
    }
    if (optional.specimen) {
        table.hasSpecimens = true;
        for (std::size_t r = 0; r < n; ++r)
            if (const auto& cell = cellOf(*optional.specimen, r)) table.specimens[r] = *cell;
    }
    if (optional.series) {
        table.hasSeries = true;
        for (std::size_t r = 0; r < n; ++r)
            if (const auto& cell = cellOf(*optional.series, r)) table.series[r] = *cell;
    }
}

// Tries the number first and looks for blank text only to choose the message. Whether the value is
// finite or in range is left to the callers.
double readNumber(std::string_view text, const std::string& what) {
    if (auto value = parseNumber(text)) return *value;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw InputError(what + " is empty");
    // Quote at most a short piece of the cell, escaped: a file may hold anything there.
    throw InputError(what + " is not a number: " + quotedText(text));
}

// US values pass through unchanged; 25 °C gives 77.
double toFahrenheit(double t, Units units) {
    // °C → °F as the window's table reader converts: 1.8 × T + 32.
    return units == Units::SI ? 1.8 * t + 32.0 : t;
}

// The bytes are not copied before this call, so they must stay alive until it returns. Errors
// carry no input name, which the caller has to add.
LoadedTable layOut(std::string_view bytes) {
    ByteSource source = memorySource(bytes);
    return layOut(source);
}

LoadedTable layOut(ByteSource& source) {
    InputFile file;
    try {
        file = readInputFile(source);
    } catch (const CsvError& e) {
        throw unreadable(e);
    }
    return layOutFile(file);
}

// Standard input cannot be rewound, yet the reader makes two passes, so the whole stream is kept
// and served from memory.
LoadedTable readStream(std::istream& in, const std::string& name) {
    // Held in blocks of 1 MiB, allocated as bytes arrive: no copy on growth and no reservation
    // of the whole limit (which a small input under a tight address-space limit could not get).
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<std::string> blocks;
    std::size_t total = 0;
    for (;;) {
        std::string block(kBlock, '\0');
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        block.resize(got);
        block.shrink_to_fit();
        total += got;
        // Tested after each block, so an endless stream stops at the block that crosses the limit.
        if (total > kMaxInputBytes)
            throw InputError(name + ": input above " + std::to_string(kMaxInputBytes / kMiB) + " MiB is refused");
        blocks.push_back(std::move(block));
    }
    if (in.bad()) throw InputError(name + ": cannot read");
    auto at = std::make_shared<std::pair<std::size_t, std::size_t>>(0, 0);  // block, offset
    ByteSource source;
    // Copies across block borders and returns less than n only at the end of the data. With blocks
    // of 1,048,576 and 1,000,000 bytes, a first request for 1,500,000 takes the whole first block
    // and 451,424 bytes of the second, leaving the position at block 1, offset 451,424.
    source.read = [&blocks, at](char* out, std::size_t n) {
        std::size_t done = 0;
        while (done < n && at->first < blocks.size()) {
            const std::string& b = blocks[at->first];
            const std::size_t k = std::min(n - done, b.size() - at->second);
            std::copy_n(b.data() + at->second, k, out + done);
            done += k;
            at->second += k;
            if (at->second == b.size()) *at = {at->first + 1, 0};
        }
        return done;
    };
    source.rewind = [at] { *at = {0, 0}; };
    return layOut(source);
}

LoadedTable loadTable(const std::string& path, bool first999) {
    checkInputPath(path);
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);  // opened wide on Windows
    if (!in) throw InputError(path + ": cannot open the file");
    LoadedTable table;
    try {
        ByteSource source = fileSource(in, path);
        table = layOutFile(readInputFile(source));
    } catch (const CsvError& e) {
        throw InputError(path + ": " + unreadable(e).what());
    } catch (const InputError& e) {
        const std::string what = e.what();
        // Errors from fileSource already begin with the path and those from layOutFile do not; the
        // test keeps the path from being printed twice.
        if (what.compare(0, path.size() + 1, path + ":") == 0) throw;
        throw InputError(path + ": " + what);
    }
    // The total adds the rows kept and the rows left out, so a file of 1,200 rows is reported as
    // 1,200. With first999 set, the shortened table is returned without a message.
    if (table.rowsLeftOut > 0 && !first999)
        throw InputError(path + ": " + std::to_string(table.cells.size() + table.rowsLeftOut) +
                         " data rows; at most " + std::to_string(kMaxRows) +
                         " are taken (--first-999 takes the first " + std::to_string(kMaxRows) + ")");
    return table;
}

// Takes the first three columns and gives Fahrenheit and ksi whatever the file's units. Excluded
// rows are converted too, so row i of the matrix is row i of the table and of its per-row lists.
// An empty fourth column does no harm here.
DataMatrix solveMatrix(const LoadedTable& table) {
    DataMatrix data;
    data.reserve(table.cells.size());
    for (std::size_t i = 0; i < table.cells.size(); ++i) {
        DataRow row{};
        for (std::size_t c = 0; c < 3; ++c) {
            const std::string what = cellName(i, table.columnNames[c]);
            const double v = cellValue(table, i, c, what);
            if (!std::isfinite(v)) throw InputError(what + " is not a finite number");
            // Frequency and modulus must be positive, while a temperature may be zero or below.
            // NaN would pass this comparison, which is why the finite test stands before it.
            if (c > 0 && v <= 0.0) throw InputError(what + " must be greater than zero");
            row[c] = v;
        }
        // Converted after the tests, so they apply to the values as the file gives them: 4.4 °C is
        // tested as 4.4 and stored as 39.92.
        if (table.units == Units::SI) {
            row[0] = toFahrenheit(row[0], Units::SI);
            row[2] *= kKsiPerMPa;  // MPa → ksi
        }
        data.push_back(row);
    }
    return data;
}

// Unlike solveMatrix, keeps the file's own units and needs all four columns, so an empty phase
// cell fails here. Temperature and frequency must still parse as numbers. Phase may be zero or
// negative; modulus may not.
RawMatrix checkMatrix(const LoadedTable& table) {
    RawMatrix raw;
    raw.reserve(table.cells.size());
    for (std::size_t i = 0; i < table.cells.size(); ++i) {
        RawRow row{};
        for (std::size_t c = 0; c < 4; ++c) {
            const std::string what = cellName(i, table.columnNames[c]);
            row[c] = cellValue(table, i, c, what);
            // Temperature and frequency play no part in the check; modulus and phase do.
            if (c >= 2 && !std::isfinite(row[c])) throw InputError(what + " is not a finite number");
            if (c == 2 && row[c] <= 0.0) throw InputError(what + " must be greater than zero");
        }
        raw.push_back(row);
    }
    return raw;
}

}  // namespace kv::cli
