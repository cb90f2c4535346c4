#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli's models and shift functions: --model and --shift on solve, table and prony,
# how --shift and --method combine (contradictions refused with exit 2), the free-shift check,
# and compare as JSON and CSV.
# Usage: catalogue_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { jq -e "$1" "$2" >/dev/null || fail "$3: $1 on $(head -c 300 "$2")"; }

us="$fixtures/fit_example.csv"
si="$fixtures/fit_example_si.csv"

# Today's fit is unchanged and names its model and shift, with the free-shift check beside it:
# per test temperature the shift function's log aT and the free shift refitted on its rows.
"$cli" solve "$us" >"$work/today.json" || fail "solve: exit $?"
check '.model == "sigmoid" and .shift == "arrhenius" and (.theta | length == 5)
       and .free_shift_check.threshold == 0.3 and .free_shift_check.temperature == 130
       and (.free_shift_check.max_diff > 0.1 and .free_shift_check.max_diff < 0.2)
       and .free_shift_check.warn == false
       and ([.test_temperatures[] | [.nominal, .mean, .rows, .frequencies, .series, .target]]
            == [[14,14,6,6,null,false], [40,40,6,6,null,false], [70,70,6,6,null,false],
                [100,100,6,6,null,false], [130,130,6,6,null,false]])
       and (.free_shift_check.tests | length == 5 and .[2].log_aT == 0
            and all(.[]; (.diff - ((.log_aT - .free_shift) | fabs) | fabs) < 1e-12))
       and ([.free_shift_check.tests[].diff] | max) == .free_shift_check.max_diff' "$work/today.json" "solve today"
"$cli" solve "$us" --shift wlf --c1 19 --c2 92 >"$work/a.json" && "$cli" solve "$us" --method wlf --c1 19 --c2 92 >"$work/b.json" ||
  fail "solve wlf: exit $?"
cmp -s "$work/a.json" "$work/b.json" || fail "--shift wlf and --method wlf with the same constants differ"
check '.free_shift_check.warn == true and .free_shift_check.temperature == 40' "$work/a.json" "wlf 19/92 warns"

# Another model: its own parameters, the model's curve and phase angles, SI temperatures in °C.
"$cli" solve "$si" --model 2s2p1d --shift free --frequency 10 >"$work/m.json" || fail "solve 2s2p1d: exit $?"
check '.model == "2s2p1d" and .shift == "free" and (.theta | not) and (.parameters | keys | length == 11)
       and .n == 30 and .n_phase == 30 and .p == 11 and (.AICc | type == "number")
       and .free_shift_check.max_diff < 1e-6 and .modulus > 0 and (.curve[1] | length == 21)
       and (.phase_check.points.predicted | length == 30)' "$work/m.json" "solve 2s2p1d"
"$cli" table "$si" --model cam --shift kaelble >"$work/t.json" || fail "table cam: exit $?"
check '(.modulus | length == 5 and all(length == 6) and all(.[]; . > 0)) and .log_aT[2] == 0' "$work/t.json" "table cam"
"$cli" prony "$us" --model glsigmoid --shift poly2 >"$work/p.json" || fail "prony glsigmoid: exit $?"
check '.["E0"] > .E_inf and .max_rel_diff < 0.1' "$work/p.json" "prony glsigmoid"

# An SI file's tested temperature comes back as typed (4 °C, not the 4.000000000000002 of the
# round trip through °F), so that it can be matched against the file: in the JSON and in the
# workbook's Data sheet, where a spreadsheet compares the cell's value, not what it shows.
ampt="$fixtures/public_cardenas_ampt.csv"
"$cli" solve "$ampt" --xlsx "$work/ampt.xlsx" >"$work/ampt.json" && "$cli" compare "$ampt" --model sigmoid >"$work/ampt_c.json" ||
  fail "solve/compare SI: exit $?"
check '.free_shift_check.temperature == 4' "$work/ampt.json" "SI free-shift temperature"
check 'all(.fits[]; .free_shift_check.temperature | IN(4, 20, 45)) and .test_temperatures[0].nominal == 4' \
  "$work/ampt_c.json" "SI compare temperatures"
data_sheet=$(unzip -p "$work/ampt.xlsx" xl/worksheets/sheet2.xml)
grep -q '<v>4</v>' <<<"$data_sheet" && ! grep -q '<v>4.000000000000002</v>' <<<"$data_sheet" ||
  fail "workbook Data sheet: 4 °C not stored as 4"

# Refusals, each with exit 2 and a message naming the options.
refused() {
  local want=$1
  shift
  "$cli" "$@" >/dev/null 2>"$work/err"
  local status=$?
  [ $status -eq 2 ] || fail "$*: exit $status, want 2"
  grep -q -- "$want" "$work/err" || fail "$*: message $(cat "$work/err")"
}
refused "contradicts --shift kaelble" solve "$us" --method wlf --shift kaelble
refused "unknown model \"sigmoidal\"" solve "$us" --model sigmoidal
refused "unknown shift \"wl\"" table "$us" --shift wl
refused "--fit reference" solve "$us" --model cam --fit reference
refused "applies to the wlf shift only" solve "$us" --model cam --c1 19
refused "within the tested temperatures" solve "$us" --shift free --tref 150
# Standard errors and intervals: every fitted parameter of a catalogue fit; one at its bound is
# named with null numbers and the reason; the design table's moduli with their intervals.
"$cli" solve "$us" --model cam --shift kaelble >"$work/u.json" || fail "solve cam: exit $?"
check '.uncertainty.available and .uncertainty.confidence == 0.95 and .uncertainty.dof == 23
       and (.uncertainty.parameters | length == 7)
       and all(.uncertainty.parameters[]; .at_bound == (.name == "me"))
       and all(.uncertainty.parameters[] | select(.at_bound | not); .lower < .value and .value < .upper)
       and (.uncertainty.parameters[] | select(.name == "me")
            | .standard_error == null and .standard_error_reason == "held at a bound")' "$work/u.json" "cam intervals"
