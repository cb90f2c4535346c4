// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"

#include "fixtures.h"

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

}  // namespace
