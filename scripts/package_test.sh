#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages as a user gets them: builds both with CPack from an existing build
# folder (korvel-vistrel-cli, the command line without Qt; korvel-vistrel, the window, which
# depends on it), runs lintian on them at --pedantic (any error or warning fails; the packages'
# own overrides say why), unpacks both into one temporary root as installing them would,
# checks their manual pages, validates the desktop entry and metainfo, and starts the unpacked
# window under a virtual X server the way a file manager opens a CSV with it: the desktop
# entry's Exec line with %F replaced, from a folder holding a stray broken GUI.ui.
# usage: package_test.sh BUILD_DIR [SCREENSHOT.png]
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD_DIR [SCREENSHOT.png]}" && pwd)
shot=${2:-}
fail() { echo "package_test: $*" >&2; exit 1; }
# shellcheck source=scripts/x11_wait.sh
source "$(dirname "$0")/x11_wait.sh"

if [ -z "${KV_INSIDE_XVFB:-}" ]; then
    rm -f "$build"/korvel-vistrel_*.deb "$build"/korvel-vistrel-cli_*.deb
    (cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not build the packages"
    exec env KV_INSIDE_XVFB=1 xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$build" "$shot"
fi

deb=$(ls "$build"/korvel-vistrel_*.deb)
cli_deb=$(ls "$build"/korvel-vistrel-cli_*.deb)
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

# lintian as Debian's archive would run it, pedantic tags included. It warns when run as root
# (as in a CI container); that line is not about the packages.
lintian --pedantic --fail-on error,warning "$cli_deb" "$deb" >"$work/lintian.txt" 2>&1 ||
    { grep -v 'running with root privileges' "$work/lintian.txt"; fail "lintian found errors or warnings"; }

# The command line alone: no Qt, no window files.
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
[[ "$cli_depends" != *qt* && "$cli_depends" != *qcustomplot* ]] ||
    fail "the command-line package depends on Qt (Depends: $cli_depends)"
window_files=$(dpkg-deb -c "$cli_deb" | grep -e '/korvel-vistrel/' -e 'bin/korvel-vistrel$' || true)
[ -z "$window_files" ] || fail "the command-line package holds window files: $window_files"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in korvel-vistrel-cli libqt5widgets5 libqcustomplot; do
    [[ "$depends" == *"$lib"* ]] || fail "the window package does not depend on $lib (Depends: $depends)"
done

root=$work/root
dpkg-deb -x "$cli_deb" "$root"
cli_only=$("$root/usr/bin/korvel-vistrel-cli" --version) || fail "the command-line package's tool does not run alone"
[[ "$cli_only" == "korvel-vistrel-cli "* ]] || fail "cli --version: $cli_only"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/korvel-vistrel usr/bin/korvel-vistrel-cli usr/share/korvel-vistrel/GUI.ui \
    "usr/share/korvel-vistrel/Manual Vistrel_v5.pdf" "usr/share/korvel-vistrel/Manual Vistrel_v5_en.pdf" \
    usr/share/korvel-vistrel/LICENSE usr/share/korvel-vistrel/THIRD-PARTY-NOTICES.txt \
    usr/share/man/man1/korvel-vistrel.1.gz usr/share/man/man1/korvel-vistrel-cli.1.gz \
    usr/share/icons/hicolor/16x16/apps/korvel-vistrel.png \
    usr/share/icons/hicolor/256x256/apps/korvel-vistrel.png; do
    [ -e "$root/$f" ] || fail "the packages lack $f"
done
for p in korvel-vistrel korvel-vistrel-cli; do
    for f in copyright changelog.Debian.gz; do
        [ -e "$root/usr/share/doc/$p/$f" ] || fail "$p lacks /usr/share/doc/$p/$f"
    done
done

# The manual pages: man -k finds both by the word users search for, and the command-line page
# holds every subcommand and option the tool lists.
mandb -u -q "$root/usr/share/man" >/dev/null 2>&1 || true
found=$(MANPATH=$root/usr/share/man man -k asphalt) || fail "man -k asphalt finds nothing"
for p in korvel-vistrel korvel-vistrel-cli; do
    grep -q "^$p (1)" <<<"$found" || fail "man -k asphalt does not find $p: $found"
done
bash "$(dirname "$0")/../packaging/man_page_test.sh" "$root/usr/bin/korvel-vistrel-cli" \
    "$root/usr/share/man/man1/korvel-vistrel-cli.1.gz" >/dev/null || fail "the command-line manual page is incomplete"

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry not valid"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/as.txt" 2>&1 ||
    { cat "$work/as.txt"; fail "metainfo not valid"; }

desktop=$(ls "$root"/usr/share/applications/*.desktop)
grep -qx 'MimeType=text/csv;application/x-korvel-vistrel-project;' "$desktop" ||
    fail "the desktop entry does not offer to open CSV files and projects"
# The project type as a file manager sees it: the database built from the package's entry
# maps *.kvproj to it, and the entry's magic recognises a project written by the program.
cp -r "$root/usr/share/mime" "$work/mime"
update-mime-database "$work/mime" >"$work/mime.txt" 2>&1 ||
    { cat "$work/mime.txt"; fail "the project type's entry does not build"; }
grep -qx 'application/x-korvel-vistrel-project:\*\.kvproj' <(cut -d: -f2- "$work/mime/globs2") ||
    fail "*.kvproj is not the project type: $(cat "$work/mime/globs2")"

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
# Each wait returns as soon as its condition holds (scripts/x11_wait.sh).
status=0
shown_window "$pid" '^Korvel-Vistrel 2\.1$' >/dev/null || status=$?
[ "$status" -ne 1 ] || fail "the unpacked window ended at once: $(cat "$work/out.txt")"
[ "$status" -eq 0 ] || fail "no window of the unpacked program within 600 looks"
# A loaded file joins the recent files in the settings: the load went through.
for _ in $(seq 1 600); do
    grep -qF "$csv" "$work/config/Korvel-Vistrel/AppData.conf" 2>/dev/null && break
    sleep 0.2
done
grep -qF "$csv" "$work/config/Korvel-Vistrel/AppData.conf" 2>/dev/null ||
    fail "the CSV given in place of %F was not loaded: $(cat "$work/out.txt")"
colours=$(painted_screen "$work/screen.png") || fail "the screenshot shows a blank screen ($colours colours) after 600 looks"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"
echo "package_test: $(basename "$cli_deb") and $(basename "$deb") lintian-clean at --pedantic, unpacked, validated, opened $(basename "$csv") by its Exec line ($colours colours)"
