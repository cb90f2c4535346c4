#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the two manuals in assets/ from their HTML and the pictures in docs/manual/img:
#   manual.html    -> "Manual Vistrel_v5.pdf"     (Spanish, pictures img/*.png)
#   manual_en.html -> "Manual Vistrel_v5_en.pdf"  (English, pictures img/en/*.png)
# Needs only what the project installs already (Qt 5, CMake, Ninja).
# Usage: bash docs/manual/build-manual.sh [OUTPUT_DIR]   (default: assets/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-"$root/assets"}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$here/render" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
for pair in "manual.html:Manual Vistrel_v5.pdf" "manual_en.html:Manual Vistrel_v5_en.pdf"; do
    QT_QPA_PLATFORM=offscreen "$build/render-manual" "$here/${pair%%:*}" "$out/${pair#*:}"
    echo "wrote $out/${pair#*:}"
done
