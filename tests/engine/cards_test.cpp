// SPDX-License-Identifier: GPL-3.0-or-later
// The finite-element cards read back by small readers of each program's documented syntax
// (Abaqus keyword and data lines, ANSYS APDL commands, LS-DYNA free-format keyword cards):
// every constant equal to the series', the shift constants giving the solve's own shift
// factors through each program's formula, no zero term, and G and K from Poisson's ratio.

#include "prony_export.h"
#include "solve.h"
#include "numbers.h"
#include "viscoelastic.h"

#include "fixtures.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, sep)) {
        const auto a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    if (!line.empty() && line.back() == sep) out.push_back("");
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A number as the programs read it; anything else fails the test.
double value(const std::string& text) {
    std::size_t used = 0;
    const double v = std::stod(text, &used);
    EXPECT_EQ(used, text.size()) << text;
    return v;
}

std::vector<std::string> lines(const std::string& text) { return split(text, '\n'); }

// Abaqus: "**" starts a comment line; "*NAME, param=value, …" a keyword (names and parameters
// case-insensitive); the data lines after it are comma-separated numbers.
struct AbaqusKeyword {
    std::string name;
    std::map<std::string, std::string> params;
    std::vector<std::vector<double>> rows;
};
std::vector<AbaqusKeyword> readAbaqus(const std::string& text) {
    std::vector<AbaqusKeyword> out;
    for (const std::string& line : lines(text)) {
        if (line.empty() || line.rfind("**", 0) == 0) continue;
        if (line[0] == '*') {
            const auto cells = split(line.substr(1), ',');
            AbaqusKeyword k{upper(cells[0]), {}, {}};
            for (std::size_t i = 1; i < cells.size(); ++i) {
                const auto kv = split(cells[i], '=');
                k.params[upper(kv[0])] = kv.size() > 1 ? upper(kv[1]) : "";
            }
            out.push_back(k);
            continue;
        }
        EXPECT_FALSE(out.empty()) << "data line before any keyword: " << line;
        std::vector<double> row;
        for (const auto& cell : split(line, ',')) row.push_back(value(cell));
        EXPECT_LE(row.size(), 8u) << line;  // at most eight entries on a data line
        out.back().rows.push_back(row);
    }
    return out;
}
const AbaqusKeyword* find(const std::vector<AbaqusKeyword>& ks, const std::string& name) {
    for (const auto& k : ks)
        if (k.name == name) return &k;
    return nullptr;
}

// ANSYS APDL: "!" starts a comment; commands are comma-separated. TB opens a table (Lab, MAT,
// NTEMP, NPTS, TBOPT) that TBDATA fills from location STLOC (1-based); MP sets a property.
struct AnsysTable {
    std::string lab, tbopt;
    int npts = 0;
    std::map<int, double> constants;  // location (1-based) → value
};
struct Ansys {
    std::vector<AnsysTable> tables;
    std::map<std::string, double> mp;
    std::optional<double> toffst;
    int widestTbdata = 0;
};
Ansys readAnsys(const std::string& text) {
    Ansys a;
    for (std::string line : lines(text)) {
        line = line.substr(0, line.find('!'));
        if (line.empty()) continue;
        const auto c = split(line, ',');
        const std::string cmd = upper(c[0]);
        if (cmd == "TB") {
            EXPECT_GE(c.size(), 6u) << line;
            EXPECT_EQ(c[2], "1") << line;
            a.tables.push_back({upper(c[1]), upper(c[5]), static_cast<int>(value(c[4])), {}});
        } else if (cmd == "TBDATA") {
            EXPECT_FALSE(a.tables.empty());
            const int start = static_cast<int>(value(c[1]));
            a.widestTbdata = std::max(a.widestTbdata, static_cast<int>(c.size()) - 2);
            EXPECT_LE(c.size() - 2, 6u) << "TBDATA takes at most six constants: " << line;
            for (std::size_t k = 2; k < c.size(); ++k) {
                const int loc = start + static_cast<int>(k) - 2;
                EXPECT_EQ(a.tables.back().constants.count(loc), 0u) << "location written twice: " << line;
                a.tables.back().constants[loc] = value(c[k]);
            }
        } else if (cmd == "MP") {
            EXPECT_EQ(c[2], "1");
            a.mp[upper(c[1])] = value(c[3]);
        } else if (cmd == "TOFFST") {
            a.toffst = value(c[1]);
        } else {
            ADD_FAILURE() << "unknown command " << line;
        }
    }
    return a;
}
const AnsysTable* find(const Ansys& a, const std::string& lab, const std::string& opt) {
    for (const auto& t : a.tables)
        if (t.lab == lab && (opt.empty() || t.tbopt == opt)) return &t;
    return nullptr;
}

