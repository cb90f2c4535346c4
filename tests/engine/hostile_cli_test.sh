#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli against hostile and careless input: each case must end with its own exit
# status (1 could not write, 2 bad input) and one line on stderr naming the fault, never a
# crash, a hang or a success. Usage: hostile_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
example="$fixtures/cli_example_us.csv"

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# refused NAME STATUS MESSAGE -- ARGS...: that status, nothing on stdout, one line on stderr
# holding MESSAGE. A run still going after 120 s is stopped as a hang (the bound only tells a
# hang from a sanitizer build on a loaded machine).
refused() {
  local name=$1 want=$2 message=$3; shift 4
  timeout 120 "$cli" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want ($(head -c 300 "$work/err"))"
  [ -s "$work/out" ] && fail "$name: printed $(head -c 200 "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr is not one line: $(head -c 300 "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "$name: message lacks '$message': $(cat "$work/err")"
}

# The reproducers: a modulus whose cube overflows, a phase angle near the double range.
us_file() { { printf 'Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\r\n'; printf '%s\r\n' "$@"; } >"$work/$name.csv"; }
name=huge_modulus us_file '14,25,1e103,3.4,70' '14,10,2252.4,4.6,'
name=huge_phase   us_file '14,25,2000,5.7e307,70' '14,10,2252.4,4.6,'
name=empty_cell   us_file '14,25,,3.4,70' '14,10,2252.4,4.6,'
name=control_cell us_file $'14,25,"22\x01\x1b52",3.4,70' '14,10,2252.4,4.6,'
printf 'Temp,Freq,"E\x07",Fase (),Tref\r\n1,1,1,1,70\r\n' >"$work/bad_header.csv"
{ head -n 1 "$example"; for i in $(seq 1 1000); do printf '%d,10.0,%d.5,20.0,70.0\r\n' $((i % 100)) $((100 + i)); done; } >"$work/rows_1000.csv"
truncate -s 51M "$work/big.csv"
mkfifo "$work/fifo.csv"
cp "$example" "$work/data.csv"
ln -s data.csv "$work/link.csv"
ln "$work/data.csv" "$work/hard.csv"

refused "check: modulus 1e103 ksi"     2 "data row 1"         -- check "$work/huge_modulus.csv"
refused "check: phase angle 5.7e307"   2 "phase angle"        -- check "$work/huge_phase.csv"
refused "empty cell called empty"      2 "E*(ksi)\" is empty" -- solve "$work/empty_cell.csv"
refused "control characters escaped"   2 '"22\x01\x1b52"'     -- check "$work/control_cell.csv"
refused "refused layout shows header"  2 'found is "Temp","Freq","E\x07"' -- solve "$work/bad_header.csv"
refused "1000 rows without --first-999" 2 "1000 data rows"    -- solve "$work/rows_1000.csv"
refused "1000 rows, check"             2 "--first-999"        -- check "$work/rows_1000.csv"
refused "file above 50 MiB"            2 "50 MiB"             -- check "$work/big.csv"
refused "FIFO as input"                2 "not a regular file" -- solve "$work/fifo.csv"
refused "device as input"              2 "not a regular file" -- solve /dev/zero
for f in abc 0 -1 inf nan 1,5 ''; do
  refused "--frequency '$f'"           2 "--frequency"        -- solve "$example" --frequency "$f"
done
refused "--c1 with Arrhenius"          2 "--c1 applies to --method wlf" -- solve "$example" --c1 19
refused "--c2 with Arrhenius"          2 "--c2 applies"       -- solve "$example" --method arrhenius --c2 92
for out in "$work/data.csv" "$work/./data.csv" "$work/link.csv" "$work/hard.csv"; do
  refused "--results over the input ($out)" 2 "is the input file" -- solve "$work/data.csv" --results "$out"
done
cmp -s "$work/data.csv" "$example" || fail "the input file was changed"
[ -L "$work/link.csv" ] || fail "the link to the input was replaced"

# Writing: only regular files, links followed, write-protected files refused (root included).
refused "template over a FIFO"         1 "FIFO"               -- template example "$work/fifo.csv"
refused "template over a folder"       1 "folder"             -- template example "$work"
cp "$example" "$work/readonly.csv" && chmod 444 "$work/readonly.csv"
refused "template over a read-only file" 1 "write-protected"  -- template base-us "$work/readonly.csv"
cmp -s "$work/readonly.csv" "$example" || fail "the read-only file was changed"
[ -p "$work/fifo.csv" ] || fail "the FIFO was replaced"
ln -s target.csv "$work/out_link.csv"
"$cli" template base-us "$work/out_link.csv" || fail "template through a link"
[ -L "$work/out_link.csv" ] && [ -s "$work/target.csv" ] || fail "the link was not kept or its target not written"
ls -A "$work" | grep -q '^\.kv-save-' && fail "temporary files left behind: $(ls -A "$work")"

# Another user's file in a folder open to all, written by an unprivileged user.
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null; then
  shared="$work/shared" && mkdir -m 1777 "$shared" && cp "$example" "$shared/root.csv" && chmod 644 "$shared/root.csv"
  runuser -u nobody -- "$cli" template base-us "$shared/root.csv" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "nobody over root's file: exit status $status ($(cat "$work/err"))"
  cmp -s "$shared/root.csv" "$example" || fail "root's file was replaced by nobody"
fi

# Standard output that cannot be written is a failure, not a cut-off success.
if [ -w /dev/full ]; then
  "$cli" solve "$example" >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "stdout to /dev/full: exit status $status"
  grep -q "standard output" "$work/err" || fail "stdout to /dev/full: $(cat "$work/err")"
fi

# Identical rows do not determine the check's polynomials: no spread and no R², not noise.
name=identical us_file '14,25,2252.4,3.4,70' '14,25,2252.4,3.4,' '14,25,2252.4,3.4,' '14,25,2252.4,3.4,'
"$cli" check "$work/identical.csv" >"$work/out" 2>"$work/err" || fail "identical rows: $(cat "$work/err")"
jq -e '.spread == false and .R2 == null' "$work/out" >/dev/null || fail "identical rows: $(head -c 300 "$work/out")"

# --first-999 takes the first 999 rows as the window does.
"$cli" solve "$work/rows_1000.csv" --first-999 >"$work/out" 2>"$work/err" || fail "--first-999: $(cat "$work/err")"
[ "$(jq '.points.wr | length' "$work/out")" = 999 ] || fail "--first-999: not 999 points"

"$cli" --help >"$work/help" 2>&1
for text in "0 done" "1 a file or standard output" "2 bad input" "3 internal failure" "50 MiB" "999"; do
  grep -q -- "$text" "$work/help" || fail "--help does not state '$text'"
done

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)" >&2; exit 1; fi
echo "all hostile-input checks passed"
