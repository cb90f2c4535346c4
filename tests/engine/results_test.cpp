// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv.h"
#include "numbers.h"
#include "solution_exports.h"

namespace {

std::string fixture(const std::string& name) { return fixtures::bytes(name); }

// The export's input for n laboratory points: curve moduli 1000·(k + 11) + 0.5 (psi or MPa)
// at 10^k Hz, as in the fixture files_results_n3_us.csv.
kv::ResultsInput input(std::size_t n, kv::Units units) {
    kv::ResultsInput in;
    in.method = "Arrhenius";
    in.rowCount = static_cast<int>(n);
    in.shown = {"4.33", "6.34", "-0.80", "-0.73", "200000.01", "0.992", "0.099"};
    in.frequencyText = "1,5";
    in.modulusText = "1234.56";
    in.units = units;
    for (int k = -10; k <= 10; ++k) {
        in.curveFrequencies.push_back(*kv::parseNumber("1e" + std::to_string(k)));
        in.curveModuli.push_back(1000.0 * (k + 11) + 0.5);
    }
    for (std::size_t i = 0; i < n; ++i) {
        in.labFrequencies.push_back(0.5 * static_cast<double>(i + 1));
        in.labModuli.push_back(1000.0 + static_cast<double>(i));
    }
    return in;
}

kv::CsvTable parsed(const kv::ResultsInput& in) { return kv::readCsv(kv::resultsFile(in)); }

std::string at(const kv::CsvTable& t, std::size_t row, std::size_t col) {
    return t.rows.at(row).at(col).value_or("");
}

TEST(ResultsFile, WorkedExampleWithThreePoints) {
    kv::ResultsInput in = input(3, kv::Units::US);
    in.labFrequencies = {0.00123, 25.0, 1e-07};
    in.labModuli = {2322600.0, 1000000.0, 33500.5};
    EXPECT_EQ(kv::resultsFile(in), fixture("files_results_n3_us.csv"));
}

// The same file for a decimal-comma spreadsheet: made from the comma form by Python's csv module
// (fixtures/make_semicolon_csv.py), and read back by the program's own reader as the same cells.
TEST(ResultsFile, SemicolonDialectMatchesItsFixtureAndReadsBackAsTheCommaFile) {
    kv::ResultsInput in = input(3, kv::Units::US);
    in.labFrequencies = {0.00123, 25.0, 1e-07};
    in.labModuli = {2322600.0, 1000000.0, 33500.5};
    const std::string semicolon = kv::resultsFile(in, kv::CsvDialect::Semicolon);
    EXPECT_EQ(semicolon, fixture("files_results_n3_us_semicolon.csv"));
    const kv::CsvTable back = kv::readCsv(semicolon), comma = parsed(in);
    EXPECT_EQ(back.separator, ';');
    EXPECT_EQ(back.header, comma.header);
    ASSERT_EQ(back.rows.size(), comma.rows.size());
    for (std::size_t r = 0; r < back.rows.size(); ++r)
        for (std::size_t c = 0; c < comma.rows[r].size(); ++c) {
            // The typed frequency text "1,5" is a decimal-comma number in a semicolon file.
            const std::string want = at(comma, r, c) == "1,5" ? "1.5" : at(comma, r, c);
            EXPECT_EQ(at(back, r, c), want) << "row " << r << " column " << c;
        }
}

// Every block fills its extent: label block rows 0-12 (columns 0-2), curve rows 0-22 (3-5),
// laboratory block rows 0 to n+1 (6-7); nothing else.
TEST(ResultsFile, BlocksFillTheirExtentsForEveryCount) {
    for (std::size_t n :
         {std::size_t{1}, std::size_t{3}, std::size_t{21}, std::size_t{22}, std::size_t{30}}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const kv::CsvTable t = parsed(input(n, kv::Units::US));
        EXPECT_EQ(t.header, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
        const std::size_t rows = std::max<std::size_t>(23, n + 2);
        ASSERT_EQ(t.rows.size(), rows);
        for (std::size_t r = 0; r < rows; ++r) {
            EXPECT_EQ(at(t, r, 2), r <= 12 ? " " : "") << r;
            EXPECT_EQ(at(t, r, 5), r <= 22 ? " " : "") << r;
            EXPECT_EQ(t.rows[r][0].has_value(), r <= 12) << r;
            EXPECT_EQ(t.rows[r][3].has_value(), r <= 22) << r;
            EXPECT_EQ(t.rows[r][6].has_value(), r <= n + 1) << r;
            EXPECT_EQ(t.rows[r][7].has_value(), r >= 1 && r <= n + 1) << r;
        }
        EXPECT_EQ(at(t, 22, 3), "10000000000.0");
        EXPECT_EQ(at(t, n + 1, 6), kv::formatReal(0.5 * static_cast<double>(n)));
        EXPECT_EQ(at(t, n + 1, 7), kv::formatReal(1000.0 + static_cast<double>(n - 1)));
    }
}

TEST(ResultsFile, ThirtyPointsRunPastTheCurve) {
    const std::string bytes = kv::resultsFile(input(30, kv::Units::US));
    // Rows 13 and 22 (the curve's last), then points 22 to 30 after six empty fields.
    EXPECT_NE(bytes.find("\r\n,,,10.0,12000.5, ,6.0,1011.0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n,,,10000000000.0,21000.5, ,10.5,1020.0\r\n,,,,,,11.0,1021.0\r\n"),
              std::string::npos);
    const std::string last = "\r\n,,,,,,11.5,1022.0\r\n,,,,,,12.0,1023.0\r\n";
    EXPECT_NE(bytes.find(last), std::string::npos);
    const std::string tail = "\r\n,,,,,,15.0,1029.0\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(ResultsFile, UnitLabelsMethodAndShownNumbers) {
    kv::ResultsInput in = input(3, kv::Units::SI);
    in.method = "Williams-Landel-Ferry";
    in.shown = {"2.10", "3.00", "-0.80", "nan", "200000.00", "1.000", "inf"};
    in.frequencyText = "";
    in.modulusText = "";
    const kv::CsvTable t = parsed(in);
    EXPECT_EQ(at(t, 1, 4), "E* (MPa)");
    EXPECT_EQ(at(t, 1, 7), "E* (MPa)");
    EXPECT_EQ(at(t, 12, 0), "Modulo (MPa)");
    EXPECT_EQ(at(t, 2, 1), "Williams-Landel-Ferry");
    const std::vector<std::string> shown{"2.1", "3.0", "-0.8", "nan", "200000.0", "1.0", "inf"};
    for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(at(t, 4 + k, 1), shown[k]) << k;
    EXPECT_FALSE(t.rows[11][1].has_value());  // empty query fields stay empty
    EXPECT_FALSE(t.rows[12][1].has_value());
}

TEST(ResultsFile, RefusesWhatCannotBeExported) {
    kv::ResultsInput notANumber = input(3, kv::Units::US);
    notANumber.shown[5] = "";  // no solve yet
    EXPECT_THROW(kv::resultsFile(notANumber), std::invalid_argument);
    kv::ResultsInput noCurve = input(3, kv::Units::US);
    noCurve.curveModuli.clear();
    EXPECT_THROW(kv::resultsFile(noCurve), std::invalid_argument);
    kv::ResultsInput uneven = input(3, kv::Units::US);
    uneven.labModuli.pop_back();
    EXPECT_THROW(kv::resultsFile(uneven), std::invalid_argument);
}

// The example (US, or its SI copy) solved with a model × shift function, rows 3 and 10
// excluded with reasons, and the export's input as the command line forms it.
struct Exported {
    kv::Solution s;
    kv::ResultsInput in;
};
Exported solvedExample(const std::string& file, const std::string& model, const std::string& shift) {
    const auto f = fixtures::readInput(file);
    kv::SolveInput in;
    in.data = f.data;
    in.units = f.si ? kv::Units::SI : kv::Units::US;
    in.tref = f.tref;
    for (const auto& r : f.raw) in.phase.push_back(r[3]);
    in.model = model;
    in.shiftKey = shift;
    if (model == "sigmoid" && shift == "arrhenius") in.shiftKey.clear();
    in.excluded.assign(in.data.size(), false);
    in.reasons.assign(in.data.size(), "");
    in.excluded[2] = in.excluded[9] = true;
    in.reasons[2] = "probeta fisurada; \"ver nota\"";  // quotes and a separator survive the file
    Exported e{kv::solve(in), {}};
    e.in.method = std::string(kv::methodName(e.s.shift.method));
    e.in.rowCount = static_cast<int>(e.s.input.data.size());
    e.in.shown = {"1", "2", "3", "4", "5", "0.5", "0.5"};
    e.in.units = in.units;
    e.in.curveFrequencies = e.s.curve.xC;
    e.in.curveModuli = e.s.curve.EC;
    e.in.labFrequencies = e.s.pointsWr;
    e.in.labModuli = e.s.pointsE;
    return e;
}

// The first row whose first cell is `label`, from row `from` on.
std::size_t rowOf(const kv::CsvTable& t, const std::string& label, std::size_t from = 0) {
    for (std::size_t r = from; r < t.rows.size(); ++r)
        if (!t.rows[r].empty() && t.rows[r][0].value_or("") == label) return r;
    ADD_FAILURE() << "no row " << label;
    return t.rows.size() - 1;
}

// Every model × shift function that is not the sigmoid's own: the catalogue's layout holds
// the model's and the shift function's parameters at full precision (moduli in log10 MPa
// under SI), the names in the language asked for, and the excluded rows with their reasons.
TEST(ResultsFile, CatalogueLayoutHoldsTheFitsOwnParametersAndTheExcludedRows) {
    struct Case {
        const char *file, *model, *shift;
        kv::Language language;
        const char *modelName, *shiftName;
    };
    const Case cases[] = {
        {"fit_example.csv", "glsigmoid", "free", kv::Language::English, "Generalized logistic sigmoid", "Free shifts"},
        {"fit_example.csv", "2s2p1d", "wlf", kv::Language::Spanish, "2S2P1D", "Williams-Landel-Ferry"},
        {"fit_example_si.csv", "cam", "poly2", kv::Language::Spanish, "CAM modificado", "Polinomio de segundo orden"},
        {"fit_example_si.csv", "sigmoid", "kaelble", kv::Language::English, "Sigmoid", "Kaelble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " x " + c.shift);
        const Exported e = solvedExample(c.file, c.model, c.shift);
        ASSERT_TRUE(e.s.catalogue);
        const kv::CatalogueFit& f = *e.s.catalogue;
        const kv::CsvTable t = kv::readCsv(kv::resultsFile(e.s, e.in, c.language));
        const bool es = c.language == kv::Language::Spanish;
        const std::size_t model = rowOf(t, es ? "Modelo" : "Model");
        EXPECT_EQ(at(t, model, 1), c.model);
        EXPECT_EQ(at(t, model, 2), c.modelName);
        EXPECT_EQ(at(t, model + 1, 1), c.shift);
        EXPECT_EQ(at(t, model + 1, 2), c.shiftName);
        const std::size_t first = rowOf(t, es ? "Par\xC3\xA1metro" : "Parameter") + 1;
        const bool si = e.s.input.units == kv::Units::SI;
        for (std::size_t j = 0; j < f.parameters.size(); ++j) {
            EXPECT_EQ(at(t, first + j, 0), f.parameters[j].key);
            const bool modulus = f.parameters[j].unit == "log10 psi";
            const double want = f.values[j] + (modulus && si ? kv::kLogPsiToLogMPa : 0.0);
            EXPECT_EQ(kv::parseNumber(at(t, first + j, 1)), want) << f.parameters[j].key;
            EXPECT_EQ(at(t, first + j, 2), modulus && si ? "log10 MPa" : f.parameters[j].unit);
        }
        // Then an empty row, or why there are no standard errors (2S2P1D: logbeta at its bound).
        const std::string after = at(t, first + f.parameters.size(), 0);
        EXPECT_TRUE(after.empty() || after == (es ? "Sin errores est\xC3\xA1ndar" : "No standard errors")) << after;
        EXPECT_EQ(after.empty(), f.jtjInverse.size() != 0) << "standard errors where the fit gives them";
        EXPECT_EQ(kv::parseNumber(at(t, rowOf(t, "R2"), 1)), e.s.stats.R2);
        // The laboratory points fitted, then the two rows left out with their reasons.
        const std::size_t lab = rowOf(t, es ? "Datos de laboratorio" : "Laboratory data") + 2;
        for (std::size_t i = 0; i < e.s.pointsWr.size(); ++i)
            EXPECT_EQ(kv::parseNumber(at(t, lab + i, 1)), e.s.pointsE[i]);
        const std::size_t out = rowOf(t, es ? "Datos excluidos del ajuste" : "Rows excluded from the fit") + 2;
        EXPECT_EQ(at(t, out, 0), "3");
        EXPECT_EQ(at(t, out, 5), "probeta fisurada; \"ver nota\"");
        EXPECT_EQ(at(t, out + 1, 0), "10");
        EXPECT_EQ(at(t, out + 1, 1), si ? "4.44" : "40.0");  // as typed: °C back from °F
        EXPECT_EQ(t.rows.size(), out + 2);
    }
}

// The sigmoid under Arrhenius or WLF keeps its layout byte for byte; excluded rows, when
// there are some, follow below it and nothing above changes.
TEST(ResultsFile, SigmoidLayoutUnchangedWithExcludedRowsBelow) {
    Exported e = solvedExample("fit_example.csv", "sigmoid", "arrhenius");
    ASSERT_FALSE(e.s.catalogue);
    const std::string alone = kv::resultsFile(e.in);
    const std::string withRows = kv::resultsFile(e.s, e.in, kv::Language::English);
    ASSERT_EQ(withRows.compare(0, alone.size(), alone), 0);
    EXPECT_EQ(withRows.substr(alone.size(), 44), ",,,,,,,\r\nDatos excluidos del ajuste,,,,,,,\r\n");
    e.s.excluded.clear();
    EXPECT_EQ(kv::resultsFile(e.s, e.in, kv::Language::Spanish), alone);
}

}  // namespace
