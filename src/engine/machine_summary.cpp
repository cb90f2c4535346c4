// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_summary.h"

#include <algorithm>
#include <cmath>

#include "Arrenius.h"
#include "layouts.h"
#include "numbers.h"
#include "workbook.h"

namespace kv {

SummaryError::SummaryError(Kind kind, std::string file, std::size_t line, std::string column, std::string detail)
    : std::runtime_error(""), kind(kind), file(std::move(file)), line(line), column(std::move(column)),
      detail(std::move(detail)) {
    static_cast<std::runtime_error&>(*this) = std::runtime_error(summaryErrorText(*this, Language::English));
}

namespace {

// ---- text ------------------------------------------------------------------------------

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The file as UTF-8: a BOM says UTF-8 or UTF-16; otherwise valid UTF-8 is taken as it is and
// anything else as Latin-1 (ISO 8859-1, where "°" is one byte B0 and "²" B2), what Windows
// programs of test machines write in Western European settings.
std::string decoded(std::string_view bytes, const std::string& name) {
    const auto starts = [&](std::string_view p) { return bytes.substr(0, p.size()) == p; };
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        if (bytes.size() % 2 != 0) throw SummaryError(SummaryError::Kind::NotText, name, 0, {}, "UTF-16");
        std::string out;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[i + (little ? 0 : 1)]);
            const auto hi = static_cast<unsigned char>(bytes[i + (little ? 1 : 0)]);
            unsigned code = lo | (hi << 8);
            if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;  // pairs: beyond any label or number
            appendUtf8(out, code);
        }
        return out;
    }
    if (starts("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (validUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool has(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

struct Cell {
    std::string text;
    bool quoted = false;
};

// One line's cells; double quotes protect separators and are doubled inside.
std::vector<Cell> split(const std::string& line, char sep) {
    std::vector<Cell> cells(1);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back().text += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                cells.back().text += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            cells.back().quoted = true;
        } else if (c == sep) {
            cells.emplace_back();
        } else {
            cells.back().text += c;
        }
    }
    for (auto& cell : cells) cell.text = trimmed(cell.text);
    return cells;
}

// ---- the frequency row -----------------------------------------------------------------

// "25 Hz", "25Hz", "0,5 Hz", or a bare number under a label naming frequencies.
std::optional<double> frequencyOf(const Cell& cell, bool bareAllowed) {
    std::string t = lower(cell.text);
    const bool hz = t.size() >= 2 && t.compare(t.size() - 2, 2, "hz") == 0;
    if (hz) t = trimmed(t.substr(0, t.size() - 2));
    if (!hz && !bareAllowed) return std::nullopt;
    const TypedNumber n = readTypedNumber(t);
    if (!n.value || !std::isfinite(*n.value) || *n.value <= 0.0) return std::nullopt;
    return n.value;
}

struct Table {
    char sep = ',';
    std::size_t headerLine = 0;                // index into lines
    std::vector<std::size_t> columns;          // cell index of each frequency
    std::vector<std::string> columnNames;      // header texts
    std::vector<double> frequencies;
};

// The first line that names at least two frequencies, with the separator that makes it so
// (tabs, then semicolons, then commas: a decimal comma can only stand in the first two).
std::optional<Table> findTable(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (char sep : {'\t', ';', ','}) {
            if (lines[i].find(sep) == std::string::npos) continue;
            const auto cells = split(lines[i], sep);
            const bool labelled = has(lower(cells.front().text), "freq");
            Table t;
            t.sep = sep;
            t.headerLine = i;
            for (std::size_t c = 1; c < cells.size(); ++c) {
                if (const auto f = frequencyOf(cells[c], labelled)) {
                    t.columns.push_back(c);
                    t.columnNames.push_back(cells[c].text);
                    t.frequencies.push_back(*f);
                }
            }
            if (t.columns.size() >= 2) return t;
        }
    }
    return std::nullopt;
}

// ---- rows ------------------------------------------------------------------------------

