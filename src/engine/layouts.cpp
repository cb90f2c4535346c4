// SPDX-License-Identifier: GPL-3.0-or-later
#include "layouts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "Arrenius.h"
#include "numbers.h"

namespace kv {
namespace {

constexpr const char* kMissingText = "nan";  // a missing cell as put into the window

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

// A whole number as written: digits with an optional sign, no point, no exponent.
std::optional<long long> wholeNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || (text.size() == 1 && text.front() == '-')) return std::nullopt;
    for (std::size_t i = (text.front() == '-') ? 1 : 0; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Prints the kept cells by the column's type, found over every data row.
void printColumn(Column& column, bool integer, bool real) {
    column.type = integer ? ColumnType::Integer : real ? ColumnType::Real : ColumnType::Text;
    column.printed.clear();
    column.printed.reserve(column.cells.size());
    for (const auto& cell : column.cells) {
        if (!cell)
            column.printed.emplace_back(kMissingText);
        else if (column.type == ColumnType::Integer)
            column.printed.push_back(formatInteger(*wholeNumber(*cell)));
        else if (column.type == ColumnType::Real)
            column.printed.push_back(formatReal(*parseNumber(*cell)));
        else
            column.printed.push_back(*cell);
    }
}

// A number written with a point ("9.372", "1.5e3"): digits, signs, points, commas, exponent
// letters, underscores and blanks only.
bool numberWithPoint(std::string_view text) {
    if (text.find('.') == std::string_view::npos) return false;
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view(".,+-eE_ \t").find(c) == std::string_view::npos)
            return false;
    }
    return digit;
}

struct CellPlace {
    std::size_t line = 0, column = 0;  // 1-based; line 0: none found
    std::string text;
};

CsvError thousandsError(const CellPlace& at) {
    return CsvError(CsvError::Reason::ThousandsSeparator, at.line, at.column,
                    "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
                        at.text + ": thousands separator?",
                    at.text);
}

// Reads an input file field by field (see readInputFile): the header's names, then for the
// kept columns the first 999 rows' cells and, over every row, the typing and the last present
// cell; for the others only whether they hold anything.
bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return sameName(name, n); });
}

bool isOptionalName(std::string_view name) {
    return isOneOf(name, kExcludeNames) || isOneOf(name, kSpecimenNames) || isOneOf(name, kSeriesNames);
}

class InputReader final : public CsvVisitor {
public:
    void begin(char separator) override { semicolon_ = separator == ';'; }
    // A field past the header is wanted too, to be refused.
    bool wants(std::size_t column) override {
        return !haveHeader_ || column >= headerWidth_ || slotOf(column) != kNone;
    }
    void field(std::size_t line, std::size_t column, std::string_view text, bool quoted) override;
    bool wantsEmptyFields() const override { return false; }
    void endRecord(std::size_t line, std::size_t fieldCount) override;
    InputFile finish();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Slot {
        std::size_t column = 0;
        std::size_t filledRows = 0;  // data rows whose cell this column has taken
        bool checked = false;        // a column a layout may take: its numbers are checked
        bool integer = true;
        bool realPlain = true;    // every present cell a number as written
        bool realDecimal = true;  // the same once a decimal comma is a point
        Column data;
    };
    std::size_t slotOf(std::size_t column) const {
        if (column < kKeptPositions)
            return column < slots_.size() && slots_[column].column == column ? column : kNone;
        for (std::size_t s = kKeptPositions; s < slots_.size(); ++s)
            if (slots_[s].column == column) return s;
        return kNone;
    }
    void headerField(std::size_t line, std::size_t column, std::string_view text);
    void endHeader(std::size_t fieldCount);
    void cell(Slot& slot, std::size_t line, std::string_view text, bool quoted);
    void mark(std::size_t line, std::size_t column);
    [[noreturn]] void tooManyFields(std::size_t line) const {
        throw CsvError(CsvError::Reason::TooManyFields, line, headerWidth_ + 1,
                       "line " + std::to_string(line) + ", field " + std::to_string(headerWidth_ + 1) +
                           ": data row " + std::to_string(rows_ + 1) + " has more fields than the header (" +
                           std::to_string(headerWidth_) + ")");
    }

