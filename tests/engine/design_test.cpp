// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"

#include "fixtures.h"

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <string>

// Expected numbers: design_example*.ref.json, made by NumPy/SciPy from the same θ (the
// reference fit of the fixture); each file's "source" names how. The reference fit is used so
// θ stays fixed bit for bit whatever the default fit becomes.

namespace {

struct Case {
    const char* input;
    const char* expected;
    kv::Shift shift;
};
const Case kCases[] = {
    {"fit_example.csv", "design_example.ref.json", kv::Shift::arrhenius()},
    {"fit_example_si.csv", "design_example_si_wlf.ref.json", kv::Shift::wlf(19.0, 92.0)},
};

kv::Solution referenceSolve(const char* name, kv::Shift shift) {
    return fixtures::solveFile(name, shift, kv::FitMethod::Reference);
}

std::vector<double> flat(const std::vector<std::vector<double>>& m) {
    std::vector<double> out;
    for (const auto& row : m) out.insert(out.end(), row.begin(), row.end());
    return out;
}

TEST(Design, TableAndShiftFactorsMatchNumPyFromTheSameTheta) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.input);
        const kv::Solution s = referenceSolve(c.input, c.shift);
        const auto want = fixtures::readJson(c.expected);
        ASSERT_EQ(std::vector<double>(s.theta.begin(), s.theta.end()),
                  want["theta"].get<std::vector<double>>());

        const kv::DesignTable t = kv::designTable(s);
        EXPECT_EQ(std::vector<double>(t.temperatures.begin(), t.temperatures.end()),
                  want["temperatures"].get<std::vector<double>>());
        EXPECT_EQ(t.frequencies, want["frequencies"].get<std::vector<double>>());
        nlohmann::json wantModulus = nlohmann::json::array();
        for (const auto& row : want["modulus"])
            for (const auto& v : row) wantModulus.push_back(v);
        fixtures::expectRelative(flat(t.modulus), wantModulus, 1e-12, "modulus");
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(t.logAT[i], fixtures::num(want["log_aT"][i]), 1e-12) << "log aT " << i;

        // Tested temperatures once each, rising, then the design ones; Tref shifts by nothing.
        const auto factors = kv::shiftFactors(s);
        const auto tested = want["tested"].get<std::vector<double>>();
        ASSERT_EQ(factors.size(), tested.size() + 5);
        for (std::size_t i = 0; i < tested.size(); ++i) {
            EXPECT_TRUE(factors[i].tested);
            EXPECT_NEAR(factors[i].temperature, tested[i], 1e-12);
            EXPECT_NEAR(factors[i].logAT, fixtures::num(want["log_aT_tested"][i]), 1e-12);
        }
        EXPECT_FALSE(factors.back().tested);
        EXPECT_EQ(kv::logShiftAt(s, s.input.tref), 0.0);
    }
}

TEST(Design, CovarianceMatchesSciPyLeastSquaresJacobian) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.input);
        const kv::Solution s = referenceSolve(c.input, c.shift);
        const auto want = fixtures::readJson(c.expected);
        const kv::Uncertainty u = kv::uncertainty(s);
        ASSERT_TRUE(u.available) << u.reason;
        EXPECT_EQ(u.dof, want["dof"].get<int>());
        EXPECT_NEAR(u.t, want["t"].get<double>(), 1e-12);
        // SciPy's Jacobian is a 3-point difference quotient: agreement to about 1e-7.
        fixtures::expectRelative(u.standardErrors, want["standard_errors"], 1e-6, "standard errors");
        for (std::size_t k = 0; k < u.values.size(); ++k) {
            EXPECT_NEAR(u.lower[k], u.values[k] - u.t * u.standardErrors[k], 1e-12 * std::fabs(u.values[k]));
            EXPECT_LT(u.lower[k], u.upper[k]);
        }

        const auto f = want["band_frequencies"].get<std::vector<double>>();
        const kv::ConfidenceBand band = kv::confidenceBand(s, u, f);
        ASSERT_EQ(band.frequencies.size(), f.size());
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_NEAR(band.lower[i], want["band"][i][0].get<double>(), 1e-6 * band.lower[i]);
            EXPECT_NEAR(band.upper[i], want["band"][i][1].get<double>(), 1e-6 * band.upper[i]);
            const double center = *kv::modulusAt(s, f[i]);
            EXPECT_LT(band.lower[i], center);
            EXPECT_GT(band.upper[i], center);
        }
    }
}

