#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli killed with SIGKILL while it writes: the target is whole or absent after
# every kill, and no temporary file outlives the next run that writes in that folder; a
# temporary file that a running save holds (locked) is never taken from it. The system's
# temporary folder stays empty throughout. Usage: leftovers_cli_test.sh CLI FIXTURES_DIR [ROUNDS]
set -uo pipefail
cli=$1
fixtures=$2
rounds=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
example="$fixtures/cli_example_us.csv"
export TMPDIR="$work/tmp"
out="$work/out"
mkdir "$TMPDIR" "$out"

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
temps() { ls -A "$out" | grep -c '^\.kv-save-'; }
# Waits until no process of ours has a file in $out open: the workbook writer that a killed
# run forked ends on its own, and holds the run's temporary file (and its lock) until then,
# longer on a loaded machine. Returns as soon as none does; fails after 120 s.
settled() {
  local _
  for _ in $(seq 1 600); do
    [ -z "$(find /proc/[0-9]*/fd -lname "$out/*" 2>/dev/null | head -n 1)" ] && return 0
    sleep 0.2
  done
  return 1
}

"$cli" solve "$example" --results "$work/expected.csv" >/dev/null || fail "the reference run failed"

# whole MODE FILE: the file a killed run may leave is absent or complete.
whole() {
  [ -e "$2" ] || return 0
  case $1 in
    results) cmp -s "$2" "$work/expected.csv" ;;
    xlsx) unzip -tq "$2" >/dev/null 2>&1 ;;
  esac
}

for mode in results xlsx; do
  target="$out/r.$mode"
  seen=0
  for ((i = 0; i < rounds; i++)); do
    "$cli" solve "$example" "--$mode" "$target" >/dev/null 2>&1 &
    pid=$!
    sleep "0.0$((RANDOM % 40))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    whole "$mode" "$target" || fail "--$mode: a partial file after a kill"
    seen=$((seen + $(temps)))
  done
  # Children of a killed run (the workbook writer) end on their own.
  settled || fail "--$mode: a killed run's workbook writer still holds a file after 120 s"
  echo "--$mode: $rounds kills, temporary files seen after them: $seen"

  # A killed save's file is removed by the next run, whatever its age; one a running save
  # holds locked stays until it is released.
  : >"$out/.kv-save-planted"
  : >"$out/.kv-save-held"
  exec 9<"$out/.kv-save-held"
  flock -x 9  # held by this shell, as a running save holds its own
  "$cli" solve "$example" "--$mode" "$target" >/dev/null 2>"$work/err" || fail "--$mode after the kills: $(cat "$work/err")"
  whole "$mode" "$target" && [ -e "$target" ] || fail "--$mode: the last run's file is not whole"
  [ -e "$out/.kv-save-held" ] || fail "--$mode: a locked temporary file was removed"
  exec 9<&-
  left=$(ls -A "$out" | grep '^\.kv-save-' | grep -v held)
  [ -z "$left" ] || fail "--$mode: temporary files left after the next run: $left"
  "$cli" solve "$example" "--$mode" "$target" >/dev/null 2>&1
  [ "$(temps)" -eq 0 ] || fail "--$mode: released temporary file not removed: $(ls -A "$out")"
done
[ -z "$(ls -A "$TMPDIR")" ] || fail "files in the temporary folder: $(ls -A "$TMPDIR")"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)" >&2; exit 1; fi
echo "no leftovers after $rounds kills per output mode"
