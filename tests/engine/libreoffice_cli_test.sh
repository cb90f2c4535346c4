#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The workbook and the CSV files as a real spreadsheet sees them: LibreOffice (headless) under
# an es_ES locale, whose decimal separator is the comma. Usage: libreoffice_cli_test.sh CLI FIXTURES_DIR
#  1. every cell of the workbook that holds a number arrives as a number (unquoted when text cells are
#     exported quoted) and the design table's cells carry the table command's values;
#  2. the results CSV, imported as what it is (comma-separated, points), gives R2 as a number;
#  3. an input file saved by LibreOffice in that locale (semicolons, decimal commas) solves to the
#     same parameters as the original;
#  4. the semicolon dialect of the results, summary, table and Prony CSV files reads back under
#     es_ES and de_DE as the same numbers and texts as the comma files.
set -uo pipefail
cli=$(realpath "$1")
fixtures=$(realpath "$2")
if ! command -v soffice >/dev/null; then echo "soffice not installed: skipped"; exit 77; fi
if ! locale -a 2>/dev/null | grep -qi '^es_ES\.utf-\?8$'; then echo "no es_ES.UTF-8 locale: skipped"; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export LC_ALL=es_ES.UTF-8 LANG=es_ES.UTF-8  # LibreOffice's locale; awk reads numbers under C
# Separator ;, text quoted ", UTF-8, every text cell quoted, cells as stored (not as shown), all sheets.
export_all='csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,false,false,-1'
office() { soffice --headless "-env:UserInstallation=file://$work/profile" "$@" >>"$work/office.log" 2>&1; }

example="$fixtures/fit_example.csv"
"$cli" solve "$example" --fit reference --xlsx "$work/book.xlsx" --results "$work/results.csv" >"$work/solve.json" ||
  fail "solve: exit $?"
"$cli" table "$example" --fit reference >"$work/table.json" || fail "table: exit $?"

# 1. The workbook: each sheet becomes book-NAME.csv.
(cd "$work" && office --convert-to "$export_all" book.xlsx)
for sheet in Summary Data "Master curve" Design "Shift factors" Prony "Creep compliance"; do
  [ -s "$work/book-$sheet.csv" ] || fail "workbook: sheet $sheet missing ($(cat "$work/office.log"))"
done
# Outside the header rows, a cell is a quoted text or a number with a decimal comma.
for sheet in Data "Master curve" Design "Shift factors" Prony "Creep compliance"; do
  LC_ALL=C awk -F';' -v sheet="$sheet" 'NR > 1 || sheet == "Design" {
      for (i = 1; i <= NF; i++) if ($i != "" && $i !~ /^"/ && $i !~ /^-?[0-9]+(,[0-9]+)?(E[-+]?[0-9]+)?$/) {
        print sheet ": line " NR " field " i ": " $i; bad = 1 } }
    END { exit bad }' "$work/book-$sheet.csv" || fail "workbook: a cell is neither text nor a number"
