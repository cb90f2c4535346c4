#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two manuals as a reader gets them: the text of each PDF (pdftotext) holds every section
# title of its own HTML source, numbered as there, and no section title of the other language.
# A manual left unbuilt after its HTML gained a section, or the English PDF built from the
# Spanish source, fails here.
# usage: manual_text_test.sh SOURCE_ROOT
set -euo pipefail
root=$(cd "${1:?usage: manual_text_test.sh SOURCE_ROOT}" && pwd)
fail() { echo "manual_text_test: $*" >&2; exit 1; }

# The <h2> titles of an HTML source, one a line, tags removed ("3. La ventana principal").
titles() { grep -o '<h2[^>]*>[^<]*</h2>' "$1" | sed 's/<[^>]*>//g'; }
# A PDF's text on one line: ligatures spelt out, runs of white space made one space.
text() { pdftotext -enc UTF-8 "$1" - | sed 's/ﬁ/fi/g; s/ﬂ/fl/g' | tr -s ' \n\f\t' ' '; }

es_html=$root/docs/manual/manual.html
en_html=$root/docs/manual/manual_en.html
es_pdf=$root/assets/Manual\ Vistrel_v5.pdf
en_pdf=$root/assets/Manual\ Vistrel_v5_en.pdf
mapfile -t es_titles < <(titles "$es_html")
mapfile -t en_titles < <(titles "$en_html")
[ "${#en_titles[@]}" -eq "${#es_titles[@]}" ] ||
    fail "the manuals have ${#es_titles[@]} (Spanish) and ${#en_titles[@]} (English) sections"
[ "${#en_titles[@]}" -ge 13 ] || fail "only ${#en_titles[@]} section titles found in $en_html"

check() {
    local pdf=$1 name=$2
    shift 2
    local own=() other=() in_other=0 t body
    for t in "$@"; do
        if [ "$t" = -- ]; then in_other=1; elif [ $in_other = 1 ]; then other+=("$t"); else own+=("$t"); fi
    done
    body=$(text "$pdf")
    for t in "${own[@]}"; do
        [[ "$body" == *"$t"* ]] || fail "the $name manual lacks its section \"$t\""
    done
    for t in "${other[@]}"; do
        [[ "$body" != *"$t"* ]] || fail "the $name manual holds the other language's section \"$t\""
    done
}
check "$en_pdf" English "${en_titles[@]}" -- "${es_titles[@]}"
check "$es_pdf" Spanish "${es_titles[@]}" -- "${en_titles[@]}"
# The English one speaks of the English window: its menu and button names, not the Spanish ones.
en_body=$(text "$en_pdf")
for t in "Help → User manual" "Load data" "Number of data" "Export data to CSV"; do
    [[ "$en_body" == *"$t"* ]] || fail "the English manual never names \"$t\""
done
for t in "Ayuda → Manual de usuario" "Cargar datos" "Número de datos" "Pasar datos a CSV"; do
    [[ "$en_body" != *"$t"* ]] || fail "the English manual names the Spanish \"$t\""
done
echo "manual_text_test: ${#en_titles[@]} sections in each manual, each in its own language"
