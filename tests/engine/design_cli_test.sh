#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli's design outputs and batches: the table command, several files in one call
# with one bad file among them, standard input and output, repeated --frequency, the workbook.
# Usage: design_cli_test.sh CLI FIXTURES_DIR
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
printf 'Temp(F),Frecuencia(Hz)\r\n14,25\r\n' >"$work/bad.csv"

# Design table: 5 x 6 in psi, the numbers of design_example.ref.json (NumPy from the same theta).
"$cli" table "$us" --fit reference >"$work/table.json" || fail "table: exit $?"
check '.units == "us" and .temperatures == [14,40,70,100,130] and .frequencies == [25,10,5,1,0.5,0.1]
       and (.modulus | length == 5 and all(length == 6)) and .log_aT[2] == 0' "$work/table.json" table
jq -e --slurpfile want "$fixtures/design_example.ref.json" \
  '[.modulus, $want[0].modulus] | [.[0][][], .[1][][]] as $all | ($all | length) as $n
   | [range(0; $n/2) | ($all[.] - $all[. + $n/2]) / $all[. + $n/2] | fabs < 1e-12] | all' \
  "$work/table.json" >/dev/null || fail "table: moduli differ from the NumPy values"
"$cli" table "$si" --format csv --frequency 2 --frequency 0.2 >"$work/table.csv" || fail "table csv: exit $?"
# The columns the file always had, then the phase angles and the extrapolation flags.
[ "$(head -n1 "$work/table.csv" | tr -d '\r')" = "T(C),2.0,0.2,log_aT,phase(2.0),phase(0.2),extrapolated_T,extrapolated_fr(2.0),extrapolated_fr(0.2)" ] ||
  fail "table csv header: $(head -n1 "$work/table.csv")"
# The example has rows at every design temperature and frequency: no cell is extrapolated;
# 1 MHz lies beyond its reduced frequencies (25 Hz at 14 F, about 1.5e5 Hz at 70 F) at 70 F and
# colder, and within them at 100 and 130 F, where a(T) is under 0.02.
check '(.extrapolated | flatten | all(. == {"temperature": false, "frequency": false}))
       and .phase_source == "slope" and (.phase | length == 5 and all(length == 6))
       and .data_span.temperature_low == 14 and .data_span.temperature_high == 130' "$work/table.json" "table flags"
"$cli" table "$us" --frequency 1e6 >"$work/fast.json" || fail "table 1 MHz: exit $?"
check '[.extrapolated[][] | .frequency] == [true, true, true, false, false]
       and ([.extrapolated[][] | .temperature] | all(. == false))' "$work/fast.json" "table 1 MHz"
[ "$(wc -l <"$work/table.csv")" -eq 6 ] || fail "table csv: not six lines"

# Three files, the middle one bad: two JSON lines in input order, a summary row each, exit 2.
"$cli" solve "$us" "$work/bad.csv" - --summary "$work/summary.csv" --frequency 1 --frequency 10 \
  <"$si" >"$work/lines" 2>"$work/err"
status=$?
[ $status -eq 2 ] || fail "batch: exit status $status, want 2"
[ "$(wc -l <"$work/lines")" -eq 2 ] || fail "batch: $(wc -l <"$work/lines") JSON lines, want 2"
jq -e -s '.[0].file != "-" and .[0].units == "us" and .[1].file == "-" and .[1].units == "si"
          and (.[0].moduli | length == 2) and .[0].moduli[0].modulus == .[0].modulus' "$work/lines" >/dev/null ||
  fail "batch: JSON lines $(cut -c1-200 "$work/lines")"
grep -q "bad.csv" "$work/err" || fail "batch: the bad file is not named on stderr"

# Many files at once are solved in parallel: the lines come in input order and equal one-file runs.
files=()
for i in $(seq 1 20); do
  src=$([ $((i % 3)) -eq 0 ] && echo "$si" || echo "$us")
  cp "$src" "$work/many_$i.csv" && files+=("$work/many_$i.csv")
done
"$cli" solve "${files[@]}" --method wlf --c1 19 --c2 92 >"$work/many" || fail "batch of 20: exit $?"
for i in 1 2 3 20; do
  "$cli" solve "$work/many_$i.csv" --method wlf --c1 19 --c2 92 >"$work/one"
  cmp -s <(sed -n "${i}p" "$work/many") "$work/one" || fail "batch of 20: line $i differs from its own run"
done
[ "$(wc -l <"$work/summary.csv")" -eq 4 ] || fail "batch: summary has $(wc -l <"$work/summary.csv") lines"
sed -n 3p "$work/summary.csv" | grep -q "^$work/bad.csv,.*,failed,.*not an input data file" ||
  fail "batch: bad row $(sed -n 3p "$work/summary.csv")"
sed -n 4p "$work/summary.csv" | grep -q "^-,si,arrhenius,optimum,21.1," || fail "batch: stdin row $(sed -n 4p "$work/summary.csv")"

# Outputs: the workbook is a zip; the results CSV to standard output replaces the JSON line.
"$cli" solve "$us" --xlsx "$work/out.xlsx" >/dev/null || fail "xlsx: exit $?"
[ "$(head -c 2 "$work/out.xlsx")" = "PK" ] || fail "xlsx: not a zip"
"$cli" solve "$us" --results - >"$work/results.csv" || fail "results to stdout: exit $?"
head -c 3 "$work/results.csv" | grep -q "^0,1" || fail "results to stdout: $(head -c 40 "$work/results.csv")"
"$cli" solve "$us" "$si" --xlsx "$work/two.xlsx" >/dev/null 2>&1
[ $? -eq 2 ] && [ ! -e "$work/two.xlsx" ] || fail "one --xlsx for two files was not refused"

[ $failures -eq 0 ] && echo "design cli: all passed"
exit $((failures > 0))
