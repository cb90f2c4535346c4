// SPDX-License-Identifier: GPL-3.0-or-later
// What a solve shows: no statistic for moduli that do not vary (never a perfect fit), enough
// decimals in the shown parameters to rebuild |E*| within 0.1 %, and the full-precision copy.
#include "clipboard.h"
#include "exports.h"
#include "fixtures.h"
#include "numbers.h"
#include "solve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

kv::SolveInput inputOf(const fixtures::InputFile& file, kv::Shift shift) {
    kv::SolveInput in;
    in.data = file.data;
    in.units = file.si ? kv::Units::SI : kv::Units::US;
    in.tref = file.tref;
    in.shift = shift;
    return in;
}

kv::DataMatrix exampleWithModulus(double ksi) {
    kv::DataMatrix d = fixtures::readInput("fit_example.csv").data;
    for (auto& row : d) row[2] = ksi;
    return d;
}

// ---- statistics of moduli that do not vary

struct ConstantCase {
    const char* name;
    kv::DataMatrix data;
    bool noVariation;
};

std::vector<ConstantCase> constantCases() {
    const kv::DataMatrix example = fixtures::readInput("fit_example.csv").data;
    std::vector<ConstantCase> cases{
        {"every E* 2322.6 ksi", exampleWithModulus(2322.6), true},
        {"every E* 77.7 ksi", exampleWithModulus(77.7), true},
        {"every E* 1000 ksi", exampleWithModulus(1000.0), true},
        {"every E* 0.003 ksi", exampleWithModulus(0.003), true},
        {"one row 30 times", kv::DataMatrix(30, example[0]), true},
    };
    // Every other modulus moved by a relative 1e-12 (a spread under kNoVariationSy, below
    // what ten significant digits hold) or by 1e-9 (log10 spread about 2.2e-10, above it).
    for (double rel : {1e-12, 1e-9}) {
        kv::DataMatrix d = exampleWithModulus(2322.6);
        for (std::size_t i = 0; i < d.size(); i += 2) d[i][2] *= 1.0 + rel;
        cases.push_back({rel < 1e-10 ? "spread 1e-12" : "spread 1e-9", d, rel < 1e-10});
    }
    return cases;
}

TEST(ShownResults, ModuliThatDoNotVaryGetNoStatisticAndFailBothLimits) {
    for (const ConstantCase& c : constantCases()) {
        for (kv::FitMethod fit : {kv::FitMethod::Optimum, kv::FitMethod::Reference}) {
            SCOPED_TRACE(std::string(c.name) + (fit == kv::FitMethod::Reference ? ", reference" : ", optimum"));
            kv::SolveInput in;
            in.data = c.data;
            in.tref = 70.0;
            in.fit = fit;
            const kv::Solution s = kv::solve(in);
            EXPECT_EQ(s.stats.noVariation, c.noVariation);
            if (c.noVariation) {
                EXPECT_TRUE(std::isnan(s.stats.R2));
                EXPECT_TRUE(std::isnan(s.stats.SeSy));
                EXPECT_TRUE(s.flagR2);
                EXPECT_TRUE(s.flagSeSy);
            } else {
                EXPECT_FALSE(std::isnan(s.stats.SeSy));
            }
        }
    }
}

