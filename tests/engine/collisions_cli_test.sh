#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli with inputs and outputs that collide: standard input given twice, an output
# that is the input (by name, link, or the file behind standard input), two outputs on one
# file, outputs through /dev/stdout and /proc, a read-only folder, a hard link, TMPDIR missing,
# temperatures at absolute zero and memory limits. Every case must end with its own exit status
# and leave the files it must not write exactly as they were.
# Usage: collisions_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
example="$fixtures/cli_example_us.csv"
si="$fixtures/cli_small_si.csv"
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Fresh copies of the input, kept files to compare with afterwards.
reset() {
  rm -rf "$work/d" && mkdir "$work/d"
  cp "$example" "$work/d/data.csv"
  ln -s data.csv "$work/d/link.csv"
  cp "$example" "$work/d/x.csv"
}
untouched() {  # NAME: every file of $work/d as reset left it, nothing added
  local name=$1
  cmp -s "$work/d/data.csv" "$example" || fail "$name: data.csv was changed"
  cmp -s "$work/d/x.csv" "$example" || fail "$name: x.csv was changed"
  [ -L "$work/d/link.csv" ] || fail "$name: the link was replaced"
  [ "$(ls -A "$work/d" | wc -l)" -eq 3 ] || fail "$name: files added: $(ls -A "$work/d")"
}

