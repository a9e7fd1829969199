#!/usr/bin/env bash
# The typical road through the real binary in a real terminal (tmux at 80 x 25):
# a generated scenery of 40 objects, menu choice 2 with the corrections 12.5 and
# -3, two buildings tagged with Enter in the tag browser, "[Quit]", menu choice 3,
# then a report and a listing that show the moved coordinates. The scenery file
# must then hold exactly the expected bytes: the original with the four
# coordinate fields of each of the two buildings moved.
#   bash test_typical_road.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

SC1="$E2E_DIR/ABC.SC1"
REP="$E2E_DIR/ABC.REP"
HELP_LINE="Use [TAB] or ↑↓→← to select field, [Enter] to activate"
KEY_HELP="↑↓→←,[PgUp],[PgDn],[1]-[9]: move; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag"

# 10 nav aids, 6 polygons, 3 rivers, 4 roads, 5 lines, 3 runways, 2 mountains,
# 2 gates and 5 buildings: the buildings are objects 36 to 40.
"$SCENEGEN" "$SC1" 11 10,6,3,4,5,3,2,2,5 || fail "scenegen failed"
cp "$SC1" "$E2E_DIR/pristine.sc1"

# ---- the expected scenery file, worked out on the bytes ----------------------------

BUILDINGS=$(u16 "$SC1" 24)                             # the building section's start
SECOND=$((BUILDINGS + $(u16 "$SC1" $((BUILDINGS + 1))))) # the next record of the chain
cp "$SC1" "$E2E_DIR/expected.sc1"
for p in "$BUILDINGS" "$SECOND"; do
    # 12.5 units north: the whole-unit word at 3 gets 12, the fixed-point field at 27
    # gets 819200; 3 units west: the word at 5 gets -3, the field at 19 -196608.
    add "$E2E_DIR/expected.sc1" $((p + 3)) 2 12
    add "$E2E_DIR/expected.sc1" $((p + 5)) 2 -3
    add "$E2E_DIR/expected.sc1" $((p + 27)) 4 819200
    add "$E2E_DIR/expected.sc1" $((p + 19)) 4 -196608
done
cmp -s "$SC1" "$E2E_DIR/expected.sc1" && fail "the expected file equals the original"

# ---- helpers on the pane -------------------------------------------------------------

wait_row_empty() {
    local row=$1 tries=0
    until [ -z "$(tmux_row "$row")" ]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "row $row did not become empty"
        sleep 0.05
    done
}

expect_row() {
    [ "$(tmux_row "$1")" = "$2" ] || fail "row $1 is \"$(tmux_row "$1")\", not \"$2\""
}

# ---- start-up --------------------------------------------------------------------------

tmux_start 80 25
tmux_run "$SCENSHIFT"
tmux_wait_for "What SC1 file do you want to process" 10
tmux_text "abc"
tmux_keys Enter
tmux_wait_row 9 "         Your choice" 10
pass "start-up reaches the main menu"

# ---- menu choice 2: the corrections -----------------------------------------------------

tmux_keys 2
wait_selected 5 "     0.0000"
expect_row 3 "$HELP_LINE"
expect_row 6 "East  Correction      0.0000      [Tag Rectangle]     [Quit]"
pass "the move dialog with field 1 selected"

tmux_keys Enter
wait_row_empty 3
tmux_text "12.5"
tmux_keys Enter
wait_selected 5 "    12.5000"
tmux_keys Down
wait_selected 6 "     0.0000"
tmux_keys Enter
wait_row_empty 3
tmux_text "-3"
tmux_keys Enter
wait_selected 6 "    -3.0000"
expect_row 5 "North Correction     12.5000      [Tag Objects]       [Remove all Tags]"
expect_row 6 "East  Correction     -3.0000      [Tag Rectangle]     [Quit]"
pass "corrections 12.5 and -3 entered"

# ---- [Tag Objects]: two buildings tagged with Enter ------------------------------------

tmux_keys Tab
wait_selected 5 "[Tag Objects]"
tmux_keys Enter
tmux_wait_row 25 "$KEY_HELP" 5
expect_row 3 "[Esc] returns to menu"
# 35 steps down from object 1, sent without waiting: the browser takes them all.
for ((i = 0; i < 35; i++)); do tmux_keys Down; done
tmux_wait_row 19 "   9   1" 10
[[ "$(tmux_row 13)" == *" building "* ]] || fail "row 13 does not name the buildings"
tmux_keys Enter
tmux_wait_row 18 "*  9   1" 5
tmux_keys Enter
tmux_wait_row 17 "*  9   1" 5
tmux_wait_row 18 "*  9   2" 5
tmux_wait_row 19 "   9   3" 5
pass "buildings 1 and 2 tagged"

