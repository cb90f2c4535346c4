// SPDX-License-Identifier: GPL-3.0-or-later
// The one solve: the reference fit through solve() is the reference fit, bit for bit; the
// default fit is never worse; the 70 °F curve and the SI levels follow the chosen fit.

#include "solve.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"

namespace {

// Compares representations, not values: 0.0 and -0.0 count as different, and a NaN equals a NaN
// with the same payload, so a change in the last bit of one parameter is enough to fail.
bool sameBits(const kv::Theta& a, const kv::Theta& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// Only `tref` is in the unit that `units` names. The rows go in as the fixture holds them, the
// same rows the tests hand to the °F fitting functions.
kv::SolveInput inputOf(const fixtures::InputFile& f, kv::Shift shift, kv::FitMethod fit) {
    kv::SolveInput in;
    in.data = f.data;
    in.units = f.si ? kv::Units::SI : kv::Units::US;
    in.tref = f.tref;
    in.shift = shift;
    in.fit = fit;
    return in;
}

struct Case {
    const char* file;
    kv::Shift shift;
};
const Case kCases[] = {{"fit_example.csv", kv::Shift::arrhenius()},
                       {"fit_example.csv", kv::Shift::wlf(19, 92)},
                       {"fit_example_si.csv", kv::Shift::arrhenius()},
                       {"fit_synthetic_200.csv", kv::Shift::wlf(19, 92)}};

TEST(Solve, ReferenceFitThroughSolveIsTheReferenceFitBitForBit) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto f = fixtures::readInput(c.file);
        const kv::Solution s = kv::solve(inputOf(f, c.shift, kv::FitMethod::Reference));
        // The functions called directly below take Tref in °F, so an SI file's value is converted
        // first: 20 °C gives 1.8 × 20 + 32 = 68 °F.
        const double trefF = f.si ? 1.8 * f.tref + 32.0 : f.tref;
        EXPECT_TRUE(sameBits(s.theta, kv::fitCurve(f.data, trefF, c.shift).theta));
        // This call takes no shift, so under the reference fit the 70 °F curve must come out the
        // same for the WLF cases as for the Arrhenius ones.
        EXPECT_TRUE(sameBits(s.theta70, kv::ajuste_curva2(f.data, 70.0)));
        const kv::Statistics st = kv::calculoR2(f.data, trefF, s.theta, c.shift);
        EXPECT_EQ(s.stats.R2, st.R2);
        EXPECT_EQ(s.fit.method, kv::FitMethod::Reference);
        // Written as a negated `<=` so that a NaN Se/Sy raises the flag; a plain `>` would be
        // false for NaN and let it pass.
        EXPECT_EQ(s.flagSeSy, !(st.SeSy <= kv::kSeSyLimit));
    }
}

TEST(Solve, DefaultFitIsNeverWorseThanTheReference) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto f = fixtures::readInput(c.file);
        const kv::Solution ref = kv::solve(inputOf(f, c.shift, kv::FitMethod::Reference));
        const kv::Solution opt = kv::solve(inputOf(f, c.shift, kv::FitMethod::Optimum));
        // S is the sum being minimised, so smaller is better; the relative 1e-12 only absorbs
        // rounding when both fits reach the same minimum.
        EXPECT_LE(opt.fit.S, ref.fit.S * (1 + 1e-12));
        EXPECT_LE(opt.theta[0], opt.theta[1]);  // δ is the lower asymptote
        EXPECT_EQ(opt.curve.xC.size(), 21u);
        EXPECT_EQ(opt.pointsE.size(), f.data.size());
    }
}

// Under Arrhenius the 70 °F curve of the optimum is the same curve re-referenced: the same S.
TEST(Solve, ArrheniusCurveAt70FIsTheChosenOptimumMoved) {
    const auto f = fixtures::readInput("fit_example.csv");
    kv::SolveInput in = inputOf(f, kv::Shift::arrhenius(), kv::FitMethod::Optimum);
    // Moves Tref away from 70 °F; at 70 the two curves would coincide and the comparison would
    // prove nothing.
    in.tref = 40.0;
    const kv::Solution s = kv::solve(in);
    const kv::Shift arr = kv::Shift::arrhenius();
    // Sums the squared errors afresh from the curve table, each parameter set at its own reference
    // temperature, rather than relying on the S that the solve reports.
    auto S = [&](double tref, const kv::Theta& th) {
        double sum = 0;
        for (double e : kv::calculoCurvaMaestra(f.data, tref, th, arr).column("error^2")) sum += e;
        return sum;
    };
    EXPECT_NEAR(S(70.0, s.theta70), S(40.0, s.theta), 1e-12);
    // Changing Tref adds a constant c to every log reduced frequency, and β + γ(x + c) = (β + γc)
    // + γx: β absorbs the move and γ keeps its exact value.
    EXPECT_EQ(s.theta70[3], s.theta[3]);
}