# refused NAME STATUS MESSAGE STDIN -- ARGS...: that status, nothing on stdout, one stderr line
# holding MESSAGE, and the files of $work/d untouched. Runs in $work/d; a run still going after
# 120 s is stopped as a hang.
refused() {
  local name=$1 want=$2 message=$3 input=$4; shift 5
  reset
  (cd "$work/d" && timeout 120 "$cli" "$@" >"$work/out" 2>"$work/err" <"$input")
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want ($(head -c 300 "$work/err"))"
  [ -s "$work/out" ] && fail "$name: printed $(head -c 200 "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr is not one line: $(head -c 300 "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "$name: message lacks '$message': $(cat "$work/err")"
  untouched "$name"
}

d="$work/d/data.csv"
# Standard input read once; an output that is the file behind it is refused.
refused "solve - -"                      2 "standard input (-) is given 2 times" /dev/null -- solve - -
refused "results over stdin's file"      2 '--results "data.csv" is the file standard input (-) reads' "$d" -- solve - --results data.csv
refused "xlsx over stdin's file"         2 '--xlsx "link.csv" is the file standard input (-) reads' "$d" -- solve - --xlsx link.csv
refused "table xlsx over stdin's file"   2 "is the file standard input (-) reads" "$d" -- table - --xlsx ./data.csv
refused "summary over the input"         2 '--summary "link.csv" is the input file "data.csv"' /dev/null -- solve data.csv --summary link.csv
# Two outputs of one call on one file, by name, path or link.
refused "results and xlsx on one name"   2 '--results "out.csv" and --xlsx "out.csv" are the same file' /dev/null -- solve data.csv --results out.csv --xlsx out.csv
refused "results and summary, ./ path"   2 "are the same file" /dev/null -- solve data.csv --results out.csv --summary ./out.csv
refused "results and xlsx, one via link" 2 "are the same file" /dev/null -- solve data.csv --results x.csv --xlsx "$work/d/../d/x.csv"
refused "two outputs to standard output" 2 "both go to standard output" /dev/null -- solve data.csv --results - --summary /dev/stdout
# An open file of another descriptor is not a file reached by name.
refused "results through /proc/self/fd"  1 "not a file reached by name" /dev/null -- solve data.csv --results /proc/self/fd/0
refused "results through /dev/stderr"    1 "not a file reached by name" /dev/null -- solve data.csv --results /dev/stderr
# Temperatures at absolute zero (-459.67 F, -273.15 C), as Tref and in a data row.
refused "Tref -459.67 F"                 2 "reference temperature is at or below absolute zero" /dev/null -- solve data.csv --tref -459.67
refused "Tref -273.15 C"                 2 "reference temperature is at or below absolute zero" /dev/null -- solve "$si" --tref -273.15
refused "Tref -273.15 C, reference fit"  2 "reference temperature is at or below absolute zero" /dev/null -- solve "$si" --tref -273.15 --fit reference
{ head -n 2 "$example"; printf '%s\r\n' '-459.67,10,2000,20,'; tail -n +4 "$example"; } >"$work/zero_row.csv"
refused "data row at -459.67 F"          2 "row 2: the temperature is at or below absolute zero" /dev/null -- solve "$work/zero_row.csv"

# A read-only folder is refused, root included; nothing is made inside it.
reset
mkdir -m 555 "$work/d/ro"
(cd "$work/d" && "$cli" solve data.csv --results ro/r.csv >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 1 ] && grep -q "write-protected" "$work/err" || fail "read-only folder: status $status, $(cat "$work/err")"
[ -z "$(ls -A "$work/d/ro")" ] || fail "read-only folder: written into: $(ls -A "$work/d/ro")"
rmdir "$work/d/ro"

# Batch errors name their file.
{ head -n 4 "$example"; printf '%s\r\n' '14,25,abc,3.4,'; } >"$work/bad.csv"
"$cli" solve "$example" "$work/bad.csv" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "batch with a bad file: status $status"
grep -qF "$work/bad.csv: data row 4, column \"E*(ksi)\" is not a number" "$work/err" || fail "batch error without its file: $(cat "$work/err")"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "batch: the good file's line is missing"

# `check -` reads standard input as solve does.
"$cli" check - <"$example" >"$work/out" 2>"$work/err" || fail "check -: $(cat "$work/err")"
jq -e '.LE | length == 30' "$work/out" >/dev/null || fail "check -: $(head -c 200 "$work/out")"

# One output on standard output: a workbook there is all there is.
for cmd in "table $example --xlsx -" "solve $example --xlsx -" "solve $example --xlsx /dev/stdout"; do
  # shellcheck disable=SC2086
  "$cli" $cmd >"$work/out.xlsx" 2>"$work/err" || fail "$cmd: $(cat "$work/err")"
  # A zip ends with its 22-byte end record: nothing may follow the workbook.
  unzip -tq "$work/out.xlsx" >/dev/null 2>&1 && [ "$(tail -c 22 "$work/out.xlsx" | head -c 4 | od -An -tx1 | tr -d ' ')" = 504b0506 ] ||
    fail "$cmd: standard output is not a workbook alone ($(tail -c 100 "$work/out.xlsx" | tr -d '\0'))"
done

# /dev/stdout into a file is standard output: written through, the file not replaced, no JSON.
reset
: >"$work/shell.txt"
inode=$(stat -c %i "$work/shell.txt")
"$cli" solve "$example" --results /dev/stdout >"$work/shell.txt" 2>"$work/err" || fail "--results /dev/stdout: $(cat "$work/err")"
[ "$(stat -c %i "$work/shell.txt")" = "$inode" ] || fail "--results /dev/stdout replaced the shell's file"
head -n 1 "$work/shell.txt" | grep -q '^{' && fail "--results /dev/stdout: the JSON line went there too"
[ -s "$work/shell.txt" ] || fail "--results /dev/stdout: nothing written"

# A hard link is said to keep the earlier content.
reset
ln "$work/d/x.csv" "$work/d/x2.csv"
"$cli" solve "$d" --results "$work/d/x.csv" >/dev/null 2>"$work/err" || fail "hard link: $(cat "$work/err")"
grep -q "other hard link" "$work/err" || fail "hard link: no note: $(cat "$work/err")"
cmp -s "$work/d/x2.csv" "$example" || fail "hard link: the other name changed"

# The workbook is written in the target's folder: TMPDIR missing or a file does not matter.
for tmp in "$work/missing" "$example"; do
  TMPDIR=$tmp "$cli" solve "$example" --xlsx "$work/w.xlsx" >/dev/null 2>"$work/err" || fail "TMPDIR=$tmp: $(cat "$work/err")"
  unzip -tq "$work/w.xlsx" >/dev/null 2>&1 || fail "TMPDIR=$tmp: no workbook"
  rm -f "$work/w.xlsx"
  TMPDIR=$tmp "$cli" solve "$example" --xlsx - >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "$tmp (TMPDIR)" "$work/err" ||
    fail "--xlsx - with TMPDIR=$tmp: status $status, $(cat "$work/err")"
done
[ -z "$(ls -A "$TMPDIR")" ] || fail "files left in TMPDIR: $(ls -A "$TMPDIR")"

# Under a memory limit every failure is an exit status (3, or 1 for a write) with one line,
# never a signal. Sanitizer builds reserve more address space than any such limit.
if grep -qaE "__asan_init|__ubsan_handle" "$cli"; then
  echo "memory-limit runs skipped: sanitizer build"
else
  for limit in $(seq 14000 2000 40000); do
    for args in "solve $example --xlsx $work/m.xlsx" "solve $example --xlsx -" "table $example --xlsx $work/t.xlsx" \
      "solve $example $example $example $example $example $example $example $example"; do
      # shellcheck disable=SC2086
      (ulimit -v "$limit" && exec "$cli" $args) >/dev/null 2>"$work/err"
      status=$?
      case $status in
        0) ;;
        # One line of failure; with several files, a line per file that could not be solved
        # (and the run's own when memory ran out where nothing may throw).
        1 | 3) lines=$(wc -l <"$work/err")
          [ "$lines" -eq 1 ] || { [ "$lines" -le "$(($(echo "$args" | wc -w)))" ] &&
            ! grep -qvE '^korvel-vistrel-cli: (.*: )?out of memory$' "$work/err"; } ||
            fail "ulimit -v $limit, $args: stderr $(head -c 300 "$work/err")" ;;
        *) fail "ulimit -v $limit, $args: exit status $status ($(head -c 200 "$work/err"))" ;;
      esac
    done
  done
  # Standard input is held as it arrives, not in a reservation of the whole 50 MiB limit: a
  # small file solves under a limit that such a reservation would exceed.
  (ulimit -v 40000 && exec "$cli" solve - <"$example") >/dev/null 2>"$work/err" ||
    fail "solve - under ulimit -v 40000: $(head -c 300 "$work/err")"
fi

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)" >&2; exit 1; fi
echo "all collision checks passed"