TEST(Design, CovarianceThatCannotBeFormedIsReportedWithoutNumbers) {
    // One tested temperature, at Tref (70 °F): nothing in the data reaches dEa.
    kv::SolveInput in;
    const double frequencies[] = {25, 10, 5, 1, 0.5, 0.1};
    const double moduli[] = {1013.0, 919.2, 809.0, 527.5, 440.4, 273.5};  // ksi
    for (int i = 0; i < 6; ++i) in.data.push_back({70.0, frequencies[i], moduli[i]});
    in.tref = 70.0;
    in.fit = kv::FitMethod::Reference;
    const kv::Solution flatData = kv::solve(in);
    const kv::Uncertainty u = kv::uncertainty(flatData);
    EXPECT_FALSE(u.available);
    EXPECT_EQ(u.why, kv::Uncertainty::Why::Singular);
    EXPECT_FALSE(u.reason.empty());
    EXPECT_TRUE(u.standardErrors.empty());
    EXPECT_TRUE(kv::confidenceBand(flatData, u, {1.0}).frequencies.empty());

    kv::Solution s = referenceSolve("fit_example.csv", kv::Shift::arrhenius());
    s.input.data.resize(5);  // five points for five parameters: no degree of freedom left
    EXPECT_EQ(kv::uncertainty(s).why, kv::Uncertainty::Why::TooFewData);
}

TEST(Design, StudentQuantileMatchesTables) {
    // scipy.stats.t.ppf(0.975, dof), SciPy 1.10.
    const std::pair<int, double> cases[] = {{1, 12.706204736432095},
                                            {2, 4.302652729911275},
                                            {10, 2.2281388519649385},
                                            {1000, 1.9623390808264074}};
    for (const auto& [dof, t] : cases) EXPECT_NEAR(kv::studentQuantile(0.975, dof), t, 1e-9) << dof;
    EXPECT_NEAR(kv::studentQuantile(0.025, 10), -2.2281388519862744, 1e-9);
}

TEST(Design, DenseCurveSpansTwentyDecadesAndMeetsTheShortCurve) {
    const kv::Solution s = referenceSolve("fit_example_si.csv", kv::Shift::arrhenius());
    const kv::SampledCurve dense = kv::denseCurve(s);
    ASSERT_EQ(dense.xC.size(), 201u);
    // Every tenth point is one of the 21 points of the solve's own curve.
    for (std::size_t k = 0; k < 21; ++k) {
        EXPECT_NEAR(dense.xC[10 * k], s.curve.xC[k], 1e-15 * s.curve.xC[k]);
        EXPECT_NEAR(dense.EC[10 * k], s.curve.EC[k], 1e-12 * s.curve.EC[k]);
    }
}

// ---- Design cells against the data: extrapolation flags and phase angles

// The example's rows at 40, 70 and 100 °F only (Tref 70 °F), so the design temperatures 14 and
// 130 °F lie beyond the coldest and warmest test temperature; the fitted rows' reduced
// frequencies run from 0.1 Hz at 100 °F to 25 Hz at 40 °F (shifted).
kv::SolveInput middleTemperatures() {
    const fixtures::InputFile f = fixtures::readInput("fit_example.csv");
    kv::SolveInput in;
    for (std::size_t i = 0; i < f.data.size(); ++i)
        if (f.data[i][0] >= 40.0 && f.data[i][0] <= 100.0) {
            in.data.push_back(f.data[i]);
            in.phase.push_back(f.raw[i][3]);
        }
    in.tref = 70.0;
    return in;
}

// Expected flags per design temperature (rows 14, 40, 70, 100, 130 °F) and frequency, written
// as 'T' (outside the tested temperatures only), 'f' (outside the reduced frequencies only),
// 'B' (both) or '.' (within both).
struct SpanCase {
    const char* name;
    std::function<void(kv::SolveInput&)> change;
    std::vector<double> frequencies;
    std::array<const char*, 5> expected;
};

std::string flagsOf(const std::vector<kv::Extrapolation>& row) {
    std::string out;
    for (const kv::Extrapolation& e : row) out += e.temperature ? (e.frequency ? 'B' : 'T') : (e.frequency ? 'f' : '.');
    return out;
}

