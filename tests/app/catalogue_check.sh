#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every window text the program adds is in every committed catalogue, translated: lupdate is run
# on the sources into a copy of each catalogue, and the copy must hold no new (unfinished) text
# and no text that left the sources (vanished/obsolete); lrelease must find nothing untranslated.
# Usage: catalogue_check.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
shopt -s nullglob
catalogues=("$src"/translations/*.ts)
[ ${#catalogues[@]} -gt 0 ] || { echo "no catalogue in $src/translations" >&2; exit 1; }
for ts in "${catalogues[@]}"; do
    name=$(basename "$ts")
    cp "$ts" "$tmp/$name"
    lupdate -locations none "$src/src/app" "$src/src/report" -ts "$tmp/$name" >"$tmp/lupdate.log" 2>&1 ||
        { cat "$tmp/lupdate.log" >&2; exit 1; }
    if grep -n -B2 'type="unfinished"' "$tmp/$name" | grep '<source>' >"$tmp/new.txt"; then
        echo "$name: texts missing or untranslated (run lupdate and translate them):" >&2
        sed 's/^/  /' "$tmp/new.txt" >&2
        status=1
    fi
    if grep -n -B2 -E 'type="(vanished|obsolete)"' "$tmp/$name" | grep '<source>' >"$tmp/old.txt"; then
        echo "$name: texts no longer in the sources (run lupdate -no-obsolete):" >&2
        sed 's/^/  /' "$tmp/old.txt" >&2
        status=1
    fi
    lrelease "$tmp/$name" -qm "$tmp/out.qm" >"$tmp/lrelease.log" 2>&1 || { cat "$tmp/lrelease.log" >&2; exit 1; }
    if grep -qiE 'untranslated|[1-9][0-9]* unfinished' "$tmp/lrelease.log"; then
        echo "$name: lrelease reports:" >&2
        cat "$tmp/lrelease.log" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "catalogues complete: ${catalogues[*]##*/}"
exit $status
