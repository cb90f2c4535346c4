// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' data sets (°F, Hz, ksi): the example file's rows, the same tiled to any n,
// and a laboratory-like set of 999 rows.

#include "Arrenius.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// n arguments spread uniformly over [lo, hi), reproducibly from the seed.
inline std::vector<double> arguments(std::size_t n, double lo, double hi, std::uint64_t seed) {
    std::vector<double> x(n);
    for (double& v : x) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;  // Knuth's LCG
        v = lo + (hi - lo) * (static_cast<double>(seed >> 11) * 0x1p-53);
    }
    return x;
}

// The example file's 30 laboratory rows (°F, Hz, ksi).
inline constexpr double kExample[30][3] = {
    {14, 25, 2322.6},  {14, 10, 2252.4},  {14, 5, 2194.0},  {14, 1, 1992.3},  {14, 0.5, 1911.0},
    {14, 0.1, 1707.2}, {40, 25, 1880.4},  {40, 10, 1753.8}, {40, 5, 1671.9},  {40, 1, 1385.3},
    {40, 0.5, 1277.7}, {40, 0.1, 1034.9}, {70, 25, 1013.0}, {70, 10, 919.2},  {70, 5, 809.0},
    {70, 1, 527.5},    {70, 0.5, 440.4},  {70, 0.1, 273.5}, {100, 25, 369.5}, {100, 10, 296.5},
    {100, 5, 200.2},   {100, 1, 97.9},    {100, 0.5, 70.2}, {100, 0.1, 33.5}, {130, 25, 110.8},
    {130, 10, 79.3},   {130, 5, 61.0},    {130, 1, 44.4},   {130, 0.5, 39.4}, {130, 0.1, 32.2}};

// n rows: the example's rows over and over, each modulus moved by up to ±2 % so that the
// repeats are not identical (row i: E × (1 + 0.02 sin i)). At n = 999 its Arrhenius fit ends
// in a failed line search, the costliest way a fit can end.
inline kv::DataMatrix tiledExample(std::size_t n) {
    kv::DataMatrix d(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double* r = kExample[i % 30];
        const double jitter = i < 30 ? 1.0 : 1.0 + 0.02 * std::sin(static_cast<double>(i));
        d[i] = {r[0], r[1], r[2] * jitter};
    }
    return d;
}

// 999 rows like a laboratory's: 9 temperatures from 14 to 126 °F, 111 frequencies from
// 0.05 to 40 Hz at each, a sigmoid (4, 6.5, −1, −0.55, dEa 190000 J/mol at 70 °F) with a
// scatter of 0.03 in log10 |E*| (psi).
inline kv::DataMatrix laboratoryLike() {
    kv::DataMatrix d;
    const double trefK = (70 + kv::kRankineOffset) / kv::kRankinePerKelvin;
    for (int t = 0; t < 9; ++t) {
        const double T = 14 + 14 * t;
        const double TK = (T + kv::kRankineOffset) / kv::kRankinePerKelvin;
        for (int k = 0; k < 111; ++k) {
            const double logf = std::log10(0.05) + k * (std::log10(40.0) - std::log10(0.05)) / 110;
            const double logwr = logf + (190000 / kv::kArrheniusDivisor) * (1 / TK - 1 / trefK);
            const double i = static_cast<double>(t * 111 + k);
            const double logE = 4 + 2.5 / (1 + std::exp(-1 - 0.55 * logwr)) + 0.03 * std::sin(7.3 * i);
            d.push_back({T, std::pow(10.0, logf), std::pow(10.0, logE) / 1000});
        }
    }
    return d;
}

// n rows in 5 series, as a test machine records them: each row's temperature is the mean
// measured during its frequency, within ±0.6 °C (±1.08 °F) of the series' target (14, 40, 70,
// 100, 130 °F), so every row has a temperature of its own. The moduli follow the laboratory-like
// sigmoid at the measured temperature with a scatter of 0.02 in log10 |E*| (psi); frequencies
// are spread over 0.1 to 25 Hz within each series. With `exact`, the same rows at the targets.
inline kv::DataMatrix measuredSeries(std::size_t n, bool exact) {
    static constexpr double kTargetsF[5] = {14, 40, 70, 100, 130};
    const double trefK = (70 + kv::kRankineOffset) / kv::kRankinePerKelvin;
    const std::vector<double> jitter = arguments(n, -1.08, 1.08, 20240611u);
    kv::DataMatrix d;
    const std::size_t perSeries = (n + 4) / 5;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t series = i / perSeries, k = i % perSeries;
        const double measured = kTargetsF[series] + jitter[i];
        const double TK = (measured + kv::kRankineOffset) / kv::kRankinePerKelvin;
        const double logf = -1 + (perSeries > 1 ? static_cast<double>(k) / static_cast<double>(perSeries - 1) : 0.0) *
                                     (std::log10(25.0) + 1);
        const double logwr = logf + (190000 / kv::kArrheniusDivisor) * (1 / TK - 1 / trefK);
        const double logE = 4 + 2.5 / (1 + std::exp(-1 - 0.55 * logwr)) + 0.02 * std::sin(7.3 * static_cast<double>(i));
        d.push_back({exact ? kTargetsF[series] : measured, std::pow(10.0, logf), std::pow(10.0, logE) / 1000});
    }
    return d;
}

inline const kv::DataMatrix& dataSet(int which) {
    static const kv::DataMatrix example = tiledExample(30);
    static const kv::DataMatrix tiled = tiledExample(999);
    static const kv::DataMatrix laboratory = laboratoryLike();
    return which == 0 ? example : which == 1 ? laboratory : tiled;
}

inline void setLabel(benchmark::State& state) {
    static const char* names[] = {"example, n=30", "laboratory-like, n=999", "tiled example, n=999"};
    state.SetLabel(names[state.range(0)]);
}

}  // namespace bench
