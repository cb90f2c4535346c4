#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as a user gets it: builds it with CPack from an existing build
# folder, unpacks it into a temporary root, validates its desktop entry and metainfo, and
# starts the unpacked window under a virtual X server the way a file manager opens a CSV with it:
# the desktop entry's Exec line with %F replaced, from a folder holding a stray broken GUI.ui.
# usage: package_test.sh BUILD_DIR [SCREENSHOT.png]
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD_DIR [SCREENSHOT.png]}" && pwd)
shot=${2:-}
fail() { echo "package_test: $*" >&2; exit 1; }

if [ -z "${KV_INSIDE_XVFB:-}" ]; then
    (cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not build the package"
    exec env KV_INSIDE_XVFB=1 xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$build" "$shot"
fi

deb=$(ls -t "$build"/korvel-vistrel_*.deb | head -n 1)
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

root=$work/root
dpkg-deb -x "$deb" "$root"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt5widgets5 libqcustomplot; do
    [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib (Depends: $depends)"
done
for f in usr/bin/korvel-vistrel usr/bin/korvel-vistrel-cli usr/share/korvel-vistrel/GUI.ui \
    usr/share/korvel-vistrel/LICENSE usr/share/korvel-vistrel/THIRD-PARTY-NOTICES.txt \
    usr/share/man/man1/korvel-vistrel.1.gz usr/share/man/man1/korvel-vistrel-cli.1.gz \
    usr/share/icons/hicolor/16x16/apps/korvel-vistrel.png \
    usr/share/icons/hicolor/256x256/apps/korvel-vistrel.png usr/share/doc/korvel-vistrel/copyright; do
    [ -e "$root/$f" ] || fail "the package lacks $f"
done
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry not valid"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/as.txt" 2>&1 ||
    { cat "$work/as.txt"; fail "metainfo not valid"; }
"$root/usr/bin/korvel-vistrel-cli" --version | grep -q '^korvel-vistrel-cli ' || fail "cli --version"
zcat "$root/usr/share/man/man1/korvel-vistrel-cli.1.gz" | grep -q 'template' || fail "cli man page lacks its commands"

desktop=$(ls "$root"/usr/share/applications/*.desktop)
grep -qx 'MimeType=text/csv;' "$desktop" || fail "the desktop entry does not offer to open CSV files"

# The window as "Open with" starts it: in a folder (a launcher's $HOME) whose GUI.ui is not the
# program's, which must be ignored for the installed form in ../share, and with a CSV whose name
# has a space, given as one argument in place of %F.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf '<?xml version="1.0"?>\n<ui version="4.0"><widget class="QMainWindow" name="MainWindow"/></ui>\n' >GUI.ui
csv="$work/elsewhere/Ejemplo ksi-F.csv"
"$root/usr/bin/korvel-vistrel-cli" template example "$csv" || fail "cli could not write the example"
export XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM KORVEL_VISTREL_DATA_DIR
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a words <<<"$exec_line"
line=()
for w in "${words[@]}"; do
    if [ "$w" = %F ]; then line+=("$csv"); else line+=("$w"); fi
done
[[ " ${words[*]} " == *" %F "* ]] || fail "the Exec line takes no files (%F): $exec_line"
PATH=$root/usr/bin:$PATH "${line[@]}" >"$work/out.txt" 2>&1 &
pid=$!
wid=
for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || fail "the unpacked window ended at once: $(cat "$work/out.txt")"
    wid=$(xdotool search --onlyvisible --name '^Korvel-Vistrel 2\.1$' 2>/dev/null | head -n 1) || true
    [ -n "$wid" ] && break
    sleep 0.2
done
[ -n "$wid" ] || fail "no window of the unpacked program within 30 s"
# A loaded file joins the recent files in the settings: the load went through.
for _ in $(seq 1 50); do
    grep -qF "$csv" "$work/config/Korvel-Vistrel/AppData.conf" 2>/dev/null && break
    sleep 0.2
done
grep -qF "$csv" "$work/config/Korvel-Vistrel/AppData.conf" 2>/dev/null ||
    fail "the CSV given in place of %F was not loaded: $(cat "$work/out.txt")"
sleep 1
import -window root "$work/screen.png"
colours=$(identify -format '%k' "$work/screen.png")
[ "$colours" -gt 16 ] || fail "the screenshot shows a blank screen ($colours colours)"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"
echo "package_test: $(basename "$deb") unpacked, validated, opened $(basename "$csv") by its Exec line ($colours colours)"
