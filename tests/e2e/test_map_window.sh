#!/usr/bin/env bash
# The map in the whole window (the real binary in tmux): at 120 x 32 and at
# 200 x 60 the status line on the last row, map letters right of column 80 and
# below row 25, the panel of the cursor's objects just above the status line; a
# resize redraws at once at the new size, keeping the centre and the zoom; below
# 60 x 20 the "too small" message, and the map back by itself once the window is
# large enough.
#   bash test_map_window.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

"$SCENEGEN" "$E2E_DIR/SAMPLE.SC1" 7 || fail "scenegen failed"
FIRST_OBJECT="  1   1 17803.0000 18548.0000  5384      Inner Marker"

# The first row (from 1) whose text starts with TEXT, or nothing.
row_of() { tmux_screen | grep -n -m1 -F -- "$1" | cut -d: -f1; }
# Whether a letter of a kind shows right of column COLUMN or below row ROW, on
# the map's rows (those above the legend).
letters_beyond() {
    local column=$1 row=$2 legend
    legend=$(row_of "n nav.aid ")
    tmux_screen | awk -v c="$column" -v r="$row" -v l="$legend" '
        NR < l && substr($0, c + 1) ~ /[nprolwgb*]/ { right = 1 }
        NR < l && NR > r && $0 ~ /[nprolwgb*]/ { below = 1 }
        END { exit !(right && below) }'
}

row_changed() { [ "$(tmux_row "$1")" != "$2" ]; }

check_window() {
    local columns=$1 rows=$2
    tmux_start "$columns" "$rows"
    tmux_run "$SCENSHIFT" map sample
    tmux_wait_for "N 17803.0000  E 18548.0000"
    [[ "$(tmux_row "$rows")" == "N 17803.0000  E 18548.0000  "*"/cell  tagged 0  north 0.0000  east 0.0000  step 1.0000" ]] ||
        fail "$columns x $rows: the status line is not the last row"
    local panel
    panel=$(row_of "$FIRST_OBJECT")
    [ -n "$panel" ] && [ "$panel" -lt "$rows" ] && [ "$panel" -gt "$(row_of "n nav.aid ")" ] ||
        fail "$columns x $rows: the panel is not between the legend and the status line"
    # The rows between the panel's first line and the status line are the panel's.
    [ $((rows - panel)) -ge 4 ] || fail "$columns x $rows: fewer than four panel rows"
    # Gone (g) to a point north-west of the objects, so that they lie in the
    # south-east part of the window.
    tmux_text "g"
    tmux_text "17832"
    tmux_keys Enter
    tmux_text "18500"
    tmux_keys Enter
    tmux_wait_row "$rows" "N 17832.0000  E 18500.0000"
    letters_beyond 80 25 || fail "$columns x $rows: no map letters right of column 80 and below row 25"
    pass "$columns x $rows: the status line on the last row, the panel above it, the map beyond 80 x 25"
}

check_window 120 32
tmux_text "q"
tmux_wait_exit
check_window 200 60

# A resize redraws at once at the new size, with the centre and the zoom kept.
zoom=$(tmux_row 60 | grep -o '[0-9.]*/cell')
tmux_resize 150 40
tmux_wait_row 40 "N 17832.0000  E 18500.0000  $zoom"
pass "a resize to 150 x 40 puts the status line on row 40, centre and zoom kept"

# Narrower than 100 columns the status line takes two rows, at a two-blank gap.
tmux_resize 80 25
tmux_wait_row 24 "N 17832.0000  E 18500.0000  $zoom  tagged 0"
tmux_wait_row 25 "step 1.0000"
pass "at 80 x 25 the status line on rows 24 and 25"

# Too small, then large enough again: the map comes back by itself.
tmux_resize 59 20
tmux_wait_for "This one has 59 columns and 20 rows."
tmux_wait_for "needs a window of at least 60 columns"
tmux_resize 60 20
tmux_wait_row 19 "N 17832.0000  E 18500.0000  $zoom  tagged 0"
tmux_wait_row 20 "north 0.0000  east 0.0000  step 1.0000"
pass "below 60 x 20 the too-small message, the map back at 60 x 20"
tmux_text "q"
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "map ended with status $E2E_STATUS"
