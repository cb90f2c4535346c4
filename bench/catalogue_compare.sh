#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `compare` (every model x shift function) of ours against SciPy's least_squares doing the same
# 24 fits, measured in one run at n = 30 and n = 999; prints CPU time per compare and the ratios.
# Needs Debian's python3-scipy.
#
#   bash bench/catalogue_compare.sh [BUILD_DIR]      (default: build; configured if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DKV_BUILD_APP=OFF >/dev/null
cmake --build "$build" --target kv_bench >/dev/null
ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
"$build/bench/kv_bench" --benchmark_filter='BM_CompareAll' --benchmark_min_time=0.5 \
  --benchmark_repetitions=3 --benchmark_format=json >"$ours"
reference=$(NPY_DISABLE_CPU_FEATURES="AVX512F AVX512CD AVX512_SKX" /usr/bin/python3 "$root/bench/catalogue_reference.py")
/usr/bin/python3 - "$ours" "$reference" <<'PY'
import json, sys
ours = json.load(open(sys.argv[1]))
reference = json.loads(sys.argv[2])
best = {}
for b in ours["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    n = b["name"].split("/")[1]
    ms = b["cpu_time"] if b["time_unit"] == "ms" else b["cpu_time"] / 1e6
    best[n] = min(best.get(n, float("inf")), ms)
budget = {"30": 50.0, "999": 1000.0}
for n in ("30", "999"):
    scipy_ms = reference[n] * 1000.0
    print(f"n = {n:>3}: ours {best[n]:8.1f} ms (budget {budget[n]:.0f} ms), SciPy least_squares {scipy_ms:8.1f} ms,"
          f" SciPy/ours = {scipy_ms / best[n]:.1f}")
PY
