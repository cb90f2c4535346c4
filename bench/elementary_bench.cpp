// SPDX-License-Identifier: GPL-3.0-or-later
// kv's exp, log10 and pow(10, ·) against the C library's, one argument at a time, and a long
// comparison of their bits with the library's (2^28 arguments each; `differ` must read 0 on
// glibc 2.36 x86-64 with FMA).
//
//   build/bench/kv_bench --benchmark_filter='Elementary'

#include "elementary.h"

#include "datasets.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using bench::arguments;

struct Function {
    double (*f)(double);
    double lo, hi;  // argument range: the fits' exponents, moduli and log frequencies
};
const Function kFunctions[] = {
    {[](double x) { return std::exp(x); }, -50, 50},
    {[](double x) { return kv::exp(x); }, -50, 50},
    {[](double x) { return std::log10(x); }, 1e-3, 1e7},
    {[](double x) { return kv::log10(x); }, 1e-3, 1e7},
    {[](double x) { return std::pow(10.0, x); }, -10, 10},
    {[](double x) { return kv::pow(10.0, x); }, -10, 10},
};
const char* const kNames[] = {"std::exp", "kv::exp", "std::log10", "kv::log10", "std::pow10", "kv::pow10"};

void BM_Elementary(benchmark::State& state) {
    const Function& fn = kFunctions[state.range(0)];
    const std::vector<double> x = arguments(4096, fn.lo, fn.hi, 1);
    std::vector<double> y(x.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < x.size(); ++i) y[i] = fn.f(x[i]);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
    state.SetLabel(kNames[state.range(0)]);
}

// Library (even index) against kv (odd): 2^27 arguments over the range above, 2^27 over every
// bit pattern.
void BM_ElementarySweep(benchmark::State& state) {
    const Function& lib = kFunctions[2 * state.range(0)];
    const Function& ours = kFunctions[2 * state.range(0) + 1];
    constexpr std::size_t kBlock = 65536;
    double differ = 0, compared = 0;
    for (auto _ : state)
        for (std::size_t b = 0; b < (std::size_t{1} << 28) / kBlock; ++b) {
            std::vector<double> x = arguments(kBlock, lib.lo, lib.hi, b);
            if (b % 2) {
                std::uint64_t seed = b;
                for (double& v : x) {
                    seed = seed * 6364136223846793005u + 1442695040888963407u;
                    std::memcpy(&v, &seed, sizeof v);
                }
            }
            for (double v : x) {
                const double want = lib.f(v), got = ours.f(v);
                differ +=
                    std::memcmp(&want, &got, sizeof want) != 0 && !(std::isnan(want) && std::isnan(got));
            }
            compared += kBlock;
        }
    state.counters["differ"] = differ;
    state.counters["compared"] = compared;
    state.SetLabel(kNames[2 * state.range(0) + 1]);
}

}  // namespace

BENCHMARK(BM_Elementary)->DenseRange(0, 5);
BENCHMARK(BM_ElementarySweep)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);
