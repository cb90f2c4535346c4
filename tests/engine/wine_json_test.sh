#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows command-line tool under Wine against the Linux one: the same JSON, byte for byte
# (after CR LF -> LF), on every data file under FIXTURES (and the example template), for the
# default and the reference fit, Arrhenius and WLF; and what Windows users meet: file names with
# non-ASCII letters, results on standard output without doubled CRs, a results file named
# without a folder replaced in the working folder.
#   wine_json_test.sh LINUX_CLI WINDOWS_CLI FIXTURES_DIR
# The Windows tool runs through $KV_WINE (default: wine, or /usr/lib/wine/wine64), in the
# WINEPREFIX the caller set. Exit status 77: no Wine here.
set -uo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
fixtures=$(cd "$3" && pwd)
wine=${KV_WINE:-$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)}
[ -x "$wine" ] || { echo "no Wine: skipped"; exit 77; }
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
win() { "$wine" "$windows" "$@"; }
lf() { tr -d '\r'; }

# Every data file in one run per option set: one JSON line each, refused files on stderr.
cd "$fixtures"
files=(*.csv)
cd "$work"
"$linux" template example Ejemplo.csv >/dev/null || fail "Linux template"
win template example Ejemplo_win.csv >/dev/null || fail "Windows template"
cmp -s Ejemplo_win.csv Ejemplo.csv || fail "the templates differ"
for f in "${files[@]}"; do cp "$fixtures/$f" .; done
files+=(Ejemplo.csv)
options=(
  "--frequency 10 --frequency 0.1"
  "--fit reference --frequency 10"
  "--method wlf --c1 19 --c2 92 --frequency 10"
  "--method wlf --c1 19 --c2 92 --fit reference"
  "--method wlf --c1 19 --c2 92 --fit-wlf-constants"
)
compared=0
for opts in "${options[@]}"; do
  # shellcheck disable=SC2086
  "$linux" solve "${files[@]}" $opts >linux.json 2>linux.err
  rl=$?
  # shellcheck disable=SC2086
  win solve "${files[@]}" $opts 2>windows.err | lf >windows.json
  rw=${PIPESTATUS[0]}
  [ "$rl" = "$rw" ] || fail "solve $opts: exit status $rl on Linux, $rw on Windows"
  if ! cmp -s linux.json windows.json; then
    fail "solve $opts: the JSON differs"
    diff <(tr ',' '\n' <linux.json) <(tr ',' '\n' <windows.json) | head -20 >&2
  fi
  compared=$((compared + $(wc -l <linux.json)))
done
# The other commands on every file: design table, Prony series, data check (refusals included);
# and the results file on standard output, CR LF line ends included, byte for byte.
for f in "${files[@]}"; do
  for cmd in "table $f" "prony $f" "check $f" "solve $f --method wlf --c1 19 --c2 92 --results -"; do
    # shellcheck disable=SC2086
    "$linux" $cmd >linux.out 2>/dev/null
    case $cmd in
      *--results*) win $cmd 2>/dev/null >windows.out ;;
      *) win $cmd 2>/dev/null | lf >windows.out ;;
    esac
    cmp -s linux.out windows.out || { fail "$cmd: the output differs"; diff linux.out windows.out | head -4 | cut -c1-300 >&2; }
  done
done

# A data file and a results file named with non-ASCII letters (UTF-8 arguments).
cp Ejemplo.csv "Mezcla_año.csv"
"$linux" solve Ejemplo.csv --results Resultados_linux.csv >/dev/null
if win solve "Mezcla_año.csv" --results "Resultados_año.csv" 2>err.txt | lf >ano.json; then
  [ -f "Resultados_año.csv" ] || fail "Resultados_año.csv was not written under that name"
  cmp -s Resultados_linux.csv "Resultados_año.csv" || fail "Resultados_año.csv differs from Linux's results file"
  "$linux" solve "Mezcla_año.csv" | cmp -s - ano.json || fail "solve Mezcla_año.csv: the JSON differs"
else
  fail "solve Mezcla_año.csv --results Resultados_año.csv: $(cat err.txt)"
fi

# --results -: the file's CR LF line ends once, not CR CR LF.
win solve Ejemplo.csv --results - >stdout.csv 2>err.txt || fail "--results -: $(cat err.txt)"
if grep -q $'\r\r' stdout.csv; then fail "--results - writes CR CR LF"; fi
cmp -s stdout.csv Resultados_linux.csv || fail "--results - differs from the results file"

# Replacing a file named without a folder, in the working folder.
echo old >bare.csv
win solve Ejemplo.csv --results bare.csv >/dev/null 2>err.txt || fail "--results bare.csv over a file: $(cat err.txt)"
cmp -s bare.csv Resultados_linux.csv || fail "bare.csv was not replaced by the results file"
ls ./*.tmp* 2>/dev/null && fail "a temporary file was left behind"

# The workbook: every part of the Windows tool's equals the Linux tool's (its values, styles and
# sheets), the creation time in docProps/core.xml aside. Only where both were built with it.
if "$linux" solve Ejemplo.csv --xlsx linux.xlsx >/dev/null 2>&1 &&
  win solve Ejemplo.csv --xlsx windows.xlsx >/dev/null 2>err.txt; then
  for part in $(unzip -Z1 linux.xlsx); do
    [ "$part" = docProps/core.xml ] && continue
    cmp -s <(unzip -p linux.xlsx "$part") <(unzip -p windows.xlsx "$part") || fail "workbook part $part differs"
  done
  [ "$(unzip -Z1 linux.xlsx)" = "$(unzip -Z1 windows.xlsx)" ] || fail "the workbooks hold other parts"
elif [ -s err.txt ]; then
  fail "solve --xlsx on Windows: $(cat err.txt)"
fi

echo "$compared JSON lines compared"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
