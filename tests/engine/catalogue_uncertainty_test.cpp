// SPDX-License-Identifier: GPL-3.0-or-later
// Standard errors, 95 % intervals, the master curve's band and the design table's intervals of
// catalogue fits, against SciPy's least_squares and its Jacobian covariance.

#include "design.h"
#include "solve.h"

#include "fixtures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

kv::Solution solveExample(const std::string& model, const std::string& shift) {
    const auto in = fixtures::readInput("fit_example.csv");
    kv::SolveInput s;
    s.data = in.data;
    for (const auto& r : in.raw) s.phase.push_back(r[3]);
    s.tref = 70.0;
    s.model = model;
    s.shiftKey = shift;
    return kv::solve(s);
}

// Relative agreement, or absolute near zero.
void expectClose(double actual, double expected, double rel, const std::string& what) {
    EXPECT_NEAR(actual, expected, rel * std::max(1e-12, std::abs(expected))) << what;
}

// Made by fixtures/catalogue_uncertainty_scipy.py: the glsigmoid with a quadratic shift (every
// parameter free) and 2S2P1D with fitted WLF constants (log β held at its bound 12, with |E*| and
// phase-angle residuals), on the example at 70 °F. Both fits reach SciPy's S to 1e-12; the
// standard errors then agree to 1e-8 or better, checked here to 1e-4.
TEST(CatalogueUncertainty, IntervalsBandAndDesignTableMatchScipyCovariance) {
    const nlohmann::json expected = fixtures::readJson("catalogue_uncertainty_example_70.json");
    for (const auto& [key, e] : expected["fits"].items()) {
        SCOPED_TRACE(key);
        const auto space = key.find(' ');
        const kv::Solution s = solveExample(key.substr(0, space), key.substr(space + 1));
        const kv::Uncertainty u = kv::uncertainty(s);
        ASSERT_TRUE(u.available) << u.reason;
        ASSERT_EQ(u.names.size(), e["values"].size());
        EXPECT_EQ(u.dof, e["dof"].get<int>());
        expectClose(u.s2, e["s2"], 1e-6, "s2");
        // SciPy 1.10's t.ppf(0.975, 51) is 1.1e-9 (relative) below the quantile that its own betainc
        // and a Simpson integral of the density give, which is ours.
        expectClose(u.t, e["t"], 1e-8, "t");
        for (std::size_t k = 0; k < u.names.size(); ++k) {
            const std::string name = u.names[k];
            EXPECT_EQ(u.atBound[k], e["at_bound"][k].get<bool>()) << name;
            expectClose(u.values[k], e["values"][k], 1e-5, name);
            if (e["at_bound"][k].get<bool>()) {
                // Held at its bound: no standard error, no interval.
                EXPECT_TRUE(std::isnan(u.standardErrors[k]) && std::isnan(u.lower[k]) && std::isnan(u.upper[k]))
                    << name;
                continue;
            }
            const double se = e["standard_errors"][k];
            expectClose(u.standardErrors[k], se, 1e-4, name + " standard error");
            EXPECT_NEAR(u.lower[k], e["lower"][k].get<double>(), 1e-4 * se) << name;
            EXPECT_NEAR(u.upper[k], e["upper"][k].get<double>(), 1e-4 * se) << name;
        }
        // The band at Tref: half its width in decades of |E*|, around the fitted curve (psi).
        for (const auto& b : e["band"]) {
            const double f = b["f"];
            const kv::ConfidenceBand band = kv::confidenceBand(s, u, {f});
            ASSERT_EQ(band.lower.size(), 1u);
            const double lo = std::log10(band.lower[0]), hi = std::log10(band.upper[0]);
            expectClose(0.5 * (lo + hi), b["logE"], 1e-6, "band centre at " + std::to_string(f));
            expectClose(0.5 * (hi - lo), b["half"], 1e-4, "band at " + std::to_string(f));
        }
        // The design table's intervals, the shift function's uncertainty included.
        for (const auto& c : e["table"]) {
            const double tF = c["T_F"], f = c["f"];
            const kv::DesignTable t = kv::designTable(s, {f});
            std::size_t i = 0;
            while (i < t.temperatures.size() && t.temperatures[i] != tF) ++i;
            ASSERT_LT(i, t.temperatures.size());
            ASSERT_EQ(t.lower.size(), t.temperatures.size());
            const std::string cell = std::to_string(tF) + " F, " + std::to_string(f) + " Hz";
            expectClose(std::log10(t.modulus[i][0]), c["logE"], 1e-6, cell);
            expectClose(std::log10(t.upper[i][0] / t.modulus[i][0]), c["half"], 1e-4, cell);
            expectClose(std::log10(t.modulus[i][0] / t.lower[i][0]), c["half"], 1e-4, cell);
        }
    }
}

// Every catalogue pair gives standard errors or says why; a parameter at its bound is named and
// has no interval while the others keep theirs; the band is finite and holds the curve.
TEST(CatalogueUncertainty, EveryModelAndShiftHasIntervalsOrAReason) {
    for (const char* model : {"sigmoid", "glsigmoid", "cam", "2s2p1d"})
        for (const char* shift : {"arrhenius", "wlf", "loglinear", "poly2", "kaelble", "free"}) {
            SCOPED_TRACE(std::string(model) + " " + shift);
            const kv::Solution s = solveExample(model, shift);
            const kv::Uncertainty u = kv::uncertainty(s);
            ASSERT_TRUE(u.available || !u.reason.empty());
            if (!u.available) continue;
            for (std::size_t k = 0; k < u.names.size(); ++k) {
                const bool named = std::find(s.fit.atBound.begin(), s.fit.atBound.end(), u.names[k]) !=
                                   s.fit.atBound.end();
                EXPECT_EQ(u.atBound[k], named) << u.names[k];
                EXPECT_EQ(std::isfinite(u.standardErrors[k]), !named) << u.names[k];
                if (!named) { EXPECT_LE(u.lower[k], u.upper[k]) << u.names[k]; }
            }
            const kv::ConfidenceBand b = kv::confidenceBand(s, u, s.curve.xC);
            ASSERT_EQ(b.lower.size(), s.curve.xC.size());
            for (std::size_t i = 0; i < b.lower.size(); ++i) {
                const double E = s.curve.EC[i];  // psi (US)
                EXPECT_TRUE(b.lower[i] <= E * (1 + 1e-12) && E <= b.upper[i] * (1 + 1e-12)) << s.curve.xC[i];
            }
        }
}

}  // namespace
