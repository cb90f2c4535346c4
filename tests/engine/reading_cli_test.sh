#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reading input files in bounded memory: what spreadsheets export (16,384 columns, blank rows),
# 50 MiB of blank lines and 48 MB of commas are read under a 96 MiB address-space limit with a
# peak resident memory under 64 MB (they took 1.8 GB, 2 GB and 12 GB when files were held whole),
# and give the example's answer or the documented refusal.
# Usage: reading_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
command -v /usr/bin/time >/dev/null || { echo "SKIP: /usr/bin/time missing"; exit 77; }

python3 - "$fixtures/cli_example_us.csv" "$work" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")[:-1]
work = sys.argv[2]
with open(f"{work}/export.csv", "wb") as f:
    for line in lines:
        f.write(line + b"," * 16379 + b"\r\n")
    while f.tell() < 16_000_000:
        f.write(b"," * 16383 + b"\r\n")
with open(f"{work}/blank.csv", "wb") as f:
    f.write(b"\r\n".join(lines) + b"\r\n")
    f.write(b"\n" * (50 * 1024 * 1024 - f.tell()))
with open(f"{work}/commas.csv", "wb") as f:
    f.write(b"," * 48_000_000)
PY
"$cli" check "$fixtures/cli_example_us.csv" >"$work/example.json" || fail "the example does not check"

# A sanitizer build reserves terabytes of address space for its shadow memory and counts that
# memory as resident: there the answers are checked, not the limit or the peak.
sanitized=
grep -qaE "__asan_init|__ubsan_handle" "$cli" && sanitized=1 && echo "memory limit and peak not checked: sanitizer build"

# bounded NAME STATUS MESSAGE -- ARGS...: that exit status and message, peak memory under 64 MB.
bounded() {
  local name=$1 want=$2 message=$3; shift 4
  (if [ -z "$sanitized" ]; then ulimit -v 98304; fi; /usr/bin/time -f %M -o "$work/kb" "$cli" "$@" >"$work/out" 2>"$work/err" <"${STDIN:-/dev/null}")
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want ($(head -c 200 "$work/err"))"
  [ -z "$message" ] || grep -q -- "$message" "$work/err" || fail "$name: message $(head -c 200 "$work/err")"
  local kb
  kb=$(tail -n 1 "$work/kb")
  [ -n "$sanitized" ] || [ "$kb" -lt 65536 ] || fail "$name: peak resident memory $kb kB"
}
bounded "16,384-column export" 0 "" -- check "$work/export.csv"
cmp -s "$work/out" "$work/example.json" || fail "16,384-column export: not the example's check"
bounded "50 MiB of blank lines" 0 "" -- check "$work/blank.csv"
cmp -s "$work/out" "$work/example.json" || fail "50 MiB of blank lines: not the example's check"
bounded "48 MB of commas" 2 "no data row" -- check "$work/commas.csv"
STDIN="$work/blank.csv" bounded "50 MiB of blank lines on standard input" 0 "" -- solve -
head -c 52428801 /dev/zero | tr '\0' '\n' >"$work/over.csv"
bounded "one byte over 50 MiB" 2 "above 50 MiB are refused" -- check "$work/over.csv"

[ "$failures" -eq 0 ] && echo "reading_cli_test: all cases pass"
exit $((failures > 0))
