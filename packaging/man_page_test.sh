#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line tool's manual page against the tool itself: its NAME line as man -k finds
# it, the EXIT STATUS and EXAMPLES sections, and under COMMANDS every subcommand that --help
# lists, each with every option and positional that "help COMMAND" prints.
# usage: man_page_test.sh PATH/TO/korvel-vistrel-cli PAGE.1.gz
set -euo pipefail
cli=${1:?usage: man_page_test.sh CLI PAGE.1.gz}
page=${2:?usage: man_page_test.sh CLI PAGE.1.gz}
fail() { echo "man_page_test: $*" >&2; exit 1; }

# The page as man shows it, without highlighting, wide enough that no option name is broken.
text=$(MANWIDTH=250 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null | col -b)
[ -n "$text" ] || fail "man shows nothing for $page"

# One section of the page: from its heading to the next heading (a line in capitals).
section() { awk -v s="$1" '$0 == s {f = 1; next} f && /^[A-Z][A-Z ]+$/ {exit} f' <<<"$text"; }

# NAME as whatis and man -k read it from the source.
zcat "$page" | grep -qxF 'korvel-vistrel-cli \- fit dynamic-modulus master curves of asphalt mixtures' ||
    fail "the NAME line is not \"korvel-vistrel-cli \\- fit dynamic-modulus master curves of asphalt mixtures\""
for section in NAME SYNOPSIS DESCRIPTION COMMANDS "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "no $section section"
done
status=$(section "EXIT STATUS")
for code in 0 1 2 3; do
    grep -qE "^ +$code( |$)" <<<"$status" || fail "EXIT STATUS does not explain status $code"
done

# The COMMANDS section cut at each subcommand's heading (indented three spaces by man).
commands_text=$(section COMMANDS)
mapfile -t commands < <("$cli" --help | awk '/^Subcommands:/ {f = 1; next} f && /^  [a-z]/ {print $1}')
[ "${#commands[@]}" -ge 5 ] || fail "only ${#commands[@]} subcommands in --help"
checked=0
for c in "${commands[@]}"; do
    block=$(awk -v c="$c" '$0 == "   " c {f = 1; next} f && /^   [a-z]+$/ {exit} f' <<<"$commands_text")
    [ -n "$block" ] || fail "the page has no section for the subcommand \"$c\""
    # Every long option, and every positional's name, that the command's own help lists.
    while read -r item; do
        [ -n "$item" ] || continue
        # As the tag of its own paragraph (seven spaces in), not merely named in another's text.
        grep -qE -- "^ {7}(-[a-z],)?$item( |,|\$)" <<<"$block" ||
            fail "the page's \"$c\" lacks \"$item\" (from help $c)"
        checked=$((checked + 1))
    done < <("$cli" help "$c" | awk '
        /^(Positionals|Options):$/ {f = 1; next}
        f && /^  [^ ]/ { sub(/^ +/, ""); split($0, w, /[ ,]/); for (i in w) if (w[i] ~ /^--[a-z0-9-]+$/) print w[i]; if ($0 !~ /^-/) print w[1] }')
done
echo "man_page_test: ${#commands[@]} subcommands, $checked options and positionals in the page"
