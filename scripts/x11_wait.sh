# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The waits of the checks that start the real window under Xvfb (tests/app/window_xvfb_test.sh,
# scripts/package_test.sh); sourced, not run. Each returns as soon as its condition holds; its
# bound (600 looks, two minutes at the least) only tells a hang from a loaded machine.

# shown_window PID TITLE_REGEX: prints the id of the program's first visible window of that
# title once it shows. Status 1 when the program ends first, 2 when no such window shows.
shown_window() {
    local pid=$1 title=$2 wid _
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || return 1
        wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) || true
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.2
    done
    return 2
}

# painted_screen PNG: screenshots of the whole screen into PNG until one shows more than 16
# colours (a blank screen has one, a painted window many); prints the last one's count.
# Status 1 when none had them.
painted_screen() {
    local png=$1 colours=0 _
    for _ in $(seq 1 600); do
        import -window root "$png"
        colours=$(identify -format '%k' "$png")
        [ "$colours" -gt 16 ] && break
        sleep 0.2
    done
    echo "$colours"
    [ "$colours" -gt 16 ]
}

# titled_window TITLE_REGEX: prints the id of the first visible window of that title once it
# shows, whoever started it (a program started through Wine's shell has no process of ours to
# watch). Status 2 when none shows.
titled_window() {
    local wid _
    for _ in $(seq 1 600); do
        wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.2
    done
    return 2
}