    bool semicolon_ = false, haveHeader_ = false;
    std::vector<std::pair<std::size_t, std::string>> names_;  // the header's non-empty names
    std::size_t headerWidth_ = 0, width_ = 0, rows_ = 0;
    std::vector<Slot> slots_;
    // Numbers with a point and with a decimal comma (not "1,234") in the columns a layout takes.
    std::size_t pointNumbers_ = 0, decimalCommas_ = 0;
    CellPlace firstPoint_, firstAmbiguous_;
};

void InputReader::mark(std::size_t line, std::size_t column) {
    if (column >= kMaxColumns)
        throw CsvError(CsvError::Reason::TooManyColumns, line, column + 1,
                       "line " + std::to_string(line) + ", field " + std::to_string(column + 1) +
                           ": more than " + std::to_string(kMaxColumns) + " columns");
    width_ = std::max(width_, column + 1);
}

void InputReader::headerField(std::size_t line, std::size_t column, std::string_view text) {
    mark(line, column);
    names_.emplace_back(column, std::string(text));
}

void InputReader::endHeader(std::size_t fieldCount) {
    haveHeader_ = true;
    headerWidth_ = fieldCount;
    std::vector<std::size_t> kept;
    for (std::size_t c = 0; c < std::min(fieldCount, kKeptPositions); ++c) kept.push_back(c);
    for (auto us : kHeaderUS) {
        const auto it =
            std::find_if(names_.begin(), names_.end(), [&](const auto& n) { return n.second == us; });
        if (it != names_.end() && it->first >= kKeptPositions &&
            std::find(kept.begin(), kept.end(), it->first) == kept.end())
            kept.push_back(it->first);
    }
    // The optional columns are kept wherever they stand; they hold marks and labels, not numbers.
    std::vector<std::size_t> optional;
    for (const auto& [column, name] : names_)
        if (isOptionalName(name) && column >= kKeptPositions &&
            std::find(kept.begin(), kept.end(), column) == kept.end()) {
            kept.push_back(column);
            optional.push_back(column);
        }
    slots_.resize(kept.size());
    for (std::size_t s = 0; s < kept.size(); ++s) {
        slots_[s].column = kept[s];
        const bool mark = std::find(optional.begin(), optional.end(), kept[s]) != optional.end();
        slots_[s].checked = kept[s] < 5 || (s >= kKeptPositions && !mark);
        slots_[s].data.kept = true;
    }
}

void InputReader::cell(Slot& slot, std::size_t line, std::string_view text, bool quoted) {
    Column& column = slot.data;
    slot.filledRows = rows_ + 1;
    if (rows_ < static_cast<std::size_t>(kMaxRows))
        column.cells.push_back(text.empty() ? std::nullopt : std::optional<std::string>(text));
    if (text.empty()) {
        slot.integer = false;
        return;
    }
    column.lastPresent = rows_ + 1;
    // In a comma file only a quoted field can hold a comma.
    const bool plain = parseNumber(text).has_value();
    const bool pointed = !plain && (semicolon_ || quoted) && withDecimalPoint(text).has_value();
    const bool ambiguous = pointed && looksLikeThousands(text);
    if (slot.checked) {
        pointNumbers_ += numberWithPoint(text);
        decimalCommas_ += pointed && !ambiguous;
        const auto note = [&](CellPlace& place) {
            if (place.line == 0) place = {line, slot.column + 1, std::string(text)};
        };
        if (numberWithPoint(text)) note(firstPoint_);
        if (ambiguous) note(firstAmbiguous_);
    }
    if (slot.integer && !wholeNumber(text)) slot.integer = false;
    slot.realPlain = slot.realPlain && plain;
    slot.realDecimal = slot.realDecimal && (plain || pointed);
}

void InputReader::field(std::size_t line, std::size_t column, std::string_view text, bool quoted) {
    if (!haveHeader_) return headerField(line, column, text);
    if (column >= headerWidth_) tooManyFields(line);
    const std::size_t s = slotOf(column);
    if (s != kNone) cell(slots_[s], line, text, quoted);
}

