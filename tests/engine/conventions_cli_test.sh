#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli's shell conventions: help and unknown commands, closed pipes against other
# write failures, choice values in any case, and JSON that keeps each field's type (null with a
# NAME_reason beside it for NaN and infinities, "schema" on every line).
# Usage: conventions_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

example="$fixtures/cli_example_us.csv"
rankdef="$fixtures/fit_rankdef.csv"  # rank-deficient: R2 and Se/Sy come out NaN
# The example without phase angles (the header keeps its column).
sed '2,$s/^\([^,]*,[^,]*,[^,]*\),[^,]*,/\1,,/' "$example" >"$work/nophase.csv"

# row NAME STATUS STDOUT STDERR -- ARGS...
#   STDOUT: "" empty; "jq:FILTER" true on every line; otherwise a grep -E pattern of its first line.
#   STDERR: "" empty; otherwise a fixed string it must hold (and then be one line).
row() {
  local name=$1 want=$2 out=$3 err=$4; shift 5
  "$cli" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want ($(head -c 200 "$work/err"))"
  case $out in
    "") [ -s "$work/out" ] && fail "$name: printed $(head -c 200 "$work/out")" ;;
    jq:*) jq -e "${out#jq:}" "$work/out" >/dev/null 2>&1 || fail "$name: ${out#jq:} on $(head -c 300 "$work/out")" ;;
    *) head -n1 "$work/out" | grep -Eq -- "$out" || fail "$name: stdout $(head -c 200 "$work/out")" ;;
  esac
  if [ -z "$err" ]; then
    [ -s "$work/err" ] && fail "$name: stderr $(head -c 200 "$work/err")"
  else
    grep -qF -- "$err" "$work/err" || fail "$name: stderr $(head -c 200 "$work/err"), expected $err"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr is not one line"
  fi
}

commands='commands: solve, table, prony, compare, check, template, project, report, help'
# Help and commands.
row "help"                0 '^Korvel-Vistrel master-curve engine'   '' -- help
row "help solve"          0 '^Fit the sigmoidal master curve'      '' -- help solve
row "help template"       0 '^Write an input template file'        '' -- help template
row "help of unknown"     2 ''  "unknown command \"foo\"; $commands"  -- help foo
row "unknown command"     2 ''  "unknown command \"foo\"; $commands"  -- foo "$example"
row "misspelt command"    2 ''  "unknown command \"slove\"; $commands" -- slove --method wlf "$example"
row "no command"          2 ''  "a command is required; $commands"   --
row "bad option of solve" 2 ''  "--bogus"                            -- solve --bogus "$example"
grep -q -- '--csv-dialect' < <("$cli" help solve) || fail "help solve: no --csv-dialect"

# Choice values in any case; the value is quoted as typed when refused.
row "--method WLF"        0 'jq:.method == "wlf" and .fit.C1 == 19' '' -- solve "$example" --method WLF --c1 19 --c2 92
row "--fit Reference"     0 'jq:.fit.method == "reference"'        '' -- solve "$example" --fit Reference
row "--format JSON"       0 'jq:.schema == 1 and (.modulus | length) == 5' '' -- table "$example" --format JSON
row "--format Csv"        0 '^T\(F\),25'                          '' -- table "$example" --format Csv
row "--csv-dialect Semicolon" 0 '^.?T\(F\);25,0'                  '' -- table "$example" --format csv --csv-dialect Semicolon
row "prony --format ABAQUS" 0 '^\*\* Prony series'                '' -- prony "$example" --format ABAQUS
row "template Example"    0 ''                                    '' -- template Example "$work/t.csv"
row "--method WLFX"       2 ''  'unknown method "WLFX": use arrhenius or wlf' -- solve "$example" --method WLFX
row "--c1 with Arrhenius" 2 ''  '--c1 applies to --method wlf only'  -- solve "$example" --method Arrhenius --c1 19

# JSON: a schema number first on every line; non-finite numbers are null with their reason.
row "schema on each solve line" 0 'jq:(keys_unsorted | first) == "schema" and .schema == 1' '' -- solve "$example" "$example"
row "schema of check"     0 'jq:.schema == 1'                       '' -- check "$example"
row "schema of prony"     0 'jq:.schema == 1 and .max_rel_diff > 0 and (has("max_rel_diff_reason") | not)' '' -- prony "$example"
row "no phase angles"     0 'jq:.phase_check.rms_deg == null and .phase_check.rms_deg_reason == "no phase angles"' '' -- solve "$work/nophase.csv"
row "statistics NaN"      0 'jq:.R2 == null and .SeSy == null and .R2_reason == "not a finite number" and .SeSy_reason == "not a finite number"' '' -- solve "$rankdef" --fit reference
row "check without spread" 0 'jq:.spread == false and .R2 == null and .R2_reason == "the points have no spread"' '' -- check "$rankdef"
row "finite fields keep no reason" 0 'jq:[.. | objects | keys[] | select(endswith("_reason"))] == ["statistics_reason"]' '' -- solve "$example" --frequency 10
# No number anywhere is the old "nan"/"inf" string ("displayed" holds the window's texts, strings
# whatever they say).
for args in "solve $rankdef --fit reference" "solve $work/nophase.csv" "check $rankdef"; do
  # shellcheck disable=SC2086
  "$cli" $args | jq -e 'del(.displayed) | [.. | strings | select(. == "nan" or . == "inf" or . == "-inf")] == []' >/dev/null ||
    fail "$args: a non-finite number printed as a string"
done

# A reader that closed its pipe ends the run quietly with status 0; every other write failure
# is status 1 with its message. The reader has gone before the tool starts, whatever the load:
# a FIFO is opened read-write, then for writing, and the read-write end is closed, so the
# pipe the tool writes to has no reader and its first write fails.
mkfifo "$work/pipe"
for args in "solve $example $example $example" "table $example" "prony $example --format abaqus" "check $example" "help" \
  "solve $example --results -" "table $example --xlsx -"; do
  # shellcheck disable=SC2094
  exec 7<>"$work/pipe" 8>"$work/pipe" 7<&-
  # shellcheck disable=SC2086
  "$cli" $args >&8 2>"$work/err"
  echo $? >"$work/status"
  exec 8>&-
  [ "$(cat "$work/status")" = 0 ] || fail "$args | closed pipe: exit status $(cat "$work/status")"
  [ -s "$work/err" ] && fail "$args | closed pipe: stderr $(head -c 200 "$work/err")"
done
# A pipe closed part way through a long output (head reads 10 bytes of about 100 lines).
mapfile -t many < <(for _ in $(seq 100); do echo "$example"; done)
"$cli" solve "${many[@]}" 2>"$work/err" | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || fail "solve | head -c 10: exit status $status"
[ -s "$work/err" ] && fail "solve | head -c 10: stderr $(head -c 200 "$work/err")"
if [ -w /dev/full ]; then
  for args in "solve $example" "table $example" "prony $example" "check $example" "solve $example --results -"; do
    # shellcheck disable=SC2086
    "$cli" $args >/dev/full 2>"$work/err"
    status=$?
    [ "$status" = 1 ] || fail "$args > /dev/full: exit status $status"
    grep -q "cannot write" "$work/err" || fail "$args > /dev/full: stderr $(head -c 200 "$work/err")"
  done
fi

[ "$failures" -eq 0 ] && echo "conventions_cli_test: all passed"
exit $((failures > 0))
