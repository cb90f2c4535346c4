// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of models and shift functions: every entry's analytic Jacobian against central
// differences, the generalized sigmoid at λ = 1 against the standard sigmoid's optimum, free
// shifts anchored at Tref, and the fits and the AICc ranking against SciPy's least_squares
// (fixtures catalogue_*.json, made by tests/engine/fixtures/catalogue_scipy.py).

#include "catalogue.h"
#include "catalogue_fit.h"
#include "optimum.h"

#include "fixtures.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using fixtures::readInput;

kv::FitData exampleData(double trefF = 70.0) {
    const auto in = readInput("fit_example.csv");
    std::vector<double> phase;
    for (const auto& r : in.raw) phase.push_back(r[3]);
    return kv::prepareFitData(in.data, phase, trefF);
}

// A parameter vector inside every box, away from the bounds, for derivative checks.
std::vector<double> probePoint(const kv::FitData& d, const kv::ModelEntry& m, const kv::ShiftEntry& s) {
    std::vector<double> x(d.rows());
    const auto sp = s.starts(d).front();
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = d.logf[i] + s.logAT(d, sp.data(), d.TK[i], d.testOf[i], nullptr);
    auto p = m.starts(d, x).front();
    // Off the special value λ = 1 and off the starts' round numbers.
    for (double& v : p) v *= 1.037;
    for (double v : sp) p.push_back(v * 0.93);
    return p;
}

// ∂r/∂p of the catalogue problem against (r(p + h) − r(p − h))/2h, residual by residual, for
// every model × shift function (the model's and the shift's derivatives and their chain).
TEST(Catalogue, AnalyticJacobianMatchesCentralDifferencesForEveryModelAndShift) {
    const kv::FitData d = exampleData(40.0);  // Tref between tested temperatures: free shifts interpolate
    for (const auto& m : kv::models()) {
        for (const auto& s : kv::shifts()) {
            const auto p = probePoint(d, m, s);
            auto specs = m.parameters(d);
            const std::size_t mp = specs.size();
            for (const auto& spec : s.parameters(d)) specs.push_back(spec);
            std::vector<double> dm(mp), ds(p.size() - mp);
            for (std::size_t i = 0; i < d.rows(); ++i) {
                // The residual's model value with its derivatives in every parameter.
                auto value = [&](const std::vector<double>& q, std::vector<double>* grad,
                                 double (*f)(const double*, double, double*, double*)) {
                    const double x = d.logf[i] + s.logAT(d, q.data() + mp, d.TK[i], d.testOf[i], grad ? ds.data() : nullptr);
                    double dx = 0.0;
                    const double v = f(q.data(), x, grad ? dm.data() : nullptr, &dx);
                    if (grad) {
                        grad->assign(dm.begin(), dm.end());
                        for (double g : ds) grad->push_back(dx * g);
                    }
                    return v;
                };
                for (auto f : {m.logModulus, m.phase}) {
                    if (!f) continue;
                    std::vector<double> grad;
                    value(p, &grad, f);
                    for (std::size_t j = 0; j < p.size(); ++j) {
                        const double h = 1e-6 * std::max(specs[j].scale, std::fabs(p[j]));  // of the parameter's size
                        auto up = p, down = p;
                        up[j] += h;
                        down[j] -= h;
                        const double numeric = (value(up, nullptr, f) - value(down, nullptr, f)) / (2 * h);
                        EXPECT_NEAR(grad[j], numeric, 1e-6 * std::max(1.0, std::fabs(numeric)))
                            << m.key << " × " << s.key << (f == m.phase ? " phase" : " modulus") << ", row "
                            << i + 1 << ", parameter " << j;
                    }
                }
            }
        }
    }
}

// λ = 1 is the standard sigmoid: held there, the generalized sigmoid reaches today's optimum,
// and the catalogue's own sigmoid × Arrhenius reaches it too.
TEST(Catalogue, GeneralizedSigmoidAtLambdaOneReproducesTheStandardOptimum) {
    const auto in = readInput("fit_example.csv");
    const kv::OptimumResult today =
        kv::fitOptimum(in.data, 70.0, kv::Shift::arrhenius(), kv::ajuste_curva2(in.data, 70.0));
    const kv::FitData d = exampleData();
    const kv::CatalogueFit lambda1 = kv::fitCatalogue(d, "glsigmoid", "arrhenius", {{"lambda", 1.0}});
    const kv::CatalogueFit sigmoid = kv::fitCatalogue(d, "sigmoid", "arrhenius");
    for (const kv::CatalogueFit* f : {&lambda1, &sigmoid}) {
        EXPECT_NEAR(f->S, today.S, 1e-9 * today.S) << f->model;
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(f->values[j], today.theta[j], 1e-5) << f->model << j;
        EXPECT_NEAR(f->values.back(), today.theta[4], 1e-3 * today.theta[4]) << f->model;
    }
    EXPECT_EQ(lambda1.p, 5);  // λ held: not counted
    EXPECT_NEAR(lambda1.stats.R2, sigmoid.stats.R2, 1e-12);
    // Fitted, λ can only lower S.
    EXPECT_LE(kv::fitCatalogue(d, "glsigmoid", "arrhenius").S, today.S * (1 + 1e-9));
}

