#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# korvel-vistrel-cli from the shell: reference solves and checks, templates, the results file,
# and the refusals of bad input. Usage: solve_cli_test.sh CLI FIXTURES_DIR
#
# Expected numbers were computed with the SciPy 1.10 reference fitter (BFGS from the fixed start
# vector, statistics after AASHTO R 62, NumPy polyfit for the check):
#   cli_example_us.csv  the 30-row example file (US, Tref 70 °F)
#   cli_small_si.csv    20 of those rows converted to °C and MPa (Tref 21.1 °C), one decimal
set -uo pipefail
cli=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

example="$fixtures/cli_example_us.csv"
small_si="$fixtures/cli_small_si.csv"

# jq helpers: absolute tolerance on numbers and on arrays of numbers, relative on arrays.
jq_defs='
def absv: if . < 0 then -. else . end;
def near($b; $tol): (. - $b | absv) <= $tol;
def allnear($b; $tol): length == ($b|length) and ([range(0; length) as $i | .[$i] | near($b[$i]; $tol)] | all);
def relnear($b; $tol): (. - $b | absv) <= $tol * ($b|absv);
'

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ok NAME JQ_FILTER -- ARGS...: exit 0 and the printed JSON satisfies the filter.
ok() {
  local name=$1 filter=$2; shift 3
  if ! "$cli" "$@" >"$work/out" 2>"$work/err"; then fail "$name: exit status $? ($(cat "$work/err"))"; return; fi
  jq -e "$jq_defs $filter" "$work/out" >/dev/null || fail "$name: $filter on $(head -c 400 "$work/out")"
}

# refused NAME STATUS -- ARGS...: that exit status, nothing on stdout, exactly one line on stderr.
refused() {
  local name=$1 want=$2; shift 3
  "$cli" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want"
  [ -s "$work/out" ] && fail "$name: printed $(head -c 200 "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$work/err")"
}

# Variants of the example, each showing one fault.
variant() { sed "$2" "$example" >"$work/$1.csv"; }
variant empty_cell   '5s/,1992.3,/,,/'
variant text_cell    '5s/,1992.3,/,19x2.3,/'
variant comma_cell   '5s/,1992.3,/,"1992,3",/'
variant zero_freq    '3s/,10.0,/,0.0,/'
variant neg_modulus  '3s/,2252.4,/,-2252.4,/'
variant nan_temp     '4s/^14,/nan,/'
variant inf_modulus  '4s/,2194.0,/,inf,/'
variant empty_phase  '4s/,5.2,/,,/'
variant empty_tref   '2s/,70.0\r$/,\r/'
variant bad_header   '1s/E\*(ksi)/E*(MPa)/'
variant deg_header   '1s/^Temp(F),Frecuencia(Hz),E\*(ksi)/Temp (\xC2\xB0F),f (Hz),E* (ksi)/; 1s/Tref(F)/Tref [\xC2\xBAF]/'
variant long_row     '6s/\r$/,9\r/'
printf 'Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\r\n' >"$work/header_only.csv"
printf '\xff\xfe\x00T\x00e\x00m\x00p' >"$work/utf16.csv"
mkdir "$work/folder.csv"

theta_us='[4.330343305942263, 6.3403018624285945, -0.8035008235415562, -0.7313197618649593, 200000.01172123774]'
theta_wlf='[6.302064724845272, 4.142580947068778, 1.0561938692994126, 0.457029749172992, 200000]'
theta_si='[4.315235840849899, 6.340792546430295, -0.8100896861342138, -0.72841508958323, 200000.00861247952]'
tol='.theta[0:4] | allnear($t[0:4]; 1e-4)'