// LS-DYNA keyword format: "$" starts a comment, "*" a keyword; cards in free format (commas).
struct DynaKeyword {
    std::string name;
    std::vector<std::vector<double>> cards;
};
std::vector<DynaKeyword> readDyna(const std::string& text) {
    std::vector<DynaKeyword> out;
    for (const std::string& line : lines(text)) {
        if (line.empty() || line[0] == '$') continue;
        if (line[0] == '*') {
            out.push_back({upper(line.substr(1)), {}});
            continue;
        }
        EXPECT_FALSE(out.empty());
        std::vector<double> card;
        for (const auto& cell : split(line, ',')) card.push_back(value(cell));
        EXPECT_LE(card.size(), 8u) << line;  // eight fields to a card
        out.back().cards.push_back(card);
    }
    return out;
}

struct Case {
    const char* file;
    kv::Shift shift;
    // A model × shift of the catalogue; empty: the sigmoid under `shift`.
    const char* model = "sigmoid";
    const char* shiftKey = "";
};
const Case kCases[] = {
    {"fit_example.csv", kv::Shift::arrhenius()},
    {"fit_example_si.csv", kv::Shift::arrhenius()},
    {"fit_example_si.csv", kv::Shift::wlf(19.0, 92.0)},
    {"fit_example.csv", kv::Shift::wlfFitted(19.0, 92.0)},
    // Catalogue fits: the cards take the fitted constants of its Arrhenius and WLF, not those
    // of the (unused) shift of the input.
    {"fit_example.csv", kv::Shift::wlf(19.0, 92.0), "glsigmoid", "arrhenius"},
    {"fit_example_si.csv", kv::Shift::arrhenius(), "cam", "wlf"},
};

kv::Solution solveFixture(const Case& c) {
    const fixtures::InputFile f = fixtures::readInput(c.file);
    kv::SolveInput in;
    in.data = f.data;
    in.units = f.si ? kv::Units::SI : kv::Units::US;
    in.tref = f.tref;
    in.shift = c.shift;
    in.model = c.model;
    in.shiftKey = c.shiftKey;
    return kv::solve(in);
}

// The temperatures a pavement model runs at: the solve's tested and design ones.
std::vector<double> temperaturesOf(const kv::CardShift& sh) {
    std::vector<double> t;
    for (const auto& f : sh.factors) t.push_back(f.temperature);
    return t;
}

