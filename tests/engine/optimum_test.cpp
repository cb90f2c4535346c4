// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares optimum against SciPy's least_squares from many starts (fixtures
// optimum_*.json name the procedure), its Jacobian against differences of the residuals, and
// the properties a fit of the same data must have whatever the row order, Tref or start.

#include "optimum.h"

#include "fixtures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fixtures::num;
using fixtures::readInput;
using fixtures::readJson;

double toK(double fahrenheit) { return (fahrenheit + kv::kRankineOffset) / kv::kRankinePerKelvin; }

kv::Shift shiftOf(const nlohmann::json& j) {
    const std::string m = j["method"];
    if (m == "arrhenius") return kv::Shift::arrhenius();
    if (m == "wlf") return kv::Shift::wlf(j["C1"], j["C2"]);
    return kv::Shift::wlfFitted(j["C1"], j["C2"]);
}

// θ and, under WLFFitted, C1 and C2, in the order of the fixtures' "theta".
std::vector<double> fitted(const kv::OptimumResult& r) {
    std::vector<double> v(r.theta.begin(), r.theta.begin() + 4);
    if (r.shift.method == kv::ShiftMethod::Arrhenius) v.push_back(r.theta[4]);
    if (r.shift.method == kv::ShiftMethod::WLFFitted) v.insert(v.end(), {r.shift.C1, r.shift.C2});
    return v;
}

void expectSameFit(const kv::OptimumResult& a, const kv::OptimumResult& b, const char* what) {
    EXPECT_NEAR(a.S, b.S, 1e-9 * b.S) << what;
    const std::vector<double> x = fitted(a), y = fitted(b);
    for (std::size_t j = 0; j < x.size(); ++j)
        EXPECT_NEAR(x[j], y[j], 1e-6 * std::fabs(y[j])) << what << " [" << j << "]";
}

kv::OptimumResult fitFile(const kv::DataMatrix& d, double tref, const kv::Shift& shift) {
    return kv::fitOptimum(d, tref, shift, kv::fitCurve(d, tref, shift).theta);
}

class ScipyOptimum : public testing::TestWithParam<const char*> {};

