// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include <cmath>
#include <utility>

#include "numbers.h"

namespace kv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Returns the offset
// of the first byte that breaks it, or npos.
std::size_t firstNonUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + extra >= s.size()) return i;  // truncated sequence
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

// Windows-1252 at 0x80–0x9F (0 where the code page leaves a byte undefined); 0xA0–0xFF are
// Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Line and byte column (both 1-based) of an offset.
std::pair<std::size_t, std::size_t> position(std::string_view s, std::size_t offset) {
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (s[i] == '\n') line++, start = i + 1;
    return {line, offset - start + 1};
}

// The text as UTF-8: unchanged when it is UTF-8, else decoded from Windows-1252 (what
// spreadsheets on Spanish and English Windows save as "CSV"). Neither: CsvError at the first
// byte that is not UTF-8.
std::string asUtf8(std::string_view s) {
    const std::size_t bad = firstNonUtf8(s);
    if (bad == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const unsigned cp = c < 0x80 ? c : c >= 0xA0 ? c : kCp1252High[c - 0x80];
        if (cp == 0) {
            const auto [line, column] = position(s, bad);
            throw CsvError(CsvError::Reason::NotText, line, column,
                           "line " + std::to_string(line) + ", byte " + std::to_string(column) +
                               ": the text is neither UTF-8 nor Windows-1252");
        }
        appendUtf8(out, cp);
    }
    return out;
}

// The separator a file uses: a semicolon when its first line has semicolons and no comma
// outside quotes, else a comma.
char separatorOf(std::string_view s) {
    bool quoted = false, comma = false, semicolon = false;
    for (char c : s) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') {
            if (comma || semicolon) break;
            continue;  // leading empty lines
        }
        comma = comma || c == ',';
        semicolon = semicolon || c == ';';
    }
    return semicolon && !comma ? ';' : ',';
}

// "0,5" → "0.5" when the text then reads as a number; anything else unchanged.
void pointForComma(std::optional<std::string>& field) {
    if (!field || field->find('.') != std::string::npos) return;
    const auto comma = field->find(',');
    if (comma == std::string::npos || field->find(',', comma + 1) != std::string::npos) return;
    std::string text = *field;
    text[comma] = '.';
    if (parseNumber(text)) field = std::move(text);
}

// Splits the text into records of fields. A record with no character at all (an empty line)
// comes back as an empty vector. Quoted fields may hold commas, quotes ("") and line breaks.
// Each record comes with the line it starts on (1-based).
struct Records {
    std::vector<std::vector<std::optional<std::string>>> fields;
    std::vector<std::size_t> lines;
};
Records splitRecords(std::string_view s, char separator) {
    Records out;
    std::size_t line = 1, recordStart = 1;  // physical line now; line the record began on
    auto& records = out.fields;
    std::vector<std::optional<std::string>> record;
    std::string field;
    bool fieldQuoted = false;  // the field began with a quote (an empty "" is still missing)
    bool lineHasContent = false;
    auto endField = [&] {
        record.push_back(field.empty() ? std::nullopt : std::optional<std::string>(field));
        field.clear();
        fieldQuoted = false;
    };
    auto endRecord = [&] {
        if (lineHasContent) {
            endField();
            records.push_back(std::move(record));
        } else {
            records.emplace_back();
        }
        out.lines.push_back(recordStart);
        record.clear();
        lineHasContent = false;
    };

    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"' && field.empty() && !fieldQuoted) {
            // A quoted field: read up to the closing quote.
            fieldQuoted = true;
            lineHasContent = true;
            ++i;
            for (;;) {
                if (i >= s.size())
                    throw CsvError(CsvError::Reason::UnclosedQuote, recordStart, record.size() + 1,
                                   "line " + std::to_string(recordStart) + ", field " +
                                       std::to_string(record.size() + 1) + ": a quoted field is not closed");
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s[i] == '\n') ++line;
                field.push_back(s[i++]);
            }
        } else if (c == separator) {
            lineHasContent = true;
            endField();
            ++i;
        } else if (c == '\n' || c == '\r') {
            endRecord();
            i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            recordStart = ++line;
        } else {
            // Anything else, a quote within an unquoted field or after a closing quote
            // included, is taken as it is.
            lineHasContent = true;
            field.push_back(c);
            ++i;
        }
    }
    if (lineHasContent) endRecord();
    return out;
}

}  // namespace

std::string withDecimalComma(std::string_view text) {
    std::string out(text);
    const auto point = out.find('.');
    const auto value = point == std::string::npos ? std::nullopt : parseNumber(text);
    if (value && std::isfinite(*value)) out[point] = ',';
    return out;
}

std::string csvField(std::string_view text, CsvDialect dialect) {
    const char* special = dialect == CsvDialect::Semicolon ? ";\"\r\n" : ",\"\r\n";
    if (text.find_first_of(special) == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string writeCsv(const std::vector<std::vector<std::string>>& rows, CsvDialect dialect) {
    const bool semicolon = dialect == CsvDialect::Semicolon;
    std::string out = semicolon ? std::string(kBom) : std::string();
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out.push_back(semicolon ? ';' : ',');
            out += semicolon ? csvField(withDecimalComma(row[i]), dialect) : csvField(row[i]);
        }
        out += kLineEnd;
    }
    return out;
}

std::vector<std::string> typedColumnTexts(const std::vector<std::optional<double>>& values) {
    // Whole numbers that an integer can hold exactly (|v| < 2^63) and no missing cell make an
    // integer column; anything else is real.
    constexpr double kIntegerLimit = 9223372036854775808.0;
    bool integer = true;
    for (const auto& v : values) {
        if (!v || !std::isfinite(*v) || std::floor(*v) != *v || std::fabs(*v) >= kIntegerLimit) {
            integer = false;
            break;
        }
    }
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const auto& v : values) {
        if (!v)
            texts.emplace_back();
        else
            texts.push_back(integer ? formatInteger(static_cast<long long>(*v)) : formatReal(*v));
    }
    return texts;
}

CsvTable readCsv(std::string_view bytes) {
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    const std::string text = asUtf8(bytes);

    CsvTable table;
    table.separator = separatorOf(text);
    bool haveHeader = false;
    Records records = splitRecords(text, table.separator);
    for (std::size_t k = 0; k < records.fields.size(); ++k) {
        auto& record = records.fields[k];
        if (record.empty()) continue;  // an empty line
        if (!haveHeader) {
            for (auto& name : record) table.header.push_back(name ? std::move(*name) : std::string());
            haveHeader = true;
            continue;
        }
        if (record.size() > table.header.size()) {
            const std::size_t line = records.lines[k], column = table.header.size() + 1;
            throw CsvError(CsvError::Reason::TooManyFields, line, column,
                           "line " + std::to_string(line) + ", field " + std::to_string(column) +
                               ": data row " + std::to_string(table.rows.size() + 1) +
                               " has more fields than the header (" + std::to_string(table.header.size()) +
                               ")");
        }
        record.resize(table.header.size());
        if (table.separator == ';')
            for (auto& field : record) pointForComma(field);
        table.rows.push_back(std::move(record));
    }
    if (!haveHeader) throw CsvError(CsvError::Reason::NoLine, 0, 0, "the file holds no line");
    return table;
}

}  // namespace kv
