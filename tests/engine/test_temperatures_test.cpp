// SPDX-License-Identifier: GPL-3.0-or-later
// Test temperatures and the check of a shift function against free shifts: the one-dimensional
// free shift of each test temperature against SciPy's least_squares doing the same fit
// (fixtures free_shift_check_*.json, made by fixtures/free_shift_check_scipy.py from SciPy's own
// catalogue fits), and a full-size table of measured temperatures solved and compared. How
// files' rows group is tested through the command line (groups_cli_test.sh).

#include "catalogue.h"
#include "catalogue_fit.h"
#include "solve.h"

#include "fixtures.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using fixtures::readInput;

// At its minimum S(s) is flat to second order, so two minimisers that stop where S no longer
// falls in double precision agree on s to about √ε relative to S's curvature: 4e-8 decades at
// worst on these data (the modified CAM on the UTM mixture, the flattest S). 1e-7 decades is a
// hundred-thousandth of the check's two-decimal display.
constexpr double kFreeShiftTolerance = 1e-7;  // decades

TEST(TestTemperatures, FreeShiftCheckMatchesScipyOneDimensionalFits) {
    for (const char* name : {"free_shift_check_public_cardenas_utm_21.json", "free_shift_check_public_cardenas_ampt_20.json"}) {
        const nlohmann::json expected = fixtures::readJson(name);
        const auto in = readInput(expected["data"].get<std::string>());
        std::vector<double> phase;
        for (const auto& r : in.raw) phase.push_back(r[3]);
        const kv::FitData d = kv::prepareFitData(in.data, phase, expected["Tref_F"].get<double>());
        for (const auto& [key, e] : expected["fits"].items()) {
            SCOPED_TRACE(std::string(name) + ": " + key);
            const std::string model = key.substr(0, key.find(' ')), shift = key.substr(key.find(' ') + 1);
            const std::vector<double> p = e["values"];
            const std::size_t nm = kv::findModel(model)->parameters(d).size();
            const kv::ShiftEntry* s = kv::findShift(shift);
            ASSERT_EQ(p.size(), nm + s->parameters(d).size());
            std::vector<double> rowLogAT;
            for (std::size_t i = 0; i < d.rows(); ++i)
                rowLogAT.push_back(s->logAT(d, p.data() + nm, d.TK[i], d.testOf[i], nullptr));
            const kv::FreeShiftCheck c = kv::freeShiftCheck(d, model, p.data(), rowLogAT);
            ASSERT_EQ(c.tests.size(), e["free"].size());
            for (std::size_t t = 0; t < c.tests.size(); ++t) {
                EXPECT_NEAR(c.tests[t].logAT, e["logAT"][t].get<double>(), 1e-12) << "test temperature " << t;
                EXPECT_NEAR(c.tests[t].freeShift, e["free"][t].get<double>(), kFreeShiftTolerance) << "test temperature " << t;
            }
            EXPECT_NEAR(c.maxDiff, e["max_diff"].get<double>(), kFreeShiftTolerance);
            if (e["max_diff"].get<double>() > 1e-3) EXPECT_EQ(c.temperatureIndex, e["index"].get<std::size_t>());
            EXPECT_EQ(c.warn, e["max_diff"].get<double>() > kv::kFreeShiftThreshold);
        }
    }
}

// 999 rows in 5 series, every row at a temperature of its own (within ±0.6 °C of its target):
// five test temperatures, a solve with its check and a comparison with free shifts run as at
// exact temperatures (no timing here: bench/groups_bench.cpp measures it).
TEST(TestTemperatures, NineHundredNinetyNineMeasuredTemperaturesFormFiveTestTemperatures) {
    constexpr double kTargetsF[5] = {14, 40, 70, 100, 130};
    kv::SolveInput in;
    in.tref = 70.0;
    for (int i = 0; i < 999; ++i) {
        const int series = i / 200, k = i % 200;
        const double T = kTargetsF[series] + 1.08 * std::sin(1.7 * i);  // °F: ±0.6 °C
        const double logf = -1.0 + 2.4 * k / 199.0;
        const double logwr = logf + (190000 / kv::kArrheniusDivisor) *
                                        (1 / ((T + kv::kRankineOffset) / 1.8) - 1 / ((70 + kv::kRankineOffset) / 1.8));
        in.data.push_back({T, std::pow(10.0, logf), std::pow(10.0, 4 + 2.5 / (1 + std::exp(-1 - 0.55 * logwr))) / 1000});
    }
    const kv::Solution s = kv::solve(in);
    ASSERT_EQ(s.fitData->tests.size(), 5u);
    for (std::size_t t = 0; t < 5; ++t) EXPECT_NEAR(s.fitData->tests[t].nominal, kTargetsF[t], 0.2);
    ASSERT_TRUE(s.freeShifts);
    EXPECT_LT(s.freeShifts->maxDiff, 0.01);  // Arrhenius data: the free shifts agree
    const auto rows = kv::compareFits(*s.fitData, {"sigmoid"}, {"arrhenius", "free"});
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        ASSERT_TRUE(r.fit) << r.error;
        EXPECT_EQ(r.fit->logAT.size(), 5u);
        if (r.shift == "free") EXPECT_EQ(r.fit->p, 4 + 4);  // four shifts beside Tref's
    }
}

}  // namespace