enum class Quantity { Modulus, Phase, Temperature, LoadSE, DeformationSE, DeformationUniformity, PhaseUniformity, Other };

Quantity quantityOf(const std::string& label) {
    const std::string l = lower(label);
    if (has(l, "uniformity") || has(l, "uniformidad"))
        return has(l, "phase") || has(l, "fase") ? Quantity::PhaseUniformity : Quantity::DeformationUniformity;
    if ((has(l, "standard error") || has(l, "std error") || has(l, "std. error") || has(l, "error est")) &&
        !has(l, "drift"))
        return has(l, "load") || has(l, "carga") ? Quantity::LoadSE : Quantity::DeformationSE;
    if (has(l, "drift") || has(l, "deriva") || has(l, "strain") || has(l, "deform") || has(l, "confin") ||
        has(l, "pressure") || has(l, "target") || has(l, "set point") || has(l, "setpoint"))
        return Quantity::Other;
    if (has(l, "phase") || has(l, "fase")) return Quantity::Phase;
    if (has(l, "modulus") || has(l, "m\xC3\xB3" "dulo") || has(l, "modulo") || has(l, "e*")) return Quantity::Modulus;
    if (has(l, "temp")) return Quantity::Temperature;
    return Quantity::Other;
}

std::string quantityName(Quantity q) {
    switch (q) {
        case Quantity::Modulus: return "dynamic modulus";
        case Quantity::Phase: return "phase angle";
        case Quantity::Temperature: return "average temperature";
        case Quantity::LoadSE: return "load standard error";
        case Quantity::DeformationSE: return "deformation standard error";
        case Quantity::DeformationUniformity: return "deformation uniformity";
        case Quantity::PhaseUniformity: return "phase uniformity";
        case Quantity::Other: break;
    }
    return {};
}

// Moduli are kept in MPa: a label naming another unit is converted (ksi, psi, kPa, GPa).
double modulusFactor(const std::string& label) {
    const std::string l = lower(label);
    // The table's own factor, so that a ksi value read back through the table is the file's.
    if (has(l, "ksi")) return 1.0 / kKsiPerMPa;          // MPa per ksi
    if (has(l, "psi")) return 0.001 / kKsiPerMPa;        // MPa per psi
    if (has(l, "gpa")) return 1000.0;
    if (has(l, "kpa")) return 0.001;
    return 1.0;
}

bool fahrenheit(const std::string& text) { return unitsOfName(text) == HeaderUnits::US; }

struct Reader {
    const std::string& name;
    bool decimalComma = false;  // the table writes decimal commas

    // A value cell; no value for an empty cell or a dash ("-", "n/a") where a machine left none.
    std::optional<double> number(const Cell& cell, std::size_t line, const std::string& column) const {
        const std::string& t = cell.text;
        const std::string l = lower(t);
        if (t.empty() || t == "-" || t == "--" || l == "n/a" || l == "na" || t == "\xE2\x80\x94") return std::nullopt;
        const bool commaSeparates = sep == ',' && !cell.quoted;
        if (decimalComma && t.find('.') != std::string::npos && t.find(',') == std::string::npos &&
            parseNumber(t))
            throw SummaryError(SummaryError::Kind::MaybeThousands, name, line + 1, column, t);
        const TypedNumber n = commaSeparates ? TypedNumber{parseNumber(t), false} : readTypedNumber(t);
        if (n.maybeThousands) throw SummaryError(SummaryError::Kind::MaybeThousands, name, line + 1, column, t);
        if (!n.value || !std::isfinite(*n.value))
            throw SummaryError(SummaryError::Kind::NotANumber, name, line + 1, column, t);
        return n.value;
    }
    char sep = ',';
};

// A number at the start of an information value ("21.1 °C", "100,2 mm"), with the rest.
std::optional<double> leadingNumber(const std::string& value, std::string* rest = nullptr) {
    std::size_t end = 0;
    while (end < value.size() && (std::isdigit(static_cast<unsigned char>(value[end])) || value[end] == '.' ||
                                  value[end] == ',' || value[end] == '-' || value[end] == '+'))
        ++end;
    if (rest) *rest = value.substr(end);
    const TypedNumber n = readTypedNumber(value.substr(0, end));
    return n.value && std::isfinite(*n.value) ? n.value : std::nullopt;
}

