#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Test temperatures from measured temperatures: which rows korvel-vistrel-cli groups into one test
# temperature (a Serie/Series column, else temperatures within --temperature-tolerance), as
# solve, compare and a project give them, and a test temperature of one frequency without a
# free shift. Fixtures: groups_*.csv, made by fixtures/make_groups.py.
# Usage: groups_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# file | options | the test temperatures: [nominal (two decimals), rows, frequencies, series, target]
groups='[.test_temperatures[] | [(.nominal * 100 | round) / 100, .rows, .frequencies, .series, .target]]'
while IFS='|' read -r file options want; do
  [ -z "$file" ] && continue
  # shellcheck disable=SC2086  # the options are words
  "$cli" solve "$fixtures/$file" $options >"$work/out.json" 2>"$work/err" || { fail "$file $options: exit $? $(cat "$work/err")"; continue; }
  got=$(jq -c "$groups" "$work/out.json")
  [ "$got" = "$want" ] || fail "$file $options: groups $got, want $want"
done <<'TABLE'
fit_example.csv||[[14,6,6,null,false],[40,6,6,null,false],[70,6,6,null,false],[100,6,6,null,false],[130,6,6,null,false]]
groups_measured.csv||[[-9.83,6,6,null,false],[4.53,6,6,null,false],[21.23,6,6,null,false],[37.8,6,6,null,false],[54.53,6,6,null,false]]
groups_two_close.csv||[[21.15,6,6,null,false],[23.13,6,6,null,false]]
groups_two_close.csv|--temperature-tolerance 2|[[22.14,12,6,null,false]]
groups_drift.csv||[[4.4,6,6,null,false],[21.5,6,6,null,false]]
groups_series.csv||[[-9.92,6,6,null,false],[21.25,6,6,"A",false],[21.3,6,6,"B",false],[37.8,6,6,"37.8",true]]
groups_one_frequency.csv||[[4.4,6,6,null,false],[21.18,6,6,null,false],[37.95,2,1,null,false]]
TABLE

# Tolerance 0: every distinct temperature is its own test temperature, as before grouping.
"$cli" solve "$fixtures/groups_measured.csv" --temperature-tolerance 0 >"$work/zero.json" || fail "tolerance 0: exit $?"
jq -e '(.test_temperatures | length) == ([.test_temperatures[].nominal] | unique | length) and (.test_temperatures | length) > 5' \
  "$work/zero.json" >/dev/null || fail "tolerance 0: $(jq -c '.test_temperatures | length' "$work/zero.json") test temperatures"

# One frequency: no free shift there, with the reason, in the check and in a fit of free shifts
# (those rows follow the nearest two test temperatures: one free parameter beside Tref's).
one="$fixtures/groups_one_frequency.csv"
"$cli" solve "$one" >"$work/one.json" && "$cli" solve "$one" --shift free >"$work/free.json" || fail "one frequency: exit $?"
jq -e '.free_shift_check.tests[2] == {"log_aT": .free_shift_check.tests[2].log_aT, "free_shift": null,
         "free_shift_reason": "fewer than two frequencies", "diff": null, "diff_reason": "no free shift"}
       and (.free_shift_check.tests[0].free_shift | type == "number") and (.free_shift_check.max_diff | type == "number")' \
  "$work/one.json" >/dev/null || fail "one frequency: $(jq -c .free_shift_check "$work/one.json")"
jq -e '.p == 5 and (.parameters | keys | map(select(startswith("logaT"))) == ["logaT_1"])' "$work/free.json" >/dev/null ||
  fail "free shifts with one frequency: $(jq -c '{p, parameters}' "$work/free.json")"

# compare and a project group the same way; the project keeps the series labels.
"$cli" compare "$fixtures/groups_series.csv" --model sigmoid >"$work/c.json" || fail "compare: exit $?"
jq -e --argjson want "$(jq -c "$groups" <<<"$(
  "$cli" solve "$fixtures/groups_series.csv")")" "$groups == \$want and all(.fits[]; .free_shift_check.tests | length == 4)" \
  "$work/c.json" >/dev/null || fail "compare groups: $(jq -c "$groups" "$work/c.json")"
"$cli" project new "$work/p.kvproj" "$fixtures/groups_series.csv" >/dev/null && "$cli" solve "$work/p.kvproj" >"$work/p.json" ||
  fail "project: exit $?"
jq -e '.mixtures[0].rows[0].series == "A" and (.mixtures[0].rows[18] | has("series") | not)' "$work/p.kvproj" >/dev/null ||
  fail "project rows: series not kept as given"
[ "$(jq -c "$groups" "$work/p.json")" = "$(jq -c "$groups" <<<"$("$cli" solve "$fixtures/groups_series.csv")")" ] ||
  fail "project groups differ from the file's"

# A tolerance that is no temperature difference is refused, on solve and compare.
for cmd in solve compare; do
  "$cli" "$cmd" "$fixtures/groups_drift.csv" --temperature-tolerance -1 >/dev/null 2>"$work/err"
  status=$?
  [ $status -eq 2 ] && grep -q -- "--temperature-tolerance" "$work/err" || fail "$cmd tolerance -1: exit $status, $(cat "$work/err")"
done

"$cli" project new "$work/q.kvproj" "$fixtures/groups_drift.csv" --temperature-tolerance 2 >/dev/null 2>"$work/err"
status=$?
[ $status -eq 2 ] && grep -q "not saved in a project" "$work/err" || fail "project new --temperature-tolerance: exit $status"

[ $failures -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
