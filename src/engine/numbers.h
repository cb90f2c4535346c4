// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a number the user typed, and writing number text. Independent of the C/C++ locale.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The one syntax for typed numbers (cells, fields): surrounding white space (blanks, tabs,
// CR, LF, Unicode spaces) ignored; optional sign; digits with a decimal point, optionally grouped by single
// underscores; optional exponent; or nan / inf / infinity in any letter case with an optional
// sign. Anything else (empty text, a decimal comma, other letters) gives no value.
std::optional<double> parseNumber(std::string_view text);

// A number typed or pasted into the window, or read from a decimal-comma file: parseNumber's
// syntax, or the same with one decimal comma in place of the point ("2322,6", "-0,5e3").
// "1,234" (one to three digits, the first not 0, a comma and exactly three digits) may group
// thousands just as well: it gives no value and `maybeThousands`, never a guess.
struct TypedNumber {
    std::optional<double> value;
    bool maybeThousands = false;
};
TypedNumber readTypedNumber(std::string_view text);

// The text with its one decimal comma made a point when that reads as parseNumber's syntax
// ("2322,6" -> "2322.6"); no value when there is no such comma.
std::optional<std::string> withDecimalPoint(std::string_view text);

// "1,234" as described above: a comma that may as well separate thousands.
bool looksLikeThousands(std::string_view text);

// Shortest text that reads back to the same double, at least one digit after the point
// ("70.0", "0.0001"); exponent form for non-zero magnitudes below 1e-4 or from 1e16 up
// ("1e-05", "1e+16"); "nan", "inf", "-inf" for the non-finite values.
std::string formatReal(double value);

// Fixed decimals as shown in the result fields ("4.33", "-0.80"); "nan", "inf", "-inf".
std::string formatFixed(double value, int decimals);

// Plain decimal integer ("14", "-3").
std::string formatInteger(long long value);

}  // namespace kv
