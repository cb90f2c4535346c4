#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measured temperatures against exact ones, in one run (bench/groups_bench.cpp): the same rows
# in 5 series with each row's own measured temperature and with the series' targets. Prints CPU
# time per solve (default and reference fit), per compare and per check against free shifts
# (best of three repetitions), the ratio measured : exact, and the check's share of a solve.
#
#   bash bench/groups.sh [BUILD_DIR]      (default: build; configured if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DKV_BUILD_APP=OFF >/dev/null
cmake --build "$build" --target kv_bench >/dev/null
ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
"$build/bench/kv_bench" --benchmark_filter='Series' --benchmark_min_time=0.3 --benchmark_repetitions=3 \
  --benchmark_format=json >"$ours"
/usr/bin/python3 - "$ours" <<'PY'
import json, sys
best = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name = b["name"].split("/")[:-1] if b["name"].endswith(("_mean", "_median")) else b["name"].split("/")
    key = tuple(name)
    best[key] = min(best.get(key, float("inf")), b["cpu_time"])
def ms(kind, n, measured, fit=None):
    key = (kind, str(n), str(measured)) + ((str(fit),) if fit is not None else ())
    return best.get(key)
print(f"{'CPU ms (best of 3)':34} {'exact':>10} {'measured':>10} {'ratio':>7}")
rows = [("solve, default fit", "BM_SolveSeries", n, 0) for n in (30, 200, 999)]
rows += [("solve, reference fit", "BM_SolveSeries", n, 1) for n in (30, 200, 999)]
rows += [("compare (24 fits)", "BM_CompareSeries", n, None) for n in (30, 999)]
rows += [("check against free shifts", "BM_CheckSeries", n, None) for n in (30, 200, 999)]
for title, kind, n, fit in rows:
    e, m = ms(kind, n, 0, fit), ms(kind, n, 1, fit)
    if e is None or m is None:
        continue
    print(f"{title + ', n = ' + str(n):34} {e:10.3f} {m:10.3f} {m / e:7.2f}")
print()
for n in (30, 200, 999):
    for measured in (0, 1):
        c, s = ms("BM_CheckSeries", n, measured), ms("BM_SolveSeries", n, measured, 0)
        if c and s:
            print(f"check : default solve, n = {n:3}, {'measured' if measured else 'exact':8}: {c / s:6.3f}")
PY
