// SPDX-License-Identifier: GPL-3.0-or-later
// Measured temperatures against exact ones: the same rows in 5 series, once with each row's
// own measured temperature (every row a temperature of its own, within ±0.6 °C of its series'
// target) and once at the targets (bench/datasets.h, measuredSeries). A solve or a compare of
// the measured rows should cost what the exact ones cost, and the check against free shifts a
// small part of a solve; bench/groups.sh prints the ratios.
//
//   build/bench/kv_bench --benchmark_filter='Series'

#include "catalogue_fit.h"
#include "datasets.h"
#include "solve.h"

#include <map>
#include <vector>
#include <utility>

namespace {

// range(0): rows; range(1): 1 measured temperatures, 0 exact.
const kv::DataMatrix& seriesData(const benchmark::State& state) {
    static std::map<std::pair<long, long>, kv::DataMatrix> sets;
    const auto key = std::make_pair(static_cast<long>(state.range(0)), static_cast<long>(state.range(1)));
    auto it = sets.find(key);
    if (it == sets.end())
        it = sets.emplace(key, bench::measuredSeries(static_cast<std::size_t>(key.first), key.second == 0)).first;
    return it->second;
}

void label(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + (state.range(1) ? " rows, measured" : " rows, exact"));
}

// range(2): 0 the least-squares optimum (default), 1 the reference fit.
void BM_SolveSeries(benchmark::State& state) {
    kv::SolveInput in;
    in.data = seriesData(state);
    in.tref = 70.0;
    in.shift = kv::Shift::arrhenius();
    in.fit = state.range(2) == 0 ? kv::FitMethod::Optimum : kv::FitMethod::Reference;
    for (auto _ : state) benchmark::DoNotOptimize(kv::solve(in));
    label(state);
}

void BM_CompareSeries(benchmark::State& state) {
    const kv::FitData d = kv::prepareFitData(seriesData(state), {}, 70.0);
    for (auto _ : state) {
        auto rows = kv::compareFits(d);
        benchmark::DoNotOptimize(rows);
    }
    label(state);
}

// The check against free shifts alone, as a solve makes it for its Arrhenius fit: each row's
// log aT, then one free shift per test temperature with the curve held.
void BM_CheckSeries(benchmark::State& state) {
    kv::SolveInput in;
    in.data = seriesData(state);
    in.tref = 70.0;
    const kv::Solution s = kv::solve(in);
    const kv::FitData& d = *s.fitData;
    const kv::ShiftEntry* arrhenius = kv::findShift("arrhenius");
    for (auto _ : state) {
        std::vector<double> rowLogAT(d.rows());
        for (std::size_t i = 0; i < d.rows(); ++i)
            rowLogAT[i] = arrhenius->logAT(d, &s.theta[4], d.TK[i], d.testOf[i], nullptr);
        benchmark::DoNotOptimize(kv::freeShiftCheck(d, "sigmoid", s.theta.data(), rowLogAT));
    }
    label(state);
}

}  // namespace

BENCHMARK(BM_CheckSeries)->ArgsProduct({{30, 200, 999}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveSeries)->ArgsProduct({{30, 200, 999}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareSeries)->ArgsProduct({{30, 999}, {0, 1}})->Unit(benchmark::kMillisecond);