void InputReader::endRecord(std::size_t line, std::size_t fieldCount) {
    if (!haveHeader_) return endHeader(fieldCount);
    if (fieldCount > headerWidth_) tooManyFields(line);
    for (Slot& slot : slots_)
        if (slot.filledRows <= rows_) cell(slot, line, {}, false);  // an empty field or a short row
    ++rows_;
}

InputFile InputReader::finish() {
    if (!haveHeader_) throw CsvError(CsvError::Reason::NoLine, 0, 0, "the file holds no line");
    if (rows_ == 0) throw CsvError(CsvError::Reason::NoDataRow, 0, 0, "the file has no data row");
    // Semicolons come from a decimal-comma locale. A comma file is one when its quoted decimal
    // commas outnumber its numbers with a point (LibreOffice in Spanish or German quotes
    // "2322,6" and writes "9.372" for a cell shown with thousands grouped); a stray "1,5" in
    // a file of points stays text, as written.
    const bool decimalComma = semicolon_ || decimalCommas_ > pointNumbers_;
    if (decimalComma && firstPoint_.line > 0) throw thousandsError(firstPoint_);
    if (!decimalComma && firstAmbiguous_.line > 0) throw thousandsError(firstAmbiguous_);

    InputFile file;
    file.rowCount = rows_;
    for (const Slot& slot : slots_)
        if (slot.data.lastPresent > 0) width_ = std::max(width_, slot.column + 1);
    file.columns.resize(width_);
    for (auto& [column, name] : names_) file.columns[column].name = std::move(name);
    for (Slot& slot : slots_) {
        if (slot.column >= width_) continue;
        if (decimalComma)
            for (auto& cell : slot.data.cells)
                if (cell)
                    if (auto pointed = withDecimalPoint(*cell)) cell = std::move(*pointed);
        slot.data.name = std::move(file.columns[slot.column].name);
        printColumn(slot.data, slot.integer && slot.data.lastPresent > 0,
                    decimalComma ? slot.realDecimal : slot.realPlain);
        file.columns[slot.column] = std::move(slot.data);
    }
    return file;
}

}  // namespace

InputFile readInputFile(ByteSource& source) {
    InputReader reader;
    readCsvFields(source, reader);
    return reader.finish();
}

InputFile readInputFile(std::string_view bytes) {
    ByteSource source = memorySource(bytes);
    return readInputFile(source);
}

std::string quotedText(std::string_view text, std::size_t limit) {
    bool cut = false;
    if (text.size() > limit) {
        // Back over UTF-8 continuation bytes so no character is split.
        while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
        text = text.substr(0, limit);
        cut = true;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == 0)
            out += "\\0";
        else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else
            out += ch;
    }
    out += cut ? "...\"" : "\"";
    return out;
}

OptionalColumns optionalColumns(const InputFile& file) {
    OptionalColumns found;
    for (std::size_t c = 0; c < file.columns.size(); ++c) {
        const std::string& name = file.columns[c].name;
        if (!found.exclude && isOneOf(name, kExcludeNames)) found.exclude = c;
        if (!found.specimen && isOneOf(name, kSpecimenNames)) found.specimen = c;
        if (!found.series && isOneOf(name, kSeriesNames)) found.series = c;
    }
    return found;
}

std::optional<bool> excludeMark(std::string_view cell) {
    cell = trimmed(cell);
    if (cell.empty()) return false;
    // "sí" and "SÍ": the accented letter in UTF-8, either case.
    for (std::string_view yes : {"1", "x", "si", "s\xC3\xAD", "S\xC3\x8D", "yes", "true"})
        if (sameName(cell, yes)) return true;
    return std::nullopt;
}

std::string headerFound(const InputFile& file) {
    std::string out;
    for (const Column& column : file.columns) {
        if (!out.empty()) out += ',';
        out += quotedText(column.name);
    }
    return out;
}

