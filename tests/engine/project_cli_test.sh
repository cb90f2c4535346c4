#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Projects, excluded rows and replicate specimens from the shell: `project new`, every mixture
# of a project solved as its own file would be, the Exclude and Specimen columns, and the
# replicate means. Usage: project_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
command -v jq >/dev/null || { echo "jq missing" >&2; exit 77; }

us="$fixtures/cli_example_us.csv"
si="$fixtures/cli_small_si.csv"
cp "$us" "$work/Control.csv"
cp "$si" "$work/Variante SI.csv"
cd "$work" || exit 1

# refused NAME PATTERN -- ARGS...: exit status 2, nothing on stdout, one line on stderr holding PATTERN.
refused() {
  local name=$1 pattern=$2; shift 3
  "$cli" "$@" >out 2>err
  local got=$?
  [ "$got" -eq 2 ] || fail "$name: exit status $got, expected 2"
  [ -s out ] && fail "$name: printed $(head -c 200 out)"
  [ "$(wc -l <err)" -eq 1 ] || fail "$name: stderr is not one line: $(cat err)"
  grep -qF -- "$pattern" err || fail "$name: stderr lacks '$pattern': $(cat err)"
}

# --- project new, then every command on the project gives what it gives on each file ---
"$cli" project new p.kvproj Control.csv "Variante SI.csv" Control.csv 2>err || fail "project new: $(cat err)"
jq -e '.format == "korvel-vistrel-project" and .version == 1 and .name == "p"
       and ([.mixtures[].name] == ["Control", "Variante SI", "Control (2)"])
       and ([.mixtures[].units] == ["us", "si", "us"]) and .mixtures[0].settings.tref == "70.0"
       and (.mixtures[0].rows | length) == 30 and .mixtures[0].source == "Control.csv"' p.kvproj >/dev/null ||
  fail "project new wrote $(head -c 600 p.kvproj)"

for cmd in solve table prony; do
  "$cli" $cmd p.kvproj >proj.jsonl 2>err || fail "$cmd on a project: $(cat err)"
  [ "$(wc -l <proj.jsonl)" -eq 3 ] || fail "$cmd on a project: $(wc -l <proj.jsonl) lines, expected 3"
  i=0
  for f in Control.csv "Variante SI.csv" Control.csv; do
    "$cli" $cmd "$f" >one.json
    # Same line as the file's, with the mixture's name (and the project as file for solve).
    jq -c --slurpfile one one.json --argjson i $i \
      'select(input_line_number == $i + 1) | del(.mixture, .file)' proj.jsonl >got.json
    jq -c 'del(.file)' one.json >want.json
    cmp -s got.json want.json || fail "$cmd: mixture $i differs from its file: $(head -c 300 got.json)"
    i=$((i + 1))
  done
  jq -e -s '[.[].mixture] == ["Control", "Variante SI", "Control (2)"]' proj.jsonl >/dev/null ||
    fail "$cmd: mixture names $(jq -c -s '[.[].mixture]' proj.jsonl)"
done

# Settings saved by project new are the mixtures' settings: WLF and the reference fit.
"$cli" project new wlf.kvproj Control.csv --method wlf --c1 19 --c2 92 --fit reference --tref 40
"$cli" solve Control.csv --method wlf --c1 19 --c2 92 --fit reference --tref 40 | jq -c '.theta' >want.json
"$cli" solve wlf.kvproj | jq -c '.theta' >got.json
cmp -s got.json want.json || fail "saved WLF settings: $(cat got.json) vs $(cat want.json)"

refused "fit option with a project" "--method applies to data files only" -- solve p.kvproj --method wlf
refused "csv table of several mixtures" "has 3 mixtures" -- table p.kvproj --format csv
refused "abaqus of several mixtures" "has 3 mixtures" -- prony p.kvproj --format abaqus
refused "results of several mixtures" "take one mixture" -- solve p.kvproj --results r.csv
refused "project name" "ends in .kvproj" -- project new p.json Control.csv
jq '.version = 2' p.kvproj >newer.kvproj
refused "newer version" "version 2, written by a newer program; this one reads project files up to version 1" -- solve newer.kvproj
jq '.mixtures[1].rows[3].modulus = 7' p.kvproj >typed.kvproj
refused "number where text" "typed.kvproj: mixtures[1].rows[3].modulus: expected a text" -- table typed.kvproj
head -c 200 p.kvproj >cut.kvproj
refused "cut file" "cut.kvproj: not a project file: the JSON is broken" -- solve cut.kvproj
jq '.mixtures[0].settings.shift = "free" | .mixtures[0].settings.tref = "200"' p.kvproj >free.kvproj
# solve reports a mixture it cannot solve and still solves the others, as it does with files.
"$cli" solve free.kvproj >out 2>err
[ $? -eq 2 ] && [ "$(wc -l <out)" -eq 2 ] &&
  grep -qF 'free.kvproj#Control: the data give no result: free shifts need the reference temperature within the tested temperatures' err ||
  fail "mixture not solved: $(cat err), $(wc -l <out) lines"
