#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows window for real: the installed files (the portable folder) run under Wine with its
# own X11 driver on a virtual X server with a window manager, in Spanish and English, at 100 %
# (1366x768, 96 dpi) and 200 % (1920x1080, 192 dpi: Wine's DPI setting, which the program,
# per-monitor aware, scales itself to). Each start is given the example file on its command
# line, solved with F5 (the Solve button's key), photographed, and closed through the window's
# own exit question. The pictures are for a person to look at; the script checks that the
# window came, was solved (the title and the picture change) and ended with status 0.
# usage: window_wine_test.sh PORTABLE_DIR OUT_DIR [CONFIG...]  (CONFIG: 1366x768@96-Es ...)
set -euo pipefail
app=$(cd "${1:?usage: window_wine_test.sh PORTABLE_DIR OUT_DIR [CONFIG...]}" && pwd)
mkdir -p "${2:?usage: window_wine_test.sh PORTABLE_DIR OUT_DIR [CONFIG...]}"
out=$(cd "$2" && pwd)
shift 2
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(1366x768@96-Es 1366x768@96-In 1920x1080@192-Es 1920x1080@192-In)
data=$(cd "$(dirname "$0")/../engine/fixtures" && pwd)/optimum_arrhenius.csv
# shellcheck source=scripts/x11_wait.sh
. "$(dirname "$0")/../../scripts/x11_wait.sh"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)

pids=()
prefixes=()
cleanup() {
  for p in "${prefixes[@]}"; do WINEPREFIX=$p /usr/lib/wine/wineserver -k 2>/dev/null || true; done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  for p in "${prefixes[@]}"; do rm -rf "$p"; done
}
trap cleanup EXIT
fail() { echo "window_wine_test: $*" >&2; exit 1; }

free_display() {
  local n=70
  while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  echo $n
}
reg_value() {  # KEY VALUE: the value's data as `reg query` prints it
  "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n {sub(/^ *[^ ]+ +[^ ]+ */, ""); print}'
}

# The first start (no stored geometry) is centred on the primary screen: the client area's
# centre within a title bar's height of the screen's (openbox draws no panel, so the available
# area is the whole screen).
centred() {  # TAG WID WxH
  local x y width height sw=${3%x*} sh=${3#*x}
  eval "$(xdotool getwindowgeometry --shell "$2" | tr 'A-Z' 'a-z' | grep -E '^(x|y|width|height)=')"
  x=$((x + width / 2))
  y=$((y + height / 2))
  local dx=$((x - sw / 2)) dy=$((y - sh / 2))
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 60 ] ||
    fail "$1: first start not centred: client centre ($x, $y) on a $3 screen"
  echo "window_wine_test: $1: first start centred (client centre off by $dx, $dy px)"
}

# The settings a session leaves, in the user's registry branch of the organisation and the
# application (HKCU\Software\Korvel-Vistrel\AppData), as Windows programs keep theirs.
settings_in_registry() {  # TAG LANG
  local key='HKCU\Software\Korvel-Vistrel\AppData' got value expected
  # value | expected (a pattern)
  while IFS='|' read -r value expected; do
    got=$(reg_value "$key" "$value")
    # shellcheck disable=SC2053
    [[ $got == $expected ]] || fail "$1: registry $key\\$value is '$got', expected '$expected'"
  done <<TABLE
Language_Settings|$2
Window_Geometry|?*
Recent_Files|*optimum_arrhenius.csv*
TABLE
  echo "window_wine_test: $1: settings read back from the registry"
}