// "Label: value", "Label<sep>value" or "Label:<sep>value".
void readInformation(const std::vector<std::string>& lines, std::size_t end, char sep, SpecimenInfo& info) {
    for (std::size_t i = 0; i < end; ++i) {
        const auto cells = split(lines[i], sep);
        std::string label = cells.front().text, value;
        for (std::size_t c = 1; c < cells.size() && value.empty(); ++c) value = cells[c].text;
        if (value.empty()) {
            const auto colon = label.find(':');
            if (colon == std::string::npos) continue;
            value = trimmed(label.substr(colon + 1));
            label = label.substr(0, colon);
        }
        while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
        if (value.empty()) continue;
        const std::string l = lower(label);
        std::string unit;
        // "Specimen ID", "Probeta"; not "Specimen Diameter (mm)" or "Specimen Air Voids (%)".
        const bool measured = has(l, "(") || has(l, "diam") || has(l, "height") || has(l, "length") ||
                              has(l, "altura") || has(l, "area") || has(l, "void") || has(l, "mass");
        if ((has(l, "specimen") || has(l, "probeta") || has(l, "sample")) && !measured) {
            if (info.specimen.empty()) info.specimen = value;
        } else if (has(l, "project") || has(l, "proyecto")) {
            info.project = value;
        } else if (has(l, "date") || has(l, "fecha")) {
            info.testDate = value;
        } else if (has(l, "temp") && (has(l, "target") || has(l, "test") || has(l, "ensayo") || has(l, "objetivo"))) {
            if (auto t = leadingNumber(value, &unit))
                info.targetTemperatureC = fahrenheit(label + unit) ? (*t - 32.0) / 1.8 : *t;
        } else if (has(l, "diameter") || has(l, "di\xC3\xA1metro") || has(l, "diametro")) {
            if (auto d = leadingNumber(value, &unit)) info.diameterMm = has(lower(label + unit), "(in") ? *d * 25.4 : *d;
        } else if (has(l, "height") || has(l, "length") || has(l, "altura")) {
            if (auto h = leadingNumber(value, &unit)) info.heightMm = has(lower(label + unit), "(in") ? *h * 25.4 : *h;
        }
    }
}

// The header texts before the first frequency (a label and perhaps a unit column), joined.
std::string labelOf(const std::vector<Cell>& cells, std::size_t firstColumn) {
    std::string label;
    for (std::size_t c = 0; c < std::min(firstColumn, cells.size()); ++c) label += cells[c].text + ' ';
    return trimmed(label);
}

}  // namespace

bool looksLikeMachineSummary(std::string_view bytes) {
    std::string text;
    try {
        text = decoded(bytes.substr(0, std::min<std::size_t>(bytes.size(), 64 * 1024)), "");
    } catch (const SummaryError&) {
        return false;
    }
    const auto lines = linesOf(text);
    const auto table = findTable(lines);
    if (!table) return false;
    for (std::size_t i = table->headerLine + 1; i < lines.size(); ++i) {
        const auto cells = split(lines[i], table->sep);
        if (quantityOf(labelOf(cells, table->columns.front())) == Quantity::Modulus) return true;
    }
    return false;
}

