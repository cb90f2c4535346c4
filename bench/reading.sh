#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory and time of reading input files that spreadsheets and accidents make: peak resident
# memory (max RSS from /usr/bin/time -v) of one `check` call of the command-line tool (`solve -`
# for standard input), in MB and as a ratio of the file's size, and its wall time. Reading
# streams a file, so the peak stays near the tool's own footprint whatever the file holds;
# standard input is held once, so every input under the 50 MiB limit stays under 64 MB.
#
#   bash bench/reading.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli="$build/src/cli/korvel-vistrel-cli"
[ -x "$cli" ] || cmake --build "$build" --target korvel-vistrel-cli >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" template example "$work/example.csv"

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
lines = open(f"{work}/example.csv", "rb").read().split(b"\r\n")[:-1]
# A sheet saved with its whole width (16,384 columns) and formatted blank rows, as spreadsheets
# export a used range: every line carries 16,379 empty fields; ~16 MB.
pad = b"," * 16379
with open(f"{work}/export_16384_columns.csv", "wb") as f:
    for line in lines:
        f.write(line + pad + b"\r\n")
    blank = b"," * 16383 + b"\r\n"
    while f.tell() < 16_000_000:
        f.write(blank)
# The example followed by blank lines up to 50 MiB, the size limit.
with open(f"{work}/blank_lines_50MiB.csv", "wb") as f:
    f.write(b"\r\n".join(lines) + b"\r\n")
    f.write(b"\n" * (50 * 1024 * 1024 - f.tell()))
# 48 MB of commas and nothing else.
with open(f"{work}/commas_48MB.csv", "wb") as f:
    f.write(b"," * 48_000_000)
# 999 measurement rows, the table's maximum.
with open(f"{work}/rows_999.csv", "wb") as f:
    f.write(lines[0] + b"\r\n")
    for i in range(999):
        f.write(lines[1 + i % 30] + b"\r\n")
PY

printf '%-26s %10s %9s %9s %8s %s\n' file "size MB" "peak MB" "peak/size" "wall s" "exit"
# measure LABEL FILE ARGS...: one call, the file also as standard input when ARGS hold "-".
measure() {
  local label=$1 file=$2; shift 2
  set +e
  /usr/bin/time -v -o "$work/time" "$cli" "$@" <"$file" >/dev/null 2>"$work/err"
  local status=$?
  set -e
  local kb wall bytes
  kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time")
  bytes=$(stat -c %s "$file")
  awk -v n="$label" -v b="$bytes" -v kb="$kb" -v w="$wall" -v s="$status" \
    'BEGIN { printf "%-26s %10.1f %9.1f %9.2f %8.2f %s\n", n, b / 1e6, kb * 1024 / 1e6, kb * 1024 / b, w, s }'
}
for name in export_16384_columns blank_lines_50MiB commas_48MB rows_999; do
  measure "$name" "$work/$name.csv" check "$work/$name.csv"
done
# Standard input cannot be read twice: it is held (by `solve -`), so its peak follows its size.
measure "blank_lines_50MiB (stdin)" "$work/blank_lines_50MiB.csv" solve -