TEST(Solve, SiLevelsAndModulusAreInMPa) {
    const auto f = fixtures::readInput("fit_example_si.csv");
    const kv::Solution s = kv::solve(inputOf(f, kv::Shift::arrhenius(), kv::FitMethod::Reference));
    // `theta` stays in log10 psi even for SI input; only `displayed` is converted, and dividing by
    // a factor becomes adding a constant in logarithms.
    EXPECT_NEAR(s.displayed[0], s.theta[0] + kv::kLogPsiToLogMPa, 1e-15);
    const double psi = kv::datFrec(s.theta, 10.0);
    // The tolerance is scaled by the psi value, about 145 times the MPa one, so it allows a
    // relative difference near 1.5e-7.
    EXPECT_NEAR(*kv::modulusAt(s, 10.0), psi / kv::kPsiPerMPa, psi * 1e-9);
    // A frequency without a finite logarithm yields an empty result, not an exception.
    for (double bad : {0.0, -1.0, fixtures::kInf, fixtures::kNaN}) EXPECT_FALSE(kv::modulusAt(s, bad));
}

TEST(Solve, BadRowsAndSettingsAreNamed) {
    const auto f = fixtures::readInput("fit_example.csv");
    // `row` counts from 0 while messages count from 1, so row 2 is reported as "row 3". Columns
    // are temperature, frequency, modulus. The modulus 1e306 ksi is itself finite, but times 1000
    // it exceeds the largest double, about 1.8e308.
    struct Bad {
        int row, col;
        double value;
        const char* message;
    };
    // Absolute zero is −459.67 °F whatever offset the model's kelvin use; −459 °F is above it.
    for (const Bad& b : {Bad{2, 0, -460.67, "row 3: the temperature is at or below absolute zero"},
                         Bad{2, 0, -459.67, "row 3: the temperature is at or below absolute zero"},
                         Bad{1, 0, 1.8 * -273.15 + 32.0, "row 2: the temperature is at or below absolute zero"},
                         Bad{0, 2, 1e306, "row 1: the modulus is too large to convert to psi"},
                         Bad{4, 1, 0.0, "row 5: the frequency is zero or negative"}}) {
        // A fresh copy for each case, so that one bad value at a time can cause the message.
        kv::SolveInput in = inputOf(f, kv::Shift::arrhenius(), kv::FitMethod::Optimum);
        in.data[static_cast<std::size_t>(b.row)][static_cast<std::size_t>(b.col)] = b.value;
        try {
            kv::solve(in);
            // Reached only if the solve returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << b.message;
        } catch (const kv::ComputationError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
    kv::SolveInput in = inputOf(f, kv::Shift::arrhenius(), kv::FitMethod::Optimum);
    in.data[2][0] = -459.0;  // above absolute zero: whatever the fit makes of it, not refused as such
    // Both outcomes pass: a normal return, or a ComputationError that gives some other reason.
    try {
        kv::solve(in);
    } catch (const kv::ComputationError& e) {
        EXPECT_EQ(std::string(e.what()).find("absolute zero"), std::string::npos) << e.what();
    }

    // Tref at and below absolute zero, in either unit, under both fits.
    const auto si = fixtures::readInput("fit_example_si.csv");
    // Each Tref is in its file's own unit, so -459.67 °F and -273.15 °C test the same limit, which
    // is itself refused.
    for (const auto& [file, tref] : {std::pair{&f, -500.0}, {&f, -459.67}, {&si, -273.15}, {&si, -300.0}})
        for (auto method : {kv::FitMethod::Optimum, kv::FitMethod::Reference}) {
            kv::SolveInput bad = inputOf(*file, kv::Shift::arrhenius(), method);
            bad.tref = tref;
            try {
                kv::solve(bad);
                ADD_FAILURE() << "Tref " << tref << " accepted";
            } catch (const kv::ComputationError& e) {
                EXPECT_STREQ(e.what(), "the reference temperature is at or below absolute zero") << tref;
            }
        }
}

}  // namespace