MachineSummary readMachineSummary(std::string_view bytes, const std::string& name) {
    if (bytes.substr(0, 2) != "\xFF\xFE" && bytes.substr(0, 2) != "\xFE\xFF" &&
        bytes.find('\0') != std::string_view::npos)
        throw SummaryError(SummaryError::Kind::NotText, name, 0, {}, {});
    const std::vector<std::string> lines = linesOf(decoded(bytes, name));
    const auto table = findTable(lines);
    if (!table) throw SummaryError(SummaryError::Kind::NoTable, name, lines.size(), {}, {});

    MachineSummary out;
    readInformation(lines, table->headerLine, table->sep, out.info);

    // Which line holds which quantity; the first of each, a second one refused.
    constexpr std::size_t kQuantities = 8;
    std::array<std::optional<std::size_t>, kQuantities> at{};
    std::array<std::string, kQuantities> labels{};
    std::vector<std::vector<Cell>> rows(lines.size());
    Reader reader{name};
    reader.sep = table->sep;
    for (std::size_t i = table->headerLine + 1; i < lines.size(); ++i) {
        rows[i] = split(lines[i], table->sep);
        const std::string label = labelOf(rows[i], table->columns.front());
        const Quantity q = quantityOf(label);
        if (q == Quantity::Other) continue;
        auto& slot = at[static_cast<std::size_t>(q)];
        if (slot) throw SummaryError(SummaryError::Kind::DuplicateRow, name, i + 1, {}, quantityName(q));
        slot = i;
        labels[static_cast<std::size_t>(q)] = label;
        for (std::size_t c : table->columns)
            if (c < rows[i].size() && !rows[i][c].quoted && withDecimalPoint(rows[i][c].text)) reader.decimalComma = true;
    }
    if (table->sep == ',') reader.decimalComma = false;  // only quoted cells can hold one there
    for (Quantity q : {Quantity::Modulus, Quantity::Phase})
        if (!at[static_cast<std::size_t>(q)])
            throw SummaryError(SummaryError::Kind::MissingRow, name, table->headerLine + 1, {}, quantityName(q));

    const auto value = [&](Quantity q, std::size_t k) -> std::optional<double> {
        const auto& line = at[static_cast<std::size_t>(q)];
        if (!line) return std::nullopt;
        const std::size_t c = table->columns[k];
        if (c >= rows[*line].size()) return std::nullopt;
        return reader.number(rows[*line][c], *line, table->columnNames[k]);
    };
    const std::size_t modulusLine = *at[static_cast<std::size_t>(Quantity::Modulus)];
    const std::size_t phaseLine = *at[static_cast<std::size_t>(Quantity::Phase)];
    const double factor = modulusFactor(labels[static_cast<std::size_t>(Quantity::Modulus)]);
    const bool tempInF = fahrenheit(labels[static_cast<std::size_t>(Quantity::Temperature)]);
    for (std::size_t k = 0; k < table->columns.size(); ++k) {
        const auto modulus = value(Quantity::Modulus, k);
        const auto phase = value(Quantity::Phase, k);
        if (!modulus && !phase) continue;  // a frequency the machine did not run
        if (!modulus || !phase)
            throw SummaryError(SummaryError::Kind::MissingValue, name, (modulus ? phaseLine : modulusLine) + 1,
                               table->columnNames[k], modulus ? "phase angle" : "dynamic modulus");
        if (*modulus <= 0.0)
            throw SummaryError(SummaryError::Kind::NotPositive, name, modulusLine + 1, table->columnNames[k],
                               formatReal(*modulus));
        SummaryPoint p;
        p.frequencyHz = table->frequencies[k];
        p.modulusMPa = *modulus * factor;
        p.phaseDeg = *phase;
        if (const auto t = value(Quantity::Temperature, k))
            p.temperatureC = tempInF ? (*t - 32.0) / 1.8 : *t;
        else if (out.info.targetTemperatureC)
            p.temperatureC = *out.info.targetTemperatureC;
        else
            throw SummaryError(SummaryError::Kind::NoTemperature, name,
                               at[static_cast<std::size_t>(Quantity::Temperature)].value_or(table->headerLine) + 1,
                               table->columnNames[k], {});
        p.quality.values[0] = value(Quantity::LoadSE, k);
        p.quality.values[1] = value(Quantity::DeformationSE, k);
        p.quality.values[2] = value(Quantity::DeformationUniformity, k);
        p.quality.values[3] = value(Quantity::PhaseUniformity, k);
        out.points.push_back(p);
    }
    if (out.points.empty())
        throw SummaryError(SummaryError::Kind::MissingValue, name, modulusLine + 1, {}, "dynamic modulus");
    return out;
}

