#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer in a fresh Wine prefix: silent install for the current user, what it
# must have put in place (files, Start-menu link, registry), the program started through the
# link and a project opened through its association (under a virtual X server), then silent
# uninstall, after which nothing of it is left and the user's settings and documents are.
# usage: installer_test.sh SETUP.exe [--no-window]
set -euo pipefail
setup=$(readlink -f "${1:?usage: installer_test.sh SETUP.exe [--no-window]}")
window=1
[ "${2:-}" = --no-window ] && window=0
if [ "$window" = 1 ] && [ -z "${KV_INSIDE_XVFB:-}" ]; then
  exec env KV_INSIDE_XVFB=1 xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$@"
fi
[ "$window" = 1 ] || export DISPLAY=

fixtures=$(cd "$(dirname "$0")/../engine/fixtures" && pwd)
# shellcheck source=scripts/x11_wait.sh
. "$(dirname "$0")/../../scripts/x11_wait.sh"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
export WINEPREFIX=$(mktemp -d) WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
fail() { echo "installer_test: $*" >&2; exit 1; }
w() { "$wine" "$@" 2>/dev/null; }
key_exists() { w reg query "$1" >/dev/null 2>&1; }
value_of() { w reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n {sub(/^ *[^ ]+ +[^ ]+ */, ""); print}'; }
default_of() { w reg query "$1" /ve 2>/dev/null | tr -d '\r' | awk '/REG_SZ/ {sub(/^.*REG_SZ */, ""); if ($0 != "(value not set)") print}'; }

w wineboot -i >/dev/null 2>&1 || true
user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x Public | head -n 1)
home=$WINEPREFIX/drive_c/users/$user
# A new prefix links the user's Documents, Desktop and the like to the Unix home: made real
# folders of the prefix, so that the test's documents never land in the home of whoever runs it.
for d in "$home"/*; do
  if [ -L "$d" ]; then rm "$d" && mkdir "$d"; fi
done
instdir=$home/AppData/Local/Programs/Korvel-Vistrel
link="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Korvel-Vistrel.lnk"
classes='HKCU\Software\Classes'
uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvel-Vistrel'

# The user's own things, which the uninstaller must leave: settings and a document.
w reg add 'HKCU\Software\Korvel-Vistrel\AppData' /v Language /d En /f >/dev/null
mkdir -p "$home/Documents"
printf 'T,f,E\r\n' >"$home/Documents/Mezcla_año.csv"
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -type f -print | sort); }
snapshot >"$WINEPREFIX/before.txt"

# ---- install, silently, for the current user (no administrator rights asked)
w "$setup" /S || fail "the silent install failed"
for f in korvel-vistrel.exe korvel-vistrel-cli.exe korvel-vistrel-report.exe GUI.ui ico1.ico LICENSE \
  THIRD-PARTY-NOTICES.txt translations/qtbase_es.qm uninstall.exe; do
  [ -f "$instdir/$f" ] || fail "not installed: $f"
done
[ -f "$link" ] || fail "no Start-menu link"
[ -z "$(ls "$instdir"/*.dll 2>/dev/null)" ] || fail "DLLs beside the programs: $(ls "$instdir"/*.dll)"

# key | value ('' = default) | expected (a prefix is enough for paths)
while IFS='|' read -r key value expected; do
  [ -n "$key" ] || continue
  if [ -z "$value" ]; then got=$(default_of "$key"); else got=$(value_of "$key" "$value"); fi
  case $got in
  "$expected"*) ;;
  *) fail "$key [$value] is '$got', expected '$expected'" ;;
  esac
done <<EOF
$classes\\.kvproj||KorvelVistrel.Project
$classes\\KorvelVistrel.Project\\shell\\open\\command||"C:\\users\\$user\\AppData\\Local\\Programs\\Korvel-Vistrel\\korvel-vistrel.exe" "%1"
$classes\\KorvelVistrel.CSV\\shell\\open\\command||"C:\\users\\$user\\AppData\\Local\\Programs\\Korvel-Vistrel\\korvel-vistrel.exe" "%1"
$classes\\.csv\\OpenWithProgids|KorvelVistrel.CSV|
$classes\\Applications\\korvel-vistrel.exe\\SupportedTypes|.kvproj|
$uninstall|DisplayName|Korvel-Vistrel
$uninstall|Publisher|Korvel-Vistrel
$uninstall|DisplayVersion|2.
$uninstall|EstimatedSize|0x
$uninstall|QuietUninstallString|"C:\\users\\$user\\AppData\\Local\\Programs\\Korvel-Vistrel\\uninstall.exe" /CurrentUser /S
EOF
[ "$(default_of "$classes\\.csv")" = "" ] || fail "the installer took over .csv files"

# ---- the program through the Start-menu link, and a project through its association
if [ "$window" = 1 ]; then
  w start "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Korvel-Vistrel.lnk" ||
    fail "the Start-menu link did not start"
  titled_window '^Korvel-Vistrel 2\.1$' >/dev/null || fail "no window from the Start-menu link within 60 s"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  # A one-mixture project written by the Windows command-line tool, opened as Explorer would.
  cp "$fixtures/cli_example_us.csv" "$home/Documents/ejemplo.csv"
  (cd "$home/Documents" && w "$instdir/korvel-vistrel-cli.exe" project new "Proyecto uno.kvproj" ejemplo.csv >/dev/null) ||
    fail "the Windows command-line tool could not write a project"
  # Wine's HKEY_CLASSES_ROOT leaves out the user's own classes (HKCU\Software\Classes), which
  # Windows merges into it, so the per-user association is followed here as Explorer follows
  # it: the extension's ProgID, its open command, %1 replaced by the file.
  progid=$(default_of "$classes\\.kvproj")
  command=$(default_of "$classes\\$progid\\shell\\open\\command")
  [ -n "$command" ] || fail "no open command for .kvproj files"
  project="C:\\users\\$user\\Documents\\Proyecto uno.kvproj"
  eval "set -- $(printf '%s' "${command//%1/$project}" | sed 's|\\|\\\\|g')"
  w "$@" &
  opened=$!
  titled_window '^Proyecto uno' >/dev/null || fail "no window titled after the project within 60 s"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  wait "$opened" 2>/dev/null || true
fi

# ---- uninstall, silently: the uninstaller copies itself away and returns at once
eval "set -- $(value_of "$uninstall" QuietUninstallString | sed 's|\\|\\\\|g')"
w "$@" || fail "the silent uninstall failed"
for _ in $(seq 1 300); do
  [ -e "$instdir" ] || break
  sleep 0.2
done
[ ! -e "$instdir" ] || fail "left behind: $(cd "$instdir" && find . | head)"
[ ! -e "$link" ] || fail "the Start-menu link is left"
for key in "$uninstall" "$classes\\.kvproj" "$classes\\KorvelVistrel.Project" "$classes\\KorvelVistrel.CSV" \
  "$classes\\.csv" "$classes\\Applications\\korvel-vistrel.exe"; do
  key_exists "$key" && fail "registry key left: $key"
done
[ "$(value_of 'HKCU\Software\Korvel-Vistrel\AppData' Language)" = En ] || fail "the user's settings were removed"
rm -f "$home/Documents/ejemplo.csv" "$home/Documents/Proyecto uno.kvproj"
snapshot >"$WINEPREFIX/after.txt"
diff "$WINEPREFIX/before.txt" "$WINEPREFIX/after.txt" >&2 || fail "files differ from before the install"
echo "installer_test: installed, checked and uninstalled without a trace"