done
[ "$(LC_ALL=C awk -F';' 'NR > 1 && $1 !~ /^"/' "$work/book-Master curve.csv" | wc -l)" -ge 201 ] || fail "master curve: under 201 points"
# The design table's numbers (rows 3 to 7; the phase angles and the legend follow), read back
# with the comma as the point, equal the table command's.
jq -r '.modulus[] | map(tostring) | join(" ")' "$work/table.json" >"$work/want"
LC_ALL=C awk -F';' 'NR > 2 && NR <= 7 { line = ""; for (i = 2; i <= 7; i++) { v = $i; gsub(",", ".", v); line = line (i > 2 ? " " : "") v }; print line }' \
  "$work/book-Design.csv" >"$work/got"
paste -d'\n' "$work/want" "$work/got" | LC_ALL=C awk 'NR % 2 { split($0, w, " "); next }
  { n = split($0, g, " "); if (n != 6) bad = 1; for (i = 1; i <= n; i++) { d = g[i] - w[i]; if (d < 0) d = -d;
    if (d > 1e-12 * w[i]) { print "design cell " i ": " g[i] " != " w[i]; bad = 1 } } } END { exit bad }' ||
  fail "workbook: design values differ"
grep -q '^"R2";0,99' "$work/book-Summary.csv" || fail "workbook: R2 not a number in the summary"

# 2. The results CSV imported as comma-separated with points (language en-US, 1033).
(cd "$work" && office --infilter='Text - txt - csv (StarCalc):44,34,76,1,,1033' --convert-to "$export_all" \
  --outdir "$work/res" results.csv)
want=$(jq -r ".displayed.R2" "$work/solve.json")
LC_ALL=C awk -F';' -v want="$want" '$1 == "\"R2\"" { v = $2; gsub(",", ".", v); d = v - want; if (d < 0) d = -d; found = (d < 1e-15) }
  END { exit !found }' "$work/res/results-results.csv" || fail "results CSV: R2 does not arrive as $want ($(grep R2 "$work/res/results-results.csv"))"

# 3. The input file saved back by LibreOffice in es_ES: semicolons and decimal commas.
(cd "$work" && cp "$example" input.csv && office --infilter='Text - txt - csv (StarCalc):44,34,76,1,,1033' \
  --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true' --outdir "$work/saved" input.csv)
grep -q ';2322,6;' "$work/saved/input.csv" || fail "LibreOffice did not save decimal commas: $(head -n2 "$work/saved/input.csv")"
"$cli" solve "$work/saved/input.csv" --fit reference >"$work/again.json" || fail "saved file refused"
[ "$(jq -c .theta "$work/again.json")" = "$(jq -c .theta "$work/solve.json")" ] || fail "saved file solves differently"

# 4. The semicolon dialect (--csv-dialect semicolon) of every CSV output, opened as a
#    spreadsheet of each decimal-comma locale opens it (separator ;, UTF-8, the locale's own
#    number format): every number of the comma file arrives as the same number, every text as
#    the same text.
"$cli" solve "$example" --fit reference --results "$work/r-comma.csv" --summary "$work/s-comma.csv" >/dev/null &&
  "$cli" solve "$example" --fit reference --csv-dialect semicolon --results "$work/r-semi.csv" \
    --summary "$work/s-semi.csv" >/dev/null || fail "solve --csv-dialect semicolon: exit $?"
"$cli" table "$example" --fit reference --format csv >"$work/t-comma.csv" &&
  "$cli" table "$example" --fit reference --format csv --csv-dialect semicolon >"$work/t-semi.csv" ||
  fail "table --csv-dialect semicolon: exit $?"
"$cli" prony "$example" --fit reference --format csv >"$work/p-comma.csv" &&
  "$cli" prony "$example" --fit reference --format csv --csv-dialect semicolon >"$work/p-semi.csv" ||
  fail "prony --csv-dialect semicolon: exit $?"
"$cli" prony "$example" --fit reference --format csv --compliance >"$work/d-comma.csv" &&
  "$cli" prony "$example" --fit reference --format csv --compliance --csv-dialect semicolon >"$work/d-semi.csv" ||
  fail "prony --compliance --csv-dialect semicolon: exit $?"
# Another model × shift function with rows 3 and 9 excluded: the catalogue's layout of the results.
awk 'BEGIN { FS = OFS = "," } { sub(/\r$/, "") } NR == 1 { print $0 ",Excluir\r"; next }
     { print $0 "," (NR == 4 || NR == 10 ? "x" : "") "\r" }' "$example" >"$work/excl.csv"
"$cli" solve "$work/excl.csv" --model glsigmoid --shift free --results "$work/g-comma.csv" --xlsx "$work/g.xlsx" \
  >"$work/g.json" &&
  "$cli" solve "$work/excl.csv" --model glsigmoid --shift free --csv-dialect semicolon --results "$work/g-semi.csv" \
    >/dev/null || fail "solve glsigmoid free --csv-dialect semicolon: exit $?"
for loc in es_ES de_DE; do
  if ! locale -a 2>/dev/null | grep -qi "^$loc\.utf-\?8$"; then echo "no $loc.UTF-8 locale: $loc skipped"; continue; fi
  for f in r s t p d g; do
    (cd "$work" && LC_ALL=$loc.UTF-8 LANG=$loc.UTF-8 office --infilter='Text - txt - csv (StarCalc):59,34,76,1' \
      --convert-to "$export_all" --outdir "$work/$loc" "$f-semi.csv")
    python3 - "$work/$f-comma.csv" "$work/$loc/$f-semi-$f-semi.csv" <<'PY' || fail "$loc: $f-semi.csv does not read back as $f-comma.csv"
import csv, math, re, sys
comma = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
cell = re.compile(r'("(?:[^"]|"")*"|[^;]*)(?:;|$)')
office = [cell.findall(line)[:-1] or [""] for line in open(sys.argv[2], encoding="utf-8").read().splitlines()]
bad = 0
def number(text):
    try:
        v = float(text)
        return v if math.isfinite(v) else None
    except ValueError:
        return None
for r, row in enumerate(comma):
    for c, want in enumerate(row):
        got = office[r][c] if r < len(office) and c < len(office[r]) else ""
        if number(want) is not None:  # LibreOffice writes 15 significant digits, at most 20 decimals
            ok = not got.startswith('"') and number(got.replace(",", ".")) is not None and \
                abs(number(got.replace(",", ".")) - number(want)) <= 1e-13 * abs(number(want)) + 1e-20
        else:
            ok = (got[1:-1].replace('""', '"') if got.startswith('"') else got) == want
        if not ok:
            print(f"line {r + 1} field {c + 1}: {want!r} arrived as {got!r}")
            bad += 1
sys.exit(bad > 0)
PY
  done
done

# 5. That fit's workbook: the Summary sheet lists the model's and the shift function's
#    parameters as numbers equal to the JSON line's, and the Data sheet marks the two rows.
(cd "$work" && office --convert-to "$export_all" g.xlsx)
jq -r '.parameters | to_entries[] | "\(.key) \(.value)"' "$work/g.json" >"$work/g.want"
LC_ALL=C awk -F';' 'p && $1 == "" { exit } p { k = $1; gsub("\"", "", k); v = $2; gsub(",", ".", v); print k " " v }
    $1 == "\"Parameter\"" { p = 1 }' "$work/g-Summary.csv" >"$work/g.got"
paste -d' ' "$work/g.want" "$work/g.got" | LC_ALL=C awk '{ d = $2 - $4; if (d < 0) d = -d; a = $2 < 0 ? -$2 : $2
    if ($1 != $3 || d > 1e-13 * a) { print "workbook parameter " $0; bad = 1 } } END { exit bad || NR < 9 }' ||
  fail "workbook: the glsigmoid × free parameters differ from the JSON's ($(head -c 300 "$work/g.got"))"
grep -q '^"Model";"Generalized logistic sigmoid";"glsigmoid"' "$work/g-Summary.csv" || fail "workbook: no model row"
[ "$(grep -c ';"yes";' "$work/g-Data.csv")" -eq 2 ] || fail "workbook: the data sheet does not mark two excluded rows"

[ $failures -eq 0 ] && echo "libreoffice: all passed"
exit $((failures > 0))
