#!/usr/bin/env bash
# scenshift map in a real terminal (tmux at 80 x 25) on a generated sample: two
# objects tagged with Tab and Space, the corrections typed after m, the move
# written with w, quit. Shift with an arrow nudges a correction; the mouse
# reports are on only while the map runs (not while Ctrl-Z has stopped it), and
# the wheel zooms. The scenery file, the report file and the backup must be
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

mouse_modes() { tmux_format '#{mouse_any_flag} #{mouse_sgr_flag}'; }
[ "$(mouse_modes)" = "1 1" ] || fail "mouse reports not asked for: $(mouse_modes)"
tmux_keys S-Up
tmux_wait_for "north 1.0000"
tmux_keys S-Left
tmux_wait_for "east -1.0000"
tmux_text "u"
tmux_text "u"
tmux_wait_for "north 0.0000  east 0.0000"
# The wheel turned away from the user over the map's middle cell.
tmux_text $'\e[<64;40;9M'
tmux_wait_for "N 17803.0000  E 18548.0000  4.0000/cell"
tmux_text "-"
tmux_wait_for "  8.0000/cell"
pass "Shift with the arrows nudges, the wheel zooms"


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
[ "$(mouse_modes)" = "0 0" ] || fail "mouse reports left on after the map: $(mouse_modes)"
pass "w wrote the move, q quit, the mouse reports off"

(cd "$E2E_DIR/move" && "$SCENSHIFT" move sample --north 12.5 --east -3 --object 1:1 --object 1:2 >/dev/null) ||
    fail "scenshift move failed"
for f in SAMPLE.SC1 SAMPLE.REP SAMPLE.BAK; do
    cmp "$E2E_DIR/$f" "$E2E_DIR/move/$f" || fail "$f differs from what scenshift move writes"
done
cmp -s "$E2E_DIR/SAMPLE.SC1" "$E2E_DIR/SAMPLE.BAK" && fail "the scenery file was not changed"
pass "the scenery file, report file and backup are those of scenshift move"

# Ctrl-Z and fg, with the shell running the program itself.
tmux_exec "$SCENSHIFT" map sample
tmux_wait_for "  8.0000/cell"
[ "$(mouse_modes)" = "1 1" ] || fail "mouse reports not asked for: $(mouse_modes)"
tmux_keys C-z
tmux_wait_for "Stopped"
[ "$(mouse_modes)" = "0 0" ] || fail "mouse reports left on at Ctrl-Z: $(mouse_modes)"
tmux_text "fg"
tmux_keys Enter
tmux_wait_for "  8.0000/cell"
[ "$(mouse_modes)" = "1 1" ] || fail "mouse reports not on again after fg: $(mouse_modes)"
pass "the mouse reports are off while the map is stopped, on again after fg"
pid=$(tmux_pid)
tmux_text "q"
wait_until "the map's end" test ! -e "/proc/$pid"
# The program's last bytes may still be on their way through the pane when it has
# ended: the modes are waited for, and stay on for ever where it never turns them off.
mouse_off() { [ "$(mouse_modes)" = "0 0" ]; }
wait_until "the mouse reports off after q" mouse_off
pass "q after fg leaves the mouse reports off"

# Ended by signals, one after the other (the second may find the first not yet
# handled, and the emergency reset is written): the mouse reports are off.
tmux_run "$SCENSHIFT" map sample
tmux_wait_for "  8.0000/cell"
pid=$(tmux_pid)
kill -TERM "$pid"
kill -TERM "$pid" 2>/dev/null || true
# The status line comes after every byte the program sent.
tmux_wait_exit
[ "$(mouse_modes)" = "0 0" ] || fail "mouse reports left on after SIGTERM: $(mouse_modes)"
pass "the map ended by signals leaves the mouse reports off"

# The interactive program never asks for them.
tmux_run "$SCENSHIFT"
tmux_wait_for "What SC1 file do you want to process"
[ "$(mouse_modes)" = "0 0" ] || fail "mouse reports asked for at the prompt: $(mouse_modes)"
tmux_keys C-c
pass "the interactive program leaves the mouse alone"

# After the map the shell goes on where it was: the line after the command. The
# map's own screen is left the way the terminal type's description says, and a
# terminal that saves the cursor on the way to that screen and restores it on
# the way back (rxvt's \E7 ... \E8) finds it as it saved it, whatever the map
# sent in between; tmux-256color saves it apart from the cursor saves of the
# program.
# The shell's prompt alone on the first row, nothing below: "clear" has run.
prompt_alone() { [ "$(tmux_row 1)" = '$' ] && [ -z "$(tmux_screen | sed 1d | tr -d '[:space:]')" ]; }
for term in rxvt tmux-256color; do
    E2E_TERM=$term tmux_start 80 25
    tmux_text "clear"
    tmux_wait_row 1 '$ clear'
    tmux_keys Enter
    wait_until "the cleared pane" prompt_alone
    tmux_run "$SCENSHIFT" map sample
    tmux_wait_for "/cell  tagged 0"
    # Three cells east and one south of where the cursor starts, 8 units a cell.
    moved=$(tmux_screen | awk '/\/cell  tagged 0/ {
        printf "N %.4f  E %.4f  8.0000/cell", $2 - 8, $4 + 24; exit }')
    tmux_keys Right Right Down Right
    tmux_wait_for "$moved"
    tmux_text "q"
    tmux_wait_exit
    exit_row=$(tmux_screen | grep -n "EXIT$E2E_RUNS=" | head -1 | cut -d: -f1)
    for ((r = 1; r < exit_row; r++)); do
        [ -n "$(tmux_row "$r")" ] || fail "$term: the shell went on at row $exit_row, not after the command"
    done
    [[ "$(tmux_row "$exit_row")" == "EXIT$E2E_RUNS=0"* ]] ||
        fail "$term: the shell went on at column $(tmux_row "$exit_row" | grep -bo EXIT | cut -d: -f1)"
    pass "$term: after the map the shell goes on at the line after the command"
done
