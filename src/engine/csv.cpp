// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "numbers.h"

namespace kv {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

constexpr std::size_t kBlock = 64 * 1024;

// A source's bytes a block at a time, one block held.
class ByteReader {
public:
    explicit ByteReader(ByteSource& source) : source_(source) {}
    // The next block (after what was taken of this one); empty at the end.
    std::string_view block() {
        if (pos_ == size_) {
            pos_ = size_ = 0;
            refill();
        }
        const std::string_view out(buffer_ + pos_, size_ - pos_);
        pos_ = size_;
        return out;
    }
    // Skips a leading byte-order mark; only right after construction or restart().
    void skipBom() {
        while (size_ < kBom.size() && refill()) {}
        if (std::string_view(buffer_, std::min(size_, kBom.size())) == kBom) pos_ = kBom.size();
    }
    void restart() {
        source_.rewind();
        pos_ = size_ = 0;
    }

private:
    // Appends what the source gives to the block; false at the end.
    bool refill() {
        const std::size_t n = source_.read(buffer_ + size_, kBlock - size_);
        size_ += n;
        return n > 0;
    }
    ByteSource& source_;
    char buffer_[kBlock];
    std::size_t pos_ = 0, size_ = 0;
};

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

// What the first pass learns of the text (after a BOM): whether it is UTF-8 (else it is read
// as Windows-1252, what spreadsheets on Spanish and English Windows save as "CSV"), and the
// separator.
struct TextFacts {
    bool utf8 = true;
    std::uint64_t badOffset = 0;   // the first byte that breaks UTF-8
    bool undefinedCp1252 = false;  // a byte Windows-1252 leaves undefined
    char separator = ',';
};

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), checked one byte
// at a time so that a sequence may straddle two blocks.
class Utf8Check {
public:
    // Between characters: an ASCII byte needs no look.
    bool idle() const { return extra_ == 0; }
    void take(unsigned char c, std::uint64_t offset, TextFacts& facts) {
        if (!facts.utf8) return;
        if (extra_ > 0) {
            if ((c & 0xC0) != 0x80) return fail(facts);
            cp_ = (cp_ << 6) | (c & 0x3F);
            if (--extra_ == 0 && (cp_ < min_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF)))
                fail(facts);
            return;
        }
        start_ = offset;
        if (c < 0x80) return;
        if ((c & 0xE0) == 0xC0)
            extra_ = 1, min_ = 0x80, cp_ = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra_ = 2, min_ = 0x800, cp_ = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra_ = 3, min_ = 0x10000, cp_ = c & 0x07;
        else
            fail(facts);
    }
    void end(TextFacts& facts) {
        if (extra_ > 0) fail(facts);  // a truncated sequence
    }

private:
    void fail(TextFacts& facts) {
        facts.utf8 = false;
        facts.badOffset = start_;
        extra_ = 0;
    }
    std::size_t extra_ = 0;
    unsigned min_ = 0, cp_ = 0;
    std::uint64_t start_ = 0;  // where the sequence being checked began
};

// The separator is a semicolon when the first line with a comma or semicolon outside quotes
// has semicolons and no comma, else a comma.
class SeparatorCheck {
public:
    bool done() const { return done_; }
    void take(char c) {
        if (c == '"') quoted_ = !quoted_;
        if (quoted_) return;
        if (c == '\n' || c == '\r') {
            done_ = comma_ || semicolon_;
            return;
        }
        comma_ = comma_ || c == ',';
        semicolon_ = semicolon_ || c == ';';
    }
    char separator() const { return semicolon_ && !comma_ ? ';' : ','; }

private:
    bool done_ = false, quoted_ = false, comma_ = false, semicolon_ = false;
};

bool undefinedInCp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] == 0; }

TextFacts survey(ByteReader& in) {
    TextFacts facts;
    Utf8Check utf8;
    SeparatorCheck separator;
    std::uint64_t offset = 0;
    for (std::string_view block = in.block(); !block.empty(); offset += block.size(), block = in.block()) {
        const auto* p = reinterpret_cast<const unsigned char*>(block.data());
        std::size_t i = 0;
        for (; i < block.size() && !separator.done(); ++i) {
            separator.take(static_cast<char>(p[i]));
            utf8.take(p[i], offset + i, facts);
            facts.undefinedCp1252 = facts.undefinedCp1252 || undefinedInCp1252(p[i]);
        }
        for (; i < block.size(); ++i) {
            if (p[i] < 0x80 && utf8.idle()) continue;  // ASCII, the bulk of any table
            utf8.take(p[i], offset + i, facts);
            facts.undefinedCp1252 = facts.undefinedCp1252 || undefinedInCp1252(p[i]);
        }
    }
    utf8.end(facts);
    facts.separator = separator.separator();
    return facts;
}

