#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the COMMANDS section of korvel-vistrel-cli's manual page (a help2man include file)
# from the tool's own per-command help, so that every subcommand listed by --help and every
# option of each comes into the page and never disagrees with the program.
# usage: man-commands.sh PATH/TO/korvel-vistrel-cli OUT.h2m
set -euo pipefail
cli=${1:?usage: man-commands.sh CLI OUT.h2m}
out=${2:?usage: man-commands.sh CLI OUT.h2m}

# The subcommands, in the order --help lists them.
mapfile -t commands < <("$cli" --help | awk '/^Subcommands:/ {f = 1; next} f && /^  [a-z]/ {print $1}')
[ "${#commands[@]}" -gt 0 ] || { echo "man-commands: no subcommands in $cli --help" >&2; exit 1; }

# roff from CLI11's help text: the description as a paragraph, the usage line in bold, and
# each positional or option as a tagged paragraph (a long name's text wraps onto indented
# lines, which join it). Every "-" becomes "\-" (a minus, as help2man writes them), and a
# line that would begin with "." or "'" is guarded.
to_roff() {
    awk -v cmd="$1" '
    function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return s }
    function guard(s) { return (s ~ /^[.\047]/) ? "\\&" s : s }
    function flush() { if (tag != "") { print ".TP"; print "\\fB" esc(tag) "\\fR"; print guard(esc(text)) } tag = ""; text = "" }
    BEGIN { print ".SS \"" cmd "\""; state = "desc" }
    /^Usage: / { sub(/^Usage: /, ""); print ".PP"; print "\\fB" esc($0) "\\fR"; state = "usage"; next }
    /^(Positionals|Options):$/ { flush(); print ".PP"; print $0; state = "list"; next }
    /^$/ { next }
    state == "desc" { print guard(esc($0)); next }
    state == "list" && /^      / { sub(/^ +/, ""); text = (text == "" ? $0 : text " " $0); next }
    state == "list" {
        flush()
        line = $0; sub(/^ +/, "", line)
        if (match(line, /  +/)) { tag = substr(line, 1, RSTART - 1); text = substr(line, RSTART + RLENGTH) }
        else { tag = line; text = "" }
        next
    }
    END { flush() }'
}

{
    echo "[COMMANDS]"
    echo "Each command's options, as \\fBkorvel\\-vistrel\\-cli help\\fR \\fICOMMAND\\fR prints them."
    for c in "${commands[@]}"; do
        "$cli" help "$c" | to_roff "$c"
    done
} >"$out"
