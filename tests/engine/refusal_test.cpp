// SPDX-License-Identifier: GPL-3.0-or-later
// Refusals as codes: every reason has its own English wording naming the row and column it
// carries, and the engine's checks throw the code, row and column of the fault (no text to
// parse back).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "Arrenius.h"
#include "refusal.h"
#include "solve.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A refusal of each reason as the engine may throw it, with a row and column where the
// reason is one of a data row (number: the data check's cubic, or a frequency in Hz).
kv::Refusal sample(int reason, int row) {
    kv::Refusal r;
    r.reason = static_cast<kv::Reason>(reason);
    r.row = row;
    r.column = row > 0 ? kv::DataColumn::Modulus : kv::DataColumn::None;
    r.number = 3.0;
    return r;
}

TEST(Refusal, EveryReasonHasItsOwnEnglishWordingNamingTheRow) {
    std::map<std::string, int> seen;
    for (int k = 0; k < kv::kReasonCount; ++k) {
        const std::string plain = kv::englishText(sample(k, 0));
        const std::string onRow = kv::englishText(sample(k, 7));
        EXPECT_FALSE(plain.empty()) << k;
        EXPECT_EQ(plain.find("reason " + std::to_string(k)), std::string::npos) << "no wording for " << k;
        EXPECT_TRUE(seen.emplace(plain, k).second) << k << " words like " << seen[plain] << ": " << plain;
        // A row given is named in the wording, or the reason is not one of a row at all.
        if (onRow != plain) {
            EXPECT_NE(onRow.find("row 7"), std::string::npos) << k << ": " << onRow;
        }
    }
}

// Texts the command line has always printed and its tests and scripts look for.
TEST(Refusal, EnglishWordingKeepsTheCommandLinesTexts) {
    using kv::DataColumn;
    using kv::Reason;
    const struct {
        kv::Refusal refusal;
        const char* text;
    } cases[] = {
        {{Reason::TemperatureBelowAbsoluteZero, 2, DataColumn::Temperature},
         "row 2: the temperature is at or below absolute zero"},
        {{Reason::ReferenceBelowAbsoluteZero}, "the reference temperature is at or below absolute zero"},
        {{Reason::NotFinite, 1}, "row 1: a temperature, frequency or modulus is not finite"},
        {{Reason::NotFinite, 4, DataColumn::Frequency}, "row 4: the frequency is not a finite number"},
        {{Reason::WlfPole, 7, DataColumn::Temperature},
         "row 7: the WLF shift divides by zero (C2 + T − Tref = 0)"},
        {{Reason::WlfPole}, "WLF shift divides by zero at this temperature"},
        {{Reason::ModulusNotPositive}, "a modulus is zero or negative"},
        {{Reason::NotANumber, 3, DataColumn::Frequency}, "row 3, column 2 is not a number"},
        {{Reason::CheckPowerOverflows, 1, DataColumn::Modulus, 3},
         "E1 (Cole-Cole) of data row 1 is too large: its power 3 overflows"},
        {{Reason::CheckFitNoSolution, 0, DataColumn::None, 2},
         "the fit in log |E*| (Black space, phase angles) has no solution (SVD failed)"},
        {{Reason::PhaseTooLargeForE1E2, 1, DataColumn::PhaseAngle},
         "the phase angle of data row 1 is too large for E1 and E2"},
        {{Reason::CurveTooSteep, 0, DataColumn::None, 0.01},
         "the master curve is too steep for a storage modulus above zero near 0.01 Hz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::englishText(c.refusal), c.text);
        EXPECT_STREQ(kv::ComputationError(c.refusal).what(), c.text);
    }
}

kv::Refusal refusalOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kv::ComputationError& e) {
        return e.refusal();
    }
    ADD_FAILURE() << "not refused";
    return {};
}

// The data check and the solve name the cell: the "modulus of data row 3 is zero"
// now carries row 3 and the modulus column.
TEST(Refusal, DataChecksCarryTheRowAndColumn) {
    using kv::DataColumn;
    using kv::Reason;
    const kv::RawRow good{70, 1, 500, 30};
    const struct {
        int row;
        int column;
        double value;
        Reason reason;
        DataColumn at;
    } checks[] = {{2, 2, 0.0, Reason::ModulusNotPositive, DataColumn::Modulus},
                  {0, 2, kNaN, Reason::NotFinite, DataColumn::Modulus},
                  {1, 3, -kNaN, Reason::NotFinite, DataColumn::PhaseAngle},
                  {0, 3, 1.7e308, Reason::PhaseTooLargeForE1E2, DataColumn::PhaseAngle}};
    for (const auto& c : checks) {
        kv::RawMatrix rows(4, good);
        rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.value;
        const kv::Refusal r = refusalOf([&] { (void)kv::grafComp(rows); });
        EXPECT_EQ(r.reason, c.reason) << c.row << "," << c.column;
        EXPECT_EQ(r.row, c.row + 1);
        EXPECT_EQ(r.column, c.at);
    }

    kv::SolveInput in;
    in.data = kv::DataMatrix(5, kv::DataRow{70, 1, 500});
    in.tref = 70;
    in.data[3][1] = -1.0;
    kv::Refusal r = refusalOf([&] { (void)kv::solve(in); });
    EXPECT_EQ(r.reason, Reason::FrequencyNotPositive);
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.column, DataColumn::Frequency);

    in.data[3][1] = 1.0;
    in.tref = kNaN;
    r = refusalOf([&] { (void)kv::solve(in); });
    EXPECT_EQ(r.reason, Reason::ReferenceNotFinite);
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(r.column, DataColumn::None);
}

}  // namespace