// Line and byte column (both 1-based) of an offset, reading the source again.
std::pair<std::size_t, std::size_t> position(ByteReader& in, std::uint64_t offset) {
    std::size_t line = 1;
    std::uint64_t lineStart = 0, at = 0;
    for (std::string_view block = in.block(); !block.empty() && at < offset; block = in.block()) {
        for (std::size_t i = 0; i < block.size() && at < offset; ++i, ++at)
            if (block[i] == '\n') ++line, lineStart = at + 1;
    }
    return {line, static_cast<std::size_t>(offset - lineStart + 1)};
}

// Splits the text into records of fields for the visitor. Quoted fields may hold separators,
// quotes ("") and line breaks; anything after a closing quote, or a quote within an unquoted
// field, is taken as it is. CR LF, LF and a lone CR end a record.
class FieldSplitter {
public:
    FieldSplitter(CsvVisitor& visitor, char separator, bool cp1252)
        : visitor_(visitor),
          separator_(separator),
          cp1252_(cp1252),
          reportEmpty_(visitor.wantsEmptyFields()) {}

    void run(ByteReader& in) {
        want_ = visitor_.wants(0);
        for (std::string_view block = in.block(); !block.empty(); block = in.block()) feed(block);
        if (inQuotes_ && !quoteInQuotes_)
            throw CsvError(CsvError::Reason::UnclosedQuote, recordStart_, column_ + 1,
                           "line " + std::to_string(recordStart_) + ", field " + std::to_string(column_ + 1) +
                               ": a quoted field is not closed");
        if (lineHasContent_) endRecord();
    }

private:
    // Runs of bytes with no meaning for the structure go in one piece; the rest one by one.
    void feed(std::string_view block) {
        std::size_t i = 0;
        while (i < block.size()) {
            std::size_t j = i;
            if (!inQuotes_ && !lineHasContent_) {
                // Empty lines: counted, nothing else.
                while (j < block.size() && block[j] == '\n') ++j;
                if (j > i) {
                    if (afterCR_) --line_;  // the LF of a CR LF was counted with its CR
                    line_ += j - i;
                    recordStart_ = line_;
                    afterCR_ = false;
                    i = j;
                    continue;
                }
            }
            if (!inQuotes_ && !reportEmpty_ && !fieldHasText_ && !fieldQuoted_ && block[i] == separator_) {
                // Empty fields nobody hears of (a spreadsheet's blank columns): counted only.
                while (j < block.size() && block[j] == separator_) ++j;
                lineHasContent_ = true;
                afterCR_ = false;
                column_ += j - i;
                want_ = visitor_.wants(column_);
                i = j;
                continue;
            }
            if (!inQuotes_) {
                while (j < block.size() && !special(block[j])) ++j;
                if (j > i) lineHasContent_ = fieldHasText_ = true;
            } else if (!quoteInQuotes_) {
                while (j < block.size() && block[j] != '"' && block[j] != '\n') ++j;
            }
            if (j > i) {
                afterCR_ = false;
                appendRun(block.substr(i, j - i));
                i = j;
            } else {
                take(static_cast<unsigned char>(block[i++]));
            }
        }
    }
    bool special(char c) const { return c == separator_ || c == '"' || c == '\n' || c == '\r'; }
    void appendRun(std::string_view run) {
        if (!want_) return;
        if (!cp1252_) {
            text_.append(run);
            return;
        }
        for (char c : run) append(static_cast<unsigned char>(c));
    }
    void append(unsigned char c) {
        if (!want_) return;
        if (cp1252_ && c >= 0x80)
            appendUtf8(text_, c >= 0xA0 ? c : kCp1252High[c - 0x80]);
        else
            text_.push_back(static_cast<char>(c));
    }
    void endField() {
        if (want_ && (reportEmpty_ || !text_.empty()))
            visitor_.field(recordStart_, column_, text_, fieldQuoted_);
        text_.clear();
        fieldQuoted_ = fieldHasText_ = false;
    }
    void endRecord() {
        if (!lineHasContent_) return;  // an empty line: nothing to report
        endField();
        visitor_.endRecord(recordStart_, column_ + 1);
        column_ = 0;
        lineHasContent_ = false;
        want_ = visitor_.wants(0);
    }
    void take(unsigned char c) {
        const bool afterCR = afterCR_;
        afterCR_ = false;
        if (inQuotes_) {
            if (quoteInQuotes_) {
                quoteInQuotes_ = false;
                if (c == '"') {
                    append(c);  // a doubled quote stands for one
                    return;
                }
                inQuotes_ = false;  // that quote closed the field: c is outside
            } else {
                if (c == '"')
                    quoteInQuotes_ = true;
                else {
                    if (c == '\n') ++line_;
                    append(c);
                }
                return;
            }
        }
        if (c == '\n' && afterCR) return;  // the LF of CR LF
        if (c == '"' && !fieldHasText_ && !fieldQuoted_) {
            fieldQuoted_ = inQuotes_ = lineHasContent_ = true;
        } else if (c == static_cast<unsigned char>(separator_)) {
            lineHasContent_ = true;
            endField();
            want_ = visitor_.wants(++column_);
        } else if (c == '\n' || c == '\r') {
            endRecord();
            afterCR_ = c == '\r';
            recordStart_ = ++line_;
        } else {
            lineHasContent_ = fieldHasText_ = true;
            append(c);
        }
    }

