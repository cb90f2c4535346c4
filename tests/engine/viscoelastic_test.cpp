// SPDX-License-Identifier: GPL-3.0-or-later
// The phase-angle check and the Prony series: the analytic slope against a difference
// quotient, the non-negative least squares against SciPy and its optimality conditions, the
// recovery of a known series, the example data against a NumPy/SciPy computation, and the
// export texts.

#include "nnls.h"
#include "prony_export.h"
#include "viscoelastic.h"

#include "fixtures.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>

namespace {

using fixtures::kNaN;

constexpr double kPi = 3.14159265358979323846;

// The example data's Arrhenius fit (fit_example.ref.json) and its points.
struct Example {
    nlohmann::json ref = fixtures::readJson("fit_example.ref.json");
    nlohmann::json want = fixtures::readJson("prony_example.ref.json");
    kv::Theta theta{};
    std::vector<double> wr, phase;
    Example() {
        for (std::size_t i = 0; i < 5; ++i) theta[i] = ref["theta"][i].get<double>();
        wr = ref["points"]["wr"].get<std::vector<double>>();
        phase = ref["check"]["A"].get<std::vector<double>>();
    }
};

TEST(PhaseAngle, PredictionIsNinetyDegreesTimesTheSlopeOfTheSigmoid) {
    const kv::Theta thetas[] = {
        {4.33, 6.34, -0.80, -0.73, 2e5}, {1.2, 4.5, 0.3, -0.45, 0.0}, {2.0, 3.0, -2.0, -1.6, 0.0}};
    for (const auto& th : thetas)
        for (double logf : {-12.0, -6.0, -1.1, 0.0, 0.7, 3.0, 9.0}) {
            // Central difference of log10 |E*| from the curve's own evaluation, step 1e-5 decades.
            const double h = 1e-5;
            const double slope = (std::log10(kv::datFrec(th, std::pow(10.0, logf + h))) -
                                  std::log10(kv::datFrec(th, std::pow(10.0, logf - h)))) /
                                 (2 * h);
            EXPECT_NEAR(kv::predictedPhase(th, logf), 90.0 * slope, 1e-6) << th[1] << " at " << logf;
        }
    // Far out on either plateau the exponential overflows; the slope must still be a number.
    EXPECT_EQ(kv::sigmoidSlope({4.0, 6.0, 0.0, -1.0, 0.0}, 1000.0), 0.0);
    EXPECT_EQ(kv::sigmoidSlope({4.0, 6.0, 0.0, -1.0, 0.0}, -1000.0), 0.0);
}

TEST(PhaseAngle, ExampleDataAgainstNumPy) {
    const Example ex;
    const kv::PhaseCheck c = kv::phaseCheck(ex.theta, ex.wr, ex.phase);
    fixtures::expectRelative(c.predicted, ex.want["phase_predicted"], 1e-8, "predicted");
    EXPECT_NEAR(c.rms, ex.want["phase_rms"].get<double>(), 1e-8);
    ASSERT_EQ(c.flagged.size(), ex.phase.size());
    int flagged = 0;
    for (std::size_t i = 0; i < c.flagged.size(); ++i) {
        EXPECT_EQ(c.flagged[i], std::fabs(ex.phase[i] - c.predicted[i]) > kv::kPhaseFlagDeg) << i;
        flagged += c.flagged[i];
    }
    EXPECT_EQ(c.flaggedCount, flagged);
    EXPECT_GT(flagged, 0);  // the example's 10 Hz rows at 70 °F sit 7° above the curve
    // The predicted curve runs a decade past the data on each side.
    EXPECT_LE(c.curveWr.front(), 2.5e-6);
    EXPECT_GE(c.curveWr.back(), 3.8e6);
    EXPECT_EQ(c.curveWr.size(), c.curveDelta.size());
}

TEST(PhaseAngle, MissingAnglesAreLeftOutAndBadInputIsRefused) {
    const kv::Theta th{4.33, 6.34, -0.80, -0.73, 2e5};
    const kv::PhaseCheck none = kv::phaseCheck(th, {1.0, 10.0}, {});
    EXPECT_TRUE(none.wr.empty());
    EXPECT_TRUE(std::isnan(none.rms));
    EXPECT_FALSE(none.curveWr.empty());

    const kv::PhaseCheck some = kv::phaseCheck(th, {1.0, 10.0, 100.0}, {kNaN, 20.0, 15.0});
    ASSERT_EQ(some.wr.size(), 2u);
    EXPECT_EQ(some.wr[0], 10.0);

    EXPECT_THROW(kv::phaseCheck(th, {1.0, 10.0}, {20.0}), kv::ComputationError);
    EXPECT_THROW(kv::phaseCheck(th, {0.0, kNaN}, {}), kv::ComputationError);
}

TEST(Nnls, MatchesSciPyWhereTheUnconstrainedSolutionIsNegative) {
    Eigen::MatrixXd A(5, 3);
    A << 1, 2, 0.5, 3, -1, 2, 0.5, 4, -3, 2, 1, 1, 1, 1, 1;
    Eigen::VectorXd b(5);
    b << 2, 1, 3, 2, -1;
    // scipy.optimize.nnls(A, b), SciPy 1.10.1; the unconstrained x3 is -0.594.
    const kv::NnlsResult r = kv::nnls(A, b);
    EXPECT_TRUE(r.converged);
    EXPECT_NEAR(r.x[0], 0.46153846153846134, 1e-13);
    EXPECT_NEAR(r.x[1], 0.6153846153846155, 1e-13);
    EXPECT_EQ(r.x[2], 0.0);
    EXPECT_NEAR(r.residualNorm, 2.1838568563966754, 1e-12);

    // Every entry pushed below zero: the answer is 0.
    Eigen::MatrixXd B(3, 2);
    B << 1, 0, 0, 1, 1, 1;
    EXPECT_EQ(kv::nnls(B, -Eigen::VectorXd::Ones(3)).x, Eigen::VectorXd::Zero(2));
    EXPECT_THROW(kv::nnls(B, Eigen::VectorXd::Ones(2)), std::invalid_argument);
}

TEST(Nnls, MeetsTheOptimalityConditionsOnRandomProblems) {
    // Karush–Kuhn–Tucker: x ≥ 0, the gradient w = Aᵀ(b − Ax) is 0 where x > 0 and ≤ 0 where x = 0.
    std::srand(7);
    for (int trial = 0; trial < 50; ++trial) {
        const Eigen::MatrixXd A = Eigen::MatrixXd::Random(12 + trial % 5, 3 + trial % 8);
        const Eigen::VectorXd b = Eigen::VectorXd::Random(A.rows());
        const kv::NnlsResult r = kv::nnls(A, b);
        ASSERT_TRUE(r.converged) << trial;
        const Eigen::VectorXd w = A.transpose() * (b - A * r.x);
        for (Eigen::Index j = 0; j < A.cols(); ++j) {
            EXPECT_GE(r.x[j], 0.0) << trial;
            if (r.x[j] > 0.0)
                EXPECT_NEAR(w[j], 0.0, 1e-10) << trial << " " << j;
            else
                EXPECT_LE(w[j], 1e-10) << trial << " " << j;
        }
    }
}

// A known series: its storage modulus over three decades past its times on each side.
kv::PronySeries knownSeries() {
    kv::PronySeries p;
    p.Einf = 3000.0;
    const double E[] = {40000, 0, 250000, 900000, 600000, 120000, 0, 15000};
    for (int i = 0; i < 8; ++i) p.terms.push_back({std::pow(10.0, i - 4), E[i], 0.0});
    return p;
}

TEST(Prony, RecoversAKnownSeriesFromItsStorageModulus) {
    const kv::PronySeries known = knownSeries();
    std::vector<double> omega, storage, tau;
    for (double x = -7.0; x <= 7.0 + 1e-9; x += 0.1) {
        omega.push_back(std::pow(10.0, x));
        storage.push_back(kv::pronyStorage(known, omega.back()));
    }
    for (const auto& t : known.terms) tau.push_back(t.tau);
    std::vector<double> loss;
    for (double w : omega) loss.push_back(kv::pronyLoss(known, w));
    // From the storage modulus alone, and from storage and loss together.
    for (const kv::PronySeries& p :
         {kv::fitPronyStorage(omega, storage, tau), kv::fitPronyComponents(omega, storage, loss, tau)}) {
    // The two terms of modulus 0 are left out.
    ASSERT_EQ(p.terms.size(), known.terms.size() - 2);
    EXPECT_NEAR(p.Einf, known.Einf, 1e-6 * 1.93e6);
    for (const kv::PronyTerm& t : p.terms) {
        const auto k = std::find_if(known.terms.begin(), known.terms.end(),
                                    [&](const kv::PronyTerm& x) { return x.tau == t.tau; });
        ASSERT_NE(k, known.terms.end());
        EXPECT_NEAR(t.E, k->E, 1e-6 * 1.93e6) << t.tau;
        EXPECT_GT(t.E, 0.0);
    }
    for (double w : omega)
        EXPECT_NEAR(kv::pronyModulus(p, w), kv::pronyModulus(known, w), 1e-8 * kv::pronyModulus(known, w))
            << w;
    EXPECT_NEAR(p.E0, 1928000.0, 1e-3);
    EXPECT_NEAR(p.terms[2].g, 900000.0 / 1928000.0, 1e-9);
    // E(t) from E0 down to E∞.
    EXPECT_NEAR(p.Et.front(), kv::pronyRelaxation(p, 1e-5), 1e-9);
    EXPECT_GT(p.Et.front(), 0.95 * p.E0);
    EXPECT_LT(p.Et.back(), 1.01 * p.Einf);
    }
}

TEST(Prony, ExampleMasterCurveAgainstSciPy) {
    const Example ex;
    const kv::PronySeries p = kv::fitProny(ex.theta, ex.wr);
    // SciPy's terms fitted to 0 are left out of the series.
    std::vector<double> tau, E;
    for (std::size_t i = 0; i < ex.want["E"].size(); ++i)
        if (ex.want["E"][i].get<double>() > 0.0)
            tau.push_back(ex.want["tau"][i].get<double>()), E.push_back(ex.want["E"][i].get<double>());
    ASSERT_LT(tau.size(), ex.want["tau"].size());
    ASSERT_EQ(p.terms.size(), tau.size());
    // Both solve the same well-posed problem; SciPy's nnls and ours differ only in rounding.
    const double tol = 1e-7 * p.E0;
    EXPECT_NEAR(p.Einf, ex.want["E_inf"].get<double>(), tol);
    for (std::size_t i = 0; i < tau.size(); ++i) {
        EXPECT_NEAR(p.terms[i].tau, tau[i], 1e-14 * tau[i]);  // 10^k: a C library's pow may miss by ulps
        EXPECT_NEAR(p.terms[i].E, E[i], tol) << i;
        EXPECT_GE(p.terms[i].E, 0.0) << i;
    }
    EXPECT_NEAR(p.maxRelDiff, ex.want["max_rel_diff"].get<double>(), 1e-7);
    // The series stays within 4 % of the curve, and E∞ lands near the curve's lower plateau
    // 10^4.33 psi = 21.4 ksi.
    EXPECT_LT(p.maxRelDiff, 0.04);
    EXPECT_GT(p.Einf, 0.8 * std::pow(10.0, ex.theta[0]));
    EXPECT_EQ(p.spanLo, 2.5177457474387365e-05);
}

TEST(Prony, RefusesCurvesWithoutAStorageModulusAndDataWithoutFrequencies) {
    // 10 decades of modulus over a few decades of frequency: slope above 1, δ above 90°.
    EXPECT_THROW(kv::fitProny(kv::Theta{0.0, 10.0, 0.0, -10.0, 0.0}, {0.1, 1.0, 10.0}), kv::ComputationError);
    EXPECT_THROW(kv::fitProny(kv::Theta{4.33, 6.34, -0.8, -0.73, 0.0}, {-1.0, 0.0}), kv::ComputationError);
    EXPECT_THROW(kv::fitPronyStorage({1.0, 2.0}, {1.0}, {1.0}), kv::ComputationError);
    EXPECT_THROW(kv::fitPronyStorage({1.0}, {-5.0}, {1.0}), kv::ComputationError);
    // One point: a span of no width still gives a series.
    const kv::PronySeries one = kv::fitProny(kv::Theta{4.33, 6.34, -0.8, -0.73, 0.0}, {10.0});
    EXPECT_LE(one.terms.size(), 4u);
    EXPECT_LT(one.maxRelDiff, 0.05);
}

kv::PronySeries smallSeries(double Einf) {
    kv::PronySeries p;
    p.Einf = Einf;
    p.terms = {{0.001, 600.0, 0.0}, {0.01, 0.0, 0.0}, {0.1, 250.0, 0.0}, {1.0, 125.0, 0.0}};
    p.E0 = Einf + 975.0;
    for (auto& t : p.terms) t.g = t.E / p.E0;
    return p;
}

TEST(PronyExport, CsvAbaqusAndAnsysTexts) {
    // The term of modulus 0 is written nowhere.
    const kv::PronySeries p = smallSeries(25.0);
    EXPECT_EQ(kv::pronyCsv(p, kv::Units::SI),
              "term,tau(s),E(MPa),g\r\n"
              "1,0.001,600,0.6\r\n"  // whole moduli: an integer column, as in every CSV written
              "2,0.1,250,0.25\r\n"
              "3,1.0,125,0.125\r\n"
              "E_inf,,25,0.025\r\n"
              "E0,,1000,1.0\r\n");
    EXPECT_EQ(kv::abaqusBlock(p, kv::Units::US),
              "** Prony series of the relaxation modulus from the Korvel-Vistrel master curve\n"
              "** E0 = 1000.0 psi (instantaneous), E_inf = 25.0 psi (long-term); tau in s\n"
              "** 3 terms; largest relative |E*| difference over the data 0.0\n"
              "** Give E0 under *Elastic, moduli=INSTANTANEOUS; k_i = g_i\n"
              "*Viscoelastic, time=PRONY\n"
              "0.6, 0.6, 0.001\n"
              "0.25, 0.25, 0.1\n"
              "0.125, 0.125, 1.0\n");
    // Three constants to a TBDATA line, as ANSYS writes them.
    EXPECT_EQ(kv::ansysBlock(p, kv::Units::SI),
              "! Prony series of the relaxation modulus from the Korvel-Vistrel master curve\n"
              "! E0 = 1000.0 MPa (instantaneous), E_inf = 25.0 MPa (long-term); tau in s\n"
              "! 3 terms; largest relative |E*| difference over the data 0.0\n"
              "! Material 1; give E0 as its elastic modulus (MP,EX); bulk terms equal to the shear terms\n"
              "TB,PRONY,1,,3,SHEAR\n"
              "TBDATA,1,0.6,0.001,0.25\n"
              "TBDATA,4,0.1,0.125,1.0\n"
              "TB,PRONY,1,,3,BULK\n"
              "TBDATA,1,0.6,0.001,0.25\n"
              "TBDATA,4,0.1,0.125,1.0\n");
}

TEST(PronyExport, ASeriesWithoutLongTermModulusIsFlagged) {
    const kv::PronySeries p = smallSeries(0.0);
    for (const std::string& text : {kv::abaqusBlock(p, kv::Units::US), kv::ansysBlock(p, kv::Units::US)})
        EXPECT_NE(text.find("Warning: E_inf is 0"), std::string::npos) << text;
    EXPECT_EQ(kv::abaqusBlock(smallSeries(25.0), kv::Units::US).find("Warning"), std::string::npos);
}

TEST(PronyTerms, TheSearchFindsTheFewestTermsABruteForceScanFinds) {
    const Example ex;
    // Every count's error, once.
    std::vector<double> err{0.0};
    std::vector<std::size_t> count{0};
    for (int n = 1; n <= kv::kMaxPronyTerms; ++n) {
        const kv::PronySeries p = kv::fitProny(ex.theta, ex.wr, {n});
        err.push_back(p.maxRelDiff);
        count.push_back(p.terms.size());
        EXPECT_LE(p.terms.size(), static_cast<std::size_t>(n));
    }
    for (double target : {0.3, 0.1, 0.05, 0.03, 0.01, 1e-9}) {
        const kv::PronySeries p = kv::fitProny(ex.theta, ex.wr, {0, target});
        std::size_t want = 0;
        for (std::size_t n = 1; n < err.size() && want == 0; ++n)
            if (err[n] < target) want = n;
        SCOPED_TRACE(target);
        EXPECT_EQ(p.targetError, target);
        if (want == 0) {  // unreachable: the best of all counts, said so
            EXPECT_FALSE(p.targetReached);
            EXPECT_EQ(p.maxRelDiff, *std::min_element(err.begin() + 1, err.end()));
        } else {
            EXPECT_TRUE(p.targetReached);
            EXPECT_EQ(p.maxRelDiff, err[want]);
            EXPECT_EQ(p.terms.size(), count[want]);
            EXPECT_LT(p.maxRelDiff, target);
        }
    }
    // Fewer terms than the default grid for the default grid's error.
    const kv::PronySeries full = kv::fitProny(ex.theta, ex.wr);
    EXPECT_LT(kv::fitProny(ex.theta, ex.wr, {0, full.maxRelDiff}).terms.size(), full.terms.size());
    EXPECT_THROW(kv::fitProny(ex.theta, ex.wr, {3, 0.05}), kv::ComputationError);
    EXPECT_THROW(kv::fitProny(ex.theta, ex.wr, {kv::kMaxPronyTerms + 1}), kv::ComputationError);
}

TEST(PronyTerms, FittingStorageAndLossTogetherReportsBothErrors) {
    const Example ex;
    const kv::PronySeries storage = kv::fitProny(ex.theta, ex.wr);
    const kv::PronySeries both = kv::fitProny(ex.theta, ex.wr, {0, 0.0, true});
    EXPECT_TRUE(both.fitComponents);
    EXPECT_FALSE(storage.fitComponents);
    for (const auto* p : {&storage, &both}) {
        EXPECT_GT(p->maxRelStorage, 0.0);
        EXPECT_GT(p->maxRelLoss, 0.0);
        EXPECT_LT(p->maxRelDiff, 0.06);
    }
    // Fitted to it, the loss modulus comes closer than when left out of the fit.
    EXPECT_LT(both.maxRelLoss, storage.maxRelLoss);
}

TEST(Compliance, MatchesATimeDomainInterconversionWithSciPy) {
    // compliance_example.ref.json: D(t) of the example's series by a numerical solution of the
    // creep equation in the time domain (compliance_example.py, SciPy 1.10), piecewise linear at
    // 160 points per decade: good to about 1e-5 relative.
    const nlohmann::json want = fixtures::readJson("compliance_example.ref.json");
    kv::PronySeries p;
    p.Einf = want["E_inf"].get<double>();
    p.E0 = p.Einf;
    for (std::size_t i = 0; i < want["tau"].size(); ++i) {
        p.terms.push_back({want["tau"][i].get<double>(), want["E"][i].get<double>(), 0.0});
        p.E0 += p.terms.back().E;
    }
    const kv::CreepCompliance c = kv::creepCompliance(p);
    ASSERT_EQ(c.terms.size(), p.terms.size());
    EXPECT_EQ(c.D0, 1.0 / p.E0);
    EXPECT_EQ(c.Dinf, 1.0 / p.Einf);
    double sum = c.D0;
    for (const auto& t : c.terms) {
        sum += t.D;
        EXPECT_GT(t.D, 0.0);
    }
    EXPECT_NEAR(sum, c.Dinf, 1e-10 * c.Dinf);  // D(∞) = 1/E∞
    for (std::size_t i = 0; i < want["t"].size(); ++i) {
        const double t = want["t"][i].get<double>(), d = want["D"][i].get<double>();
        EXPECT_NEAR(kv::complianceAt(c, t), d, 1e-4 * d) << t;
    }
    // Retardation times interleave the relaxation times, each beyond its own.
    for (std::size_t i = 0; i < c.terms.size(); ++i) EXPECT_GT(c.terms[i].tau, p.terms[i].tau);
}

TEST(Compliance, OneTermSolidAndFluidAgreeWithTheirClosedForms) {
    // Standard solid E(t) = 400 + 600 e^(−t/2): λ = τ E0/E∞ = 5 s, D1 = 1/400 − 1/1000.
    kv::PronySeries solid;
    solid.Einf = 400.0;
    solid.E0 = 1000.0;
    solid.terms = {{2.0, 600.0, 0.6}};
    const kv::CreepCompliance s = kv::creepCompliance(solid);
    ASSERT_EQ(s.terms.size(), 1u);
    EXPECT_NEAR(s.terms[0].tau, 5.0, 1e-13);
    EXPECT_NEAR(s.terms[0].D, 1.0 / 400 - 1.0 / 1000, 1e-16);
    EXPECT_EQ(s.eta, 0.0);
    // Maxwell fluid E(t) = 600 e^(−t/2): D(t) = 1/600 + t/1200, no retardation term.
    kv::PronySeries fluid;
    fluid.E0 = 600.0;
    fluid.terms = {{2.0, 600.0, 1.0}};
    const kv::CreepCompliance f = kv::creepCompliance(fluid);
    EXPECT_TRUE(f.terms.empty());
    EXPECT_EQ(f.eta, 1200.0);
    EXPECT_NEAR(kv::complianceAt(f, 30.0), 1.0 / 600 + 30.0 / 1200, 1e-15);
    EXPECT_THROW(kv::creepCompliance(kv::PronySeries{}), kv::ComputationError);
}

}  // namespace