SummaryTable summaryTable(const std::vector<MachineSummary>& files, const std::vector<std::string>& names) {
    SummaryTable t;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const MachineSummary& s = files[f];
        std::string label = s.info.specimen;
        if (label.empty() && f < names.size()) {
            label = names[f].substr(names[f].find_last_of("/\\") + 1);
            label = label.substr(0, label.find_last_of('.'));
        }
        const std::string series = s.info.targetTemperatureC ? formatReal(*s.info.targetTemperatureC) : std::string();
        for (const SummaryPoint& p : s.points) {
            if (t.cells.size() == static_cast<std::size_t>(kMaxRows))
                throw SummaryError(SummaryError::Kind::TooManyRows, f < names.size() ? names[f] : std::string(), 0,
                                   {}, std::to_string(kMaxRows));
            t.cells.push_back({formatReal(p.temperatureC), formatReal(p.frequencyHz), formatReal(p.modulusMPa),
                               formatReal(p.phaseDeg)});
            t.specimens.push_back(label);
            t.series.push_back(series);
            t.quality.push_back(p.quality);
        }
        t.info.push_back(s.info);
    }
    return t;
}

std::string summaryErrorText(const SummaryError& e, Language language) {
    const bool es = language == Language::Spanish;
    std::string where = e.file;
    if (e.line > 0) where += es ? ", l\xC3\xADnea " + std::to_string(e.line) : ", line " + std::to_string(e.line);
    const std::string column = e.column.empty() ? std::string()
                                                : (es ? " (columna " : " (column ") + quotedText(e.column) + ")";
    const std::string detail = quotedText(e.detail);
    using K = SummaryError::Kind;
    std::string what;
    switch (e.kind) {
        case K::NotText:
            what = es ? "no es un archivo de texto legible" : "is not a readable text file";
            break;
        case K::NoTable:
            what = es ? "no tiene una fila de frecuencias (25 Hz, 10 Hz \xE2\x80\xA6); no es un resumen de ensayo de m\xC3\xB3" "dulo din\xC3\xA1mico"
                      : "has no row of frequencies (25 Hz, 10 Hz …); not a dynamic modulus test summary";
            break;
        case K::MissingRow:
            what = es ? "falta la fila " + std::string(e.detail == "phase angle" ? "del \xC3\xA1ngulo de fase" : "del m\xC3\xB3" "dulo din\xC3\xA1mico") +
                            " bajo la fila de frecuencias"
                      : "no " + e.detail + " row under the row of frequencies";
            break;
        case K::DuplicateRow:
            what = es ? "una segunda fila de la misma magnitud (" + e.detail + ")" : "a second " + e.detail + " row";
            break;
        case K::NotANumber:
            what = (es ? "no es un n\xC3\xBAmero: " : "not a number: ") + detail + column;
            break;
        case K::MaybeThousands:
            what = (es ? "puede separar millares (no se adivina): " : "may group thousands (not guessed): ") + detail + column;
            break;
        case K::MissingValue:
            what = es ? "falta el valor de " + std::string(e.detail == "phase angle" ? "\xC3\xA1ngulo de fase" : "m\xC3\xB3" "dulo din\xC3\xA1mico") + column
                      : "the " + e.detail + " is missing" + column;
            break;
        case K::NotPositive:
            what = (es ? "el m\xC3\xB3" "dulo debe ser mayor que cero: " : "the modulus must be above zero: ") + detail + column;
            break;
        case K::NoTemperature:
            what = es ? "ni temperatura media ni temperatura objetivo" + column
                      : "neither an average temperature nor a target temperature" + column;
            break;
        case K::TooManyRows:
            what = es ? "los archivos dan m\xC3\xA1s de " + e.detail + " filas" : "the files give more than " + e.detail + " rows";
            break;
    }
    return where + ": " + what;
}

}  // namespace kv
