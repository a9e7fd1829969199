#!/usr/bin/env bash
# The screen the program leaves on the terminal by drawing only what changed,
# key after key, must be the screen drawn whole. After each series of keys the
# window is made too small and then large again, which draws the whole screen
# anew; the two screens, cell by cell with their colours, and the cursor, must be
# the same. Under several terminal types: with scroll regions and line insert and
# delete (tmux-256color, screen), with erasing in the pen's colours
# (xterm-256color), without colours (vt100), and two made up here from
# tmux-256color: one with no way to scroll a band of rows, one that can move the
# cursor only by its full address. The tag browser (its list moves a row or a
# page at a time under a fixed highlight) and the map (it pans) are driven.
#   bash test_drawing.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

# Too small for the classic screens and for the map alike.
TOO_SMALL="needs a window of at least"
KEY_HELP="↑↓→←,[PgUp],[PgDn],[1]-[9]: move; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag"

# Enough objects of the first kinds to fill several pages of the list.
"$SCENEGEN" "$E2E_DIR/ABC.SC1" 11 30,30,3,4,5,3,2,2,30 >/dev/null || fail "scenegen failed"

# E2E_TYPES: the system's terminal types to try (by default these four).
read -ra types <<<"${E2E_TYPES:-tmux-256color screen xterm-256color vt100}"
if command -v tic >/dev/null; then
    tic -x -o "$E2E_DIR/terminfo" - <<'ENTRIES' || fail "tic failed"
scenshift-noscroll|tmux without scroll regions or line insert and delete,
	csr@, il@, il1@, dl@, dl1@, ind@, indn@, ri@, rin@, use=tmux-256color,
scenshift-address|tmux that moves the cursor only by its full address,
	cuu@, cuu1@, cud@, cud1@, cuf@, cuf1@, cub@, cub1@, hpa@, vpa@, use=tmux-256color,
ENTRIES
    types+=(scenshift-noscroll scenshift-address)
else
    echo "note: no tic, the made-up terminal types are left out"
fi

# The pane's cells, one row a line: each cell its character and looks (a blank by
# the colour it shows), the blanks in the terminal's own colours at the end of a
# row left out; then the cursor. Where the terminal type erases in the pen's
# colours, tmux keeps erased cells apart from written ones and shows some of them
# only when they are followed by a written cell: there the blanks at the end of
# a row are left out whatever their colour.
cells() {
    local erases=0
    TERMINFO="$E2E_DIR/terminfo" tput -T "$term" bce 2>/dev/null && erases=1
    _tmux capture-pane -p -e -N | awk -v erases="$erases" '
        function reset() { fg = "d"; bg = "d"; bold = 0; rev = 0 }
        BEGIN { reset() }
        {
            line = $0; out = ""
            while (length(line) > 0) {
                if (substr(line, 1, 2) == "\033[") {
                    end = index(line, "m")
                    n = split(substr(line, 3, end - 3), code, ";")
                    line = substr(line, end + 1)
                    if (n == 0) reset()
                    for (i = 1; i <= n; i++) {
                        v = code[i] + 0
                        if (v == 0) reset()
                        else if (v == 1) bold = 1
                        else if (v == 22) bold = 0
                        else if (v == 7) rev = 1
                        else if (v == 27) rev = 0
                        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = v
                        else if (v == 39) fg = "d"
                        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) bg = v
                        else if (v == 49) bg = "d"
                        else if (v == 38 || v == 48) {
                            colour = code[i + 1] == 5 ? code[i + 2] : code[i + 2] ":" code[i + 3] ":" code[i + 4]
                            i += code[i + 1] == 5 ? 2 : 4
                            if (v == 38) fg = "x" colour; else bg = "x" colour
                        }
                    }
                    continue
                }
                ch = substr(line, 1, 1)
                line = substr(line, 2)
                if (ch == " ") out = out " :" (rev ? fg : bg) "|"
                else out = out ch ":" fg ":" bg ":" bold rev "|"
            }
            while (match(out, / :[^|:]*\|$/) && (erases || substr(out, RSTART) == " :d|"))
                out = substr(out, 1, RSTART - 1)
            print out
        }'
    tmux_cursor
}

# Sends the keys, lets the program draw, then has the whole screen drawn anew:
# it must be the same.
check_keys() {
    local what=$1 drawn now tries=0
    shift
    tmux_keys_handled "$@"
    drawn=$(cells)
    tmux_resize 59 19
    tmux_wait_for "$TOO_SMALL"
    tmux_resize 80 25
    until now=$(cells) && [ "$now" = "$drawn" ]; do
        tries=$((tries + 1))
        if [ $tries -gt $((E2E_TIMEOUT * 10)) ]; then
            echo "---- drawn key by key, then drawn whole ----" >&2
            diff <(tr '|' '\n' <<<"$drawn") <(tr '|' '\n' <<<"$now") | head -40 >&2 || true
            fail "$what: the screen drawn key by key is not the screen drawn whole"
        fi
        sleep 0.1
    done
}

# The program under the terminal type; the pane's shell has it too, where the
# system knows it.
start_program() {
    local shell_term=$term
    [[ $term == scenshift-* ]] && shell_term=tmux-256color
    E2E_TERM=$shell_term tmux_start 80 25
    tmux_run env TERMINFO="$E2E_DIR/terminfo" TERM="$term" "$SCENSHIFT" "$@"
}

for term in "${types[@]}"; do
    start_program
    tmux_wait_for "What SC1 file do you want to process"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_row 9 "         Your choice"
    # To [Tag Objects]: the second field, then Tab (vt100 shows the selected
    # field in reverse video, so the waits are for the keys handled).
    tmux_keys_handled 2
    tmux_wait_for "[Tag Objects]"
    tmux_keys_handled Down
    tmux_keys_handled Tab
    tmux_keys Enter
    tmux_wait_row 25 "$KEY_HELP"
    check_keys "$term: one Down" Down
    check_keys "$term: Down and Up" Down Down Down Up Down
    check_keys "$term: a page down and a Down" NPage Down
    check_keys "$term: objects tagged" Enter Enter Up Up Up
    check_keys "$term: pages up and down" PPage NPage NPage PPage Up
    check_keys "$term: another kind" 9 Down Down 2 Up
    tmux_keys Escape
    check_keys "$term: back in the move dialog" Down
    pass "$term: the tag browser drawn key by key is the screen drawn whole"

    start_program map abc
    tmux_wait_for "/cell  tagged 0"
    check_keys "$term: map cursor keys" Right Right Down Down Left Up
    check_keys "$term: map panned right" Right Right Right Right Right Right Right Right Right \
        Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right \
        Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right
    check_keys "$term: map panned down" Down Down Down Down Down Down Down Down Down Down Down \
        Down Down Down Down Down Down Down Down Down Down Down
    check_keys "$term: map zoomed" + + -
    tmux_text "q"
    tmux_wait_exit
    pass "$term: the map drawn key by key is the screen drawn whole"
done

echo "all drawing checks passed"
