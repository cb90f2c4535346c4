#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program from its folder under a virtual X server, waits for its window,
# takes a screenshot of the screen and closes the program. Needs no display of its own.
# usage: window_xvfb_test.sh BUILD_BIN_DIR [SCREENSHOT.png]
set -euo pipefail
bin=$(cd "${1:?usage: window_xvfb_test.sh BUILD_BIN_DIR [SCREENSHOT.png]}" && pwd)
shot=${2:-}
# shellcheck source=scripts/x11_wait.sh
source "$(dirname "$0")/../../scripts/x11_wait.sh"

if [ -z "${KV_INSIDE_XVFB:-}" ]; then
    exec env KV_INSIDE_XVFB=1 xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$bin" "$shot"
fi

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
fail() { echo "window_xvfb_test: $*" >&2; exit 1; }

# A settings store of its own, and the real X server rather than an offscreen platform.
export XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM
cd "$bin"
./korvel-vistrel >"$work/out.txt" 2>&1 &
pid=$!

status=0
shown_window "$pid" '^Korvel-Vistrel 2\.1$' >/dev/null || status=$?
[ "$status" -ne 1 ] || fail "the program ended before showing its window: $(cat "$work/out.txt")"
[ "$status" -eq 0 ] || fail "no window titled 'Korvel-Vistrel 2.1' within 600 looks"
colours=$(painted_screen "$work/screen.png") || fail "the screenshot shows a blank screen ($colours colours) after 600 looks"
size=$(identify -format '%wx%h' "$work/screen.png")
[ "$size" = "1366x768" ] || fail "screenshot is $size, expected 1366x768"
[ -n "$shot" ] && cp "$work/screen.png" "$shot"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "window_xvfb_test: window shown and captured ($colours colours)"