tmux_keys Escape
wait_selected 5 "[Tag Objects]"
tmux_wait_row 3 "$HELP_LINE" 5
expect_row 25 "$KEY_HELP"
pass "Esc returns to the field selection; the key help stays on row 25"

tmux_keys Left
wait_selected 5 "    12.5000"
tmux_keys Left
wait_selected 6 "[Quit]"
tmux_keys Enter
tmux_wait_row 9 "         Your choice" 10
pass "[Quit] returns to the main menu"

# ---- menu choice 3: the move -------------------------------------------------------------

tmux_keys 3
tries=0
until [ "$(grep -c 'done' "$REP" 2>/dev/null)" = 2 ]; do
    tries=$((tries + 1))
    [ $tries -gt 200 ] && fail "the report file did not get two move log lines: $(cat -A "$REP")"
    sleep 0.05
done
tmux_wait_row 9 "         Your choice" 10
pass "choice 3 logs two moves and shows the menu again"

# The move log: each building's position in hexadecimal, its object line with the
# coordinates from before the move, and "done" in column 76.
for p in "$BUILDINGS" "$SECOND"; do
    hex=$(printf '%04X' "$p")
    grep -q "^$hex    9   " "$REP" || fail "no move log line for position $hex: $(cat -A "$REP")"
done
done_columns=$(tr -d '\r' <"$REP" | grep 'done$' | awk '{ print index($0, "done") }' | sort -u)
[ "$done_columns" = 76 ] || fail "\"done\" is not in column 76: $(cat -A "$REP")"
old() { tr -d '\r' <"$REP" | awk -v n="$1" -v f="$2" 'length($1) == 4 && $2 == 9 && $3 == n { print $f; exit }'; }
N1=$(old 1 4) E1=$(old 1 5) N2=$(old 2 4) E2=$(old 2 5)
[ -n "$N1" ] && [ -n "$E2" ] || fail "the move log lines cannot be read: $(cat -A "$REP")"
moved() { awk -v v="$1" -v d="$2" 'BEGIN { printf "%.4f", v + d }'; }
NEW_N1=$(moved "$N1" 12.5) NEW_E1=$(moved "$E1" -3)
NEW_N2=$(moved "$N2" 12.5) NEW_E2=$(moved "$E2" -3)
pass "move log lines at the two positions, \"done\" in column 76"

# ---- menu choice 1: the report and the listing show the moved coordinates ------------

tmux_keys 1
tmux_wait_for "A report on ALL objects to disk as well (Y/N)" 10
tmux_text "y"
tmux_keys Enter
tmux_wait_for "objtype (Type a 10 for all object-types)" 10
tmux_text "9"
tmux_keys Enter
tmux_wait_row 8 "objtype (Type a 10 for all object-types)" 10
expect_row 1 " 9  building  total: 5"
[[ "$(tmux_row 3)" == "  9   1 $NEW_N1 $NEW_E1 "* ]] ||
    fail "building 1 is listed as \"$(tmux_row 3)\", not at $NEW_N1 $NEW_E1"
[[ "$(tmux_row 4)" == "  9   2 $NEW_N2 $NEW_E2 "* ]] ||
    fail "building 2 is listed as \"$(tmux_row 4)\", not at $NEW_N2 $NEW_E2"
pass "the listing shows buildings 1 and 2 at their moved coordinates"

report_line() { tr -d '\r' <"$REP" | awk -v n="$1" '$1 == 9 && $2 == n { line = $0 } END { print line }'; }
[[ "$(report_line 1)" == "  9   1 $NEW_N1 $NEW_E1 "* ]] ||
    fail "the report shows building 1 as \"$(report_line 1)\""
[[ "$(report_line 2)" == "  9   2 $NEW_N2 $NEW_E2 "* ]] ||
    fail "the report shows building 2 as \"$(report_line 2)\""
pass "the report shows buildings 1 and 2 at their moved coordinates"

tmux_text "0"
tmux_keys Enter
tmux_wait_row 9 "         Your choice" 10

# ---- quit, and the files -------------------------------------------------------------------

tmux_keys 5
tmux_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS, not 0"
pass "choice 5 ends the program with status 0"

cmp -s "$SC1" "$E2E_DIR/expected.sc1" ||
    fail "ABC.SC1 differs from the expected file: $(cmp -l "$SC1" "$E2E_DIR/expected.sc1" | head)"
pass "the scenery file holds exactly the expected bytes"
cmp -s "$E2E_DIR/ABC.BAK" "$E2E_DIR/pristine.sc1" || fail "ABC.BAK is not a copy of the original"
pass "the backup is a copy of the original scenery file"
