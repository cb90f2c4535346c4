#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the manual's pictures of the real window under Xvfb, once in each language: the
# Spanish window's in docs/manual/img, the English window's in docs/manual/img/en.
# Usage: bash docs/manual/screenshots.sh [BUILD_BIN_DIR]   (default: build/bin; build the
# korvel-vistrel target first). Needs xvfb, xdotool and imagemagick (scripts/install-deps.sh).
# The clicks are positions inside the window as the form lays it out at 1200 × 700 pixels;
# after a change of the form, check them against a first screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)

if [ -z "${KV_SHOTS_INSIDE_XVFB:-}" ]; then
    export KV_SHOTS_INSIDE_XVFB=1
    exec xvfb-run -a -s "-screen 0 1366x800x24" bash "$0" "$bin"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The example data of the templates menu ("Ejemplo ksi-F.csv").
cp "$root/tests/engine/fixtures/fit_example.csv" "$work/Ejemplo ksi-F.csv"
cd "$bin"

# One pass through the window in language $1 ("Es" or "In"), pictures into folder $2. The
# English menu bar and tabs are laid out with other words, so the places (x, pixels) of the
# Help menu, the Design tab and the Viscoelastic tab are $3, $4 and $5.
pictures() {
local lang=$1 img=$2 help_x=$3 design_x=$4 visco_x=$5
mkdir -p "$img"
# A fresh settings store for each pass: no remembered folders, the language chosen.
export XDG_CONFIG_HOME="$work/config-$lang"
mkdir -p "$XDG_CONFIG_HOME/Korvel-Vistrel"
printf '[General]\nLanguage_Settings=%s\n' "$lang" >"$XDG_CONFIG_HOME/Korvel-Vistrel/AppData.conf"
./korvel-vistrel >/dev/null 2>&1 &
app_pid=$!
win=
for _ in $(seq 50); do
    win=$(xdotool search --name '^Korvel-Vistrel 2.1$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.2
done
[ -n "$win" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1

at() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-0.6}"; }
park() { xdotool mousemove --window "$win" 1190 690; sleep 0.4; }
shot() { import -window "${2:-$win}" "$img/$1"; }
box() { xdotool search --name "^$1\$" | tail -1; }

# Input tab with the example file loaded through the file dialog.
at 1011 117 1.5                          # "Cargar datos"
xdotool type --delay 20 "$work/Ejemplo ksi-F.csv"
xdotool key Return
sleep 1.5
park
shot entrada.png

# Solve, then the modulus at 10 Hz.
at 1011 301 2.5                          # "Resolver"
at 1041 531 0.3                          # "Frecuencia" (under "Copiar parámetros")
xdotool type --delay 50 "10"
sleep 0.8
xdotool mousemove --window "$win" 500 300   # shows the coordinate readout
sleep 0.5
shot solucion.png

# The Solution plot with its 95 % confidence band (the check box in the plot's toolbar), then
# the band off again.
at 106 623 1                             # "Banda de confianza 95 %"
park
shot banda.png
at 106 623 0.6

# The Design tab of the same solve (the tab after "Solución").
at "$design_x" 43 1.5
park
shot diseno.png

# The Viscoelastic tab (after "Diseño"; it moves right when a tab is added before it).
at "$visco_x" 43 1
park
shot viscoelastico.png

# Data check.
at 43 43                                 # tab "Entrada"
at 1011 371 2                            # "Comprobación de datos"
park
shot comprobacion.png

# Quick guide and About box.
at 43 43
at 1166 81 1.5                           # "?"
if [ "$lang" = In ]; then shot guia.png "$(box 'Information')"; else shot guia.png "$(box 'Información')"; fi
xdotool key Return
sleep 0.5
at "$help_x" 10 0.8                      # menu "Ayuda" / "Help"
import -window root "$work/menu.png"
geom=$(xdotool getwindowgeometry "$win" | awk '/Position/ {print $2}')
convert "$work/menu.png" -crop "600x260+${geom%,*}+${geom#*,}" +repage "$img/menu-ayuda.png"
xdotool key Up Return                    # "Acerca de", the last entry
sleep 1.5
shot acerca.png "$(box 'Información')"
xdotool key Return
sleep 0.5

# The WLF constants.
at 1081 225 0.6                          # "Método de cálculo"
xdotool key Down Return
sleep 0.6
at 1081 258 0.2
xdotool type --delay 40 "19"
at 1081 291 0.2
xdotool type --delay 40 "92"
park
import -window "$win" "$work/wlf.png"
convert "$work/wlf.png" -crop 360x400+830+60 +repage "$img/wlf.png"

echo "pictures in $img"
# Closed without its question: the pass is over and nothing is unsaved.
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=
}

pictures Es "$here/img" 376 317 407
pictures In "$here/img/en" 269 259 345