namespace {

enum class UnitKind { None, Temperature, Modulus };
struct UnitToken {
    HeaderUnits system = HeaderUnits::None;
    UnitKind kind = UnitKind::None;
};

// One word of a name as a unit. A lone letter (F, C) counts only after the name's first word,
// so that "F" in "Fase" or a column named "C" is no unit.
UnitToken unitOfWord(std::string word, bool first) {
    for (char& c : word) c = lower(c);
    for (std::string_view degree : {"\u00B0", "\u00BA", "deg"})  // °, º (what Spanish keyboards type), deg
        if (word.size() > degree.size() && word.compare(0, degree.size(), degree) == 0) {
            word.erase(0, degree.size());
            first = false;
        }
    if (word == "fahrenheit" || word == "\u2109" || (word == "f" && !first))
        return {HeaderUnits::US, UnitKind::Temperature};
    if (word == "celsius" || word == "\u2103" || (word == "c" && !first))
        return {HeaderUnits::SI, UnitKind::Temperature};
    if (word == "ksi" || word == "psi") return {HeaderUnits::US, UnitKind::Modulus};
    if (word == "mpa" || word == "kpa" || word == "gpa") return {HeaderUnits::SI, UnitKind::Modulus};
    return {};
}

HeaderUnits combined(HeaderUnits a, HeaderUnits b) {
    if (a == HeaderUnits::None || a == b) return b;
    if (b == HeaderUnits::None) return a;
    return HeaderUnits::Mixed;
}

// The units a name shows, and of what kind (Temperature, Modulus; None when both or none).
// Words are runs of letters and digits, a leading °, º, ℃ or ℉ included.
std::pair<HeaderUnits, UnitKind> unitsAndKind(std::string_view name) {
    HeaderUnits system = HeaderUnits::None;
    UnitKind kind = UnitKind::None;
    bool first = true, mixedKinds = false;
    std::size_t i = 0;
    const auto isWordByte = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    while (i < name.size()) {
        std::size_t start = i;
        for (std::string_view sign : {"\u00B0", "\u00BA", "\u2103", "\u2109"})
            if (name.substr(i, sign.size()) == sign) {
                i += sign.size();
                break;
            }
        const bool symbol = i > start && (name.substr(start, i - start) == "\u2103" ||
                                          name.substr(start, i - start) == "\u2109");
        while (!symbol && i < name.size() && isWordByte(name[i])) ++i;
        if (i == start) {
            ++i;
            continue;
        }
        const UnitToken t = unitOfWord(std::string(name.substr(start, i - start)), first);
        first = false;
        if (t.system == HeaderUnits::None) continue;
        system = combined(system, t.system);
        if (kind != UnitKind::None && kind != t.kind) mixedKinds = true;
        kind = t.kind;
    }
    return {system, mixedKinds ? UnitKind::None : kind};
}

// The five US names in any order: their columns (the first of each name).
std::optional<std::array<std::size_t, 5>> usColumns(const InputFile& file) {
    std::array<std::size_t, 5> columns{};
    for (std::size_t k = 0; k < kHeaderUS.size(); ++k) {
        const auto it = std::find_if(file.columns.begin(), file.columns.end(),
                                     [&](const Column& col) { return col.name == kHeaderUS[k]; });
        if (it == file.columns.end()) return std::nullopt;
        columns[k] = static_cast<std::size_t>(it - file.columns.begin());
    }
    return columns;
}

// The data columns read by position: every column but the optional ones (exclusion marks,
// specimen labels), in file order, when there are exactly five of them.
std::optional<std::array<std::size_t, 5>> positionalColumns(const InputFile& file) {
    std::array<std::size_t, 5> columns{};
    std::size_t n = 0;
    for (std::size_t c = 0; c < file.columns.size(); ++c) {
        if (isOptionalName(file.columns[c].name)) continue;
        if (n == columns.size()) return std::nullopt;
        columns[n++] = c;
    }
    if (n != columns.size()) return std::nullopt;
    return columns;
}

// A unit over the wrong position: a modulus unit over a temperature, a temperature unit over
// the modulus, any unit over the frequency or the phase angle.
bool unitOutOfPlace(const InputFile& file, const std::array<std::size_t, 5>& columns) {
    constexpr UnitKind kExpected[5] = {UnitKind::Temperature, UnitKind::None, UnitKind::Modulus,
                                       UnitKind::None, UnitKind::Temperature};
    for (std::size_t k = 0; k < 5; ++k) {
        const auto [system, kind] = unitsAndKind(file.columns[columns[k]].name);
        if (system != HeaderUnits::None && kind != kExpected[k]) return true;
    }
    return false;
}

}  // namespace