TEST(Cards, EveryConstantOfEachCardReadsBack) {
    for (const Case& c : kCases)
        for (std::optional<double> nu : {std::optional<double>(), std::optional<double>(0.35)}) {
            const kv::Solution s = solveFixture(c);
            const kv::Units u = s.input.units;
            const kv::PronySeries p = kv::fitProny(s, {5, 0.0, false});
            const kv::CardOptions opt{kv::shiftForCard(s), nu};
            SCOPED_TRACE(std::string(c.file) + (nu ? " with nu" : ""));

            const auto abaqus = readAbaqus(kv::abaqusBlock(p, u, opt));
            const AbaqusKeyword* visco = find(abaqus, "VISCOELASTIC");
            ASSERT_TRUE(visco);
            EXPECT_EQ(visco->params.at("TIME"), "PRONY");
            ASSERT_EQ(visco->rows.size(), p.terms.size());
            for (std::size_t i = 0; i < p.terms.size(); ++i)
                EXPECT_EQ(visco->rows[i], (std::vector<double>{p.terms[i].g, p.terms[i].g, p.terms[i].tau}));
            const AbaqusKeyword* elastic = find(abaqus, "ELASTIC");
            EXPECT_EQ(elastic != nullptr, nu.has_value());
            if (elastic) {
                EXPECT_EQ(elastic->params.at("MODULI"), "INSTANTANEOUS");
                EXPECT_EQ(elastic->rows, (std::vector<std::vector<double>>{{p.E0, *nu}}));
            }

            const Ansys ansys = readAnsys(kv::ansysBlock(p, u, opt));
            EXPECT_EQ(ansys.widestTbdata, 3);  // as ANSYS writes its own files
            for (const char* kind : {"SHEAR", "BULK"}) {
                const AnsysTable* t = find(ansys, "PRONY", kind);
                ASSERT_TRUE(t) << kind;
                ASSERT_EQ(t->npts, static_cast<int>(p.terms.size()));
                ASSERT_EQ(t->constants.size(), 2 * p.terms.size());
                for (std::size_t i = 0; i < p.terms.size(); ++i) {
                    EXPECT_EQ(t->constants.at(static_cast<int>(2 * i + 1)), p.terms[i].g);
                    EXPECT_EQ(t->constants.at(static_cast<int>(2 * i + 2)), p.terms[i].tau);
                }
            }
            if (nu) {
                EXPECT_EQ(ansys.mp.at("EX"), p.E0);
                EXPECT_EQ(ansys.mp.at("PRXY"), *nu);
            } else {
                EXPECT_TRUE(ansys.mp.empty());
            }

            if (!nu) {
                EXPECT_THROW(kv::lsdynaBlock(p, u, opt), kv::ComputationError);
                continue;
            }
            const auto dyna = readDyna(kv::lsdynaBlock(p, u, opt));
            ASSERT_EQ(dyna.size(), 1u);
            EXPECT_EQ(dyna[0].name, "MAT_GENERAL_VISCOELASTIC");
            const auto& cards = dyna[0].cards;
            ASSERT_EQ(cards.size(), 3 + p.terms.size());
            EXPECT_EQ(cards[0][2], kv::bulkFromYoung(p.E0, *nu));
            EXPECT_EQ(cards[1], std::vector<double>(8, 0.0));  // Prony terms from the cards below
            EXPECT_EQ(cards[2], (std::vector<double>{kv::shearFromYoung(p.Einf, *nu), 0.0,
                                                     kv::bulkFromYoung(p.Einf, *nu), 0.0}));
            for (std::size_t i = 0; i < p.terms.size(); ++i) {
                const double beta = 1.0 / p.terms[i].tau;
                EXPECT_EQ(cards[3 + i], (std::vector<double>{kv::shearFromYoung(p.terms[i].E, *nu), beta,
                                                             kv::bulkFromYoung(p.terms[i].E, *nu), beta}));
            }
        }
}

