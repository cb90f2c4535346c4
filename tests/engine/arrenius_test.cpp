// SPDX-License-Identifier: GPL-3.0-or-later
#include "Arrenius.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace {

using fixtures::expectRelative;
using fixtures::InputFile;
using fixtures::kInf;
using fixtures::kNaN;
using fixtures::num;
using fixtures::readInput;
using fixtures::readJson;

std::string fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// ---------------------------------------------------------------------------------------
// Reference solves. Every *.ref.json beside its CSV was written by the project's reference
// script (solve_reference.py: SciPy 1.10.1 BFGS, NumPy 1.24 polyfit, Debian 12 packages) with
// the options listed here, run with NPY_DISABLE_CPU_FEATURES="AVX512F AVX512CD AVX512_SKX
// AVX512_CLX AVX512_CNL AVX512_ICL". That switch makes NumPy use the C library's exp and
// log10, as it does on every CPU without AVX-512; its AVX-512 exp is off by one unit in the
// last place in about a quarter of all arguments, and the fit's activation-energy direction
// is so flat that those bits alone can move dEa by thousands (fit_synthetic_200: 192677.87
// in 128 iterations with the C library, 200000.15 in 80 with AVX-512).
//
// fit_example.csv holds the 30 rows of the example input file; fit_example_si.csv is the same
// data converted to °C and MPa and rounded as a laboratory reports it; fit_synthetic_200.csv
// is a noisy sigmoid (σ = 0.03 in log10 |E*|) at 10 temperatures × 20 frequencies;
// fit_rankdef.csv has three rows, two of them with the same modulus.

struct ReferenceCase {
    const char* input;
    const char* reference;
    kv::Shift shift;
    std::optional<double> tref;  // in the file's unit; default: the file's first row
};

const ReferenceCase kReferenceCases[] = {
    {"fit_example.csv", "fit_example.ref.json", {}, {}},
    {"fit_example.csv", "fit_example_wlf.ref.json", {kv::ShiftMethod::WLF, 19, 92}, {}},
    {"fit_example_si.csv", "fit_example_si.ref.json", {}, {}},
    {"fit_example_si.csv", "fit_example_si_wlf.ref.json", {kv::ShiftMethod::WLF, 15, 120}, 20.0},
    {"fit_synthetic_200.csv", "fit_synthetic_200.ref.json", {}, {}},
    {"fit_synthetic_200.csv", "fit_synthetic_200_wlf.ref.json", {kv::ShiftMethod::WLF, 19, 92}, {}},
};

