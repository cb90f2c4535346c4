// SPDX-License-Identifier: GPL-3.0-or-later
// The exponential of the objective's rows: the C library's exp one by one against vexp on
// each path this CPU runs, and the full comparison of vexp with std::exp (2^30 arguments per
// path; the `differ` counter must read 0).
//
//   build/bench/kv_bench --benchmark_filter='Exp|Vexp'

#include "vexp.h"

#include "datasets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using bench::arguments;

void BM_ExpLibrary(benchmark::State& state) {
    const std::vector<double> x = arguments(4096, -50, 50, 1);
    std::vector<double> y(x.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < x.size(); ++i) y[i] = std::exp(x[i]);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}

void BM_Vexp(benchmark::State& state) {
    const auto path = static_cast<kv::VexpPath>(state.range(0));
    if (!kv::vexpSupported(path)) return state.SkipWithError("path not supported on this CPU");
    const std::vector<double> x = arguments(4096, -50, 50, 1);
    std::vector<double> y(x.size());
    for (auto _ : state) {
        kv::vexp(path, x.data(), y.data(), x.size());
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
    state.SetLabel(kv::vexpPathName(path));
}

// 2^29 arguments over −745.2 … 710 and 2^29 over −50 … 50, in blocks of 65,537.
void BM_VexpSweep(benchmark::State& state) {
    const auto path = static_cast<kv::VexpPath>(state.range(0));
    if (!kv::vexpSupported(path)) return state.SkipWithError("path not supported on this CPU");
    constexpr std::size_t kBlock = 65537;
    const std::size_t blocks = (std::size_t{1} << 29) / kBlock;
    double differ = 0, compared = 0;
    std::vector<double> y(kBlock);
    for (auto _ : state)
        for (int range = 0; range < 2; ++range)
            for (std::size_t b = 0; b < blocks; ++b) {
                const std::vector<double> x =
                    range == 0 ? arguments(kBlock, -745.2, 710, b) : arguments(kBlock, -50, 50, ~b);
                kv::vexp(path, x.data(), y.data(), kBlock);
                for (std::size_t i = 0; i < kBlock; ++i) {
                    const double want = std::exp(x[i]);
                    differ += std::memcmp(&want, &y[i], sizeof want) != 0;
                }
                compared += kBlock;
            }
    state.counters["differ"] = differ;
    state.counters["compared"] = compared;
    state.SetLabel(kv::vexpPathName(path));
}

}  // namespace

BENCHMARK(BM_ExpLibrary);
BENCHMARK(BM_Vexp)->DenseRange(0, 2);
BENCHMARK(BM_VexpSweep)->DenseRange(1, 2)->Iterations(1)->Unit(benchmark::kSecond);
