// SPDX-License-Identifier: GPL-3.0-or-later
#include "input.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "csv.h"
#include "numbers.h"

namespace kv::cli {
namespace {

std::string joined(const std::array<std::string_view, 5>& names) {
    std::string out;
    for (auto name : names) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

std::string cellName(std::size_t row, const std::string& column) {
    return "data row " + std::to_string(row + 1) + ", column \"" + column + "\"";
}

// A cell's value; a cell the file left empty is called empty, not "not a number".
double cellValue(const LoadedTable& table, std::size_t row, std::size_t column, const std::string& what) {
    if (row < table.empty.size() && table.empty[row][column]) throw InputError(what + " is empty");
    return readNumber(table.cells[row][column], what);
}

// The file's bytes, refusing what is not a regular file before opening it (a FIFO would
// block, a device never end) and anything larger than an input file can sensibly be.
std::string readInputBytes(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);  // UTF-8 on every platform; Windows opens it wide
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) throw InputError(path + ": no such file");
    if (ec) throw InputError(path + ": cannot reach the file: " + ec.message());
    if (fs::is_directory(status)) throw InputError(path + ": is a folder, not a file");
    if (!fs::is_regular_file(status))
        throw InputError(path + ": is not a regular file (a FIFO, device or socket); refused");
    const std::uintmax_t size = fs::file_size(file, ec);
    constexpr std::uintmax_t kMiB = 1024 * 1024;
    if (!ec && size > kMaxInputBytes)
        throw InputError(path + ": the file is " + std::to_string(size / kMiB) + " MiB; input files above " +
                         std::to_string(kMaxInputBytes / kMiB) + " MiB are refused");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError(path + ": cannot open the file");
    // Read in blocks up to one byte past the limit: a file that grew since it was measured is
    // caught, and memory follows the file's size, not the limit.
    std::string bytes;
    char block[64 * 1024];
    while (in && bytes.size() <= kMaxInputBytes) {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw InputError(path + ": cannot read the file");
    if (bytes.size() > kMaxInputBytes)
        throw InputError(path + ": input files above " + std::to_string(kMaxInputBytes / kMiB) +
                         " MiB are refused");
    return bytes;
}

}  // namespace

double readNumber(std::string_view text, const std::string& what) {
    if (auto value = parseNumber(text)) return *value;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw InputError(what + " is empty");
    // Quote at most a short piece of the cell, escaped: a file may hold anything there.
    throw InputError(what + " is not a number: " + quotedText(text));
}

double toFahrenheit(double t, Units units) {
    // °C → °F as the window's table reader converts: 1.8 × T + 32.
    return units == Units::SI ? 1.8 * t + 32.0 : t;
}

LoadedTable layOut(std::string_view bytes) {
    InputFile file;
    try {
        file = readInputFile(bytes);
    } catch (const CsvError& e) {
        throw InputError(std::string("cannot be read as a table: ") + e.what());
    }

    // The file's own system: the US names anywhere in the header make it US; exactly the
    // SI header makes it SI (the window would ask to switch, and a CLI user has nobody to ask).
    LayoutDecision decision = decideLayout(file, Units::US);
    Units units = Units::US;
    if (decision.action == LayoutAction::AskUnitQuestion && decision.fileUnits == Units::SI) {
        decision = decideLayout(file, Units::SI);
        units = Units::SI;
    }
    if (decision.action != LayoutAction::Load)
        throw InputError("not an input data file: the header found is " + headerFound(file) +
                         "; it must name the columns " + joined(kHeaderUS) + " (any order) or be exactly " +
                         joined(kHeaderSI));

    const LoadPlan plan = planLoad(file, decision.columns);
    LoadedTable table;
    table.units = units;
    table.trefText = plan.tref;
    table.cells = plan.cells;
    table.rowsLeftOut = plan.rowsLeftOut;
    table.empty.resize(table.cells.size());
    for (std::size_t r = 0; r < table.cells.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c) table.empty[r][c] = !file.columns[decision.columns[c]].cells[r];
    // The table always has the row selector's count of rows; rows the file left without a
    // temperature stay empty, and reading them fails as it would in the window.
    if (table.cells.size() < static_cast<std::size_t>(plan.rowCount))
        table.cells.resize(static_cast<std::size_t>(plan.rowCount));
    const auto& names = units == Units::SI ? kHeaderSI : kHeaderUS;
    for (std::size_t c = 0; c < 4; ++c) table.columnNames[c] = std::string(names[c]);
    return table;
}

LoadedTable loadTable(const std::string& path, bool first999) {
    const std::string bytes = readInputBytes(path);
    LoadedTable table;
    try {
        table = layOut(bytes);
    } catch (const InputError& e) {
        throw InputError(path + ": " + e.what());
    }
    if (table.rowsLeftOut > 0 && !first999)
        throw InputError(path + ": " + std::to_string(table.cells.size() + table.rowsLeftOut) +
                         " data rows; at most " + std::to_string(kMaxRows) +
                         " are taken (--first-999 takes the first " + std::to_string(kMaxRows) + ")");
    return table;
}

DataMatrix solveMatrix(const LoadedTable& table) {
    DataMatrix data;
    data.reserve(table.cells.size());
    for (std::size_t i = 0; i < table.cells.size(); ++i) {
        DataRow row{};
        for (std::size_t c = 0; c < 3; ++c) {
            const std::string what = cellName(i, table.columnNames[c]);
            const double v = cellValue(table, i, c, what);
            if (!std::isfinite(v)) throw InputError(what + " is not a finite number");
            if (c > 0 && v <= 0.0) throw InputError(what + " must be greater than zero");
            row[c] = v;
        }
        if (table.units == Units::SI) {
            row[0] = toFahrenheit(row[0], Units::SI);
            row[2] *= kKsiPerMPa;  // MPa → ksi
        }
        data.push_back(row);
    }
    return data;
}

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
