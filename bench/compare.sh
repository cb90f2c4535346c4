#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One solve of ours against the same solve written with NumPy and SciPy's BFGS, measured in
# one run on the same data sets; prints CPU time per solve (best of the repetitions) and the
# ratios. Needs Debian's python3-scipy.
#
#   bash bench/compare.sh [BUILD_DIR]      (default: build; configured if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DKV_BUILD_APP=OFF >/dev/null
cmake --build "$build" --target kv_bench >/dev/null
ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
"$build/bench/kv_bench" --benchmark_filter='BM_Solve(Arrhenius|WLF)' --benchmark_min_time=0.5 \
  --benchmark_repetitions=3 --benchmark_format=json >"$ours"
# NumPy's AVX-512 exp differs from the C library's in the last bit: its portable code takes
# the same minimiser path as ours.
reference=$(NPY_DISABLE_CPU_FEATURES="AVX512F AVX512CD AVX512_SKX" /usr/bin/python3 "$root/bench/reference_solve.py")
/usr/bin/python3 - "$ours" "$reference" <<'PY'
import json, sys
ours = json.load(open(sys.argv[1]))
reference = json.loads(sys.argv[2])
# BM_Solve*/SET/FIT: FIT 1 is the reference fit (the same minimiser as SciPy's), 0 the
# default least-squares optimum (more work: several starts).
best = {0: {}, 1: {}}
for b in ours["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    fit = int(b["name"].split("/")[2])
    key = ("Arrhenius/" if "Arrhenius" in b["name"] else "WLF/") + b["label"]
    best[fit][key] = min(best[fit].get(key, float("inf")), b["cpu_time"])
for fit, title in ((1, "reference fit"), (0, "default fit (optimum)")):
    print(f"{title:36} {'ours ms':>9} {'SciPy ms':>9} {'ours:ref':>9} {'speed-up':>9}")
    for key, ref in reference.items():
        o = best[fit][key]
        print(f"{key:36} {o:9.3f} {ref:9.2f} {o / ref:9.4f} {ref / o:8.0f}x")
PY
