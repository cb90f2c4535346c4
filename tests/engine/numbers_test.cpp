// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
    const char* text;
    bool valid;
    double value;  // ignored when invalid; NaN means "reads as not-a-number"
};

TEST(Numbers, ReadsTheTypedNumberSyntax) {
    const double nan = std::nan("");
    const ParseCase cases[] = {
        {"12.5", true, 12.5},
        {"  12.5 \t\r\n", true, 12.5},
        {"\u00A012.5\u202F", true, 12.5},  // no-break spaces from a spreadsheet
        {"1\u00A0000", false, 0},          // but not inside the number
        {"-3", true, -3.0},
        {"+0.25", true, 0.25},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1e-05", true, 1e-05},
        {"2.5E+3", true, 2500.0},
        {"1_000.5", true, 1000.5},
        {"1_0e1_0", true, 10e10},
        {"0.000_1", true, 0.0001},
        {"nan", true, nan},
        {"-NaN", true, nan},
        {"inf", true, kInf},
        {"-Infinity", true, -kInf},
        {"+INF", true, kInf},
        {"1e400", true, kInf},  // overflow reads as infinity
        {"-1e400", true, -kInf},
        {"1e-400", true, 0.0},  // underflow reads as zero
        {"4.9e-324", true, 4.9e-324},
        {"0e99999999999999999999", true, 0.0},
        {"", false, 0},
        {"   ", false, 0},
        {"12,5", false, 0},  // decimal comma
        {"1.2.3", false, 0},
        {"abc", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"_1", false, 0},
        {"1_", false, 0},
        {"1__0", false, 0},
        {"1_.5", false, 0},
        {"1._5", false, 0},
        {"1e_5", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"nanx", false, 0},
        {"infinit", false, 0},
        {"12.5°", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
        const auto got = kv::parseNumber(c.text);
        ASSERT_EQ(got.has_value(), c.valid);
        if (!c.valid) continue;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(*got));
        } else {
            EXPECT_EQ(*got, c.value);
            EXPECT_EQ(std::signbit(*got), std::signbit(c.value));
        }
    }
}

TEST(Numbers, WritesShortestRoundTripText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {70.0, "70.0"},
        {0.5, "0.5"},
        {2322.6, "2322.6"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-05, "1e-05"},
        {1e-10, "1e-10"},
        {1.5e-7, "1.5e-07"},
        {10000000000.0, "10000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.2345678901234568e+17, "1.2345678901234568e+17"},
        {1e300, "1e+300"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-0.8035008235415562, "-0.8035008235415562"},
        {200000.01172123774, "200000.01172123774"},
        {5e-324, "5e-324"},
        {std::nan(""), "nan"},
        {-std::nan(""), "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::formatReal(c.value), c.text);
        if (std::isfinite(c.value)) {  // and the text reads back to the same double
            EXPECT_EQ(*kv::parseNumber(kv::formatReal(c.value)), c.value) << c.text;
        }
    }
}

TEST(Numbers, WritesFixedDecimalsAndIntegers) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {4.330343305942263, 2, "4.33"},
        {-0.8035008235415562, 2, "-0.80"},
        {200000.01172123774, 2, "200000.01"},
        {0.9915064173958656, 3, "0.992"},
        {0.125, 2, "0.12"},  // the double 0.125 is exact: ties go to even
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},    // 2.675 is stored just below the tie
        {-0.001, 2, "-0.00"},  // a tiny negative keeps its sign
        {0.0, 3, "0.000"},
        {1e20, 2, "100000000000000000000.00"},
        {std::nan(""), 2, "nan"},
        {kInf, 2, "inf"},
        {-kInf, 3, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::formatFixed(c.value, c.decimals), c.text);
    EXPECT_EQ(kv::formatInteger(14), "14");
    EXPECT_EQ(kv::formatInteger(-3), "-3");
    EXPECT_EQ(kv::formatInteger(0), "0");
}

// A locale whose decimal separator is a comma: an installed one, else one compiled once with
// localedef into a temporary folder (glibc reads LOCPATH on every setlocale call).
// On Windows the C runtime names its locales in its own way and always has them.
const char* useCommaLocale() {
#ifdef _WIN32
    for (const char* name : {"German_Germany.1252", "Spanish_Spain.1252", "de-DE", "es-ES"})
        if (std::setlocale(LC_ALL, name)) return name;
    return nullptr;
#else
    for (const char* name : {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "es_ES.utf8"})
        if (std::setlocale(LC_ALL, name)) return name;
    const std::string folder = (std::filesystem::temp_directory_path() / "kv-comma-locale").string();
    std::error_code ec;
    if (!std::filesystem::exists(folder + "/es_ES.UTF-8/LC_NUMERIC", ec)) {
        const std::string command =
            "localedef -i es_ES -f UTF-8 '" + folder + "/es_ES.UTF-8' >/dev/null 2>&1";
        std::filesystem::create_directories(folder, ec);
        if (std::system(command.c_str()) != 0) return nullptr;
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "es_ES.UTF-8");
#endif
}

// What the window takes from a typed or pasted cell: the file syntax, or one decimal comma;
// a comma that may as well group thousands is no number and says so.
TEST(Numbers, ReadsTypedDecimalCommasButNeverGuessesThousands) {
    const struct {
        const char* text;
        std::optional<double> value;
        bool thousands;
    } cases[] = {
        {"2322,6", 2322.6, false},
        {" -0,5e3 ", -500.0, false},
        {"0,125", 0.125, false},
        {"12,3456", 12.3456, false},
        {"2322.6", 2322.6, false},
        {"1,234", std::nullopt, true},
        {"-17,440", std::nullopt, true},
        {"999,999", std::nullopt, true},
        {"1234,567", 1234.567, false},
        {"1,2,3", std::nullopt, false},
        {"1.234,5", std::nullopt, false},
        {",5", 0.5, false},
        {"1,", 1.0, false},
        {"abc", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const kv::TypedNumber n = kv::readTypedNumber(c.text);
        EXPECT_EQ(n.value, c.value);
        EXPECT_EQ(n.maybeThousands, c.thousands);
    }
}

TEST(Numbers, IgnoresACommaLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!useCommaLocale()) GTEST_SKIP() << "no comma locale available";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_EQ(kv::parseNumber("12.5"), 12.5);
    EXPECT_FALSE(kv::parseNumber("12,5").has_value());
    EXPECT_EQ(kv::parseNumber("-1_000.25e-1"), -100.025);
    EXPECT_EQ(kv::formatReal(2322.6), "2322.6");
    EXPECT_EQ(kv::formatReal(1e-05), "1e-05");
    EXPECT_EQ(kv::formatFixed(-0.8035, 2), "-0.80");
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
