#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the window against a minimal Qt Widgets window (bench/minimal_window.cpp), in
# one run under Xvfb: milliseconds from exec to the mapped window and resident memory 1.5 s
# later, the median of RUNS starts of each, taken in turn; then the ratios. The window does not
# load Qt's OpenGL integration for X11 (it paints with the raster engine only), so the minimal
# window is also measured that way ("minimal Qt, no GL"): the like-for-like yardstick.
#
#   bash bench/startup.sh [BUILD_DIR] [RUNS]     (defaults: build, 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-15}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target korvel-vistrel >/dev/null

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
g++ -O2 -o "$work/mapwait" "$root/bench/mapwait.cpp" -lX11
# shellcheck disable=SC2046
g++ -O2 -fPIC -o "$work/minimal" "$root/bench/minimal_window.cpp" $(pkg-config --cflags --libs Qt5Widgets)

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# A fresh home for both: no saved settings, the same first start every time.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$work/run"
chmod 700 "$work/run"

cd "$build/bin"
for _ in $(seq "$runs"); do
  "$work/mapwait" 1500 ./korvel-vistrel >>"$work/ours"
  "$work/mapwait" 1500 "$work/minimal" >>"$work/minimal.txt"
  QT_XCB_GL_INTEGRATION=none "$work/mapwait" 1500 "$work/minimal" >>"$work/nogl.txt"
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
col() { cut -d' ' -f"$1" "$work/$2" | median; }
awk -v a="$(col 1 ours)" -v b="$(col 1 minimal.txt)" -v e="$(col 1 nogl.txt)" \
    -v c="$(col 2 ours)" -v d="$(col 2 minimal.txt)" -v f="$(col 2 nogl.txt)" -v n="$runs" 'BEGIN {
  printf "%-28s %14s %11s %8s %17s %8s\n", "start-up (median of " n ")", "Korvel-Vistrel", "minimal Qt", "ratio",
         "minimal Qt, no GL", "ratio"
  printf "%-28s %14.1f %11.1f %8.2f %17.1f %8.2f\n", "exec to mapped window, ms", a, b, a / b, e, a / e
  printf "%-28s %14.1f %11.1f %8.2f %17.1f %8.2f\n", "resident memory, MiB", c / 1024, d / 1024, c / d,
         f / 1024, c / f
}'