// One solve as the window runs it: fit, statistics, displayed parameters, the curve at Tref
// and at 70 °F, the laboratory points.
TEST(MasterCurve, SolvesLikeTheReferenceOnEveryDataSet) {
    for (const ReferenceCase& c : kReferenceCases) {
        SCOPED_TRACE(c.reference);
        const InputFile file = readInput(c.input);
        const nlohmann::json ref = readJson(c.reference);
        const double trefFile = c.tref.value_or(file.tref);
        const double Tref = file.si ? 1.8 * trefFile + 32 : trefFile;

        const kv::FitReport fit = kv::fitCurve(file.data, Tref, c.shift);
        EXPECT_EQ(fit.stop, kv::FitStop::Converged);
        // Same arithmetic in the same order: the same path to the last bit.
        EXPECT_EQ(fit.iterations, ref["nit"].get<int>());
        expectRelative({fit.theta.begin(), fit.theta.end()}, ref["theta"], 1e-12, "theta");

        kv::Theta shown = fit.theta;
        if (file.si) {
            shown[0] += kv::kLogPsiToLogMPa;
            shown[1] += kv::kLogPsiToLogMPa;
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(fixed(shown[i], 2), fixed(num(ref["displayed"][i]), 2)) << i;

        const kv::Statistics st = kv::calculoR2(file.data, Tref, fit.theta, c.shift);
        EXPECT_EQ(fixed(st.R2, 3), fixed(num(ref["R2"]), 3));
        EXPECT_EQ(fixed(st.SeSy, 3), fixed(num(ref["SeSy"]), 3));
        EXPECT_NEAR(st.R2, num(ref["R2"]), 1e-12);
        EXPECT_NEAR(st.SeSy, num(ref["SeSy"]), 1e-12);

        const kv::SampledCurve curve = kv::datPlot(shown);
        expectRelative(curve.xC, ref["curve"][0], 0, "curve x");
        expectRelative(curve.EC, ref["curve"][1], 1e-12, "curve E");
        kv::Theta at70 = kv::ajuste_curva2(file.data, 70.0);
        expectRelative({at70.begin(), at70.end()}, ref["theta70"], 1e-12, "theta at 70 °F");
        if (file.si) {
            at70[0] += kv::kLogPsiToLogMPa;
            at70[1] += kv::kLogPsiToLogMPa;
        }
        expectRelative(kv::datPlot(at70).EC, ref["curve70"][1], 1e-12, "curve at 70 °F");

        const kv::MasterCurveTable table = kv::calculoCurvaMaestra(file.data, Tref, shown, c.shift);
        expectRelative(table.column("wr"), ref["points"]["wr"], 1e-12, "reduced frequencies");
        std::vector<double> E = table.column("E*(psi)");
        if (file.si)
            for (double& e : E) e /= kv::kPsiPerMPa;
        expectRelative(E, ref["points"]["E"], 1e-12, "laboratory moduli");
    }
}

// The example file's reference numbers as first published, computed by the same script with
// NumPy's AVX-512 exp and log10: the shown parameters and statistics are the same, θ within
// 1e-4 (dEa within 0.1). (With those functions the WLF fit takes 45 iterations, ours 46.)
TEST(MasterCurve, ExampleFileGivesTheKnownParameters) {
    const InputFile file = readInput("fit_example.csv");
    const kv::Theta arr = kv::ajuste_curva2(file.data, 70.0);
    const kv::Theta arrRef{4.330343305942263, 6.3403018624285945, -0.8035008235415562, -0.7313197618649593,
                           200000.01172123774};
    const char* shownRef[] = {"4.33", "6.34", "-0.80", "-0.73", "200000.01"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(arr[i], arrRef[i], i == 4 ? 0.1 : 1e-4);
        EXPECT_EQ(fixed(arr[i], 2), shownRef[i]);
    }
    const kv::Statistics st = kv::calculoR2(file.data, 70.0, arr, kv::Shift::arrhenius());
    EXPECT_NEAR(st.R2, 0.9915064173958656, 1e-9);
    EXPECT_NEAR(st.SeSy, 0.09926004141040747, 1e-9);

    const kv::Shift wlf{kv::ShiftMethod::WLF, 19, 92};
    const kv::Theta w = kv::ajuste_curvaWilli(file.data, 70.0, 19, 92);
    const kv::Theta wRef{6.302064724845272, 4.142580947068778, 1.0561938692994126, 0.457029749172992,
                         200000.0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], wRef[i], 1e-4);
    EXPECT_EQ(w[4], 200000.0);
    const kv::Statistics sw = kv::calculoR2(file.data, 70.0, w, wlf);
    EXPECT_NEAR(sw.R2, 0.9778818940688587, 1e-9);
    EXPECT_NEAR(sw.SeSy, 0.1570674857411368, 1e-9);
}

// ---------------------------------------------------------------------------------------
// The model, the table and the sampling.

TEST(MasterCurve, WorkedRowOfTheTable) {
    const kv::Theta theta{2, 7, -1, -0.5, 200000};
    const kv::MasterCurveTable t =
        kv::calculoCurvaMaestra({{40, 10, 1500}}, 70, theta, kv::Shift::arrhenius());
    ASSERT_EQ(t.rows.size(), 1u);
    const struct {
        const char* column;
        double value;
        double tol;
    } expected[] = {
        {"Temp(F)", 40, 0},
        {"Frecuencia(Hz)", 10, 0},
        {"E*(ksi)", 1500, 0},
        {"E*(psi)", 1500000, 0},
        {"loga(T)", 2.122969, 5e-7},
        {"log(wr)", 3.122969, 5e-7},
        {"log(Emed)", 6.176091, 5e-7},
        {"log(Epred)", 6.641706, 5e-7},
        {"Epred", 4382343.8, 0.05},
        {"wr", 1327.301, 5e-4},
        {"error^2", 0.216798, 5e-7},
    };
    for (const auto& e : expected)
        EXPECT_NEAR(t.rows[0][kv::MasterCurveTable::indexOf(e.column)], e.value, e.tol) << e.column;
    EXPECT_EQ(t.column("wr"), std::vector<double>{t.rows[0][9]});
    EXPECT_THROW(kv::MasterCurveTable::indexOf("wr "), std::out_of_range);
}