TEST(Cards, ShiftConstantsGiveTheSolutionsShiftThroughEachProgramsFormula) {
    for (const Case& c : kCases) {
        const kv::Solution s = solveFixture(c);
        SCOPED_TRACE(c.file);
        const kv::PronySeries p = kv::fitProny(s, {5, 0.0, false});
        const kv::CardShift sh = kv::shiftForCard(s);
        const kv::CardOptions opt{sh, 0.3};
        ASSERT_NE(sh.form, kv::CardShift::Form::Table);
        const bool wlf = sh.form == kv::CardShift::Form::WLF;
        EXPECT_EQ(wlf, std::string(c.shiftKey).empty() ? c.shift.method != kv::ShiftMethod::Arrhenius
                                                        : std::string(c.shiftKey) == "wlf");
        const double tol = 1e-11;

        // Abaqus: A is aT; WLF in log10, Arrhenius in ln with the absolute zero given apart.
        const auto abaqus = readAbaqus(kv::abaqusBlock(p, s.input.units, opt));
        const AbaqusKeyword* trs = find(abaqus, "TRS");
        ASSERT_TRUE(trs);
        ASSERT_EQ(trs->rows.size(), 1u);
        const auto& r = trs->rows[0];
        EXPECT_EQ(r[0], s.input.tref);
        if (wlf) {
            EXPECT_EQ(trs->params.at("DEFINITION"), "WLF");
            for (double T : temperaturesOf(sh))
                EXPECT_NEAR(-r[1] * (T - r[0]) / (r[2] + T - r[0]), kv::logShiftAt(s, T), tol) << T;
        } else {
            EXPECT_EQ(trs->params.at("DEFINITION"), "ARRHENIUS");
            const AbaqusKeyword* zero = find(abaqus, "PHYSICAL CONSTANTS");
            ASSERT_TRUE(zero);
            const double tz = value(zero->params.at("ABSOLUTE ZERO"));
            for (double T : temperaturesOf(sh))
                EXPECT_NEAR((r[1] / r[2]) * (1.0 / (T - tz) - 1.0 / (r[0] - tz)) / std::log(10.0),
                            kv::logShiftAt(s, T), tol)
                    << T;
        }

        // ANSYS: A = 1/aT; TN in absolute temperature T + TOFFST.
        const Ansys ansys = readAnsys(kv::ansysBlock(p, s.input.units, opt));
        const AnsysTable* shift = find(ansys, "SHIFT", "");
        ASSERT_TRUE(shift);
        const auto& k = shift->constants;
        EXPECT_EQ(k.at(1), s.input.tref);
        EXPECT_EQ(shift->tbopt, wlf ? "WLF" : "TN");
        EXPECT_EQ(shift->npts, static_cast<int>(k.size()));
        for (double T : temperaturesOf(sh)) {
            const double logA = wlf ? k.at(2) * (T - k.at(1)) / (k.at(3) + T - k.at(1))
                                    : k.at(2) * (1.0 / (k.at(1) + *ansys.toffst) - 1.0 / (T + *ansys.toffst)) /
                                          std::log(10.0);
            EXPECT_NEAR(-logA, kv::logShiftAt(s, T), tol) << T;
        }

        // LS-DYNA: WLF in TREF, A, B with the natural exponent; no Arrhenius form is written.
        const auto card = readDyna(kv::lsdynaBlock(p, s.input.units, opt))[0].cards[0];
        if (wlf) {
            for (double T : temperaturesOf(sh))
                EXPECT_NEAR(-card[6] * (T - card[5]) / (card[7] + T - card[5]) / std::log(10.0),
                            kv::logShiftAt(s, T), tol)
                    << T;
        } else {
            EXPECT_EQ(std::vector<double>(card.begin() + 5, card.end()), std::vector<double>(3, 0.0));
        }
    }
}

// A series by hand, with a dead term: E0 = 1000, E∞ = 25.
kv::PronySeries smallSeries() {
    kv::PronySeries p;
    p.Einf = 25.0;
    p.E0 = 1000.0;
    p.terms = {{0.001, 600.0, 0.6}, {0.01, 0.0, 0.0}, {0.1, 250.0, 0.25}, {1.0, 125.0, 0.125}};
    return p;
}

TEST(Cards, ACatalogueShiftWithoutAFormInTheProgramsIsGivenByItsFactors) {
    for (const char* key : {"poly2", "loglinear", "kaelble", "free"}) {
        const kv::Solution s = solveFixture({"fit_example.csv", kv::Shift::arrhenius(), "sigmoid", key});
        const kv::CardShift sh = kv::shiftForCard(s);
        EXPECT_EQ(sh.form, kv::CardShift::Form::Table) << key;
        ASSERT_FALSE(sh.factors.empty()) << key;
        for (const auto& f : sh.factors) EXPECT_EQ(f.logAT, kv::logShiftAt(s, f.temperature)) << key;
    }
}

TEST(Cards, WithoutAClosedFormTheShiftFactorsAreCommentsAndNoKeyword) {
    kv::CardShift sh;  // as a shift from the catalogue without a form in these programs
    sh.form = kv::CardShift::Form::Table;
    sh.units = kv::Units::SI;
    sh.tref = 21.1;
    sh.factors = {{-10.0, 3.25, true}, {21.1, 0.0, true}, {54.4, -2.5, false}};
    const kv::CardOptions opt{sh, 0.3};
    const kv::PronySeries p = smallSeries();
    const std::string abaqus = kv::abaqusBlock(p, kv::Units::SI, opt);
    const std::string ansys = kv::ansysBlock(p, kv::Units::SI, opt);
    const std::string dyna = kv::lsdynaBlock(p, kv::Units::SI, opt);
    EXPECT_EQ(find(readAbaqus(abaqus), "TRS"), nullptr);
    EXPECT_EQ(find(readAnsys(ansys), "SHIFT", ""), nullptr);
    EXPECT_EQ(readDyna(dyna)[0].cards[0][6], 0.0);
    for (const auto& [text, mark] : {std::pair{abaqus, "** "}, {ansys, "! "}, {dyna, "$ "}}) {
        EXPECT_NE(text.find(std::string(mark) + "T(C), log10 aT (Tref 21.1)\n"), std::string::npos) << text;
        for (const auto& f : sh.factors)
            EXPECT_NE(text.find(mark + kv::formatReal(f.temperature) + ", " + kv::formatReal(f.logAT) + "\n"),
                      std::string::npos)
                << text;
        EXPECT_NE(text.find("has no form for this shift function"), std::string::npos) << text;
    }
}