HeaderUnits unitsOfName(std::string_view name) { return unitsAndKind(name).first; }

HeaderUnits unitsOfHeader(const InputFile& file) {
    HeaderUnits units = HeaderUnits::None;
    for (const Column& column : file.columns) units = combined(units, unitsOfName(column.name));
    return units;
}

LayoutDecision decideLayout(const InputFile& file, Units selected) {
    LayoutDecision d;
    const HeaderUnits named = unitsOfHeader(file);
    if (named == HeaderUnits::Mixed) {
        d.problem = LayoutProblem::MixedUnits;
        return d;
    }
    if (const auto columns = usColumns(file)) {
        d.fileUnits = Units::US;
        d.columns = *columns;
    } else {
        // By position: five columns whose names show one system, or show none under SI; an
        // exclusion or specimen column beside them is read by its name.
        const auto positional = positionalColumns(file);
        if (!positional || (named == HeaderUnits::None && selected == Units::US)) return d;
        if (unitOutOfPlace(file, *positional)) {
            d.problem = LayoutProblem::UnitOutOfPlace;
            return d;
        }
        d.fileUnits = named == HeaderUnits::US ? Units::US : named == HeaderUnits::SI ? Units::SI : selected;
        d.columns = *positional;
    }
    d.problem = LayoutProblem::None;
    d.action = d.fileUnits == selected ? LayoutAction::Load : LayoutAction::AskUnitQuestion;
    return d;
}

LoadPlan planLoad(const InputFile& file, const std::array<std::size_t, 5>& columns) {
    for (std::size_t index : columns)
        if (index >= file.columns.size()) throw std::out_of_range("planLoad: no such column");
    const Column& temperature = file.columns[columns[0]];

    // The rows up to the last one with a temperature: a gap inside the data is loaded (and
    // shows "nan"); rows after the last temperature are spreadsheet leftovers.
    const std::size_t n = temperature.lastPresent;
    const std::size_t loaded = std::min<std::size_t>(n, kMaxRows);

    LoadPlan plan;
    plan.rowCount = static_cast<int>(std::max<std::size_t>(loaded, 1));
    plan.rowsLeftOut = n - loaded;
    plan.cells.reserve(loaded);
    for (std::size_t r = 0; r < loaded; ++r) {
        std::array<std::string, 4> row;
        for (std::size_t c = 0; c < 4; ++c) row[c] = file.columns[columns[c]].printed[r];
        plan.cells.push_back(std::move(row));
    }
    const Column& tref = file.columns[columns[4]];
    plan.tref = tref.printed.empty() ? std::string(kMissingText) : tref.printed.front();
    return plan;
}

std::string directoryPart(std::string_view path) {
    const auto isSep = [](char c) { return c == '/' || c == '\\'; };
    std::size_t last = path.size();
    while (last > 0 && !isSep(path[last - 1])) --last;
    if (last == 0) return {};  // a bare file name
    const char sep = path[last - 1];
    std::string_view head = path.substr(0, last - 1);
    // Doubled separators before the name ("C:\dir\\x.csv") are dropped, as for "C:\dir\x.csv".
    while (!head.empty() && isSep(head.back())) head.remove_suffix(1);
    const bool drive = head.size() == 2 && head[1] == ':';
    if (head.empty() || drive) return std::string(path.substr(0, head.size())) + sep;  // a root folder
    return std::string(head);
}

namespace {
// Ten significant digits: far beyond what a laboratory types, far above the round trip's error.
double typedAgain(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 10).ptr;
    double back = v;
    std::from_chars(text, end, back);
    return back;
}
}  // namespace

double temperatureInUnits(double fahrenheit, Units u) {
    return u == Units::SI ? typedAgain((fahrenheit - 32.0) / 1.8) : fahrenheit;
}
double modulusInUnits(double ksi, Units u) { return u == Units::SI ? typedAgain(ksi / kKsiPerMPa) : ksi; }

}  // namespace kv
