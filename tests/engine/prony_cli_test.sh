#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli prony and the phase_check of solve. Usage: prony_cli_test.sh CLI FIXTURES_DIR
#
# Expected numbers: prony_example.ref.json (NumPy and scipy.optimize.nnls on the reference fit
# of the example data, made by prony_example.py), reached here through --fit reference.
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
example="$fixtures/cli_example_us.csv"
small_si="$fixtures/cli_small_si.csv"
ref="$fixtures/prony_example.ref.json"

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# json NAME FILTER -- ARGS...: exit 0 and the JSON printed satisfies FILTER ($ref is the fixture).
json() {
  local name=$1 filter=$2; shift 3
  if ! "$cli" "$@" >"$work/out" 2>"$work/err"; then fail "$name: exit status ($(cat "$work/err"))"; return; fi
  jq -e --slurpfile ref "$ref" "def absv: if . < 0 then -. else . end; def rel(\$a; \$b; \$t): ((\$a - \$b) | absv) <= \$t * (\$b | absv); $filter" \
    "$work/out" >/dev/null || fail "$name: $filter on $(head -c 300 "$work/out")"
}

# text NAME LINE_NO EXPECTED -- ARGS...: exit 0 and that line of the output (CR removed).
text() {
  local name=$1 n=$2 want=$3; shift 4
  "$cli" "$@" >"$work/out" 2>"$work/err" || { fail "$name: exit status ($(cat "$work/err"))"; return; }
  local got
  got=$(sed -n "${n}p" "$work/out" | tr -d '\r')
  [ "$got" = "$want" ] || fail "$name: line $n is '$got', expected '$want'"
}

# refused NAME -- ARGS...: exit status 2, nothing on stdout, one line on stderr.
refused() {
  local name=$1; shift 2
  "$cli" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq 2 ] || fail "$name: exit status $got, expected 2"
  [ -s "$work/out" ] && fail "$name: printed $(head -c 200 "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$work/err")"
}

json "prony of the reference fit against SciPy, SciPy's zero terms left out" '
  $ref[0] as $r | [range(0; $r.tau | length) | select($r.E[.] > 0)] as $live
  | .units == "us" and (.terms | length) == ($live | length)
  and ([.terms[].tau] == [$live[] | $r.tau[.]])
  and rel(.E_inf; $r.E_inf; 1e-6) and rel(.max_rel_diff; $r.max_rel_diff; 1e-6)
  and (.["E0"] as $e0 | [range(0; .terms | length) as $i | ((.terms[$i].E - $r.E[$live[$i]]) | absv) <= 1e-7 * $e0] | all)' \
  -- prony "$example" --fit reference
json "prony by default: non-negative terms that add up to E0, g = E/E0" '
  ([.terms[].E] | min) >= 0 and .E_inf > 0
  and (.["E0"] as $e0 | rel(.E_inf + ([.terms[].E] | add); $e0; 1e-12)
       and ([.terms[] | rel(.g; .E / $e0; 1e-12)] | all))
  and .max_rel_diff < 0.05' -- prony "$example"
json "prony of an SI file in MPa" '.units == "si" and .["E0"] > 1e4 and .["E0"] < 2e4 and .E_inf > 100' -- prony "$small_si"

text "csv header" 1 'term,tau(s),E(psi),g' -- prony "$example" --format csv
text "csv E0 row last" 16 'E0,,2158177.2544834907,1.0' -- prony "$example" --format csv --fit reference
text "abaqus keyword line" 5 '*Viscoelastic, time=PRONY' -- prony "$example" --format abaqus
text "abaqus first term, no zero term before it" 6 '0.015581542190633626, 0.015581542190633626, 1e-07' \
  -- prony "$example" --format abaqus --fit reference
