// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kv::ColumnType;
using kv::LayoutAction;
using kv::Units;

std::string fixture(const std::string& name) { return fixtures::bytes(name); }

const std::string kUS = "Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\r\n";
const std::string kSI = "Temp(C),Frecuencia(Hz),E*(MPa),Fase (),Tref(C)\r\n";

TEST(InputFile, TypesEachColumnAndPrintsItsCells) {
    const struct {
        const char* name;
        std::string cells;  // one column, one cell per line ("" for a missing one: an empty line is skipped)
        ColumnType type;
        std::vector<std::string> printed;
    } cases[] = {
        {"whole numbers", "14\n+7\n-3\n 8 \n", ColumnType::Integer, {"14", "7", "-3", "8"}},
        {"a fraction makes it real", "25\n0.5\n", ColumnType::Real, {"25.0", "0.5"}},
        {"a gap makes it real", "14\n\"\"\n40\n", ColumnType::Real, {"14.0", "nan", "40.0"}},
        {"exponent and other spellings",
         "1e3\n1E-05\nnan\n-inf\n1_000\n",
         ColumnType::Real,
         {"1000.0", "1e-05", "nan", "-inf", "1000.0"}},
        {"real texts reformatted", "2322.60\n070\n.5\n", ColumnType::Real, {"2322.6", "70.0", "0.5"}},
        {"all missing", "\"\"\n\"\"\n", ColumnType::Real, {"nan", "nan"}},
        {"one word makes it text", "1.50\n\"\"\nx y\n", ColumnType::Text, {"1.50", "nan", "x y"}},
        {"a quoted decimal comma is a decimal comma", "\"12,5\"\n3\n", ColumnType::Real, {"12.5", "3.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::InputFile file = kv::readInputFile("col\n" + c.cells);
        ASSERT_EQ(file.columns.size(), 1u);
        EXPECT_EQ(file.columns[0].name, "col");
        EXPECT_EQ(file.columns[0].type, c.type);
        EXPECT_EQ(file.columns[0].printed, c.printed);
        EXPECT_EQ(file.rowCount, c.printed.size());
    }
}

TEST(InputFile, RefusesAFileWithoutDataRows) {
    EXPECT_THROW(kv::readInputFile(kUS), kv::CsvError);
    EXPECT_THROW(kv::readInputFile(""), kv::CsvError);
    EXPECT_THROW(kv::readInputFile(kUS + "1,1,1,1,70,5\r\n"), kv::CsvError);
}

// Header × selected units → what a load does. The header decides the file's system wherever
// its names show units; a file is never read as the selected system when they show the other.
TEST(InputFile, DecidesTheLayoutByTheHeaderAndTheSelectedUnits) {
    using Cols = std::array<std::size_t, 5>;
    using kv::LayoutProblem;
    const Cols byPosition{0, 1, 2, 3, 4};
    const auto US = Units::US, SI = Units::SI;
    const auto Load = LayoutAction::Load, Ask = LayoutAction::AskUnitQuestion,
               Invalid = LayoutAction::Invalid;
    const struct {
        const char* name;
        Units selected;
        std::string header;
        LayoutAction action;
        Units fileUnits;
        Cols columns;
        LayoutProblem problem;
    } cases[] = {
        {"US file, US units", US, kUS, Load, US, byPosition, LayoutProblem::None},
        {"US names reordered, extra column",
         US,
         "Nota,Tref(F),Fase (),E*(ksi),Frecuencia(Hz),Temp(F)\n",
         Load,
         US,
         {5, 4, 3, 2, 1},
         LayoutProblem::None},
        {"SI file, US units: ask", US, kSI, Ask, SI, byPosition, LayoutProblem::None},
        {"SI names reordered: a temperature over the frequency",
         US,
         "Frecuencia(Hz),Temp(C),E*(MPa),Fase (),Tref(C)\n",
         Invalid,
         US,
         {},
         LayoutProblem::UnitOutOfPlace},
        {"same under SI units, no longer read by position",
         SI,
         "Frecuencia(Hz),Temp(C),E*(MPa),Fase (),Tref(C)\n",
         Invalid,
         US,
         {},
         LayoutProblem::UnitOutOfPlace},
        {"SI names and a sixth column, US units",
         US,
         "Temp(C),Frecuencia(Hz),E*(MPa),Fase (),Tref(C),x\n",
         Invalid,
         US,
         {},
         LayoutProblem::NoLayout},
        {"a US name missing: US by position", US, "Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref\n", Load, US,
         byPosition, LayoutProblem::None},
        {"names differ in case: US by position", US, "temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\n", Load,
         US, byPosition, LayoutProblem::None},
        {"SI file, SI units", SI, kSI, Load, SI, byPosition, LayoutProblem::None},
        {"US file, SI units: ask", SI, kUS, Ask, US, byPosition, LayoutProblem::None},
        {"five other names, SI units", SI, "a,b,c,d,e\n", Load, SI, byPosition, LayoutProblem::None},
        {"five other names, US units", US, "a,b,c,d,e\n", Invalid, US, {}, LayoutProblem::NoLayout},
        {"blank names after the header are no columns", SI, "a,b,c,d,e,,,\n", Load, SI, byPosition,
         LayoutProblem::None},
        {"US names reordered, SI units: ask, by name",
         SI,
         "Frecuencia(Hz),Temp(F),E*(ksi),Fase (),Tref(F)\n",
         Ask,
         US,
         {1, 0, 2, 3, 4},
         LayoutProblem::None},
        {"four columns, SI units", SI, "a,b,c,d\n", Invalid, SI, {}, LayoutProblem::NoLayout},
        {"six columns, SI units", SI, "a,b,c,d,e,f\n", Invalid, SI, {}, LayoutProblem::NoLayout},
        // Exclusion and specimen columns beside the five by position are read by their names.
        {"SI file and an Excluir column", SI, kSI.substr(0, kSI.size() - 2) + ",Excluir\n", Load, SI, byPosition,
         LayoutProblem::None},
        {"Specimen first, SI file", US, "Specimen," + kSI, Ask, SI, {1, 2, 3, 4, 5}, LayoutProblem::None},
        {"an optional column does not make up a fifth", SI, "a,b,c,d,Probeta\n", Invalid, SI, {},
         LayoutProblem::NoLayout},
        // Unit spellings other than the layouts' own names.
        {"Temp(°F) header, SI units: ask", SI, "Temp(\u00B0F),Frecuencia(Hz),E*(ksi),Fase (),Tref(\u00B0F)\n",
         Ask, US, byPosition, LayoutProblem::None},
        {"Temp(°F) header, US units", US, "Temp(\u00B0F),Frecuencia(Hz),E*(ksi),Fase (),Tref(\u00B0F)\n",
         Load, US, byPosition, LayoutProblem::None},
        {"T (F) and psi, SI units: ask", SI, "T (F),f (Hz),E* (psi),phase (deg),Tref (F)\n", Ask, US,
         byPosition, LayoutProblem::None},
        {"one US unit among plain names, SI units: ask", SI, "T,f,E*(ksi),phase,Tref\n", Ask, US, byPosition,
         LayoutProblem::None},
        {"ºC and MPa, US units: ask", US, "Temp [\u00BAC],Frec,E* [MPa],Fase,Tref [\u00BAC]\n", Ask, SI,
         byPosition, LayoutProblem::None},
        {"deg C, SI units", SI, "Temp degC,Freq Hz,Modulus MPa,Phase deg,Tref deg C\n", Load, SI, byPosition,
         LayoutProblem::None},
        {"F and C as first words are names", SI, "F,C,E,P,T\n", Load, SI, byPosition, LayoutProblem::None},
        {"°F with MPa: mixed",
         SI,
         "Temp(\u00B0F),Frecuencia(Hz),E*(MPa),Fase (),Tref(\u00B0F)\n",
         Invalid,
         US,
         {},
         LayoutProblem::MixedUnits},
        {"US names and an MPa column: mixed",
         US,
         kUS.substr(0, kUS.size() - 2) + ",E*(MPa)\n",
         Invalid,
         US,
         {},
         LayoutProblem::MixedUnits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::InputFile file = kv::readInputFile(c.header + "1\n");
        const kv::LayoutDecision d = kv::decideLayout(file, c.selected);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.problem, c.problem);
        if (d.action == LayoutAction::Invalid) continue;
        EXPECT_EQ(d.fileUnits, c.fileUnits);
        EXPECT_EQ(d.columns, c.columns);
    }
}

kv::LoadPlan planFor(const std::string& bytes) {
    const kv::InputFile file = kv::readInputFile(bytes);
    const kv::LayoutDecision d = kv::decideLayout(file, Units::US);
    EXPECT_EQ(d.action, LayoutAction::Load);
    return kv::planLoad(file, d.columns);
}

TEST(LoadPlan, LoadsTheExampleAndBaseFiles) {
    const kv::LoadPlan example = planFor(fixture("files_template_example.csv"));
    EXPECT_EQ(example.rowCount, 30);
    ASSERT_EQ(example.cells.size(), 30u);
    EXPECT_EQ(example.cells.front(), (std::array<std::string, 4>{"14", "25.0", "2322.6", "3.4"}));
    EXPECT_EQ(example.cells.back(), (std::array<std::string, 4>{"130", "0.1", "32.2", "12.3"}));
    EXPECT_EQ(example.tref, "70.0");
    EXPECT_EQ(example.rowsLeftOut, 0u);

    const kv::LoadPlan base = planFor(fixture("files_template_base_us.csv"));
    EXPECT_EQ(base.rowCount, 2);
    EXPECT_EQ(base.cells, (std::vector<std::array<std::string, 4>>(2, {"1", "1", "1", "1"})));
    EXPECT_EQ(base.tref, "70.0");
}

// The rows loaded run to the last present temperature: a gap shows "nan" and costs no row at
// the end; rows after the last temperature are left alone.
TEST(LoadPlan, LoadsUpToTheLastRowWithATemperature) {
    const kv::LoadPlan plan = planFor(kUS +
                                      "14,25,2322.6,3.4,70\r\n"
                                      ",10,2252.4,4.6,\r\n"
                                      "40,5,2194,5.2,\r\n"
                                      ",,,,\r\n"
                                      ",1,1,1,\r\n");
    EXPECT_EQ(plan.rowCount, 3);
    ASSERT_EQ(plan.cells.size(), 3u);
    EXPECT_EQ(plan.cells[0], (std::array<std::string, 4>{"14.0", "25.0", "2322.6", "3.4"}));
    EXPECT_EQ(plan.cells[1], (std::array<std::string, 4>{"nan", "10.0", "2252.4", "4.6"}));
    EXPECT_EQ(plan.cells[2], (std::array<std::string, 4>{"40.0", "5.0", "2194.0", "5.2"}));
    EXPECT_EQ(plan.tref, "70.0");  // real column: one cell missing
}

TEST(LoadPlan, EdgeFiles) {
    // An integer reference in every row stays "70".
    EXPECT_EQ(planFor(kUS + "1,1,1,1,70\r\n2,2,2,2,70\r\n").tref, "70");
    // An empty first reference gives "nan".
    EXPECT_EQ(planFor(kUS + "1,1,1,1,\r\n2,2,2,2,70\r\n").tref, "nan");
    // A text column keeps its cells as written.
    EXPECT_EQ(planFor(kUS + "1,1,abc,1,70\r\n2,2,3.50,2,\r\n").cells[1][2], "3.50");
    // No temperature at all: one row, no cell, and still the reference temperature.
    const kv::LoadPlan empty = planFor(kUS + ",1,1,1,21.5\r\n,2,2,2,\r\n");
    EXPECT_EQ(empty.rowCount, 1);
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_EQ(empty.tref, "21.5");
}

TEST(LoadPlan, LoadsTheFirst999RowsAndCountsTheRest) {
    std::string bytes = kUS;
    for (int i = 1; i <= 1002; ++i) bytes += std::to_string(i) + ",1,1,1," + (i == 1 ? "70" : "") + "\r\n";
    const kv::LoadPlan plan = planFor(bytes);
    EXPECT_EQ(plan.rowCount, 999);
    ASSERT_EQ(plan.cells.size(), 999u);
    EXPECT_EQ(plan.cells.back()[0], "999");
    EXPECT_EQ(plan.rowsLeftOut, 3u);
}

// Reading streams: only 999 rows of the kept columns are held, but the typing, the row count
// and the last temperature come from every row; blank columns after the header are no columns.
TEST(InputFile, HoldsWhat999RowsNeedAndTypesEveryRow) {
    const std::string blanks(100, ',');
    std::string bytes = kUS.substr(0, kUS.size() - 2) + blanks + "\r\n";
    for (int i = 1; i <= 1500; ++i)
        bytes += (i == 1400 ? std::string("40.5") : std::to_string(i % 130)) + ",1,1,1," +
                 (i == 1 ? "70" : "") + blanks + "\r\n";
    bytes += std::string(2000, '\n') + ",,,,,\r\n";  // blank lines, then a row without a temperature
    const kv::InputFile file = kv::readInputFile(bytes);
    ASSERT_EQ(file.columns.size(), 5u);
    EXPECT_EQ(file.rowCount, 1501u);
    EXPECT_EQ(file.columns[0].type, ColumnType::Real);  // a fraction in row 1400
    EXPECT_EQ(file.columns[0].cells.size(), 999u);
    EXPECT_EQ(file.columns[0].printed.front(), "1.0");
    EXPECT_EQ(file.columns[0].lastPresent, 1500u);
    const kv::LoadPlan plan = kv::planLoad(file, {0, 1, 2, 3, 4});
    EXPECT_EQ(plan.rowsLeftOut, 501u);

    // A name or a cell beyond the widest sheet a spreadsheet holds.
    const std::string wide(kv::kMaxColumns, ',');
    for (const std::string& tooWide : {kUS.substr(0, 4) + wide + "x\n1\n", kUS + "1" + wide + "1\n"}) {
        try {
            kv::readInputFile(tooWide);
            ADD_FAILURE() << "read";
        } catch (const kv::CsvError& e) {
            EXPECT_TRUE(e.reason() == kv::CsvError::Reason::TooManyColumns ||
                        e.reason() == kv::CsvError::Reason::TooManyFields)
                << e.what();
        }
    }
}

// The reader meets block boundaries anywhere: a source giving one byte at a time reads every
// dialect fixture as the whole bytes do (quotes, CR LF, UTF-8 and Windows-1252 characters split).
TEST(InputFile, ReadsTheSameWhateverTheBlocks) {
    for (const char* name : {"dialect_plain.csv", "dialect_cp1252.csv", "dialect_semicolon_bom_lf.csv",
                             "dialect_libreoffice_es.csv", "files_template_example.csv"}) {
        SCOPED_TRACE(name);
        const std::string bytes = fixture(name);
        std::size_t at = 0;
        kv::ByteSource trickle;
        trickle.read = [&](char* out, std::size_t n) -> std::size_t {
            if (at == bytes.size() || n == 0) return 0;
            *out = bytes[at++];
            return 1;
        };
        trickle.rewind = [&] { at = 0; };
        const kv::InputFile whole = kv::readInputFile(bytes), slow = kv::readInputFile(trickle);
        ASSERT_EQ(slow.columns.size(), whole.columns.size());
        for (std::size_t c = 0; c < whole.columns.size(); ++c) {
            EXPECT_EQ(slow.columns[c].name, whole.columns[c].name);
            EXPECT_EQ(slow.columns[c].printed, whole.columns[c].printed);
        }
    }
}

TEST(Templates, AreByteForByteTheTabledFiles) {
    EXPECT_EQ(kv::templateBaseUS(), fixture("files_template_base_us.csv"));
    EXPECT_EQ(kv::templateBaseSI(), fixture("files_template_base_si.csv"));
    EXPECT_EQ(kv::templateExample(), fixture("files_template_example.csv"));
    EXPECT_EQ(kv::templateBaseUS().size(), 72u);
    EXPECT_EQ(kv::templateExample().size(), 671u);
}

TEST(DirectoryPart, KeepsEverythingBeforeTheLastSeparator) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Users\\ana\\datos.csv", "C:\\Users\\ana"},
        {"C:/Users/ana/datos.csv", "C:/Users/ana"},
        {"C:\\x.csv", "C:\\"},
        {"C:/x.csv", "C:/"},
        {"/home/ana/datos.csv", "/home/ana"},
        {"/x.csv", "/"},
        {"\\x.csv", "\\"},
        {"C:\\mixed/sep\\x.csv", "C:\\mixed/sep"},
        {"x.csv", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::directoryPart(c.path), c.folder) << c.path;
}

}  // namespace

// File text in messages: escaped so that a message stays one readable line and is never cut
// at a NUL byte; long text cut at a character boundary.
TEST(MessageText, QuotedTextEscapesAndCuts) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {{"19x2.3", "\"19x2.3\""},
                 {std::string("a\0b", 3), "\"a\\0b\""},
                 {"a\tb\r\n\x1b\x7f", "\"a\\tb\\r\\n\\x1b\\x7f\""},
                 {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
                 {std::string(39, 'x') + "é", "\"" + std::string(39, 'x') + "...\""},
                 {"Módulo", "\"Módulo\""}};
    for (const auto& c : cases) EXPECT_EQ(kv::quotedText(c.text), c.quoted);
}