// Free shifts: zero at Tref when Tref is a tested temperature; linear through zero at Tref
// between the two tested temperatures around it otherwise; refused outside the tested range.
TEST(Catalogue, FreeShiftsAreAnchoredAtTheReferenceTemperature) {
    const kv::FitData tested = exampleData(70.0);
    const kv::CatalogueFit a = kv::fitCatalogue(tested, "sigmoid", "free");
    EXPECT_EQ(a.logAT.size(), 5u);
    EXPECT_EQ(a.p, 4 + 4);
    EXPECT_EQ(a.logAT[2], 0.0);  // 70 °F, the middle of 14, 40, 70, 100, 130 °F
    EXPECT_GT(a.logAT[0], a.logAT[1]);  // colder: slower, aT above 1
    const kv::FitData between = exampleData(55.0);
    const kv::CatalogueFit b = kv::fitCatalogue(between, "sigmoid", "free");
    EXPECT_NEAR(kv::fittedLogAT(b, between, between.trefK), 0.0, 1e-12);
    EXPECT_EQ(b.p, 4 + 4);
    // Moving Tref between tested temperatures only moves every log aT by one constant, and the
    // fit itself does not change.
    EXPECT_NEAR(a.S, b.S, 1e-7 * a.S);
    for (std::size_t t = 0; t < 5; ++t)
        EXPECT_NEAR(a.logAT[t] - b.logAT[t], a.logAT[1] - b.logAT[1], 1e-4) << t;
    EXPECT_THROW(kv::fitCatalogue(exampleData(150.0), "sigmoid", "free"), kv::ComputationError);
}

TEST(Catalogue, UnknownKeysAndHeldParametersAreRefusedByName) {
    const kv::FitData d = exampleData();
    EXPECT_THROW(kv::fitCatalogue(d, "sigmoidal", "arrhenius"), kv::ComputationError);
    EXPECT_THROW(kv::fitCatalogue(d, "sigmoid", "wl"), kv::ComputationError);
    EXPECT_THROW(kv::fitCatalogue(d, "sigmoid", "arrhenius", {{"C1", 19.0}}), kv::ComputationError);
}

}  // namespace

namespace {

struct ScipyCase {
    const char* fixture;  // made by fixtures/catalogue_scipy.py
    const char* data;
    double trefF;
};

// Every model × shift against SciPy's least_squares from 40 random starts (12 on the 200 rows): the same lowest S
// (never worse, and not better by more than rounding: SciPy found the optimum too), the free
// shifts' log aT at every tested temperature, and the AICc ranking of compare.
TEST(Catalogue, FitsAndRankingMatchScipyLeastSquares) {
    for (const ScipyCase c : {ScipyCase{"catalogue_fit_example_70.json", "fit_example.csv", 70.0},
                              ScipyCase{"catalogue_fit_example_55.json", "fit_example.csv", 55.0},
                              ScipyCase{"catalogue_fit_synthetic_200_70.json", "fit_synthetic_200.csv", 70.0},
                              // Measured sets (fixtures/README.md), SI files: Tref in °F as the
                              // program converts 21 °C and 20 °C.
                              ScipyCase{"catalogue_public_cardenas_utm_21.json", "public_cardenas_utm.csv", 1.8 * 21.0 + 32},
                              ScipyCase{"catalogue_public_cardenas_ampt_20.json", "public_cardenas_ampt.csv", 1.8 * 20.0 + 32}}) {
        const nlohmann::json expected = fixtures::readJson(c.fixture);
        const auto in = readInput(c.data);
        std::vector<double> phase;
        for (const auto& r : in.raw) phase.push_back(r[3]);
        const kv::FitData d = kv::prepareFitData(in.data, phase, c.trefF);
        const auto rows = kv::compareFits(d);
        ASSERT_EQ(rows.size(), expected["fits"].size());
        double lastAicc = -fixtures::kInf;
        for (const auto& row : rows) {
            const std::string key = row.model + " " + row.shift;
            SCOPED_TRACE(std::string(c.fixture) + ": " + key);
            ASSERT_TRUE(row.fit.has_value()) << row.error;
            const auto& e = expected["fits"][key];
            const double S = e["S"];
            // Where fewer than 3 of SciPy's starts reached its best (2S2P1D on the 200 rows, 12
            // starts of at most 600 evaluations) its S is itself uncertain to a few 1e-6. Where one
            // start alone did, the optimum is a far corner our starts do not reach (the
            // generalized sigmoid with Kaelble shifts at 70 °F: λ at its bound 100, β = 81,
            // γ = 29): ours is a nearby one, within 0.1 %.
            const int reached = e["reached"];
            const double tol = reached == 1 ? 1e-3 : reached < 3 ? 1e-5 : 1e-7;
            EXPECT_LE(row.fit->S, S * (1 + tol));
            EXPECT_GE(row.fit->S, S * (1 - std::max(tol, 1e-6)));
            // 2S2P1D's AICc is of its |E*| residuals alone, and along a nearly flat direction of S
            // the |E*| and phase parts trade: there (and at the far corner above) to 0.03.
            EXPECT_NEAR(row.fit->aicc, e["AICc"].get<double>(),
                        row.fit->nPhase > 0 || reached == 1 ? 3e-2 : 1e-4);
            // Ranked by AICc: SciPy's AICc of this row is not below the previous row's (to rounding).
            EXPECT_GE(e["AICc"].get<double>(), lastAicc - 1e-4);
            lastAicc = e["AICc"];
            if (row.shift == "free") {
                for (std::size_t t = 0; t < row.fit->logAT.size(); ++t)
                    EXPECT_NEAR(row.fit->logAT[t], e["logAT"][t].get<double>(), 2e-3) << "temperature " << t;
            }
        }
    }
}

}  // namespace