check '.uncertainty.available and (.uncertainty.parameters | length == 5)' "$work/today.json" "today's intervals"
check '[range(5) as $i | range(6) as $j | .modulus_lower[$i][$j] < .modulus[$i][$j]
        and .modulus[$i][$j] < .modulus_upper[$i][$j]] | length == 30 and all' "$work/t.json" "table cam intervals"
# The results CSV and the workbook of another model × shift function: the fit's own parameters,
# at full precision, equal to the JSON line's (US: log10 psi as fitted).
"$cli" solve "$us" --model glsigmoid --shift poly2 --results "$work/r.csv" --xlsx "$work/r.xlsx" >"$work/r.json" ||
  fail "solve --results glsigmoid: exit $?"
jq -r '.parameters | to_entries[] | "\(.key) \(.value)"' "$work/r.json" | sort >"$work/want"
awk -F, 'p && $1 == "" { exit } p { print $1 " " $2 } $1 == "Parameter" { p = 1 }' "$work/r.csv" | sort >"$work/got"
[ -s "$work/want" ] && cmp -s "$work/want" "$work/got" || fail "results CSV parameters: $(diff "$work/want" "$work/got" | head -5)"
grep -q '^Model,glsigmoid,Generalized logistic sigmoid' "$work/r.csv" || fail "results CSV: no model row"
unzip -tq "$work/r.xlsx" >/dev/null 2>&1 || fail "solve --xlsx glsigmoid: no workbook"
"$cli" table "$si" --model cam --shift kaelble --xlsx "$work/t.xlsx" >/dev/null || fail "table --xlsx cam: exit $?"
unzip -tq "$work/t.xlsx" >/dev/null 2>&1 || fail "table --xlsx cam: no workbook"
# A project's mixture of another model in the summary: the shift's key as its method, WLF's
# constants, and no "nan" where the sigmoid's parameters would be.
"$cli" project new "$work/p.kvproj" "$us" --model 2s2p1d --shift wlf || fail "project new 2s2p1d: exit $?"
"$cli" solve "$work/p.kvproj" --summary "$work/s.csv" >/dev/null || fail "solve project --summary: exit $?"
tail -n1 "$work/s.csv" | grep -q ',us,wlf,optimum,70.0,,,,,,[0-9.]*,[0-9.]*,0\.99' || fail "summary row: $(tail -n1 "$work/s.csv")"
grep -q nan "$work/s.csv" && fail "summary row with nan: $(tail -n1 "$work/s.csv")"
"$cli" solve "$us" --shift poly2 --summary "$work/s2.csv" >/dev/null || fail "solve --shift poly2 --summary: exit $?"
tail -n1 "$work/s2.csv" | grep -q ',us,poly2,optimum,70.0,,,,,,,,0\.99' || fail "poly2 summary row: $(tail -n1 "$work/s2.csv")"

# compare: 24 fits ranked by AICc; CSV in the semicolon dialect; a subset.
"$cli" compare "$us" >"$work/c.json" || fail "compare: exit $?"
check '.schema == 1 and .ranking == "AICc" and (.fits | length == 24) and ([.fits[].rank] == [range(1; 25)])
       and ([.fits[].AICc] | . == sort)
       and all(.fits[]; .free_shift_check.threshold == 0.3 and (.flags | has("R2") and has("SeSy")))' \
  "$work/c.json" "compare"
"$cli" compare "$us" "$si" --model sigmoid --shift arrhenius --shift free --format csv --csv-dialect semicolon \
  >"$work/c.csv" || fail "compare csv: exit $?"
[ "$(wc -l <"$work/c.csv")" -eq 5 ] || fail "compare csv: $(wc -l <"$work/c.csv") lines, want 5"
head -n1 "$work/c.csv" | grep -q "^.*file;rank;model;shift;AICc;S;SeSy;R2" || fail "compare csv header: $(head -n1 "$work/c.csv")"
refused "unknown model \"x\"" compare "$us" --model x
# Rows excluded from the fit take no part in compare either: its fit is solve's.
{ head -n1 "$us" | tr -d '\r' | sed 's/$/,Excluir/'; tail -n +2 "$us" | tr -d '\r' | awk 'NR <= 3 { print $0 ",x"; next } { print $0 "," }'; } \
  >"$work/excl.csv"
"$cli" compare "$work/excl.csv" --model sigmoid --shift loglinear >"$work/ce.json" &&
  "$cli" solve "$work/excl.csv" --shift loglinear >"$work/se.json" || fail "compare with exclusions: exit $?"
[ "$(jq -c '.fits[0] | [.n, .S]' "$work/ce.json")" = "$(jq -c '[.n, .fit.S]' "$work/se.json")" ] &&
  [ "$(jq '.n' "$work/se.json")" = 27 ] || fail "compare with exclusions: $(jq -c '.fits[0] | [.n, .S]' "$work/ce.json")"

[ $failures -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "catalogue CLI checks passed"