# Help > User manual: with no program for PDF files the box names the file; with one (a
# stand-in registered for .pdf, as a viewer installed for all users registers itself) the
# manual is handed to it. A new Wine prefix hands PDF files to the host's desktop
# (winebrowser): that association is removed first. The menu is reached from the keyboard:
# Alt, Left (the last menu, Help), Down (its first entry), Down.
open_manual() {  # WID
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key --delay 300 alt Left Down Down Return
}
manual_through_association() {  # TAG WID LANG
  local title box opened=$WINEPREFIX/drive_c/manual-opened.txt
  if [ "$3" = Es ]; then title='^Manual de usuario$'; else title='^User manual$'; fi
  "$wine" reg delete 'HKLM\Software\Classes\.pdf' /f >/dev/null 2>&1 || true
  open_manual "$2"
  box=$(titled_window "$title") || fail "$1: no box after the manual with no PDF program"
  sleep 1
  import -window root "$out/$1-manual-no-viewer.png"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  "$wine" reg add 'HKLM\Software\Classes\.pdf' /ve /d KVTestPdf /f >/dev/null 2>&1
  "$wine" reg add 'HKLM\Software\Classes\KVTestPdf\shell\open\command' /ve \
    /d 'C:\windows\system32\cmd.exe /c echo %1> C:\manual-opened.txt' /f >/dev/null 2>&1
  open_manual "$2"
  for _ in $(seq 1 100); do [ -s "$opened" ] && break; sleep 0.2; done
  [ -s "$opened" ] || fail "$1: the manual did not reach the program registered for PDF files"
  grep -qi 'manual.*\.pdf' "$opened" || fail "$1: the PDF program was given '$(cat "$opened")'"
  echo "window_wine_test: $1: manual: a box with no PDF program, then handed to the registered one: $(tr -d '\r' <"$opened")"
}

run_config() {  # WxH@DPI-LANG
  local tag=$1 screen=${1%@*} rest=${1#*@} dpi lang n wid
  dpi=${rest%-*}
  lang=${rest#*-}
  n=$(free_display)
  Xvfb ":$n" -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=:$n
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d)
  prefixes+=("$WINEPREFIX")
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  "$wine" wineboot -i >/dev/null 2>&1 || true
  # A Wine prefix has none of Windows' interface fonts (Segoe UI, Tahoma: Microsoft's), and
  # Qt's default font then falls to a serif; a sans stands in for them, as on a Windows desktop.
  local face
  for face in "Segoe UI" Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "DejaVu Sans" /f >/dev/null 2>&1
  done
  # Wine's screen resolution (the Windows display setting), and the program's language as its
  # settings in the user's registry branch hold it.
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Korvel-Vistrel\AppData' /v Language_Settings /d "$lang" /f >/dev/null 2>&1
  "$wine" korvel-vistrel.exe "Z:${data//\//\\}" >"$out/$tag.log" 2>&1 &
  local prog=$!
  pids+=($prog)
  wid=$(titled_window '^Korvel-Vistrel 2\.1$') || fail "$tag: no window within 60 s ($(cat "$out/$tag.log"))"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 2
  centred "$tag" "$wid" "$screen"
  import -window root "$out/$tag-0-loaded.png"
  xdotool key F5
  sleep 5
  import -window root "$out/$tag-1-solved.png"
  cmp -s "$out/$tag-0-loaded.png" "$out/$tag-1-solved.png" && fail "$tag: the window did not change on F5"
  [ "$tag" != "${configs[0]}" ] || manual_through_association "$tag" "$wid" "$lang"
  # Closing: the exit question (Yes is its default button), then nothing else to ask.
  xdotool windowactivate --sync "$wid" key alt+F4 2>/dev/null || true
  local asked
  asked=$(titled_window '^(Salir|Exit)') || true
  sleep 1
  import -window root "$out/$tag-2-exit.png"
  xdotool key Return
  for _ in $(seq 1 100); do kill -0 "$prog" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$prog" 2>/dev/null; then
    import -window root "$out/$tag-3-not-closed.png"
    fail "$tag: the window did not close (see $out/$tag-3-not-closed.png)"
  fi
  wait "$prog" || fail "$tag: the program ended with status $?"
  [ -n "$asked" ] || echo "window_wine_test: $tag: no exit question seen" >&2
  settings_in_registry "$tag" "$lang"
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  echo "window_wine_test: $tag: started, solved, photographed, closed"
}

cd "$app"
for c in "${configs[@]}"; do run_config "$c"; done
echo "window_wine_test: screenshots in $out"
