#!/usr/bin/env bash
# The map's colours in a real terminal (tmux-256color): a small scenery with one
# object of every kind, each kind's letter in a colour of its own, the same on
# the map as in the legend, and with NO_COLOR=1 no colour anywhere, the letters
# still there.
#   bash test_map_colours.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

"$SCENEGEN" "$E2E_DIR/SMALL.SC1" 3 1,1,1,1,1,1,1,1,1 || fail "scenegen failed"

# The pane's cells with their foreground, from capture-pane -e: one line per row,
# each cell as CHARACTER<TAB>FOREGROUND<TAB>BACKGROUND (the SGR parameters that
# set them, "-" for the default), one cell a line, each row ended by a line "ROW".
cells() {
    tmux_screen_colours | python3 -c '
import re, sys
SGR = re.compile(r"\x1b\[([0-9;:]*)m")
for line in sys.stdin.read().split("\n"):
    fg, bg, i, out = "-", "-", 0, []
    while i < len(line):
        m = SGR.match(line, i)
        if m:
            params = [p for p in re.split("[;:]", m.group(1))] or ["0"]
            j = 0
            while j < len(params):
                p = params[j]
                if p in ("", "0"):
                    fg = bg = "-"
                elif p == "39":
                    fg = "-"
                elif p == "49":
                    bg = "-"
                elif p == "38":
                    width = 3 if params[j + 1:j + 2] == ["5"] else 5
                    fg = "38;" + ";".join(params[j + 1:j + width])
                    j += width - 1
                elif p == "48":
                    width = 3 if params[j + 1:j + 2] == ["5"] else 5
                    bg = "48;" + ";".join(params[j + 1:j + width])
                    j += width - 1
                elif p.isdigit() and (40 <= int(p) <= 47 or 100 <= int(p) <= 107):
                    bg = p
                elif p.isdigit() and (30 <= int(p) <= 37 or 90 <= int(p) <= 97):
                    fg = p
                j += 1
            i = m.end()
            continue
        out.append(line[i] + "\t" + fg + "\t" + bg)
        i += 1
    for cell in out:
        print(cell)
    print("ROW")
'
}

# Every colour parameter of the pane's SGR sequences (foreground or background;
# 39 and 49, the default colours, are none).
colour_parameters() {
    tmux_screen_colours | grep -o $'\e\[[0-9;:]*m' | tr -d '\033[m' | tr ';:' '\n\n' |
        grep -E '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$' || true
}

# The colour of each kind's glyph in the legend, and of every letter of a kind on
# the map: "KIND-LETTER COLOUR" lines, sorted and unique.
legend_colours() {
    local legend_top=$1
    cells | awk -v top="$legend_top" -F'\t' '
        $0 == "ROW" { row++; column = 0; next }
        { column++; ch[row, column] = $1; fg[row, column] = $2; width = column > width ? column : width }
        END {
            for (r = top - 1; r <= top; r++)
                for (c = 1; c <= width; c++)
                    if (ch[r, c] ~ /^[a-z]$/ && ch[r, c + 1] == " " && (c == 1 || ch[r, c - 1] == " "))
                        print ch[r, c], fg[r, c]
        }' | sort -u
}
map_colours() {
    local map_rows=$1
    cells | awk -v rows="$map_rows" -F'\t' '
        $0 == "ROW" { row++; next }
        row < rows && $1 ~ /^[nprolwgb]$/ && ($3 == "-" || $3 == "40") { print $1, $2 }' | sort -u
}

tmux_start 80 25
tmux_run "$SCENSHIFT" map small
tmux_wait_for "/cell  tagged 0"
legend=$(legend_colours 18)
[ "$(echo "$legend" | wc -l)" = 9 ] || fail "the legend has not nine kinds' glyphs: $legend"
[ "$(echo "$legend" | awk '{ print $2 }' | sort -u | wc -l)" = 9 ] ||
    fail "the kinds' glyphs in the legend do not have nine colours of their own: $legend"
echo "$legend" | awk '$2 == "-" { exit 1 }' || fail "a glyph in the legend without a colour: $legend"
# Zoomed in until no two objects share a cell, each letter on the map is in its
# kind's legend colour.
for _ in 1 2 3 4 5 6 7 8; do tmux_text "+"; done
tmux_wait_for "0.0625/cell"
# The cursor's place on the status line: each Tab takes it to the next object,
# and no two of them are in the same place.
cursor_place() { tmux_screen | grep -o 'N [0-9.]*  E [0-9.]*'; }
cursor_moved() { [ "$(cursor_place)" != "$before" ]; }
for _ in 1 2 3 4 5 6 7 8 9; do
    on_map=$(map_colours 17)
    while read -r letter colour; do
        [ "$(echo "$legend" | awk -v l="$letter" '$1 == l { print $2 }')" = "$colour" ] ||
            fail "$letter on the map in $colour, not in its legend colour: $legend"
    done <<<"$on_map"
    before=$(cursor_place)
    tmux_keys Tab
    wait_until "the cursor's move to the next object" cursor_moved
done
pass "each kind's letter in its own colour, the same on the map as in the legend"
tmux_text "q"
tmux_wait_exit

tmux_run env NO_COLOR=1 "$SCENSHIFT" map small
tmux_wait_for "/cell  tagged 0"
[ -z "$(colour_parameters)" ] || fail "colours with NO_COLOR=1: $(colour_parameters | sort -u | tr '\n' ' ')"
[ "$(legend_colours 18 | wc -l)" = 9 ] || fail "the legend's glyphs missing with NO_COLOR=1"
# A tagged cell underlined, the cursor in reverse video.
tmux_text " "
tmux_wait_for "tagged 1"
# The cursor moved off the tagged cell (which it shows in reverse video alone
# while it is there): the screen after the Tab, which "tagged 1" does not tell.
before=$(cursor_place)
tmux_keys Tab
wait_until "the cursor's move off the tagged cell" cursor_moved
underlined() { tmux_screen_colours | grep -qE $'\e\\[([0-9;]*;)?4[;m]'; }
reversed() { tmux_screen_colours | grep -qE $'\e\\[([0-9;]*;)?7[;m]'; }
wait_until "an underline for the tagged cell with NO_COLOR=1" underlined
wait_until "reverse video for the cursor with NO_COLOR=1" reversed
[ -z "$(colour_parameters)" ] || fail "colours with NO_COLOR=1 after tagging"
pass "with NO_COLOR=1 no colours, the letters there, tagged cells underlined"
tmux_text "q"
tmux_wait_exit