TEST(MasterCurve, ShiftsUseKelvinFrom460_67AndVanishAtTheReference) {
    // With dEa = 19.14714, loga(T) = 1/TK − 1/TrefK exactly in kelvin: 40 °F is 278.15 K and
    // 70 °F is 294.81667 K (459.67 would give 277.59 K and 294.26 K).
    const kv::Theta theta{2, 7, -1, -0.5, kv::kArrheniusDivisor};
    const kv::MasterCurveTable t =
        kv::calculoCurvaMaestra({{40, 10, 1500}, {70, 5, 800}}, 70, theta, kv::Shift::arrhenius());
    EXPECT_NEAR(t.rows[0][4], 1 / 278.15 - 1 / 294.816666666666667, 1e-15);
    EXPECT_EQ(t.rows[1][4], 0.0);
    EXPECT_EQ(t.rows[1][5], std::log10(5.0));

    // WLF: log aT = −C1 ΔT / (C2 + ΔT) with ΔT in kelvin; dEa plays no part.
    const kv::Shift wlf{kv::ShiftMethod::WLF, 19, 92};
    const kv::MasterCurveTable w =
        kv::calculoCurvaMaestra({{40, 10, 1500}, {70, 5, 800}}, 70, {2, 7, -1, -0.5, 1e9}, wlf);
    const double dT = 278.15 - 294.816666666666667;
    EXPECT_NEAR(w.rows[0][4], (-19 * dT) / (92 + dT), 1e-12);
    EXPECT_EQ(w.rows[1][4], 0.0);
}

TEST(MasterCurve, SamplingAndModulusAtAFrequency) {
    const kv::Theta aprox{2, 7, -1, -0.5, 12345};
    const kv::SampledCurve c = kv::datPlot(aprox);
    ASSERT_EQ(c.xC.size(), 21u);
    ASSERT_EQ(c.EC.size(), 21u);
    // Exactly the doubles nearest 10^k, on every platform (a C runtime's pow may miss by ulps).
    for (int k = -10; k <= 10; ++k)
        EXPECT_EQ(c.xC[k + 10], std::strtod(("1e" + std::to_string(k)).c_str(), nullptr)) << k;
    EXPECT_NEAR(c.EC[10], 452160.78, 0.005);
    EXPECT_EQ(kv::datFrec(aprox, 1.0), c.EC[10]);
    EXPECT_EQ(kv::datFrec({2, 7, -1, -0.5, -1}, 1.0), c.EC[10]);  // dEa has no effect
    EXPECT_NEAR(std::log10(kv::datFrec(aprox, 1.0)), 5.655293, 5e-7);

    const kv::SampledCurve flat = kv::datPlot({2, 7, -1, 0, 0});
    for (double e : flat.EC) EXPECT_EQ(e, std::pow(10.0, 2 + 5 / (1 + std::exp(-1.0))));

    for (double f : {0.0, -1.0, kNaN}) EXPECT_THROW(kv::datFrec(aprox, f), kv::ComputationError) << f;
    // Beyond the double range the exponential saturates instead of failing.
    EXPECT_EQ(kv::datFrec({2, 7, 800, 1, 0}, 1.0), 100.0);
}

// ---------------------------------------------------------------------------------------
// Statistics after AASHTO R 62.

kv::DataMatrix rowsWithLogModuli(const std::vector<double>& logPsi) {
    kv::DataMatrix d;
    for (double l : logPsi) d.push_back({70, 1, std::pow(10.0, l) / 1000});
    return d;
}