text "abaqus shift of the fit" 18 '*Trs, definition=ARRHENIUS' -- prony "$example" --format abaqus
text "ansys shear table" 5 'TB,PRONY,1,,12,SHEAR' -- prony "$small_si" --format ansys
text "ansys bulk table" 14 'TB,PRONY,1,,12,BULK' -- prony "$small_si" --format ansys
text "ansys WLF shift in the file's unit" 36 'TBDATA,1,21.1,19.0,92.0' -- prony "$small_si" --format ansys --method wlf --c1 19 --c2 92
text "lsdyna card" 23 '*MAT_GENERAL_VISCOELASTIC' -- prony "$example" --format lsdyna --poisson 0.3 --terms 3
text "compliance csv" 1 'term,tau(s),D(1/MPa)' -- prony "$small_si" --format csv --compliance

json "lean series: --terms and --max-error, the error reached in the JSON" '
  (.terms | length) <= 7 and .max_error == null and .max_error_reached == null and .fit_components == false' \
  -- prony "$example" --terms 7
json "--max-error reached with fewer terms than the default" '
  (.terms | length) < 12 and .max_rel_diff < 0.05 and .max_error == 0.05 and .max_error_reached' \
  -- prony "$example" --max-error 0.05
json "--fit-components reports the storage and loss errors" '
  .fit_components and .max_rel_diff_storage > 0 and .max_rel_diff_loss > 0' -- prony "$example" --fit-components
json "--compliance: D0 = 1/E0, D_inf = 1/E_inf, positive terms" '
  .compliance as $c | rel($c.D0; 1 / .["E0"]; 1e-15) and rel($c.D_inf; 1 / .E_inf; 1e-15) and $c.eta == null
  and ($c.terms | length) == (.terms | length) and ([$c.terms[].D] | min) > 0' -- prony "$example" --compliance
json "--poisson: G and K of every term" '
  .poisson as $p | $p.nu == 0.25 and rel($p.G0; .["E0"] / 2.5; 1e-15) and rel($p.K_inf; .E_inf / 1.5; 1e-15)
  and ([range(0; .terms | length) as $i | rel($p.terms[$i].G; .terms[$i].E / 2.5; 1e-15)] | all)' \
  -- prony "$example" --poisson 0.25
text "ansys unit named" 2 '! E0 = 14892.359607846833 MPa (instantaneous), E_inf = 152.96996336123726 MPa (long-term); tau in s' \
  -- prony "$small_si" --format ansys --fit reference

json "solve reports the phase-angle check" '
  .phase_check.rms_deg as $rms | rel($rms; $ref[0].phase_rms; 1e-9) and .phase_check.threshold_deg == 5
  and .phase_check.flagged == 6 and (.phase_check.points.flagged | map(select(.)) | length) == 6
  and (.phase_check.points.predicted | length) == 30' -- solve "$example" --fit reference
sed '4s/,5.2,/,,/' "$example" >"$work/empty_phase.csv"
json "a row without a phase angle is left out of the check" \
  '(.phase_check.points.wr | length) == 29 and (.phase_check.points.measured | index(5.2)) == null' \
  -- solve "$work/empty_phase.csv"

refused "unknown format" -- prony "$example" --format xml
refused "lsdyna without Poisson's ratio" -- prony "$example" --format lsdyna
refused "Poisson's ratio of 0.5" -- prony "$example" --poisson 0.5
refused "terms and max-error together" -- prony "$example" --terms 5 --max-error 0.1
refused "no terms" -- prony "$example" --terms 0
refused "compliance in a card" -- prony "$example" --compliance --format abaqus
refused "more terms than the LS-DYNA card holds" -- prony "$example" --format lsdyna --poisson 0.3 --terms 9
refused "WLF without constants" -- prony "$example" --method wlf
refused "missing file" -- prony "$work/nothing.csv"
"$cli" prony --help >"$work/help" 2>&1
for option in --format --method --c1 --c2 --fit --fit-wlf-constants --tref --terms --max-error --fit-components \
  --compliance --poisson; do
  grep -q -- "$option" "$work/help" || fail "prony --help does not explain $option"
done

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)" >&2; exit 1; fi
echo "all prony command-line checks passed"
