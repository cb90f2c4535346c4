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
