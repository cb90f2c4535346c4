#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the real window on the screens users have: a 1366x768 laptop at 100 %, a
# 1920x1080 screen at 200 % (QT_SCALE_FACTOR=2, so 960x540 logical pixels) and a 1024x640
# netbook, each in Spanish and English, every tab (Models and Comparison included) after a solve and a data check of a 30-row
# data file, and the About box. A window manager (openbox) draws the title bar, so a frame pushed off the screen
# shows. The pictures are for a person to look at; the script only checks that each was taken.
# usage: screens_xvfb.sh BUILD_BIN_DIR OUT_DIR [CONFIG...]   (CONFIG: 1366x768@1 1920x1080@2 1024x640@1)
set -euo pipefail
bin=$(cd "${1:?usage: screens_xvfb.sh BUILD_BIN_DIR OUT_DIR [CONFIG...]}" && pwd)
out=${2:?usage: screens_xvfb.sh BUILD_BIN_DIR OUT_DIR [CONFIG...]}
shift 2
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(1366x768@1 1920x1080@2 1024x640@1)
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../engine/fixtures/optimum_arrhenius.csv
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    pids=()
}
trap 'cleanup; rm -rf "$work"' EXIT
fail() { echo "screens_xvfb: $*" >&2; exit 1; }

# A free display number: the lock file of a running X server names the taken ones.
free_display() {
    local n=90
    while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    echo $n
}

shot() {  # NAME [SECONDS]: the whole screen, so a window reaching past its edge shows
    sleep "${2:-1.2}"
    import -display "$DISPLAY" -window root "$out/$1.png"
    [ -s "$out/$1.png" ] || fail "no screenshot $1"
}

run_config() {  # SCREEN SCALE LANGUAGE(Es|In)
    local screen=$1 scale=$2 lang=$3 n tag wid
    tag=${screen}@${scale}-${lang}
    n=$(free_display)
    Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:$n
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
    # A settings store and a data folder of its own: a first start in the chosen language, with
    # no recovery copy of another run to offer.
    export XDG_CONFIG_HOME=$work/config-$tag XDG_DATA_HOME=$work/data-$tag
    mkdir -p "$XDG_CONFIG_HOME/Korvel-Vistrel"
    printf '[General]\nLanguage_Settings=%s\n' "$lang" >"$XDG_CONFIG_HOME/Korvel-Vistrel/AppData.conf"
    (cd "$bin" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec ./korvel-vistrel "$data") >"$work/out-$tag.txt" 2>&1 &
    local app=$!
    pids+=($app)
    wid=
    for _ in $(seq 1 150); do
        kill -0 "$app" 2>/dev/null || fail "$tag: the program ended: $(cat "$work/out-$tag.txt")"
        wid=$(xdotool search --onlyvisible --name '^Korvel-Vistrel 2\.1$' 2>/dev/null | head -n 1) || true
        [ -n "$wid" ] && break
        sleep 0.2
    done
    [ -n "$wid" ] || fail "$tag: no window within 30 s"
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    sleep 1  # the first paint, and the keyboard focus settled
    shot "$tag-0-entrada"
    xdotool key F5
    shot "$tag-2-solucion" 4  # the first solve draws four tabs
    xdotool key ctrl+Tab
    shot "$tag-3-diseno"
    xdotool key ctrl+Tab
    shot "$tag-4-visco"
    xdotool key ctrl+Tab
    shot "$tag-6-modelos"
    xdotool key ctrl+Tab
    shot "$tag-7-comparacion"
    # Back to Input (Comparison is the last tab), and the data check button's access key
    # ("Comprobación de datos" / "Test data") draws the Checkup plots.
    xdotool key ctrl+Tab
    sleep 0.3
    if [ "$lang" = Es ]; then xdotool key alt+d; else xdotool key alt+t; fi
    shot "$tag-1-comprobacion" 2
    # The About box: Alt opens the menu bar at its first menu, Left wraps to Help (the last),
    # Down opens it; About is its last entry.
    xdotool key alt
    sleep 0.3
    xdotool key Left Down Up Return
    shot "$tag-5-acerca"
    xwininfo -id "$wid" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | paste -sd' ' \
        >"$out/$tag-geometry.txt"
    cleanup
}

for c in "${configs[@]}"; do
    for lang in Es In; do run_config "${c%@*}" "${c#*@}" "$lang"; done
done
echo "screens_xvfb: screenshots in $out"
