#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A long random walk of the window with a new seed, or the replay of a seed, outside the test
# command (which walks fixed seeds only, so that its verdict is the same on every run). The
# seed is printed first and again at the end with the line that replays it; a fault found here
# becomes a fixed walk by adding its seed and events to kFixedWalks in tests/app/monkey_test.cpp.
#
# usage: bash scripts/monkey.sh [--build DIR] [--seed N] [--events N] [--minutes M] [--locale L]
#   --build    a configured build folder (default: build-asan when it exists, else build)
#   --seed     the seed to walk (default: a new one from /dev/urandom)
#   --events   events to take at most (default: 20000)
#   --minutes  time budget of the walk (default: 20); the walk stops at whichever ends first
#   --locale   LANG and LC_ALL of the window, e.g. es_ES.UTF-8 (default: C)
# Exit status: 0 no fault, 1 a fault (the output holds the events that led to it), 2 bad usage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '8,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit "${1:-2}"; }

build=
seed=
events=20000
minutes=20
locale=C
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=${2:?}; shift 2 ;;
    --seed) seed=${2:?}; shift 2 ;;
    --events) events=${2:?}; shift 2 ;;
    --minutes) minutes=${2:?}; shift 2 ;;
    --locale) locale=${2:?}; shift 2 ;;
    -h | --help) usage 0 ;;
    *) echo "monkey.sh: unknown argument '$1'" >&2; usage ;;
  esac
done
if [ -n "$seed" ] && { ! [[ $seed =~ ^[0-9]{1,10}$ ]] || [ "$seed" -gt 4294967295 ]; }; then
  echo "monkey.sh: --seed takes a whole number from 0 to 4294967295, not '$seed'" >&2
  exit 2
fi
[[ $events =~ ^[1-9][0-9]*$ ]] || { echo "monkey.sh: --events takes a whole number above 0, not '$events'" >&2; exit 2; }
[[ $minutes =~ ^[1-9][0-9]*$ ]] || { echo "monkey.sh: --minutes takes a whole number above 0, not '$minutes'" >&2; exit 2; }
if [ -z "$build" ]; then
  build=$root/build
  [ -f "$root/build-asan/CMakeCache.txt" ] && build=$root/build-asan
fi
build=$(cd "$build" && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "monkey.sh: $build is not a configured build folder" >&2; exit 2; }
[ -n "$seed" ] || seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')

cmake --build "$build" --target monkey_test >/dev/null
replay="bash scripts/monkey.sh --build $build --seed $seed --events $events --minutes $minutes --locale $locale"
echo "monkey.sh: seed $seed, up to $events events or $minutes min, locale $locale, in $build"
echo "monkey.sh: replay with: $replay"

# The walk stops taking events after a third of QtTest's limit on one test function; the limit
# is three times the budget, so the event under way and closing the window have the rest.
seconds=$((minutes * 60))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
(cd "$build/bin" &&
  env QT_QPA_PLATFORM=offscreen KORVEL_VISTREL_DATA_DIR="$build/bin" XDG_DATA_HOME="$build/test-data" \
    LANG="$locale" LC_ALL="$locale" \
    KV_MONKEY_SEED="$seed" KV_MONKEY_EVENTS="$events" KV_MONKEY_SECONDS="$seconds" \
    QTEST_FUNCTION_TIMEOUT=$((3 * seconds * 1000)) \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan-qt.supp":print_suppressions=0 \
    "$build/tests/app/monkey_test" randomWalk) 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e

if [ "$status" -eq 0 ]; then
  echo "monkey.sh: seed $seed: no fault ($(grep -o 'ended by: [a-z ]*' "$log" | tail -n 1))"
  exit 0
fi
last=$(grep -o '^monkey [0-9]*:' "$log" | tail -n 1 | tr -dc '0-9')
echo "monkey.sh: seed $seed: FAULT (exit status $status) at or after event ${last:-0}"
echo "monkey.sh: replay with: $replay"
echo "monkey.sh: keep it in the test command: add {$seed, $((${last:-0} + 1))} to kFixedWalks in tests/app/monkey_test.cpp"
exit 1
