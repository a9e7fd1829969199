#!/usr/bin/env bash
# scenshift map in a real terminal (tmux at 80 x 25) on a generated sample: two
# objects tagged with Tab and Space, the corrections typed after m, the move
# written with w, quit. The scenery file, the report file and the backup must be
# byte for byte what scenshift move writes for the same objects and corrections.
# Without a terminal the map refuses to start.
#   bash test_map.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

"$SCENEGEN" "$E2E_DIR/SAMPLE.SC1" 7 || fail "scenegen failed"
mkdir "$E2E_DIR/move"
cp "$E2E_DIR/SAMPLE.SC1" "$E2E_DIR/move/SAMPLE.SC1"

# No terminal: the message of the interactive program, status 1, nothing written.
status=0
err=$(cd "$E2E_DIR/move" && setsid "$SCENSHIFT" map sample </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "map without a terminal: status $status"
[ "$err" = "scenshift: standard input and output must be a terminal" ] || fail "map without a terminal: $err"
[ "$(ls "$E2E_DIR/move")" = "SAMPLE.SC1" ] || fail "map without a terminal wrote files"
pass "map without a terminal refuses to start"

tmux_start 80 25
tmux_run "$SCENSHIFT" map sample
# The first object of the table: nav aid 1 of the sample.
tmux_wait_for "N 17803.0000  E 18548.0000"
[[ "$(tmux_row 20)" == "  1   1 17803.0000 18548.0000  5384      Inner Marker"* ]] ||
    fail "the panel does not show the cursor's object"
pass "the map starts on the first object, its line in the panel"

# Zoomed in until each cell holds one object, then nav aids 1 and 2 tagged.
for _ in 1 2 3 4 5 6 7 8; do tmux_text "+"; done
tmux_wait_for "0.0625/cell"
tmux_text " "
tmux_wait_for "tagged 1"
tmux_keys Tab
tmux_wait_for "N 17812.2625"
tmux_text " "
tmux_wait_for "tagged 2"
tmux_text "m"
tmux_wait_row 25 "North correction?"
tmux_text "12.5"
tmux_keys Enter
tmux_wait_row 25 "East correction?"
tmux_text "-3"
tmux_keys Enter
tmux_wait_for "north 12.5000  east -3.0000"
tmux_wait_for "not written"
[ ! -e "$E2E_DIR/SAMPLE.BAK" ] && [ ! -e "$E2E_DIR/SAMPLE.REP" ] || fail "files written before w"
pass "two objects tagged, the corrections typed, nothing written yet"

tmux_text "w"
tmux_wait_for "tagged 0"
tmux_text "q"
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "map ended with status $E2E_STATUS"
pass "w wrote the move, q quit"

(cd "$E2E_DIR/move" && "$SCENSHIFT" move sample --north 12.5 --east -3 --object 1:1 --object 1:2 >/dev/null) ||
    fail "scenshift move failed"
for f in SAMPLE.SC1 SAMPLE.REP SAMPLE.BAK; do
    cmp "$E2E_DIR/$f" "$E2E_DIR/move/$f" || fail "$f differs from what scenshift move writes"
done
cmp -s "$E2E_DIR/SAMPLE.SC1" "$E2E_DIR/SAMPLE.BAK" && fail "the scenery file was not changed"
pass "the scenery file, report file and backup are those of scenshift move"
