#!/usr/bin/env bash
# The terminal shrunk to 60 x 20 in the middle of the move dialog and brought back
# to 80 x 25 (the real binary in tmux): while too small the program shows a
# message and takes no keys; once the size is back the screen is exactly as it
# was, colours and cursor included, and the dialog goes on where it stood. Done
# at the field selection, in the middle of a correction being typed and in the
# tag browser.
#   bash test_resize.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

MENU_PROMPT="         Your choice"
HELP_LINE="Use [TAB] or ↑↓→← to select field, [Enter] to activate"
KEY_HELP="↑↓→←,[PgUp],[PgDn],[1]-[9]: move; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag"
TOO_SMALL="needs a window of at least 80 columns and 25 rows"

"$SCENEGEN" "$E2E_DIR/ABC.SC1" 5 10,6,3,4,5,3,2,2,5 || fail "scenegen failed"
cp "$E2E_DIR/ABC.SC1" "$E2E_DIR/pristine.sc1"

# The whole pane: every cell with its colours, and the cursor.
snapshot() {
    tmux_screen_colours
    echo "cursor $(tmux_cursor) visible $(tmux_format '#{cursor_flag}')"
}

# Shrinks the window to 60 x 20, checks the message, types KEYS at it (they must
# be dropped), brings it back to 80 x 25 and waits for exactly the screen of before.
shrink_and_restore() {
    local what=$1 before after tries=0
    shift
    # The screen of before, once two looks a moment apart agree.
    before=$(snapshot)
    until sleep 0.1 && after=$(snapshot) && [ "$after" = "$before" ]; do
        tries=$((tries + 1))
        [ $tries -gt 50 ] && fail "$what: the screen does not settle"
        before=$after
    done
    tries=0
    tmux_resize 60 20
    tmux_wait_for "$TOO_SMALL"
    tmux_wait_for "This one has 60 columns and 20 rows."
    [ "$(tmux_format '#{window_width}x#{window_height}')" = 60x20 ] || fail "$what: not resized"
    if [ $# -gt 0 ]; then
        tmux_keys "$@"
        # Watched for a moment: the keys do not end the message (the keys still
        # unread when the window grows again are dropped with it too).
        sleep "$E2E_QUIET"
        tmux_screen | grep -qF "$TOO_SMALL" || fail "$what: a key typed at the message ended it"
    fi
    tmux_resize 80 25
    until after=$(snapshot) && [ "$after" = "$before" ]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] &&
            fail "$what: the screen after the resize differs: $(diff <(echo "$before" | cat -v) \
<(echo "$after" | cat -v))"
        sleep 0.05
    done
    pass "$what: the too-small message, then exactly the screen of before"
}

tmux_start 80 25
tmux_run "$SCENSHIFT"
tmux_wait_for "What SC1 file do you want to process"
tmux_text "abc"
tmux_keys Enter
tmux_wait_row 9 "$MENU_PROMPT"
tmux_keys 2
tmux_wait_row 3 "$HELP_LINE"
wait_selected 5 "     0.0000"

# ---- at the field selection -----------------------------------------------------

tmux_keys Tab
wait_selected 6 "     0.0000"
shrink_and_restore "field selection" Tab Tab
# The Tabs typed at the message were dropped: one Tab now goes from field 2 to 3.
tmux_keys Tab
wait_selected 5 "[Tag Objects]"
pass "keys typed at the message were dropped; the selection goes on from field 2"

# ---- in the middle of a correction being typed ------------------------------------

tmux_keys Left
wait_selected 5 "     0.0000"
tmux_keys Enter
tries=0
until [ -z "$(tmux_row 3)" ]; do
    tries=$((tries + 1))
    [ $tries -gt 200 ] && fail "row 3 was not blanked for the correction entry"
    sleep 0.05
done
tmux_text "7.2"
tmux_wait_row 5 "North Correction 7.2"
[ "$(tmux_cursor)" = "5 21" ] || fail "the cursor is at $(tmux_cursor), not after the typed 7.2"
shrink_and_restore "correction entry" 9
tmux_text "5"
tmux_keys Enter
wait_selected 5 "     7.2500"
pass "the correction typed across the resize is 7.25"

# ---- in the tag browser ----------------------------------------------------------

tmux_keys Right
wait_selected 5 "[Tag Objects]"
tmux_keys Enter
tmux_wait_row 25 "$KEY_HELP"
tmux_keys Space
tmux_wait_row 18 "*  1   1"
tmux_keys Space
tmux_wait_row 18 "*  1   2"
tmux_wait_row 19 "   1   3"
shrink_and_restore "tag browser" Down Down Space
tmux_keys Down
tmux_wait_row 19 "   1   4"
[[ "$(tmux_row 17)" == "*  1   2"* ]] || fail "the tags changed across the resize"
[[ "$(tmux_row 16)" == "*  1   1"* ]] || fail "the tags changed across the resize"
pass "the tag browser goes on from object 3 with objects 1 and 2 tagged"

tmux_keys Escape
wait_selected 5 "[Tag Objects]"
tmux_keys Left
wait_selected 5 "     7.2500"
tmux_keys Left
wait_selected 6 "[Quit]"
tmux_keys Enter
tmux_wait_row 9 "$MENU_PROMPT"
tmux_keys 5
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS, not 0"
cmp -s "$E2E_DIR/ABC.SC1" "$E2E_DIR/pristine.sc1" || fail "the scenery file changed"
pass "quit after the resizes: status 0, the scenery file unchanged"

echo "all resize checks passed"
