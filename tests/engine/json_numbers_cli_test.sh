#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every JSON the command-line tool writes holds its numbers as numbers: each command that writes
# JSON runs on one fixture with every optional part filled in (replicate specimens, series
# labels, an excluded row, phase angles, --frequency, catalogue models, a project), and the
# whole of each output is walked; a string that reads as a number (or as nan/inf) fails, unless
# its field is text by nature and listed below with the reason.
# Usage: json_numbers_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Fields that are text by nature, by path (array indices as []), each with why.
allowed=(
  'displayed.*'                       # the window's texts as shown (fixed decimals), by design
  'moduli.[].frequency_text'          # --frequency as typed, beside the number
  'test_temperatures.[].series'       # a Serie label names a series; "40.0" is a name there
  'replicates.groups.[].specimens.[]' # Probeta labels name specimens
  'excluded.[].reason'                # free text typed with the exclusion
  'mixture' 'file'                    # a mixture's name, a file's name as given
  # The project file keeps what was typed, to read back into the same table (docs/project-format.md).
  'mixtures.[].rows.[].temperature' 'mixtures.[].rows.[].frequency' 'mixtures.[].rows.[].modulus'
  'mixtures.[].rows.[].phase' 'mixtures.[].rows.[].specimen' 'mixtures.[].rows.[].series'
  'mixtures.[].rows.[].reason' 'mixtures.[].settings.tref' 'mixtures.[].settings.C1'
  'mixtures.[].settings.C2' 'mixtures.[].name' 'mixtures.[].notes' 'name'
)
allowJson=$(printf '%s\n' "${allowed[@]}" | jq -R . | jq -s .)

# The example's replicated rows with specimens "1" and "2" (labels that read as numbers), each
# temperature's rows a series labelled with that temperature, and one row excluded.
tr -d '\r' <"$fixtures/replicates_us.csv" | awk -F, 'BEGIN { OFS = "," }
  NR == 1 { print $0, "Serie", "Excluir"; next }
  { sub(/^A$/, "1", $6); sub(/^B$/, "2", $6); sub(/^C$/, "3", $6); print $0, $1, (NR == 3 ? "x" : "") }' >"$work/data.csv"
"$cli" project new "$work/p.kvproj" "$work/data.csv" >/dev/null 2>&1 || fail "project new: exit $?"

runs=(
  "solve data.csv --frequency 10 --frequency 0.5 --frequency 2.50"
  "solve data.csv --method wlf --c1 19 --c2 92 --fit-wlf-constants"
  "solve data.csv --model 2s2p1d --shift free"
  "solve data.csv --model cam --shift kaelble --replicates means"
  "solve p.kvproj"
  "table data.csv"
  "table data.csv --model 2s2p1d --shift wlf --frequency 1000"
  "table p.kvproj"
  "check data.csv"
  "prony data.csv --compliance --poisson 0.35"
  "prony data.csv --model glsigmoid --shift poly2 --terms 4"
  "compare data.csv"
)
walk() {
  jq -r --argjson allow "$allowJson" '
    paths(type == "string") as $p | getpath($p) as $v
    | ($p | map(if type == "number" then "[]" else . end) | join(".")) as $key
    | select($v | test("^\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*$|^\\s*[-+]?(nan|inf|infinity)\\s*$"; "i"))
    | select([$allow[] | select(. == $key or (endswith(".*") and (. as $a | $key | startswith($a[:-1]))))] == [])
    | "\($key) = \($v | tojson)"' "$1"
}
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086  # the run is a list of words
  (cd "$work" && "$cli" $run >"$work/out.json" 2>"$work/err") || fail "$run: exit $? $(head -c 300 "$work/err")"
  jq -e -s 'length > 0' "$work/out.json" >/dev/null 2>&1 || fail "$run: no JSON"
  found=$(walk "$work/out.json" | sort -u)
  [ -z "$found" ] || fail "$run: strings that read as numbers: $(echo "$found" | head -n 5 | tr '\n' ';')"
done
found=$(walk "$work/p.kvproj" | sort -u)
[ -z "$found" ] || fail "project new: strings that read as numbers: $(echo "$found" | head -n 5 | tr '\n' ';')"

# The walk itself finds what it is for: a number written as text in a field not listed.
echo '{"schema": 1, "a": [{"b": "2.5"}], "displayed": {"R2": "0.990"}, "c": "NaN"}' >"$work/planted.json"
[ "$(walk "$work/planted.json" | tr '\n' ' ')" = 'a.[].b = "2.5" c = "NaN" ' ] ||
  fail "the walk misses planted strings: $(walk "$work/planted.json")"

# moduli[].frequency is the number of the typed text, which stays beside it.
(cd "$work" && "$cli" solve data.csv --frequency 1e1 --frequency 0.50 2>/dev/null) >"$work/moduli.json"
jq -e '.moduli[0].frequency == 10 and .moduli[0].frequency_text == "1e1" and .moduli[0].modulus == .modulus
       and .moduli[1].frequency == 0.5 and .moduli[1].frequency_text == "0.50"' "$work/moduli.json" >/dev/null ||
  fail "moduli: $(jq -c .moduli "$work/moduli.json")"

[ $failures -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "all JSON outputs hold their numbers as numbers"