jq '.mixtures[0].rows[4].modulus = "19x2"' p.kvproj >cell.kvproj
refused "bad cell in a project" "cell.kvproj#Control: data row 5, column \"E*(ksi)\" is not a number" -- prony cell.kvproj

# --- Exclude column: marks that exclude, marks refused, and the fit of the rows removed ---
with_column() {  # with_column OUT NAME MARK5 MARK9: the example with a last column NAME
  awk -v name="$2" -v a="$3" -v b="$4" 'BEGIN { FS = OFS = "," }
    { sub(/\r$/, "") } NR == 1 { print $0 "," name "\r"; next }
    { print $0 "," (NR == 5 ? a : NR == 9 ? b : "") "\r" }' Control.csv >"$1"
}
awk 'NR != 5 && NR != 9' Control.csv >removed.csv
"$cli" solve removed.csv | jq -c '[.theta, .R2, .SeSy, .points]' >want.json
for case in "Excluir x 1" "Exclude yes TRUE" "EXCLUIR s&#237; SI" "excluir si X"; do
  read -r name a b <<<"$case"
  a=${a//&#237;/í}
  with_column marked.csv "$name" "$a" "$b"
  "$cli" solve marked.csv >marked.json 2>err || { fail "$case: $(cat err)"; continue; }
  jq -c '[.theta, .R2, .SeSy, .points]' marked.json >got.json
  cmp -s got.json want.json || fail "$case: the fit differs from the rows removed"
  jq -e '[.excluded[].row] == [4, 8] and .excluded[0].modulus == 1992.3' marked.json >/dev/null ||
    fail "$case: excluded listed as $(jq -c .excluded marked.json)"
done
for mark in 0 no false maybe; do
  with_column marked.csv Exclude "$mark" ""
  refused "Exclude mark $mark" "marked.csv: data row 4, column \"Exclude\": \"$mark\" is no exclusion mark" -- solve marked.csv
done
# Kept in the project, and the project's solve still leaves them out.
with_column marked.csv Excluir x x
"$cli" project new marked.kvproj marked.csv
jq -e '[.mixtures[0].rows[] | .excluded] | indices(true) == [3, 7]' marked.kvproj >/dev/null ||
  fail "exclusions not saved: $(jq -c '[.mixtures[0].rows[] | .excluded]' marked.kvproj)"
"$cli" solve marked.kvproj | jq -c '[.theta, .R2, .SeSy, .points]' >got.json
cmp -s got.json want.json || fail "project with exclusions: the fit differs from the rows removed"

# --- Replicates: statistics against the fixture, and --replicates means as the means' file ---
rep="$fixtures/replicates_us.csv"
"$cli" solve "$rep" >rep.json 2>err || fail "replicates: $(cat err)"
jq -e --slurpfile ref "$fixtures/replicates_us.ref.json" '
  def near($a; $b; $tol): (($a - $b) | if . < 0 then -. else . end) <= $tol * ($b | if . < 0 then -. else . end) + 1e-12;
  .replicates.fit == "all" and .replicates.cv_limit_percent == 15 and
  (.replicates.groups | length) == ($ref[0].groups | length) and
  ([range(0; .replicates.groups | length) as $i | .replicates.groups[$i] as $g | $ref[0].groups[$i] as $r |
    $g.n == $r.n and $g.specimens == $r.specimens and $g.flagged == $r.flagged and
    near($g.mean_modulus; $r.mean_modulus; 1e-12) and near($g.mean_phase; $r.mean_phase; 1e-12) and
    near($g.cv_percent; $r.cv_percent; 1e-10)] | all)' rep.json >/dev/null ||
  fail "replicate statistics: $(jq -c '.replicates.groups[:2]' rep.json)"
[ "$(jq '[.points.wr[]] | length' rep.json)" -eq 66 ] || fail "replicates all: not every row fitted"
"$cli" solve "$rep" --replicates means | jq -c '[.theta, .R2, .SeSy, .points]' >got.json
"$cli" solve "$fixtures/replicates_means_us.csv" | jq -c '[.theta, .R2, .SeSy, .points]' >want.json
cmp -s got.json want.json || fail "--replicates means differs from fitting the means"
"$cli" solve "$rep" --cv-limit 25 | jq -e '[.replicates.groups[].flagged] | any | not' >/dev/null ||
  fail "--cv-limit 25 still flags"
refused "cv limit" "--cv-limit \"-1\" is not a percentage above 0" -- solve "$rep" --cv-limit -1
refused "replicates choice" "unknown replicates choice \"some\"" -- solve "$rep" --replicates some
"$cli" solve Control.csv | jq -e '.replicates == null and .excluded == []' >/dev/null || fail "plain file: replicates or exclusions"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "project CLI checks passed"
