// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Summary files of dynamic-modulus test machines (AMPT/UTM-style, AASHTO T 342 / T 378): one
// specimen at one test temperature per file. A block of test information ("Specimen ID:",
// "Target Temperature (°C):", diameter, height, test date …), then a table with one column per
// frequency ("25 Hz, 10 Hz, 5 Hz, 1 Hz, 0.5 Hz, 0.1 Hz") and one row per quantity: dynamic
// modulus, phase angle, average temperature, confining pressure, micro-strain, drifts,
// standard errors and uniformities. Rows are found by their labels; rows not used here are
// passed over, and a missing quality row only leaves its indicator without value.
//
// What such files vary in is read: UTF-8 (with or without BOM), Latin-1 and UTF-16 with BOM;
// CR LF, LF or CR line ends; tabs, semicolons or commas between cells; decimal commas (where
// the cells are not separated by commas, or in quoted cells). What cannot be read is refused
// with the file's name and the line.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quality.h"

namespace kv {

enum class Language;  // workbook.h

// The test information of a file, as far as it gives it (empty texts / no value otherwise).
struct SpecimenInfo {
    std::string specimen;    // identification ("S1", "Probeta 3")
    std::string project;
    std::string testDate;    // as written in the file
    std::optional<double> targetTemperatureC;
    std::optional<double> diameterMm, heightMm;

    bool operator==(const SpecimenInfo& o) const {
        return specimen == o.specimen && project == o.project && testDate == o.testDate &&
               targetTemperatureC == o.targetTemperatureC && diameterMm == o.diameterMm && heightMm == o.heightMm;
    }
};

// One frequency of the table, in SI units: °C, Hz, MPa, degrees.
struct SummaryPoint {
    double frequencyHz = 0.0;
    double modulusMPa = 0.0;
    double phaseDeg = 0.0;
    double temperatureC = 0.0;  // the average measured during the frequency, else the target
    QualityIndicators quality;
};

struct MachineSummary {
    SpecimenInfo info;
    std::vector<SummaryPoint> points;  // in the file's column order
};

// Why a file was refused; what() is the English message "NAME, line N: …".
class SummaryError : public std::runtime_error {
public:
    enum class Kind {
        NotText,          // NUL bytes or an odd UTF-16 length: not a text file
        NoTable,          // no row of frequencies (line: the last line)
        MissingRow,       // no dynamic modulus or phase angle row (detail: which)
        DuplicateRow,     // two rows of one quantity (detail: which; line: the second)
        NotANumber,       // a cell (detail: the text; column: its frequency)
        MaybeThousands,   // "1,234" or a point in a decimal-comma file (detail: the text)
        MissingValue,     // an empty modulus or phase angle cell where the other has a value
        NotPositive,      // a modulus or frequency at or below zero (detail: the text)
        NoTemperature,    // neither an average temperature nor a target temperature
        TooManyRows,      // more than 999 rows in all the files of one mixture
    };
    SummaryError(Kind kind, std::string file, std::size_t line, std::string column, std::string detail);
    Kind kind;
    std::string file;
    std::size_t line;    // 1-based; 0 where no one line is meant
    std::string column;  // the frequency's header text, or empty
    std::string detail;
};

// The message in the window's language (what() is the English one).
std::string summaryErrorText(const SummaryError& e, Language language);

// True when the bytes hold a summary table: a row of frequencies ("… Hz") and a row of dynamic
// modulus. Cheap enough to decide what an input file is before reading it.
bool looksLikeMachineSummary(std::string_view bytes);

// Reads one file; `name` names it in messages. Throws SummaryError.
MachineSummary readMachineSummary(std::string_view bytes, const std::string& name);

// The rows several files make in the program's SI table (one specimen per file): printed
// cells (measured temperature °C, frequency Hz, |E*| MPa, phase angle), the specimen label
// (the file's identification, else the file's name), the series label (the target temperature,
// so the rows of one temperature group together), each row's indicators and each file's
// information. SummaryError TooManyRows beyond 999 rows.
struct SummaryTable {
    std::vector<std::array<std::string, 4>> cells;
    std::vector<std::string> specimens;
    std::vector<std::string> series;
    std::vector<QualityIndicators> quality;
    std::vector<SpecimenInfo> info;  // one per file, in the order given
};
SummaryTable summaryTable(const std::vector<MachineSummary>& files, const std::vector<std::string>& names);

// Reference temperature given to a table made of summary files (which carry none): 21.1 °C,
// the 70 °F of the program's US examples.
inline constexpr std::string_view kSummaryTrefC = "21.1";

}  // namespace kv