TEST(Statistics, HandCheckedDegreesOfFreedom) {
    // Ten rows with log10 |E*| (psi) 5, 7 and eight times 6: mean 6, Σ(x − mean)² = 2, so
    // Sy² = 2/9. gamma = 0 makes the model a constant level L = delta = max.
    const kv::DataMatrix d = rowsWithLogModuli({5, 7, 6, 6, 6, 6, 6, 6, 6, 6});
    const kv::Shift wlf{kv::ShiftMethod::WLF, 19, 92};
    const struct {
        double level;
        kv::Shift shift;
        double R2, SeSy;
    } cases[] = {
        // L = 6: Σ error² = 2. Arrhenius p = 5: Se² = 2/5, (Se/Sy)² = 9/5, R² = 1 − (5/9)(9/5).
        {6, {}, 0.0, std::sqrt(9.0 / 5)},
        // WLF fits four parameters: Se² = 2/6, (Se/Sy)² = 9/6, R² = 1 − (6/9)(9/6).
        {6, wlf, 0.0, std::sqrt(9.0 / 6)},
        // L = 6.1: Σ error² = 2 + 10 × 0.01 = 2.1, (Se/Sy)² = (2.1/5)(9/2) = 1.89.
        {6.1, {}, 1 - (5.0 / 9) * 1.89, std::sqrt(1.89)},
    };
    for (const auto& c : cases) {
        const kv::Statistics s = kv::calculoR2(d, 70, {c.level, c.level, 0, 0, 200000}, c.shift);
        EXPECT_NEAR(s.R2, c.R2, 1e-12) << c.level;
        EXPECT_NEAR(s.SeSy, c.SeSy, 1e-12) << c.level;
    }
}

TEST(Statistics, TooFewRowsAndNoSpreadAreNoFailure) {
    const kv::Shift wlf{kv::ShiftMethod::WLF, 19, 92};
    const kv::Theta level6{6, 6, 0, 0, 200000};
    // n <= p: both NaN (p = 5 Arrhenius, 4 WLF).
    for (const auto& [n, shift, defined] : {std::tuple{5, kv::Shift{}, false}, std::tuple{4, wlf, false},
                                            std::tuple{5, wlf, true}, std::tuple{1, kv::Shift{}, false}}) {
        kv::DataMatrix spread = rowsWithLogModuli(std::vector<double>(n, 6.5));
        spread[0][2] *= 10;
        const kv::Statistics s = kv::calculoR2(spread, 70, level6, shift);
        EXPECT_EQ(std::isnan(s.R2), !defined) << n;
        EXPECT_EQ(std::isnan(s.SeSy), !defined) << n;
    }
    // All moduli equal: no variation, so no statistic (NaN, marked), whether the curve misses
    // them (Se > 0) or meets them (Se = 0, which once read as a perfect fit).
    const kv::DataMatrix same = rowsWithLogModuli(std::vector<double>(8, 6.5));
    for (const kv::Theta& theta : {level6, kv::Theta{6.5, 6.5, 0, 0, 200000}}) {
        const kv::Statistics s = kv::calculoR2(same, 70, theta, kv::Shift::arrhenius());
        EXPECT_TRUE(s.noVariation);
        EXPECT_TRUE(std::isnan(s.R2));
        EXPECT_TRUE(std::isnan(s.SeSy));
    }
}

// ---------------------------------------------------------------------------------------
// Bad data: the fits return a vector, the table and the statistics refuse.

