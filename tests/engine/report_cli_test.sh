#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The PDF report through the command line: its text (pdftotext) holds every section, the
# parameters and statistics as solve shows them and the AASHTO verdict, in Spanish and English;
# its pages render (pdftoppm); the paper follows the option. Skipped (77) without the report
# tool (a build without the window) or poppler-utils. Usage: report_cli_test.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
[ -x "$(dirname "$cli")/korvel-vistrel-report" ] || { echo "no korvel-vistrel-report beside the CLI" >&2; exit 77; }
command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null || { echo "poppler-utils missing" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
cd "$work" || exit 1

cp "$fixtures/cli_example_us.csv" Control.csv
# The same rows with rows 4 and 8 excluded.
awk 'BEGIN { FS = OFS = "," } { sub(/\r$/, "") } NR == 1 { print $0 ",Excluir\r"; next }
     { print $0 "," (NR == 5 || NR == 9 ? "x" : "") "\r" }' Control.csv >Variante.csv

has() {  # has NAME FILE TEXT...: every text is in the file
  local name=$1 file=$2; shift 2
  for text in "$@"; do grep -qF -- "$text" "$file" || fail "$name: no \"$text\""; done
}

for lang in es en; do
  "$cli" report Control.csv Variante.csv -o "r_$lang.pdf" --language $lang --paper a4 2>err ||
    { fail "$lang: $(cat err)"; continue; }
  pdftotext -layout "r_$lang.pdf" "r_$lang.txt"
  pdfinfo "r_$lang.pdf" | grep -q "A4" || fail "$lang: not A4"
  for f in Control Variante; do
    "$cli" solve $f.csv >s.json
    # Parameters, R² and Se/Sy exactly as solve shows them (five, two and three decimals).
    has "$lang $f" "r_$lang.txt" $(jq -r '.displayed | .delta, .max, .beta, .gamma, .dEa' s.json) \
      "R² = $(jq -r .displayed.R2 s.json)" "Se/Sy = $(jq -r .displayed.SeSy s.json)"
  done
  pdftoppm -r 40 -png "r_$lang.pdf" "p_$lang"
  [ "$(ls p_"$lang"-*.png | wc -l)" -ge 4 ] || fail "$lang: pages did not render"
done
has es r_es.txt "Informe de curva maestra" "Mezcla: Control" "Archivo de entrada: Variante.csv" \
  "Curva maestra" "Factores de desplazamiento" "Espacio de Black" "Parámetros" "Error estándar" "IC 95 %" \
  "No cumple AASHTO R 62" "Tabla de diseño" "Comprobación del ángulo de fase" "Serie de Prony" "Datos de entrada" \
  "Círculos huecos: puntos excluidos" "excluidos: 2" "Comparación de mezclas" "Idioma: español"
has en r_en.txt "Master-curve report" "Mixture: Variante" "Control.csv" "Shift factors" "Black space" \
  "Standard error" "95 % CI" "Does not meet AASHTO R 62" "design table" "Phase-angle check" "Prony series" \
  "Input data" "excluded: 2" "Comparison of mixtures" "Language: English"

# Other models × shift functions: the fit's own parameters (five decimals, as the window shows
# them; the JSON's values are in log10 psi as the report's for a US file), the model and shift
# function named in the report's language with their keys, the rows excluded.
for pair in "glsigmoid free" "2s2p1d wlf"; do
  set -- $pair
  "$cli" solve Variante.csv --model "$1" --shift "$2" >s.json || fail "solve $1 $2: exit $?"
  for lang in es en; do
    "$cli" report Variante.csv -o "c_$lang.pdf" --model "$1" --shift "$2" --language $lang 2>err ||
      { fail "$1 $2 $lang: $(cat err)"; continue; }
    pdftotext -layout "c_$lang.pdf" "c_${1}_$lang.txt"
    has "$1 $2 $lang" "c_${1}_$lang.txt" "($1)" "($2)" "AICc" "xclu" \
      $(jq -r '.parameters | to_entries[] | "\(.key) \(.value)"' s.json | LC_ALL=C awk '{ printf "%s\n%.5f\n", $1, $2 }')
  done
  grep -qF "28; excluded: 2" "c_${1}_en.txt" || fail "$1 $2: counts"
done
has "glsigmoid es" c_glsigmoid_es.txt "Sigmoide logística generalizada (glsigmoid), Desplazamientos libres"
has "glsigmoid en" c_glsigmoid_en.txt "Generalized logistic sigmoid (glsigmoid), Free shifts (free)"
has "2s2p1d" c_2s2p1d_es.txt "2S2P1D (2s2p1d), Williams-Landel-Ferry (wlf)"

# Rows at 40, 70 and 100 F only: the design table marks the cells beyond them (* temperature,
# † reduced frequency), gives the phase angles, and the line under it gives both spans; the full
# example has no such cell and no such line.
awk -F, 'NR == 1 || ($1 >= 40 && $1 <= 100)' Control.csv | sed 's/^40,25.0,1880.4,8.3,/40,25.0,1880.4,8.3,70/' >Middle.csv
for lang in es en; do
  "$cli" report Middle.csv -o "m_$lang.pdf" --language $lang 2>err || fail "middle $lang: $(cat err)"
  pdftotext -layout "m_$lang.pdf" "m_$lang.txt"
done
has "middle es" m_es.txt "Extrapolado: * fuera de las temperaturas ensayadas (40.0 a 100.0 °F)" \
  "Ángulo de fase (°), de la pendiente de |E*|"
has "middle en" m_en.txt "Extrapolated: * outside the tested temperatures (40.0 to 100.0 °F)" \
  "Phase angle (°), from the slope of |E*|"
grep -q '\*†' m_en.txt || fail "middle: no cell marked for both"
grep -q "Extrapolated:" r_en.txt && fail "example: a cell said extrapolated"

# A project: its name heads the report; Letter on request; a fit option is refused.
"$cli" project new Tramo.kvproj Control.csv
"$cli" report Tramo.kvproj -o t.pdf --language en --paper letter 2>err || fail "project report: $(cat err)"
pdftotext t.pdf t.txt
has "project" t.txt "Project: Tramo"
pdfinfo t.pdf | grep -q "letter" || fail "project report: not Letter"
grep -q "Comparison" t.txt && fail "one mixture: a comparison section"
"$cli" report Tramo.kvproj -o u.pdf --fit reference 2>err && fail "fit option with a project accepted"
[ -e u.pdf ] && fail "refused report written"
"$cli" report Control.csv -o v.pdf --paper A5 2>err && fail "paper A5 accepted"
grep -q 'unknown paper "A5"' err || fail "paper A5: $(cat err)"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "report checks passed"
