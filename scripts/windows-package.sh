#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer and portable zip from a MinGW build with the window:
#   bash scripts/windows-package.sh BUILD_WIN OUT_DIR
# writes OUT_DIR/korvel-vistrel-<version>-win64-setup.exe and
#        OUT_DIR/korvel-vistrel-<version>-win64-portable.zip
# Both carry the same files: the three programs (statically linked, no DLL beside them), the
# form, pictures and manuals the window reads from its folder, Qt's Spanish catalogue, the
# licence and the third-party notices.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -n 's/^set(KV_VERSION_TEXT "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
name=korvel-vistrel-$version-win64

stage=$out/$name
rm -rf "$stage"
mkdir -p "$stage/translations"
for exe in korvel-vistrel korvel-vistrel-cli korvel-vistrel-report; do
  f=$(find "$build" -name "$exe.exe" -not -path '*/CMakeFiles/*' | head -n 1)
  [ -n "$f" ] || { echo "windows-package: $exe.exe not built in $build" >&2; exit 1; }
  install -m 755 "$f" "$stage/"
  x86_64-w64-mingw32-strip "$stage/$exe.exe"
done
cp -r "$root/assets/." "$stage/"
cp "$root/LICENSE" "$root/THIRD-PARTY-NOTICES.txt" "$stage/"
# The licence texts of Qt, its bundled libraries, QCustomPlot, libxlsxwriter, zlib and MinGW-w64's
# runtime, gathered by the toolchain script in the prefix the build used.
winlibs=$(sed -n 's/^KV_WINDOWS_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -d "$winlibs/share/licenses" ] || { echo "windows-package: no licence texts in '$winlibs'" >&2; exit 1; }
cp -r "$winlibs/share/licenses" "$stage/licenses"
qm=/usr/share/qt5/translations/qtbase_es.qm
[ -f "$qm" ] || { echo "windows-package: $qm missing (qttranslations5-l10n)" >&2; exit 1; }
cp "$qm" "$stage/translations/"

# The installer's file lists, made from the staged folder: installed files, then removed ones and
# their folders, deepest first (RMDir removes a folder only if it is empty then).
nsh=$out/files.nsh
python3 - "$stage" >"$nsh" <<'PY'
import os, sys
stage = sys.argv[1]
dirs = sorted(d for d, _, _ in os.walk(stage))
win = lambda rel: "$INSTDIR" + ("" if rel == "." else "\\" + rel.replace("/", "\\"))
print("!macro FILES_INSTALL")
for d in dirs:
    print(f'  SetOutPath "{win(os.path.relpath(d, stage))}"')
    for f in sorted(os.listdir(d)):
        if os.path.isfile(os.path.join(d, f)):
            print(f'  File "{os.path.join(d, f)}"')
print('  SetOutPath "$INSTDIR"')
print("!macroend")
print("!macro FILES_UNINSTALL")
for d in dirs:
    for f in sorted(os.listdir(d)):
        if os.path.isfile(os.path.join(d, f)):
            print(f'  Delete "{win(os.path.relpath(os.path.join(d, f), stage))}"')
for d in reversed(dirs[1:]):
    print(f'  RMDir "{win(os.path.relpath(d, stage))}"')
print("!macroend")
PY

makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$nsh" -DOUTFILE="$out/$name-setup.exe" \
  "$root/packaging/windows/korvel-vistrel.nsi"
rm -f "$out/$name-portable.zip"
(cd "$out" && cmake -E tar cf "$name-portable.zip" --format=zip "$name")
echo "windows-package: $out/$name-setup.exe"
echo "windows-package: $out/$name-portable.zip"
