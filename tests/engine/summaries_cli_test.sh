#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Test machines' summary files given to korvel-vistrel-cli: a folder of them and a list of them
# are one mixture each (solve, compare, project new), the JSON lists the points failing the
# quality limits with their reasons (and has no "quality" key for files without indicators), a
# project keeps indicators and specimens, and an unreadable file is refused naming file and line.
# Fixtures: summaries/, made by fixtures/make_summaries.py.
# Usage: summaries_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
s=$fixtures/summaries
mkdir "$work/folder"
cp "$s/s1_21c_utf8.csv" "$s/s1_4c_latin1_crlf.csv" "$s/s1_37c_tabs.txt" "$s/s2_21c_noquality.csv" "$work/folder/"
echo "not a summary" >"$work/folder/notes.txt"

# A folder and the same files listed: one solve of 24 rows, the same numbers.
"$cli" solve "$work/folder" >"$work/folder.json" 2>"$work/err" || fail "folder: exit $? $(cat "$work/err")"
"$cli" solve "$work/folder/s1_21c_utf8.csv" "$work/folder/s1_37c_tabs.txt" "$work/folder/s1_4c_latin1_crlf.csv" \
  "$work/folder/s2_21c_noquality.csv" >"$work/list.json" 2>"$work/err" || fail "list: exit $? $(cat "$work/err")"
[ "$(wc -l <"$work/folder.json")" = 1 ] || fail "folder: $(wc -l <"$work/folder.json") lines, want one mixture"
[ "$(wc -l <"$work/list.json")" = 1 ] || fail "list: $(wc -l <"$work/list.json") lines, want one mixture"
jq -e '.units == "si" and (.test_temperatures | length) == 3' "$work/folder.json" >/dev/null ||
  fail "folder: $(jq -c '[.units, (.test_temperatures | length)]' "$work/folder.json")"
# Sorted by name in the folder, in the order given in the list: the same rows, so the same fit.
[ "$(jq -c '.theta' "$work/folder.json")" = "$(jq -c '.theta' "$work/list.json")" ] &&
  [ "$(jq -c '.theta' "$work/folder.json")" != null ] || fail "folder and list fit differently"

# The failing points (rows in the folder's order: s1_21c, s1_37c, s1_4c, s2_21c): 37 °C at
# 0.5 Hz (phase uniformity) and 0.1 Hz (deformation uniformity), 4 °C at 25 Hz (load SE).
want='[[11,"phase uniformity 3.4° > 3°"],[12,"deformation uniformity 31.2 % > 30 %"],[13,"load standard error 12.5 % > 10 %"]]'
got=$(jq -c '[.quality[] | [.row, .reason]]' "$work/folder.json")
[ "$got" = "$want" ] || fail "quality: $got, want $want"
# No indicators, no key: a file without quality rows is not judged.
"$cli" solve "$s/s2_21c_noquality.csv" >"$work/none.json" 2>"$work/err" || fail "no quality: exit $? $(cat "$work/err")"
jq -e 'has("quality") | not' "$work/none.json" >/dev/null || fail "no quality: has a quality key"
"$cli" solve "$fixtures/fit_example.csv" >"$work/csv.json" || fail "data file: exit $?"
jq -e 'has("quality") | not' "$work/csv.json" >/dev/null || fail "data file: has a quality key"

# An output over one of the folder's files is refused, as over a named input; the file is kept.
cp "$work/folder/s1_21c_utf8.csv" "$work/before.csv"
"$cli" solve "$work/folder" --results "$work/folder/s1_21c_utf8.csv" >"$work/out" 2>"$work/err" && fail "results over a summary: written"
grep -qF "refusing to write over the measurements" "$work/err" || fail "results over a summary: $(cat "$work/err")"
cmp -s "$work/before.csv" "$work/folder/s1_21c_utf8.csv" || fail "results over a summary: the file changed"
# The results CSV lists the failing points below the rest.
"$cli" solve "$work/folder" --results "$work/results.csv" >"$work/out" 2>"$work/err" || fail "results: exit $? $(cat "$work/err")"
grep -qF "Puntos fuera de los l" "$work/results.csv" && grep -qF "uniformidad de la fase 3.4" "$work/results.csv" ||
  fail "results: no quality section"

# The workbook's data sheet has the reasons in a column of their own.
"$cli" solve "$work/folder" --xlsx "$work/book.xlsx" >"$work/out" 2>"$work/err" || fail "workbook: exit $? $(cat "$work/err")"
if [ -s "$work/book.xlsx" ]; then
  unzip -p "$work/book.xlsx" xl/sharedStrings.xml >"$work/strings.xml"
  grep -qF "Outside the quality limits (AASHTO T 378)" "$work/strings.xml" &&
    grep -qF "load standard error 12.5 % &gt; 10 %" "$work/strings.xml" || fail "workbook: no quality column"
fi
# The PDF report lists the specimens tested and the failing points (when the report tool is built).
if [ -x "$(dirname "$cli")/korvel-vistrel-report" ]; then
  "$cli" report "$work/folder" -o "$work/report.pdf" --language en >"$work/out" 2>"$work/err" || fail "report: exit $? $(cat "$work/err")"
  pdftotext "$work/report.pdf" "$work/report.txt"
  for want in "Specimens tested" "Points outside the quality limits" "2024-03-05" "deformation uniformity 31.2 % > 30 %"; do
    grep -qF "$want" "$work/report.txt" || fail "report: no \"$want\""
  done
fi

# compare takes the folder as one input.
"$cli" compare "$work/folder" --model sigmoid --shift arrhenius >"$work/compare.json" 2>"$work/err" ||
  fail "compare: exit $? $(cat "$work/err")"

# project new: one mixture named after the folder, with indicators and specimens.
"$cli" project new "$work/p.kvproj" "$work/folder/" >"$work/out" 2>"$work/err" || fail "project: exit $? $(cat "$work/err")"
jq -e '.mixtures | length == 1 and .[0].name == "folder" and (.[0].specimens | length) == 4 and
       .[0].rows[12].quality.load_standard_error == 12.5 and (.[0].rows[18] | has("quality") | not) and
       .[0].specimens[2].diameter_mm == 100.1' "$work/p.kvproj" >/dev/null ||
  fail "project: $(jq -c '[.mixtures[0].name, (.mixtures[0].specimens | length), .mixtures[0].rows[12].quality]' "$work/p.kvproj")"
"$cli" solve "$work/p.kvproj" >"$work/project.json" 2>"$work/err" || fail "project solve: exit $? $(cat "$work/err")"
[ "$(jq -c '.quality' "$work/project.json")" = "$(jq -c '.quality' "$work/folder.json")" ] || fail "project solve: quality differs"

# Refusals name the file and the line; nothing else is read.
while IFS='|' read -r file want; do
  "$cli" solve "$s/$file" >"$work/out" 2>"$work/err" && fail "$file: read"
  grep -qF -- "$want" "$work/err" || fail "$file: $(cat "$work/err"), want $want"
done <<'TABLE'
bad_modulus.csv|bad_modulus.csv, line 5: not a number: "9O08" (column "5")
bad_no_phase.csv|bad_no_phase.csv, line 2: no phase angle row
TABLE
mkdir "$work/empty"
"$cli" solve "$work/empty" >"$work/out" 2>"$work/err" && fail "empty folder: read"
grep -qF "holds no test machine summary file" "$work/err" || fail "empty folder: $(cat "$work/err")"

[ "$failures" = 0 ] || exit 1
echo "summaries: ok"