TEST(MasterCurve, BadValuesFailTheTableAndStatisticsButNotTheFit) {
    const kv::DataMatrix good = readInput("fit_example.csv").data;
    const kv::Theta theta = kv::kStartVector;
    const struct {
        const char* what;
        int column;
        double value;
    } cases[] = {
        {"zero frequency", 1, 0.0},      {"negative frequency", 1, -5}, {"zero modulus", 2, 0.0},
        {"negative modulus", 2, -100},   {"NaN temperature", 0, kNaN},  {"infinite temperature", 0, -kInf},
        {"infinite frequency", 1, kInf}, {"NaN modulus", 2, kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::DataMatrix d = good;
        d[7][static_cast<std::size_t>(c.column)] = c.value;
        EXPECT_NO_THROW(kv::ajuste_curva2(d, 70));
        EXPECT_NO_THROW(kv::ajuste_curvaWilli(d, 70, 19, 92));
        for (const kv::Shift& s : {kv::Shift{}, kv::Shift{kv::ShiftMethod::WLF, 19, 92}}) {
            EXPECT_THROW(kv::calculoR2(d, 70, theta, s), kv::ComputationError);
            EXPECT_THROW(kv::calculoCurvaMaestra(d, 70, theta, s), kv::ComputationError);
        }
    }
    // A negative frequency makes the objective NaN at the start: the start vector comes back.
    kv::DataMatrix negative = good;
    negative[0][1] = -1;
    const kv::FitReport r = kv::fitArrhenius(negative, 70);
    EXPECT_EQ(r.theta, kv::kStartVector);
    EXPECT_EQ(r.iterations, 0);
    EXPECT_EQ(r.stop, kv::FitStop::NotFinite);

    for (double tref : {kNaN, kInf}) {
        EXPECT_THROW(kv::calculoR2(good, tref, theta, kv::Shift::arrhenius()), kv::ComputationError);
        EXPECT_THROW(kv::calculoCurvaMaestra(good, tref, theta, kv::Shift::arrhenius()),
                     kv::ComputationError);
    }
    // −460.67 °F is 0 K: no reciprocal for the Arrhenius shift; WLF does not divide by it.
    EXPECT_THROW(kv::ajuste_curva2(good, -460.67), kv::ComputationError);
    EXPECT_THROW(kv::calculoR2(good, -460.67, theta, kv::Shift::arrhenius()), kv::ComputationError);
    EXPECT_NO_THROW(kv::ajuste_curvaWilli(good, -460.67, 19, 92));
    // Under WLF: constants that are not finite, or C2 + ΔT = 0 (here C2 = 30 K and the row
    // at 16 °F, 30 K below Tref), leave no shift to compute.
    for (const kv::Shift& s :
         {kv::Shift{kv::ShiftMethod::WLF, kNaN, 92}, kv::Shift{kv::ShiftMethod::WLF, 19, kInf},
          kv::Shift{kv::ShiftMethod::WLF, 19, 30}}) {
        kv::DataMatrix d = good;
        d[0][0] = 70 - 30 * 1.8;
        EXPECT_THROW(kv::calculoR2(d, 70, theta, s), kv::ComputationError) << s.C1 << " " << s.C2;
    }
    // An exponential beyond the double range from a finite argument fails the table.
    EXPECT_THROW(kv::calculoCurvaMaestra(good, 70, {2, 7, 800, 0, 200000}, kv::Shift::arrhenius()),
                 kv::ComputationError);
}

TEST(MasterCurve, WlfNeverMovesTheActivationEnergy) {
    const kv::DataMatrix d = readInput("fit_synthetic_200.csv").data;
    for (const auto& [c1, c2] : {std::pair{19.0, 92.0}, std::pair{8.86, 101.6}, std::pair{0.0, 1.0}})
        EXPECT_EQ(kv::ajuste_curvaWilli(d, 55, c1, c2)[4], 200000.0) << c1;
}

TEST(MasterCurve, FitsReturnTheLastVectorWhateverStoppedThem) {
    // Three rows and five parameters: no unique minimum; the reference also stops at the cap.
    const kv::DataMatrix d = readInput("fit_rankdef.csv").data;
    const kv::FitReport r = kv::fitArrhenius(d, 70);
    EXPECT_EQ(r.stop, kv::FitStop::IterationCap);
    EXPECT_EQ(r.iterations, 1000);
    EXPECT_EQ(kv::ajuste_curva2(d, 70), r.theta);
    expectRelative({r.theta.begin(), r.theta.end()}, readJson("fit_rankdef.ref.json")["theta"], 1e-12,
                   "theta");

    // A row whose modulus is in the wrong scale (1e-300 ksi) sends the search out of its
    // depth: the line search fails and the last accepted vector comes back.
    kv::DataMatrix odd = readInput("fit_example.csv").data;
    odd[3][2] = 1e-300;
    const kv::FitReport s = kv::fitArrhenius(odd, 70);
    EXPECT_NE(s.stop, kv::FitStop::Converged);
    EXPECT_EQ(kv::ajuste_curva2(odd, 70), s.theta);
}

}  // namespace
