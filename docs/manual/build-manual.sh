#!/usr/bin/env bash
# Makes assets/"Manual Vistrel_v5.pdf" from docs/manual/manual.html and the pictures in
# docs/manual/img. Needs only what the project installs already (Qt 5, CMake, Ninja).
# Usage: bash docs/manual/build-manual.sh [OUTPUT.pdf]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-"$root/assets/Manual Vistrel_v5.pdf"}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$here/render" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/render-manual" "$here/manual.html" "$out"
echo "wrote $out"