TEST(Cards, ZeroTermsAreNeverWritten) {
    const kv::PronySeries p = smallSeries();
    const kv::CardOptions opt{std::nullopt, 0.25};
    EXPECT_EQ(find(readAbaqus(kv::abaqusBlock(p, kv::Units::US, opt)), "VISCOELASTIC")->rows.size(), 3u);
    for (const char* kind : {"SHEAR", "BULK"})
        EXPECT_EQ(find(readAnsys(kv::ansysBlock(p, kv::Units::US, opt)), "PRONY", kind)->npts, 3);
    EXPECT_EQ(readDyna(kv::lsdynaBlock(p, kv::Units::US, opt))[0].cards.size(), 2u + 1u + 3u);
    EXPECT_EQ(kv::pronyCsv(p, kv::Units::US).find(",0,"), std::string::npos);
    // Every fit of the example: the default grid, fixed counts, both targets.
    const kv::Solution s = fixtures::solveFile("fit_example.csv", kv::Shift::arrhenius());
    for (const kv::PronyOptions& o : {kv::PronyOptions{}, kv::PronyOptions{0, 0.0, true}, kv::PronyOptions{7},
                                      kv::PronyOptions{0, 0.05}, kv::PronyOptions{30}})
        for (const auto& t : kv::fitProny(s, o).terms) EXPECT_GT(t.E, 0.0) << o.terms;
}

TEST(Cards, PoissonsRatioGivesShearAndBulkModuli) {
    // ν = 0.25: G = E/2.5 and K = E/1.5; E0 = 1000, E∞ = 25, Eᵢ = 600, 250, 125 (by hand).
    const kv::CardOptions opt{std::nullopt, 0.25};
    const auto cards = readDyna(kv::lsdynaBlock(smallSeries(), kv::Units::SI, opt))[0].cards;
    EXPECT_DOUBLE_EQ(cards[0][2], 1000.0 / 1.5);
    EXPECT_DOUBLE_EQ(cards[2][0], 10.0);
    EXPECT_DOUBLE_EQ(cards[2][2], 25.0 / 1.5);
    const double G[] = {240.0, 100.0, 50.0}, K[] = {400.0, 500.0 / 3.0, 250.0 / 3.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(cards[3 + i][0], G[i]);
        EXPECT_DOUBLE_EQ(cards[3 + i][2], K[i]);
    }
    const std::string abaqus = kv::abaqusBlock(smallSeries(), kv::Units::SI, opt);
    EXPECT_NE(abaqus.find("** G0 = 400.0 MPa, K0 = 666.6666666666666 MPa, G_inf = 10.0 MPa"), std::string::npos)
        << abaqus;
    for (double bad : {-1.0, 0.5, 0.7, std::nan("")}) EXPECT_FALSE(kv::validPoisson(bad)) << bad;
    EXPECT_TRUE(kv::validPoisson(0.0));
}

TEST(Cards, LsDynaTakesFiveTermsBesidesTheLongTermModulus) {
    const kv::Solution s = fixtures::solveFile("fit_example.csv", kv::Shift::arrhenius());
    const kv::CardOptions opt{std::nullopt, 0.3};
    EXPECT_NO_THROW(kv::lsdynaBlock(kv::fitProny(s, {5}), kv::Units::US, opt));
    EXPECT_THROW(kv::lsdynaBlock(kv::fitProny(s, {9}), kv::Units::US, opt), kv::ComputationError);
}

}  // namespace