    CsvVisitor& visitor_;
    char separator_;
    bool cp1252_, reportEmpty_;
    std::string text_;
    std::size_t line_ = 1, recordStart_ = 1, column_ = 0;
    bool want_ = false, inQuotes_ = false, quoteInQuotes_ = false, afterCR_ = false;
    bool fieldQuoted_ = false, fieldHasText_ = false, lineHasContent_ = false;
};

// "0,5" → "0.5" when the text then reads as a number; anything else unchanged.
void pointForComma(std::optional<std::string>& field) {
    if (!field) return;
    if (auto pointed = withDecimalPoint(*field)) field = std::move(*pointed);
}

// The whole table, for readCsv.
class TableCollector final : public CsvVisitor {
public:
    explicit TableCollector(CsvTable& table) : table_(table) {}
    void begin(char separator) override { table_.separator = separator; }
    bool wants(std::size_t) override { return true; }
    void field(std::size_t, std::size_t, std::string_view text, bool) override {
        record_.push_back(text.empty() ? std::nullopt : std::optional<std::string>(text));
    }
    void endRecord(std::size_t line, std::size_t) override {
        if (!haveHeader_) {
            for (auto& name : record_) table_.header.push_back(name ? std::move(*name) : std::string());
            haveHeader_ = true;
        } else {
            if (record_.size() > table_.header.size()) {
                const std::size_t column = table_.header.size() + 1;
                throw CsvError(CsvError::Reason::TooManyFields, line, column,
                               "line " + std::to_string(line) + ", field " + std::to_string(column) +
                                   ": data row " + std::to_string(table_.rows.size() + 1) +
                                   " has more fields than the header (" +
                                   std::to_string(table_.header.size()) + ")");
            }
            record_.resize(table_.header.size());
            if (table_.separator == ';')
                for (auto& field : record_) pointForComma(field);
            table_.rows.push_back(std::move(record_));
        }
        record_.clear();
    }
    bool haveHeader() const { return haveHeader_; }

private:
    CsvTable& table_;
    CsvRow record_;
    bool haveHeader_ = false;
};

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

ByteSource memorySource(std::string_view bytes) {
    auto at = std::make_shared<std::size_t>(0);
    ByteSource source;
    source.read = [bytes, at](char* out, std::size_t n) {
        n = std::min(n, bytes.size() - *at);
        std::copy_n(bytes.data() + *at, n, out);
        *at += n;
        return n;
    };
    source.rewind = [at] { *at = 0; };
    return source;
}

void readCsvFields(ByteSource& source, CsvVisitor& visitor) {
    auto in = std::make_unique<ByteReader>(source);
    in->skipBom();
    const TextFacts facts = survey(*in);
    in->restart();
    in->skipBom();
    if (!facts.utf8 && facts.undefinedCp1252) {
        const auto [line, column] = position(*in, facts.badOffset);
        throw CsvError(CsvError::Reason::NotText, line, column,
                       "line " + std::to_string(line) + ", byte " + std::to_string(column) +
                           ": the text is neither UTF-8 nor Windows-1252");
    }
    visitor.begin(facts.separator);
    FieldSplitter(visitor, facts.separator, !facts.utf8).run(*in);
}

CsvTable readCsv(std::string_view bytes) {
    CsvTable table;
    TableCollector collector(table);
    ByteSource source = memorySource(bytes);
    readCsvFields(source, collector);
    if (!collector.haveHeader()) throw CsvError(CsvError::Reason::NoLine, 0, 0, "the file holds no line");
    return table;
}

}  // namespace kv