TEST_P(ScipyOptimum, MatchesTheLowestOfManyStartsAndIsNeverWorseThanTheReferenceInsideTheBox) {
    const std::string name = GetParam();
    const kv::DataMatrix d = readInput(name + ".csv").data;
    const nlohmann::json want = readJson(name + ".json");
    const kv::Shift shift = shiftOf(want["shift"]);
    const kv::Theta reference = kv::fitCurve(d, 70.0, shift).theta;
    const kv::OptimumResult r = kv::fitOptimum(d, 70.0, shift, reference);

    EXPECT_NEAR(r.S, num(want["S"]), 1e-9 * num(want["S"]));
    const std::vector<double> got = fitted(r);
    ASSERT_EQ(got.size(), want["theta"].size());
    for (std::size_t j = 0; j < got.size(); ++j) {
        const double w = num(want["theta"][j]);
        EXPECT_NEAR(got[j], w, 1e-6 * std::max(1.0, std::fabs(w))) << r.parameters[j];
    }
    EXPECT_EQ(r.atBound, want["at_bound"].get<std::vector<std::string>>());
    EXPECT_TRUE(r.converged);
    EXPECT_LE(r.theta[0], r.theta[1]);
    EXPECT_EQ(r.parameters, kv::fittedParameterNames(shift.method));
    EXPECT_EQ(r.jtjInverse.size() == 0, !r.atBound.empty());

    if (want.contains("reference_S")) {
        // The reference minimiser leaves these data far from their optimum.
        EXPECT_NEAR(kv::sumOfSquares(d, 70.0, shift, reference), num(want["reference_S"]),
                    1e-9 * num(want["reference_S"]));
        if (r.atBound.empty()) {
            EXPECT_LT(r.S, 0.1 * num(want["reference_S"]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ScipyOptimum,
                         testing::Values("optimum_arrhenius", "optimum_wlf_unbounded", "optimum_wlf_fitted"));

TEST(Optimum, TheReferenceStuckAtItsStartEnergyIsLeftForTheOptimumOfTheExampleFile) {
    // The example file's reference fit ends at dEa = 200000.01 J/mol with S = 0.10384; its
    // Arrhenius optimum lies near 180000 J/mol with S = 0.09133.
    const kv::DataMatrix d = readInput("fit_example.csv").data;
    const kv::OptimumResult r = fitFile(d, 70.0, kv::Shift::arrhenius());
    EXPECT_NEAR(r.S, 0.0913315, 1e-6);
    EXPECT_NEAR(r.theta[4], 180007.0, 1.0);
    EXPECT_NEAR(kv::fitArrhenius(d, 70.0).theta[4], 200000.0, 0.1);
}

TEST(Optimum, RowOrderChangesNothing) {
    for (const char* name : {"optimum_arrhenius", "optimum_wlf_fitted", "fit_example"}) {
        const kv::DataMatrix d = readInput(std::string(name) + ".csv").data;
        const kv::Shift shift =
            std::string(name) == "optimum_wlf_fitted" ? kv::Shift::wlfFitted(19, 92) : kv::Shift::arrhenius();
        const kv::OptimumResult base = fitFile(d, 70.0, shift);
        kv::DataMatrix reversed(d.rbegin(), d.rend());
        kv::DataMatrix shuffled = d;
        for (std::size_t i = 0; i < shuffled.size(); ++i)
            std::swap(shuffled[i], shuffled[(7 * i + 3) % shuffled.size()]);
        expectSameFit(fitFile(reversed, 70.0, shift), base, name);
        expectSameFit(fitFile(shuffled, 70.0, shift), base, name);
    }
}

TEST(Optimum, ArrheniusTrefMovesTheCurveAlongTheFrequencyAxisOnly) {
    const kv::DataMatrix d = readInput("optimum_arrhenius.csv").data;
    const kv::OptimumResult at70 = fitFile(d, 70.0, kv::Shift::arrhenius());
    for (double tref : {14.0, 40.0, 104.0}) {
        const kv::OptimumResult r = fitFile(d, tref, kv::Shift::arrhenius());
        EXPECT_NEAR(r.S, at70.S, 1e-9 * at70.S) << tref;
        for (std::size_t j : {0u, 1u, 3u, 4u})
            EXPECT_NEAR(r.theta[j], at70.theta[j], 1e-6 * std::fabs(at70.theta[j]));
        // β + γ log10 ωr stays the same: log10 ωr moves by dEa/19.14714 (1/Tref70 − 1/Tref), K.
        const double shift = at70.theta[4] / kv::kArrheniusDivisor * (1 / toK(tref) - 1 / toK(70.0));
        const double beta = at70.theta[2] + at70.theta[3] * shift;
        EXPECT_NEAR(r.theta[2], beta, 1e-6 * std::max(1.0, std::fabs(beta))) << tref;
    }
}

TEST(Optimum, AMirroredCurveComesBackWithDeltaTheLowerAsymptote) {
    // Under WLF 19/92 the reference fit of the example ends mirrored (γ > 0, "δ" the upper
    // asymptote); the optimum is the same curve the right way round.
    const kv::DataMatrix d = readInput("fit_example.csv").data;
    const kv::Shift wlf = kv::Shift::wlf(19, 92);
    const kv::Theta mirrored = kv::fitCurve(d, 70.0, wlf).theta;
    ASSERT_GT(mirrored[0], mirrored[1]);
    const kv::OptimumResult r = kv::fitOptimum(d, 70.0, wlf, mirrored);
    EXPECT_LT(r.theta[0], r.theta[1]);
    EXPECT_LT(r.theta[3], 0.0);
    EXPECT_LE(r.S, kv::sumOfSquares(d, 70.0, wlf, mirrored));
    EXPECT_NEAR(r.theta[0], mirrored[1], 1e-5);
    EXPECT_NEAR(r.theta[3], -mirrored[3], 1e-5);
}

TEST(Optimum, NoFiniteOptimumHoldsTheAsymptoteAtItsBoundWhateverTheStart) {
    const kv::DataMatrix d = readInput("optimum_wlf_unbounded.csv").data;
    const kv::Shift wlf = kv::Shift::wlf(19, 92);
    const nlohmann::json want = readJson("optimum_wlf_unbounded.json");
    for (const kv::Theta& start :
         {kv::kStartVector, kv::Theta{-300, 7, -5, -0.2, 0}, kv::Theta{7, -300, 5, 0.2, 0}}) {
        const kv::OptimumResult r = kv::fitOptimum(d, 70.0, wlf, start);
        EXPECT_EQ(r.atBound, std::vector<std::string>{"delta"});
        EXPECT_EQ(r.theta[0], kv::kLogModulusLowPsi);
        EXPECT_NEAR(r.S, num(want["S"]), 1e-9 * num(want["S"]));
        EXPECT_EQ(r.jtjInverse.size(), 0);
    }
}

// Residuals r_i = log10 E_measured − log10 E_predicted as the master-curve table has them.
std::vector<double> tableResiduals(const kv::DataMatrix& d, double tref, const kv::Shift& s,
                                   const kv::Theta& th) {
    const kv::MasterCurveTable t = kv::calculoCurvaMaestra(d, tref, th, s);
    const std::vector<double> m = t.column("log(Emed)"), p = t.column("log(Epred)");
    std::vector<double> r(m.size());
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = m[i] - p[i];
    return r;
}

// Fitted parameter j: θ's, or C1 and C2 under WLFFitted.
double& parameter(kv::Theta& th, kv::Shift& s, std::size_t j) {
    if (j < 4 || s.method == kv::ShiftMethod::Arrhenius) return th[j];
    return j == 4 ? s.C1 : s.C2;
}

TEST(Optimum, JacobianMatchesCentralDifferencesOfTheResiduals) {
    const kv::DataMatrix d = readInput("optimum_wlf_fitted.csv").data;
    const kv::Theta theta{3.5, 6.8, -0.7, -0.45, 170000};
    for (const kv::Shift& shift :
         {kv::Shift::arrhenius(), kv::Shift::wlf(19, 92), kv::Shift::wlfFitted(22, 140)}) {
        const Eigen::MatrixXd J = kv::residualJacobian(d, 55.0, shift, theta);
        const std::size_t p = kv::fittedParameterCount(shift.method);
        ASSERT_EQ(J.rows(), static_cast<Eigen::Index>(d.size()));
        ASSERT_EQ(J.cols(), static_cast<Eigen::Index>(p));
        for (std::size_t j = 0; j < p; ++j) {
            auto moved = [&](double h) {
                kv::Theta th = theta;
                kv::Shift s = shift;
                parameter(th, s, j) += h;
                return tableResiduals(d, 55.0, s, th);
            };
            kv::Theta th = theta;
            kv::Shift s = shift;
            const double h = 1e-6 * std::max(1.0, std::fabs(parameter(th, s, j)));
            const std::vector<double> up = moved(h), down = moved(-h);
            const double scale = J.col(static_cast<Eigen::Index>(j)).cwiseAbs().maxCoeff();
            for (std::size_t i = 0; i < d.size(); ++i)
                EXPECT_NEAR(J(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)),
                            (up[i] - down[i]) / (2 * h), 1e-6 * scale)
                    << kv::methodName(shift.method) << " parameter " << j << " row " << i;
        }
        // S is the squared norm of the same residuals.
        const std::vector<double> r = tableResiduals(d, 55.0, shift, theta);
        double S = 0;
        for (double v : r) S += v * v;
        EXPECT_NEAR(kv::sumOfSquares(d, 55.0, shift, theta), S, 1e-12 * S);
    }
}

TEST(Optimum, JtjInverseIsTheInverseOfTheNormalMatrixOrEmptyWhenSingular) {
    const kv::DataMatrix d = readInput("optimum_wlf_fitted.csv").data;
    for (const kv::Shift& shift : {kv::Shift::arrhenius(), kv::Shift::wlfFitted(19, 92)}) {
        const kv::OptimumResult r = fitFile(d, 70.0, shift);
        const Eigen::MatrixXd J = kv::residualJacobian(d, 70.0, r.shift, r.theta);
        ASSERT_EQ(r.jtjInverse.rows(), J.cols());
        const Eigen::MatrixXd I = (J.transpose() * J) * r.jtjInverse;
        EXPECT_LT((I - Eigen::MatrixXd::Identity(J.cols(), J.cols())).cwiseAbs().maxCoeff(), 1e-6);
    }
    // One temperature only: dEa and β move the curve alike, JᵀJ is singular.
    kv::DataMatrix oneTemperature;
    for (const kv::DataRow& row : d)
        if (row[0] == 40) oneTemperature.push_back(row);
    const kv::OptimumResult r = fitFile(oneTemperature, 70.0, kv::Shift::arrhenius());
    EXPECT_EQ(r.jtjInverse.size(), 0);
    EXPECT_TRUE(std::isfinite(r.S));
}

TEST(Optimum, FewerRowsThanParametersStillGiveAFiniteFitInsideTheBox) {
    const kv::DataMatrix d = readInput("fit_rankdef.csv").data;
    const kv::OptimumResult r = fitFile(d, 70.0, kv::Shift::arrhenius());
    EXPECT_LE(r.S, kv::sumOfSquares(d, 70.0, kv::Shift::arrhenius(), kv::fitArrhenius(d, 70.0).theta));
    EXPECT_GE(r.theta[0], kv::kLogModulusLowPsi);
    EXPECT_LE(r.theta[1], kv::kLogModulusHighPsi);
    EXPECT_GE(r.theta[4], 0.0);
}

TEST(Optimum, BadInputIsRefusedNamingTheRow) {
    const kv::DataMatrix good = readInput("fit_example.csv").data;
    const double nan = fixtures::kNaN;
    struct Case {
        std::size_t row, column;
        double value;
        kv::Shift shift;
        const char* message;
    };
    const Case cases[] = {
        {1, 1, 0.0, kv::Shift::arrhenius(), "row 2: the frequency is zero or negative"},
        {4, 2, -3.0, kv::Shift::arrhenius(), "row 5: the modulus is zero or negative"},
        {0, 0, nan, kv::Shift::wlfFitted(19, 92), "row 1: a temperature, frequency or modulus is not finite"},
        {2, 0, -500.0, kv::Shift::arrhenius(), "row 3: the temperature is at or below absolute zero"},
        // C2 = Tref − T of row 7 (40 °F), in K: the WLF shift has its pole on that row.
        {6, 0, 40.0, kv::Shift::wlf(19, toK(70.0) - toK(40.0)), "row 7: the WLF shift divides by zero"},
    };
    for (const Case& c : cases) {
        kv::DataMatrix d = good;
        d[c.row][c.column] = c.value;
        try {
            kv::fitOptimum(d, 70.0, c.shift, kv::kStartVector);
            ADD_FAILURE() << c.message;
        } catch (const kv::ComputationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(kv::fitOptimum({}, 70.0, kv::Shift::arrhenius(), kv::kStartVector), kv::ComputationError);
    EXPECT_THROW(kv::fitOptimum(good, nan, kv::Shift::arrhenius(), kv::kStartVector), kv::ComputationError);
    EXPECT_THROW(kv::fitOptimum(good, 70.0, kv::Shift::wlfFitted(nan, 92), kv::kStartVector),
                 kv::ComputationError);
}

}  // namespace
