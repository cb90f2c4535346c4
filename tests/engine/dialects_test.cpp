// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles.h"

#include "fixtures.h"
#include "numbers.h"

// What spreadsheets of comma-decimal locales save: semicolons, decimal commas, a BOM,
// Windows-1252 text. Each fixture holds the same three rows as dialect_plain.csv.

namespace {

kv::LoadPlan planOf(const std::string& name) {
    const kv::InputFile file = kv::readInputFile(fixtures::bytes(name));
    const kv::LayoutDecision d = kv::decideLayout(file, kv::Units::US);
    EXPECT_EQ(d.action, kv::LayoutAction::Load) << name;
    return kv::planLoad(file, d.columns);
}

TEST(Dialects, SpreadsheetSavesLoadAsThePlainFile) {
    const kv::LoadPlan plain = planOf("dialect_plain.csv");
    ASSERT_EQ(plain.cells.size(), 3u);
    EXPECT_EQ(plain.cells[2][1], "0.001");
    for (const char* name : {"dialect_semicolon_comma.csv", "dialect_semicolon_bom_lf.csv",
                             "dialect_comma_bom.csv", "dialect_cp1252.csv"}) {
        SCOPED_TRACE(name);
        const kv::LoadPlan plan = planOf(name);
        EXPECT_EQ(plan.cells, plain.cells);
        EXPECT_EQ(plan.tref, plain.tref);
    }
}

TEST(Dialects, WindowsTextIsDecodedAndCommasInTextStay) {
    const kv::InputFile file = kv::readInputFile(fixtures::bytes("dialect_cp1252.csv"));
    ASSERT_EQ(file.columns.size(), 6u);
    EXPECT_EQ(file.columns[5].type, kv::ColumnType::Text);
    EXPECT_EQ(file.columns[5].printed,
              (std::vector<std::string>{"ensayo 1", "cami\xC3\xB3n", "\xE2\x82\xAC 12,5"}));
}

TEST(Dialects, CommaFilesKeepCommasAsSeparators) {
    // A comma file is never read for decimal commas: "1,5" is two fields.
    const kv::CsvTable t = kv::readCsv("a,b\r\n1,5\r\n");
    EXPECT_EQ(t.separator, ',');
    EXPECT_EQ(t.rows[0], (kv::CsvRow{"1", "5"}));
    // A semicolon file keeps text and thousands groupings as they are.
    const kv::CsvTable s = kv::readCsv("a;b;c\r\n\"x,1\";1.234,5;2,5,1\r\n");
    EXPECT_EQ(s.separator, ';');
    EXPECT_EQ(s.rows[0], (kv::CsvRow{"x,1", "1.234,5", "2,5,1"}));
}

TEST(Dialects, RefusalsNameLineAndColumn) {
    const struct {
        const char* file;
        kv::CsvError::Reason reason;
        std::size_t line, column;
    } cases[] = {
        {"dialect_undefined_byte.csv", kv::CsvError::Reason::NotText, 3, 16},
        {"dialect_semicolon_long_row.csv", kv::CsvError::Reason::TooManyFields, 3, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            kv::readInputFile(fixtures::bytes(c.file));
            ADD_FAILURE() << "read";
        } catch (const kv::CsvError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos)
                << e.what();
        }
    }
    try {
        kv::readCsv("a,b\r\n1,2\r\n\"3,4\r\n");
        ADD_FAILURE() << "read";
    } catch (const kv::CsvError& e) {
        EXPECT_EQ(e.reason(), kv::CsvError::Reason::UnclosedQuote);
        EXPECT_EQ(e.line(), 3u);
    }
}

// File form × expected reading. In a file with decimal commas (semicolons between fields, or
// more quoted "2322,6" than numbers with a point in a comma file) a point in a number can only group
// thousands ("9.372" is 9372 MPa there); in a comma file without other decimal commas, "2,322" may group
// thousands too. Either is refused naming the cell, never guessed.
TEST(Dialects, DecimalCommasAreReadAndThousandsSeparatorsRefused) {
    const std::string comma = "Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\r\n";
    const std::string semicolon = "Temp(F);Frecuencia(Hz);E*(ksi);Fase ();Tref(F)\r\n";
    const struct {
        const char* name;
        std::string bytes;
        const char* modulus;  // the first row's E* as loaded; nullptr: refused
        const char* cell;     // the cell refused
        std::size_t column;   // its column (line 2)
    } cases[] = {
        {"quoted decimal commas in a comma file", comma + "14,25,\"2322,6\",\"3,4\",70\r\n", "2322.6", "", 0},
        {"decimal commas between semicolons", semicolon + "14;25;2322,6;3,4;70\r\n", "2322.6", "", 0},
        {"points in a plain comma file", comma + "14,25,9.372,3.4,70\r\n", "9.372", "", 0},
        {"a point between semicolons", semicolon + "14;25;9.372;3,4;70\r\n", nullptr, "9.372", 3},
        {"point and comma between semicolons", semicolon + "14;25;1.234,5;3,4;70\r\n", nullptr, "1.234,5", 3},
        {"a point among more quoted decimal commas", comma + "14,25.0,\"2322,6\",\"3,4\",70\r\n", nullptr,
         "25.0", 2},
        {"a stray decimal comma among more points stays text", comma + "14,25.0,\"2322,6\",3.4,70\r\n",
         "2322,6", "", 0},
        {"a lone 2,322 in a comma file", comma + "14,25,\"2,322\",3,70\r\n", nullptr, "2,322", 3},
        {"2,322 beside other decimal commas", comma + "14,25,\"2,322\",\"3,4\",70\r\n", "2.322", "", 0},
        {"2,322 between semicolons", semicolon + "14;25;2,322;3;70\r\n", "2.322", "", 0},
        {"0,125 groups no thousands", comma + "14,25,\"0,125\",3,70\r\n", "0.125", "", 0},
        {"a point in a column no layout takes",
         semicolon.substr(0, semicolon.size() - 2) + ";Nota\r\n" + "14;25;2322,6;3,4;70;v1.2\r\n", "2322.6",
         "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const kv::InputFile file = kv::readInputFile(c.bytes);
            ASSERT_TRUE(c.modulus) << "loaded";
            const kv::LayoutDecision d = kv::decideLayout(file, kv::Units::US);
            EXPECT_EQ(kv::planLoad(file, d.columns).cells[0][2], c.modulus);
        } catch (const kv::CsvError& e) {
            ASSERT_FALSE(c.modulus) << e.what();
            EXPECT_EQ(e.reason(), kv::CsvError::Reason::ThousandsSeparator);
            EXPECT_EQ(e.line(), 2u);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_EQ(e.cell(), c.cell);
            EXPECT_EQ(std::string(e.what()), "line 2, column " + std::to_string(c.column) + ": " + c.cell +
                                                 ": thousands separator?");
        }
    }
}

// What LibreOffice Calc saves under a Spanish or German desktop (make_libreoffice_dialect.sh)
// holds the example's numbers.
TEST(Dialects, LibreOfficeSpanishSaveLoadsAsTheExample) {
    const kv::LoadPlan saved = planOf("dialect_libreoffice_es.csv");
    const kv::LoadPlan example = planOf("cli_example_us.csv");
    ASSERT_EQ(saved.cells.size(), example.cells.size());
    for (std::size_t r = 0; r < saved.cells.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(kv::parseNumber(saved.cells[r][c]), kv::parseNumber(example.cells[r][c]))
                << r << "," << c;
}

}  // namespace
