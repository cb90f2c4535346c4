// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter table every output lays out (kv::parameterRows): which parameters have an
// interval, which are at a bound or given, and the modulus levels moved to log10 MPa under SI.

#include "design.h"
#include "solve.h"

#include "fixtures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using K = kv::TableCell::Kind;

kv::Solution solveExample(const std::string& model, const std::string& shift, kv::Units units,
                          std::vector<kv::HeldParameter> held = {}) {
    const auto in = fixtures::readInput("fit_example.csv");
    kv::SolveInput s;
    s.data = in.data;
    for (const auto& r : in.raw) s.phase.push_back(r[3]);
    s.units = units;
    s.tref = units == kv::Units::SI ? 21.0 : 70.0;
    s.model = model;
    s.shiftKey = shift;
    s.held = std::move(held);
    return kv::solve(s);
}

std::vector<K> kinds(const std::vector<kv::TableCell>& row) {
    std::vector<K> out;
    for (const kv::TableCell& c : row) out.push_back(c.kind);
    return out;
}

}  // namespace

// 2S2P1D with fitted WLF constants holds log β at its bound 12 on the example: that row has no
// error or interval, every other one has them, as the uncertainty gives them; with C1 and C2
// given (19, 92 K), their rows say so. Under SI only the modulus levels and their intervals move.
TEST(ParameterRows, CatalogueFitWithAParameterAtItsBound) {
    const std::vector<K> heading{K::ParameterHeading,     K::ValueHeading, K::UnitHeading,
                                 K::StandardErrorHeading, K::LowerHeading, K::UpperHeading};
    const std::vector<kv::HeldParameter> givenWlf{{"C1", 19.0}, {"C2", 92.0}};
    for (const kv::Units units : {kv::Units::US, kv::Units::SI}) {
        for (const bool given : {false, true}) {
            SCOPED_TRACE(std::string(units == kv::Units::SI ? "SI" : "US") + (given ? ", C1 C2 given" : ""));
            const kv::Solution s = solveExample("2s2p1d", "wlf", units, given ? givenWlf : std::vector<kv::HeldParameter>{});
            ASSERT_TRUE(s.catalogue);
            if (!given) {
                ASSERT_EQ(s.fit.atBound, std::vector<std::string>{"logbeta"});
            }
            const kv::Uncertainty u = kv::uncertainty(s);
            ASSERT_TRUE(u.available);
            const kv::TableRows rows = kv::parameterRows(s, u);
            const kv::CatalogueFit& f = *s.catalogue;
            ASSERT_EQ(rows.size(), f.parameters.size() + 1);
            EXPECT_EQ(kinds(rows[0]), heading);
            int intervals = 0;
            for (std::size_t j = 0; j < f.parameters.size(); ++j) {
                const auto& row = rows[j + 1];
                const std::string& key = f.parameters[j].key;
                SCOPED_TRACE(key);
                ASSERT_EQ(row.size(), 6u);
                EXPECT_EQ(row[0].kind, K::Parameter);
                EXPECT_EQ(row[0].key, key);
                const bool modulus = f.parameters[j].unit == "log10 psi";
                const double offset = modulus && units == kv::Units::SI ? kv::kLogPsiToLogMPa : 0.0;
                EXPECT_EQ(row[2].key, modulus && units == kv::Units::SI ? "log10 MPa" : f.parameters[j].unit);
                EXPECT_DOUBLE_EQ(row[1].value, f.values[j] + offset);
                const bool held = given && (key == "C1" || key == "C2");
                const bool atBound = std::count(s.fit.atBound.begin(), s.fit.atBound.end(), key) > 0;
                if (held || atBound) {
                    EXPECT_EQ(kinds(row), (std::vector<K>{K::Parameter, K::Value, K::Unit, held ? K::Held : K::AtBound,
                                                          held ? K::Held : K::AtBound, held ? K::Held : K::AtBound}));
                    continue;
                }
                const auto k = std::size_t(std::find(u.names.begin(), u.names.end(), key) - u.names.begin());
                ASSERT_LT(k, u.names.size());
                EXPECT_EQ(kinds(row), (std::vector<K>{K::Parameter, K::Value, K::Unit, K::StandardError, K::Lower, K::Upper}));
                EXPECT_EQ(row[3].value, u.standardErrors[k]);  // a difference: no offset
                EXPECT_DOUBLE_EQ(row[4].value, u.lower[k] + offset);
                EXPECT_DOUBLE_EQ(row[5].value, u.upper[k] + offset);
                EXPECT_LT(row[4].value, row[1].value);
                EXPECT_GT(row[5].value, row[1].value);
                ++intervals;
            }
            EXPECT_EQ(intervals, int(f.parameters.size() - s.fit.atBound.size()) - (given ? 2 : 0));
        }
    }
}

// The sigmoid lists the uncertainty's names with θ's values (ΔEa fifth, or the fitted WLF
// constants), δ and max as modulus levels; without an uncertainty every row says so.
TEST(ParameterRows, SigmoidRowsFollowTheUncertaintyNames) {
    const kv::Solution s = fixtures::solveFile("fit_example.csv", kv::Shift::arrhenius());
    kv::Uncertainty u = kv::uncertainty(s);
    ASSERT_TRUE(u.available);
    const std::vector<std::string> units{"log10 psi", "log10 psi", "", "", "J/mol"};
    for (const bool available : {true, false}) {
        if (!available) {
            const std::vector<std::string> names = u.names;
            u = kv::Uncertainty();
            u.why = kv::Uncertainty::Why::Singular;
            u.names = names;
        }
        const kv::TableRows rows = kv::parameterRows(s, u);
        ASSERT_EQ(rows.size(), 6u);
        for (std::size_t k = 0; k < 5; ++k) {
            const auto& row = rows[k + 1];
            EXPECT_EQ(row[0].key, u.names[k]);
            EXPECT_EQ(row[2].key, units[k]);
            EXPECT_EQ(row[1].value, s.theta[k]);
            EXPECT_EQ(row[3].kind, available ? K::StandardError : K::NoError);
            if (available) {
                EXPECT_EQ(row[4].value, u.lower[k]);
            }
        }
    }
}