TEST(Design, CellsBeyondTheTestTemperaturesOrTheReducedFrequenciesAreFlagged) {
    // 25 Hz at 40 °F and 0.1 Hz at 100 °F are the data's extreme reduced frequencies: the cells
    // there lie on the edge (inside); 30 Hz at 40 °F and 0.09 Hz at 100 °F just beyond it. At
    // 14 °F a(T) is about 140 times that at 40 °F (under 250 = 25 Hz / 0.1 Hz), so 0.1 Hz there
    // stays inside the span while 25 Hz leaves it; at 130 °F the same the other way.
    const std::vector<double> f{25.0, 0.1, 30.0, 0.09};
    const SpanCase cases[] = {
        {"rows at 40, 70, 100 F", [](kv::SolveInput&) {}, f, {"BTBT", "..f.", "....", "...f", "TBTB"}},
        // The 40 °F series measured at 41.5 °F: 40 °F is within the grouping tolerance
        // (1.5 K = 2.7 °F) of it, so it counts as tested (its 25 Hz now lies beyond the span:
        // a(T) at 40 °F exceeds that of the data's coldest rows) ...
        {"coldest series at 41.5 F",
         [](kv::SolveInput& in) {
             for (auto& r : in.data)
                 if (r[0] == 40.0) r[0] = 41.5;
         },
         f, {"BTBT", "f.f.", "....", "...f", "TBTB"}},
        // ... and without a tolerance it does not.
        {"coldest series at 41.5 F, tolerance 0",
         [](kv::SolveInput& in) {
             in.temperatureToleranceK = 0.0;
             for (auto& r : in.data)
                 if (r[0] == 40.0) r[0] = 41.5;
         },
         f, {"BTBT", "BTBT", "....", "...f", "TBTB"}},
        // An excluded row is no data: without 25 Hz at 40 °F the top of the span is 10 Hz there,
        // which 0.1 Hz at 14 °F now passes too (a(T) there is about 140 times that at 40 °F).
        {"25 Hz at 40 F excluded",
         [](kv::SolveInput& in) {
             in.excluded.assign(in.data.size(), false);
             in.excluded[0] = true;
         },
         f, {"BBBB", "f.f.", "....", "...f", "TBTB"}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        kv::SolveInput in = middleTemperatures();
        c.change(in);
        const kv::Solution s = kv::solve(in);
        const kv::DesignTable t = kv::designTable(s, c.frequencies);
        ASSERT_EQ(t.extrapolated.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(flagsOf(t.extrapolated[i]), c.expected[i]) << t.temperatures[i] << " F";
        EXPECT_TRUE(t.anyExtrapolated());
        // Every output reads the flags from the table's cells: the modulus and phase cells carry them.
        const kv::TableRows moduli = kv::designTableRows(t), phases = kv::designPhaseRows(t);
        for (std::size_t i = 0; i < 5; ++i)
            for (std::size_t j = 0; j < c.frequencies.size(); ++j) {
                EXPECT_EQ(moduli[i + 1][j + 1].outside.any(), t.extrapolated[i][j].any());
                EXPECT_EQ(phases[i + 1][j + 1].outside.any(), t.extrapolated[i][j].any());
                EXPECT_EQ(phases[i + 1][j + 1].kind, kv::TableCell::Kind::Phase);
            }
    }
    // Data at every design temperature and the six design frequencies: the whole table is inside.
    const kv::Solution full = fixtures::solveFile("fit_example.csv", kv::Shift::arrhenius());
    EXPECT_FALSE(kv::designTable(full).anyExtrapolated());
}

// The sigmoid's phase angle is 90° times the slope of log10 |E*| in log10 f at the cell's
// reduced frequency: a central difference of the table's own moduli at f × (1 ± 1e-4) gives it.
TEST(Design, SigmoidPhaseIsNinetyDegreesTimesTheSlopeOfTheTable) {
    const kv::Solution s = fixtures::solveFile("fit_example_si.csv", kv::Shift::wlf(19.0, 92.0));
    constexpr double h = 1e-4;
    for (double f : kv::kDesignFrequencies) {
        const kv::DesignTable t = kv::designTable(s, {f / (1.0 + h), f, f * (1.0 + h)});
        EXPECT_EQ(t.phaseSource, kv::PhaseSource::Slope);
        for (std::size_t i = 0; i < 5; ++i) {
            const double slope = (std::log10(t.modulus[i][2]) - std::log10(t.modulus[i][0])) / (2.0 * std::log10(1.0 + h));
            EXPECT_NEAR(t.phase[i][1], 90.0 * slope, 1e-5) << t.temperatures[i] << " C, " << f << " Hz";
        }
    }
}

// 2S2P1D's phase angle is the argument of its complex modulus, E* = E00 + (E0 − E00) /
// (1 + δ(iωτ0)^−k + (iωτ0)^−h + (iωβτ0)^−1) at ω = 2π f a(T), written out here with
// std::complex from the fitted parameters; its magnitude is the table's modulus.
TEST(Design, TwoS2P1DPhaseIsTheArgumentOfItsComplexModulus) {
    constexpr double kPi = 3.14159265358979323846;
    kv::SolveInput in = middleTemperatures();
    in.model = "2s2p1d";
    in.shiftKey = "wlf";
    const kv::Solution s = kv::solve(in);
    ASSERT_TRUE(s.catalogue);
    const kv::DesignTable t = kv::designTable(s);
    EXPECT_EQ(t.phaseSource, kv::PhaseSource::Model);
    const std::vector<double>& p = s.catalogue->values;  // logE00, logE0, delta, k, h, logtau0, logbeta
    using C = std::complex<double>;
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = 0; j < t.frequencies.size(); ++j) {
            const double omegaTau = 2.0 * kPi * t.frequencies[j] * std::pow(10.0, t.logAT[i] + p[5]);
            const C iwt(0.0, omegaTau);
            const C E = std::pow(10.0, p[0]) + (std::pow(10.0, p[1]) - std::pow(10.0, p[0])) /
                                                    (1.0 + p[2] * std::pow(iwt, -p[3]) + std::pow(iwt, -p[4]) +
                                                     1.0 / (iwt * std::pow(10.0, p[6])));
            EXPECT_NEAR(t.phase[i][j], std::arg(E) * 180.0 / kPi, 1e-8) << i << ", " << j;
            EXPECT_NEAR(t.modulus[i][j], std::abs(E), 1e-9 * std::abs(E)) << i << ", " << j;  // psi
        }
}

}  // namespace