TEST(ShownResults, ResultsFileSaysNoVariationForTheStatistics) {
    kv::SolveInput in;
    in.data = exampleWithModulus(2322.6);
    in.tref = 70.0;
    const kv::Solution s = kv::solve(in);
    kv::ResultsInput r;
    r.method = "Arrhenius";
    r.rowCount = 30;
    const auto p = kv::shownParameters(s);
    std::copy(p.begin(), p.end(), r.shown.begin());
    r.shown[5] = r.shown[6] = "no variation";  // the English window's text: not read
    r.noVariation = true;
    r.curveFrequencies = s.curve.xC;
    r.curveModuli = s.curve.EC;
    r.labFrequencies = s.pointsWr;
    r.labModuli = s.pointsE;
    const std::string file = kv::resultsFile(r);
    EXPECT_NE(file.find("\r\nR2,sin variaci\xC3\xB3n, ,"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\nSe/Sy,sin variaci\xC3\xB3n, ,"), std::string::npos) << file;
    r.noVariation = false;
    EXPECT_THROW(kv::resultsFile(r), std::invalid_argument);
}

// ---- enough decimals

// The data's |E*| (psi) rebuilt from the parameters as shown (δ, max, β, γ, ΔEa with
// kParameterDecimals, or `decimals` for all four sigmoid ones when given; fitted C1 and C2
// with kC1Decimals and kC2Decimals), against the full-precision curve at each data point:
// the largest relative difference.
double largestShownError(const kv::Solution& s, int decimals = -1) {
    kv::Theta shown{};
    for (std::size_t i = 0; i < 5; ++i) {
        const int d = decimals >= 0 && i < 4 ? decimals : kv::kParameterDecimals[i];
        shown[i] = *kv::parseNumber(kv::formatFixed(s.displayed[i], d));
    }
    if (s.input.units == kv::Units::SI)
        for (std::size_t i = 0; i < 2; ++i) shown[i] -= kv::kLogPsiToLogMPa;  // back to log10 psi
    kv::Shift shift = s.shift;
    if (shift.method == kv::ShiftMethod::WLFFitted) {
        shift.C1 = *kv::parseNumber(kv::formatFixed(shift.C1, kv::kC1Decimals));
        shift.C2 = *kv::parseNumber(kv::formatFixed(shift.C2, kv::kC2Decimals));
    }
    const auto rebuilt = kv::calculoCurvaMaestra(s.input.data, s.trefF, shown, shift).column("Epred");
    const auto full = s.table.column("Epred");
    double worst = 0.0;
    for (std::size_t i = 0; i < full.size(); ++i) worst = std::max(worst, std::abs(rebuilt[i] / full[i] - 1.0));
    return worst;
}

struct DigitsCase {
    const char* file;  // tests/engine/fixtures
    kv::Shift shift;
};

// The example file (30 laboratory measurements, 14 to 130 °F, 0.1 to 25 Hz) in US and SI
// units; a synthetic 200-row laboratory-like set (10 to 130 °F, from 0.05 Hz); and the
// fitted-constants WLF set of the optimum tests.
const DigitsCase kDigitsCases[] = {
    {"fit_example.csv", kv::Shift::arrhenius()},
    {"fit_example_si.csv", kv::Shift::arrhenius()},
    {"fit_synthetic_200.csv", kv::Shift::arrhenius()},
    {"fit_example.csv", kv::Shift::wlf(19.0, 92.0)},
    {"optimum_wlf_fitted.csv", kv::Shift::wlfFitted(19.0, 92.0)},
    {"fit_synthetic_200.csv", kv::Shift::wlfFitted(19.0, 92.0)},
};

TEST(ShownResults, ShownParametersRebuildTheModulusWithinAThousandth) {
    for (const DigitsCase& c : kDigitsCases) {
        for (kv::FitMethod fit : {kv::FitMethod::Optimum, kv::FitMethod::Reference}) {
            if (c.shift.method == kv::ShiftMethod::WLFFitted && fit == kv::FitMethod::Reference) continue;
            SCOPED_TRACE(std::string(c.file) + " " + std::string(kv::methodName(c.shift.method)));
            kv::SolveInput in = inputOf(fixtures::readInput(c.file), c.shift);
            in.fit = fit;
            const kv::Solution s = kv::solve(in);
            const double worst = largestShownError(s);
            EXPECT_LT(worst, 1e-3);
            // Two decimals, as shown before, miss it on these data: the measurement can fail.
            if (fit == kv::FitMethod::Optimum)
                std::printf("%s %s: |E*| from shown values within %.2g (two decimals: %.2g)\n", c.file,
                            std::string(kv::methodName(c.shift.method)).c_str(), worst, largestShownError(s, 2));
        }
    }
    const kv::Solution example = kv::solve(inputOf(fixtures::readInput("fit_example.csv"), kv::Shift::arrhenius()));
    EXPECT_GT(largestShownError(example, 2), 1e-2);
}

TEST(ShownResults, CopiedParametersReadBackToTheSameDoubles) {
    for (const DigitsCase& c : kDigitsCases) {
        SCOPED_TRACE(c.file);
        const kv::Solution s = kv::solve(inputOf(fixtures::readInput(c.file), c.shift));
        const std::string text = kv::parametersClipboardText(s);
        const bool wlf = kv::usesWlf(s.shift.method);
        const bool si = s.input.units == kv::Units::SI;
        const std::string level = si ? "log10 MPa" : "log10 psi";
        std::vector<std::array<std::string, 3>> expected{{"delta", "", level}, {"max", "", level},
                                                         {"beta", "", "-"},    {"gamma", "", "-"}};
        const std::vector<double> values{s.displayed[0], s.displayed[1], s.displayed[2], s.displayed[3],
                                         wlf ? s.shift.C1 : s.displayed[4], wlf ? s.shift.C2 : 0.0,
                                         s.input.tref};
        if (wlf) {
            expected.push_back({"C1", "", "-"});
            expected.push_back({"C2", "", "K"});
        } else {
            expected.push_back({"dEa", "", "J/mol"});
        }
        expected.push_back({"Tref", "", si ? "\xC2\xB0" "C" : "\xC2\xB0" "F"});
        const kv::Grid lines = kv::splitClipboardText(text);
        ASSERT_EQ(lines.size(), expected.size()) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 3u) << text;
            EXPECT_EQ(lines[i][0], expected[i][0]);
            EXPECT_EQ(lines[i][2], expected[i][2]);
            const double want = i + 1 == lines.size() ? s.input.tref : values[i];
            EXPECT_EQ(*kv::parseNumber(lines[i][1]), want) << lines[i][0];
        }
    }
}

}  // namespace
