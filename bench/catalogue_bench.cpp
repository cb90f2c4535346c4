// SPDX-License-Identifier: GPL-3.0-or-later
// `compare`: every model × shift function of the catalogue fitted to one data set and ranked,
// on the example's rows tiled to n (bench/catalogue_compare.sh sets it against SciPy).

#include "catalogue_fit.h"
#include "datasets.h"

namespace {

void BM_CompareAll(benchmark::State& state) {
    const kv::DataMatrix data = bench::tiledExample(static_cast<std::size_t>(state.range(0)));
    const kv::FitData d = kv::prepareFitData(data, {}, 70.0);
    for (auto _ : state) {
        auto rows = kv::compareFits(d);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_CompareAll)->Arg(30)->Arg(999)->Unit(benchmark::kMillisecond);

}  // namespace