# --- solves against the reference ----------------------------------------------------------
ok "example, Arrhenius: theta, statistics, shown texts, flags" "
  $theta_us as \$t | ($tol) and (.theta[4] | near(\$t[4]; 0.1))
  and .units == \"us\" and .method == \"arrhenius\" and .tref == 70
  and (.R2 | near(0.9915064173958656; 1e-7)) and (.SeSy | near(0.09926004141040747; 1e-7))
  and .displayed == {delta: \"4.33034\", max: \"6.34030\", beta: \"-0.80350\", gamma: \"-0.73132\",
                     dEa: \"200000.01\", R2: \"0.992\", SeSy: \"0.099\"}
  and .flags == {R2: false, SeSy: true} and .modulus == null" -- solve "$example" --fit reference

ok "example, Arrhenius: curves, 70 F curve and laboratory points in psi" "
  (.curve[0] | length) == 21 and .curve[0][0] == 1e-10 and .curve[0][20] == 1e10
  and (.curve[1][0] | relnear(21544.258258540925; 1e-6)) and (.curve[1][10] | relnear(523199.8296294167; 1e-6))
  and (.curve70[1][10] | relnear(523199.8296294167; 1e-6))
  and (.points.wr | length) == 30 and (.points.wr[0] | relnear(378340.3161918072; 1e-5))
  and (.points.wr[29] | relnear(2.5177457797064668e-05; 1e-5)) and .points.E[0] == 2322600" -- solve "$example" --fit reference

ok "example, WLF 19/92: theta, WLF-consistent statistics and points" "
  $theta_wlf as \$t | ($tol) and .theta[4] == 200000 and .method == \"wlf\"
  and (.R2 | near(0.9778818940688587; 1e-7)) and (.SeSy | near(0.1570674857411368; 1e-7))
  and .displayed.dEa == \"200000.00\" and .flags == {R2: true, SeSy: true}
  and (.points.wr[0] | relnear(127634830437.0444; 1e-4))
  and (.curve70[1][10] | relnear(523199.8296294167; 1e-6))" -- solve "$example" --fit reference --method wlf --c1 19 --c2 92

ok "SI file: converted for the fit, shown in log MPa and MPa, R2 0.990 above the limit" "
  $theta_si as \$t | ($tol) and .units == \"si\" and .tref == 21.1
  and (.R2 | near(0.9904588962398927; 1e-7)) and (.SeSy | near(0.10993360767361299; 1e-7))
  and .displayed.delta == \"2.15375\" and .displayed.max == \"4.17931\" and .displayed.R2 == \"0.990\"
  and .flags == {R2: false, SeSy: true}
  and (.curve[1][10] | relnear(3595.014902928683; 1e-6)) and (.curve70[1][10] | relnear(3591.5464599052893; 1e-6))
  and (.points.E[0] | relnear(16013.8; 1e-12)) and (.points.wr[0] | relnear(377178.7397351307; 1e-5))
  and (.modulus | relnear(6626.572311110367; 1e-5))" -- solve "$small_si" --fit reference --frequency 10

# The model at 10 Hz from the full-precision θ of the reference fit (theta_us, SciPy's BFGS):
# 963734.4262651316 psi (6626.572311110367 MPa for small_si); θ agrees to about 1e-7, hence 1e-5.
ok "modulus from the full-precision parameters; --tref overrides the file" "
  (.modulus | relnear(963734.4262651316; 1e-5)) and .tref == 70" -- solve "$example" --fit reference --frequency 10 --tref 70.0
ok "a phase-angle cell may be empty for a solve" '.displayed.delta == "4.33034"' -- solve "$work/empty_phase.csv" --fit reference

# --- data check -----------------------------------------------------------------------------
ok "check: Black space and Cole-Cole in the file's units" "
  .spread and (.R2 | near(0.9523541907047272; 1e-9)) and (.LE | length) == 30
  and (.LE[0] | near(3.3659744217025986; 1e-12)) and .A[0] == 3.4
  and (.quadratic[0][0] | near(1.507855871695831; 1e-12)) and (.quadratic[1][0] | relnear(20.262779138334608; 1e-6))
  and (.cubic[0][29] | relnear(2318.5118243357374; 1e-9)) and (.cubic[1][29] | relnear(165.2824641223653; 1e-6))" -- check "$example"
ok "check of an SI file is not converted" '(.LE[0] | near(4.204494400202201; 1e-12)) and (.R2 | near(0.9556854330047397; 1e-9)) and (.Ep | length) == 20' -- check "$small_si"

# --- templates ------------------------------------------------------------------------------
for kind in base-us base-si example; do
  "$cli" template "$kind" "$work/$kind.csv" 2>"$work/err" || fail "template $kind: $(cat "$work/err")"
done
cmp -s "$work/example.csv" "$example" || fail "template example differs from the 671-byte example file"
[ "$(wc -c <"$work/example.csv")" -eq 671 ] || fail "template example is not 671 bytes"
printf 'Temp(F),Frecuencia(Hz),E*(ksi),Fase (),Tref(F)\r\n1,1,1,1,70.0\r\n1,1,1,1,\r\n' | cmp -s - "$work/base-us.csv" || fail "template base-us bytes"
printf 'Temp(C),Frecuencia(Hz),E*(MPa),Fase (),Tref(C)\r\n1,1,1,1,70.0\r\n1,1,1,1,\r\n' | cmp -s - "$work/base-si.csv" || fail "template base-si bytes"

# --- results file --------------------------------------------------------------------------
ok "solve --results prints the same JSON" '.displayed.delta == "4.33034"' -- \
  solve "$example" --fit reference --frequency 10 --results "$work/results.csv"
results_line() { sed -n "$1p" "$work/results.csv"; }
[ "$(wc -l <"$work/results.csv")" -eq 33 ] || fail "results: 30 points need a header and 32 rows"
[ "$(results_line 1)" = $'0,1,2,3,4,5,6,7\r' ] || fail "results header: $(results_line 1)"
for expect in "2:OrvaneZeb,, ,Datos de ecuación sigmoidal,, ,Datos de laboratorio," \
              "4:Método de cálculo,Arrhenius, ,1e-10," "5:Cantidad de datos para generar la curva,30, ,1e-09," \
              "6:delta,4.33034, ,1e-08," "10:dEa,200000.01, ,0.0001," "11:R2,0.992, ,0.001," "12:Se/Sy,0.099, ,0.01," \
              "13:Frecuencia (Hz),10, ,0.1," "14:Modulo (PSI),963733.43, ,1.0," "33:,,,,,,"; do
  line=${expect%%:*} prefix=${expect#*:}
  [[ "$(results_line "$line")" == "$prefix"* ]] || fail "results line $line: $(results_line "$line") (want $prefix...)"
done
ok "results under WLF, SI, without a frequency" '.modulus == null' -- \
  solve "$small_si" --fit reference --method wlf --c1 19 --c2 92 --results "$work/results_si.csv"
grep -q $'^Método de cálculo,Williams-Landel-Ferry,' "$work/results_si.csv" || fail "results WLF method text"
grep -q $'^Frecuencia (Hz),, ,' "$work/results_si.csv" || fail "results: no frequency, empty field"

# Moduli that do not vary: no statistic (null, and the reason beside it), both limits failed,
# and the results file says so where R2 and Se/Sy stand.
variant constant '2,$s/^\([^,]*\),\([^,]*\),[^,]*,/\1,\2,2322.6,/'
for fit in optimum reference; do
  ok "every modulus equal ($fit fit): no R2 or Se/Sy, flagged" '
    .R2 == null and .SeSy == null and .statistics_reason == "no variation" and .flags == {R2: true, SeSy: true}
    and .displayed.R2 == "no variation" and .displayed.SeSy == "no variation"' -- \
    solve "$work/constant.csv" --fit "$fit" --results "$work/results_constant_$fit.csv"
  grep -q $'^R2,sin variación, ,' "$work/results_constant_$fit.csv" || fail "results: R2 of constant moduli"
  grep -q $'^Se/Sy,sin variación, ,' "$work/results_constant_$fit.csv" || fail "results: Se/Sy of constant moduli"
done
ok "moduli that vary have a null statistics_reason" '.statistics_reason == null and (.R2 | type) == "number"' -- solve "$example"
grep -q $'^Modulo (MPa),, ,' "$work/results_si.csv" || fail "results: no modulus, empty MPa field"

# --- refusals: exit 2 (bad input) or 1 (a file that cannot be written) ---------------------
refused "missing file"                      2 -- solve "$work/nothing.csv"
refused "a folder"                          2 -- solve "$work/folder.csv"
refused "not UTF-8"                         2 -- solve "$work/utf16.csv"
refused "header without data rows"          2 -- solve "$work/header_only.csv"
refused "row longer than the header"        2 -- solve "$work/long_row.csv"
refused "header names both systems"         2 -- solve "$work/bad_header.csv"
grep -q "units of both systems" "$work/err" || fail "mixed header: message $(cat "$work/err")"
refused "empty modulus cell"                2 -- solve "$work/empty_cell.csv"
refused "non-numeric cell"                  2 -- solve "$work/text_cell.csv"
refused "decimal comma in a cell"           2 -- solve "$work/comma_cell.csv"
refused "zero frequency"                    2 -- solve "$work/zero_freq.csv"
refused "negative modulus"                  2 -- solve "$work/neg_modulus.csv"
refused "nan temperature"                   2 -- solve "$work/nan_temp.csv"
refused "infinite modulus"                  2 -- solve "$work/inf_modulus.csv"
refused "empty Tref and no --tref"          2 -- solve "$work/empty_tref.csv"
refused "--tref not a number"               2 -- solve "$example" --tref 7O
refused "--tref nan"                        2 -- solve "$example" --tref nan
refused "unknown method"                    2 -- solve "$example" --method williams
refused "WLF without C2"                    2 -- solve "$example" --method wlf --c1 19
refused "WLF with C1 inf"                   2 -- solve "$example" --method wlf --c1 inf --c2 92
refused "check: empty phase angle"          2 -- check "$work/empty_phase.csv"
refused "check: negative modulus"           2 -- check "$work/neg_modulus.csv"
refused "unknown template"                  2 -- template base-xx "$work/t.csv"
refused "no command"                        2 --
refused "unknown option"                    2 -- solve "$example" --reference 70
refused "unknown CSV dialect"               2 -- solve "$example" --results "$work/r.csv" --csv-dialect tab
refused "CSV dialect without a CSV output"  2 -- solve "$example" --csv-dialect semicolon
refused "CSV dialect on the JSON table"     2 -- table "$example" --csv-dialect semicolon
refused "CSV dialect on the Abaqus block"   2 -- prony "$example" --format abaqus --csv-dialect comma
refused "results into a missing folder"     1 -- solve "$example" --results "$work/no/such/dir/r.csv"
refused "template into a missing folder"    1 -- template example "$work/no/such/dir/t.csv"
ok "empty Tref is fine with --tref" '.tref == 70' -- solve "$work/empty_tref.csv" --tref 70
# The header decides the units, as in the window: °F and ksi in other spellings are US.
"$cli" solve "$example" | jq -c "del(.file)" >"$work/plain.json"
"$cli" solve "$work/deg_header.csv" | jq -c "del(.file)" >"$work/deg.json"
cmp -s "$work/plain.json" "$work/deg.json" || fail "a header showing \u00b0F and ksi is not read as US: $(head -c 300 "$work/deg.json")"

"$cli" --help >"$work/help" 2>&1 || fail "--help exit status"
"$cli" solve --help >>"$work/help" 2>&1 || fail "solve --help exit status"
for option in solve check template --tref --method --c1 --c2 --frequency --results; do
  grep -q -- "$option" "$work/help" || fail "--help does not explain $option"
done

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)" >&2; exit 1; fi
echo "all command-line checks passed"
