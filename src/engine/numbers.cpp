// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kv {
namespace {

// White space around a number: the ASCII blanks and line ends (and the separators 0x1C-0x1F),
// and in UTF-8 the Unicode spaces a spreadsheet may put into a cell (no-break space and kin).
constexpr std::string_view kUnicodeSpaces[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

// Length of the white space at the front (or back) of `s`, 0 when none.
std::size_t blankAtFront(std::string_view s) {
    if (s.empty()) return 0;
    const char c = s.front();
    if (c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1C' && c <= '\x1F')) return 1;
    for (auto space : kUnicodeSpaces)
        if (s.substr(0, space.size()) == space) return space.size();
    return 0;
}
std::size_t blankAtBack(std::string_view s) {
    if (s.empty()) return 0;
    const char c = s.back();
    if (c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1C' && c <= '\x1F')) return 1;
    for (auto space : kUnicodeSpaces)
        if (s.size() >= space.size() && s.substr(s.size() - space.size()) == space) return space.size();
    return 0;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != word[i]) return false;
    return true;
}

// Copies a run of digits that may be grouped by single underscores ("1_000") into `out`,
// without the underscores. Returns the number of digits copied; 0 when the run is malformed
// or absent (a leading, trailing or doubled underscore makes it malformed).
std::size_t takeDigits(std::string_view text, std::size_t& pos, std::string& out) {
    std::size_t count = 0;
    while (pos < text.size()) {
        if (isDigit(text[pos])) {
            out.push_back(text[pos++]);
            ++count;
        } else if (text[pos] == '_' && count > 0 && pos + 1 < text.size() && isDigit(text[pos + 1])) {
            ++pos;
        } else {
            break;
        }
    }
    if (pos < text.size() && text[pos] == '_') return 0;  // "1_" or "1__2"
    return count;
}

// A value outside the double range: overflow reads as infinity, underflow as zero, as the
// usual decimal readers do. `digits` is the mantissa without point, `pointPos` the count of
// digits before the point, `exponent` the (saturated) decimal exponent.
double outOfRange(const std::string& digits, std::size_t pointPos, long long exponent) {
    std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return 0.0;
    const long long magnitude =
        static_cast<long long>(pointPos) - static_cast<long long>(firstNonZero) + exponent;
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    while (std::size_t n = blankAtFront(text)) text.remove_prefix(n);
    while (std::size_t n = blankAtBack(text)) text.remove_suffix(n);
    if (text.empty()) return std::nullopt;

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (equalsIgnoringCase(text, "nan")) return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    if (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity"))
        return sign * std::numeric_limits<double>::infinity();

    // Rebuild the number without sign and underscores, checking the syntax on the way.
    std::string clean;
    clean.reserve(text.size());
    std::size_t pos = 0;
    const std::size_t intDigits = takeDigits(text, pos, clean);
    if (pos < text.size() && text[pos] == '_') return std::nullopt;
    std::string mantissa = clean;
    std::size_t fracDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        clean.push_back('.');
        if (pos < text.size() && text[pos] == '_') return std::nullopt;  // "1._5"
        std::string frac;
        fracDigits = takeDigits(text, pos, frac);
        clean += frac;
        mantissa += frac;
    }
    if (intDigits == 0 && fracDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        clean.push_back('e');
        ++pos;
        bool expNegative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            expNegative = text[pos] == '-';
            clean.push_back(text[pos++]);
        }
        std::string expDigits;
        if (takeDigits(text, pos, expDigits) == 0) return std::nullopt;
        clean += expDigits;
        for (char d : expDigits)
            exponent = std::min<long long>(exponent * 10 + (d - '0'), 1'000'000'000'000LL);
        if (expNegative) exponent = -exponent;
    }
    if (pos != text.size()) return std::nullopt;

    double value = 0.0;
    const auto result =
        std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    if (result.ptr != clean.data() + clean.size()) return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
        value = outOfRange(mantissa, intDigits, exponent);
    else if (result.ec != std::errc())
        return std::nullopt;
    return sign * value;
}

std::optional<std::string> withDecimalPoint(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return std::nullopt;
    std::string pointed(text);
    pointed[comma] = '.';
    if (!parseNumber(pointed)) return std::nullopt;
    return pointed;
}

bool looksLikeThousands(std::string_view text) {
    while (std::size_t n = blankAtFront(text)) text.remove_prefix(n);
    while (std::size_t n = blankAtBack(text)) text.remove_suffix(n);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma > 3 || text.front() == '0') return false;
    if (text.size() != comma + 4) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != comma && !isDigit(text[i])) return false;
    return true;
}

TypedNumber readTypedNumber(std::string_view text) {
    TypedNumber out;
    if ((out.value = parseNumber(text))) return out;
    if (looksLikeThousands(text)) {
        out.maybeThousands = true;
        return out;
    }
    if (const auto pointed = withDecimalPoint(text)) out.value = parseNumber(*pointed);
    return out;
}

std::string formatReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // Shortest round-trip digits in scientific form, e.g. "-1.2345e+03".
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, result.ptr);
    std::string sign;
    if (!sci.empty() && sci.front() == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const std::size_t ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    if (digits.size() > 1) digits.erase(1, 1);  // drop the point: "12345"
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // Exponent form below 1e-4 and from 1e16 up, zero excluded.
    if (value != 0.0 && (exponent < -4 || exponent >= 16)) return sign + sci;

    const int pointPos = exponent + 1;  // digits before the point
    std::string out;
    if (pointPos <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
        out = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0') + ".0";
    } else {
        out = digits.substr(0, static_cast<std::size_t>(pointPos)) + "." +
              digits.substr(static_cast<std::size_t>(pointPos));
    }
    return sign + out;
}

std::string formatFixed(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Enough room for 1.8e308 with up to 20 decimals.
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, result.ptr);
}

std::string formatInteger(long long value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace kv
