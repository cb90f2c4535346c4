// SPDX-License-Identifier: GPL-3.0-or-later
// What the program writes, in its two CSV dialects and whatever the process locale: the
// semicolon dialect for decimal-comma spreadsheets, and every writer giving the same bytes
// under es_ES and de_DE as under C (the window runs with the desktop's locale).
#include "fixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clipboard.h"
#include "csv.h"
#include "design.h"
#include "exports.h"
#include "numbers.h"
#include "prony_export.h"
#include "solve.h"
#include "viscoelastic.h"
#include "workbook.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvDialect, SemicolonDialectQuotesItsSeparatorAndWritesDecimalCommas) {
    struct Case {
        const char* field;
        const char* semicolon;  // as the semicolon dialect writes it
        const char* comma;      // as the default writes it
    };
    const Case cases[] = {
        {"70.0", "70,0", "70.0"},
        {"-0.80", "-0,80", "-0.80"},
        {"1.5e-05", "1,5e-05", "1.5e-05"},
        {"1e-10", "1e-10", "1e-10"},
        {"14", "14", "14"},
        {"nan", "nan", "nan"},
        {"E* (PSI)", "E* (PSI)", "E* (PSI)"},
        {"1,234.56", "1,234.56", "\"1,234.56\""},  // not a number: kept as typed
        {"a;b", "\"a;b\"", "a;b"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
        {"C\xC3\xA1lculo", "C\xC3\xA1lculo", "C\xC3\xA1lculo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::writeCsv({{c.field}}, kv::CsvDialect::Semicolon), "\xEF\xBB\xBF" + std::string(c.semicolon) + "\r\n")
            << c.field;
        EXPECT_EQ(kv::writeCsv({{c.field}}), std::string(c.comma) + "\r\n") << c.field;
    }
    EXPECT_EQ(kv::writeCsv({{"a", "0.5"}, {"", "2"}}, kv::CsvDialect::Semicolon), "\xEF\xBB\xBF" "a;0,5\r\n;2\r\n");
}

// ---- locale × writer

kv::Solution exampleSolve() {
    const fixtures::InputFile f = fixtures::readInput("fit_example.csv");
    kv::SolveInput in;
    in.data = f.data;
    in.units = kv::Units::US;
    in.tref = f.tref;
    in.shift = kv::Shift::arrhenius();
    return kv::solve(in);
}

// The workbook is read back with unzip, a Linux program; the Windows build's workbook is compared
// with Linux's part by part under Wine (tests/engine/wine_json_test.sh).
bool workbookReadable() {
#ifdef _WIN32
    return false;
#else
    return kv::workbookAvailable();
#endif
}

// The workbook's sheets, styles and shared strings as unzipped text: its zip entries and its
// properties carry the time of writing, its XML must not change with the locale.
std::string workbookXml(const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / "kv-locale-test.xlsx";
    std::ofstream(path, std::ios::binary) << bytes;
    std::string xml;
#ifndef _WIN32
    if (FILE* p = popen(("unzip -p '" + path.string() + "' 'xl/*' 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) xml.append(buffer, n);
        pclose(p);
    }
#endif
    std::filesystem::remove(path);
    return xml;
}

std::map<std::string, std::string> everyWriter(const kv::Solution& s) {
    const kv::PronySeries p = kv::fitProny(s);
    const kv::DesignTable t = kv::designTable(s);
    kv::ResultsInput in;
    in.method = "Arrhenius";
    in.rowCount = 30;
    in.shown = {"4.33", "6.34", "-0.80", "-0.73", "180007.01", "0.993", "0.093"};
    in.frequencyText = "10";
    in.modulusText = "919.2";
    in.curveFrequencies = s.curve.xC;
    in.curveModuli = s.curve.EC;
    in.labFrequencies = s.pointsWr;
    in.labModuli = s.pointsE;
    const kv::Grid grid{{"14", "25.0", "2322.6", "3.4"}, {"40", "0.1", "1034.9", "16.2"}};
    std::map<std::string, std::string> out;
    for (const auto d : {kv::CsvDialect::Comma, kv::CsvDialect::Semicolon}) {
        const std::string tag = d == kv::CsvDialect::Comma ? " comma" : " semicolon";
        out["results" + tag] = kv::resultsFile(in, d);
        out["prony csv" + tag] = kv::pronyCsv(p, kv::Units::US, d);
        out["design table" + tag] = kv::designTableCsv(t, d);
        out["clipboard" + tag] = kv::formClipboardText(grid, d == kv::CsvDialect::Semicolon);
    }
    out["abaqus"] = kv::abaqusBlock(p, kv::Units::US);
    out["ansys"] = kv::ansysBlock(p, kv::Units::US);
    if (workbookReadable()) out["workbook"] = workbookXml(kv::workbookBytes(s, kv::Language::Spanish, "x.csv"));
    return out;
}

TEST(OutputLocale, EveryWriterGivesTheSameBytesUnderDecimalCommaLocales) {
    const kv::Solution s = exampleSolve();
    std::setlocale(LC_ALL, "C");
    const auto expected = everyWriter(s);
    if (workbookReadable()) {
        ASSERT_NE(expected.at("workbook").find("<v>"), std::string::npos) << "unzip found no sheet";
    }
    int tried = 0;
    // Linux names, then the Windows C runtime's.
    for (const char* locale : {"es_ES.UTF-8", "de_DE.UTF-8", "Spanish_Spain.1252", "German_Germany.1252"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        ++tried;
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        ASSERT_STREQ(probe, "0,5") << locale << " is not a decimal-comma locale";
        const auto got = everyWriter(s);
        std::setlocale(LC_ALL, "C");
        for (const auto& [writer, bytes] : expected) EXPECT_EQ(got.at(writer), bytes) << writer << " under " << locale;
    }
    std::setlocale(LC_ALL, "C");
    if (tried == 0) GTEST_SKIP() << "no Spanish or German locale is installed";
}

}  // namespace
