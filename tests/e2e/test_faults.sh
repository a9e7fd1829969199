#!/usr/bin/env bash
# Faults on the real binary in a real terminal (tmux at 80 x 25):
# - SIGINT, SIGTERM and SIGHUP at the main menu, in the move dialog, at a listing
#   page pause and during the two-second pause after "[Remove all Tags]": status
#   128 + the signal, the terminal given back, the report file complete up to the
#   signal, the scenery file untouched;
# - SIGKILL after a completed menu choice 3: the scenery file differs from the
#   original only by the moves that choice 3 completed; SIGKILL elsewhere: no
#   byte changed, every finished report line on disk;
# - a scenery file the user may not write (run as nobody): report and listing
#   work, choice 3 ends the program with a message naming the file and the reason;
# - a report name that is a device (a link to /dev/full) or a pipe: refused;
# - a scenery name with no file behind it, a folder as the name, a missing folder.
#   bash test_faults.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

PROMPT="What SC1 file do you want to process"
MENU_PROMPT="         Your choice"
LISTING_PROMPT="objtype (Type a 10 for all object-types)  ?"
PAUSE="Press any key to continue"
HELP_LINE="Use [TAB] or ↑↓→← to select field, [Enter] to activate"
KEY_HELP="↑↓→←,[PgUp],[PgDn],[1]-[9]: move; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag"

SC1="$E2E_DIR/ABC.SC1"
REP="$E2E_DIR/ABC.REP"
BAK="$E2E_DIR/ABC.BAK"

# 10 nav aids, 30 polygons (more than one listing page), 3 rivers, 4 roads,
# 5 lines, 3 runways, 2 mountains, 2 gates and 5 buildings.
"$SCENEGEN" "$E2E_DIR/pristine.sc1" 11 10,30,3,4,5,3,2,2,5 || fail "scenegen failed"

# ---- helpers on the pane ---------------------------------------------------------

# Every byte the program sends to the terminal goes to $E2E_DIR/out.bytes as well.
record_output() {
    rm -f "$E2E_DIR/out.bytes"
    tmux -L "$E2E_SOCKET" pipe-pane -o "cat >> '$E2E_DIR/out.bytes'"
}

# No sanitizer report and no crash message on the pane.
check_no_crash() {
    local screen
    screen=$(tmux_screen)
    [[ "$screen" != *"Sanitizer"* && "$screen" != *"runtime error"* ]] ||
        fail "$1: a sanitizer report"
    [[ "$screen" != *"Internal error"* && "$screen" != *"core dumped"* ]] || fail "$1: a crash"
}

# A fresh copy of the sample scenery, no report and no backup; then the program
# on it, at the main menu.
start_at_menu() {
    rm -f "$SC1" "$REP" "$BAK" "$E2E_DIR/out.bytes"
    cp "$E2E_DIR/pristine.sc1" "$SC1"
    tmux_start 80 25
    record_output
    tmux_run "$SCENSHIFT"
    tmux_wait_row 3 "$PROMPT"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_row 9 "$MENU_PROMPT"
}

# Menu choice 1 answered "y": the report goes to the report file; the listing
# prompt follows.
report_to_file() {
    tmux_keys 1
    tmux_wait_for "A report on ALL objects to disk as well (Y/N)"
    tmux_text "y"
    tmux_keys Enter
    tmux_wait_row 4 "$LISTING_PROMPT"
}

leave_listing() {
    tmux_text "0"
    tmux_keys Enter
    tmux_wait_row 9 "$MENU_PROMPT"
}

# The dialog, with field 1 (showing TEXT, by default no north correction) selected.
open_move_dialog() {
    tmux_keys 2
    tmux_wait_row 3 "$HELP_LINE"
    wait_selected 5 "${1:-     0.0000}"
}

# ---- the report a whole session writes, for comparison ---------------------------

start_at_menu
report_to_file
leave_listing
tmux_keys 5
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "the reference session ended with status $E2E_STATUS"
cp "$REP" "$E2E_DIR/reference.rep"
grep -q "^-------------------REPORT----------------------" "$E2E_DIR/reference.rep" ||
    fail "the reference report has no report in it"
pass "reference session: the report of choice 1 \"Y\""

# ---- SIGINT, SIGTERM and SIGHUP in four places ----------------------------------

# Brings the program, with the report of choice 1 "Y" written, to PLACE.
go_to() {
    case $1 in
        menu)
            report_to_file
            leave_listing
            ;;
        dialog)
            report_to_file
            leave_listing
            open_move_dialog
            ;;
        listing-pause)
            report_to_file
            tmux_text "2"
            tmux_keys Enter
            tmux_wait_row 24 "$PAUSE"
            tmux_wait_row 1 " 2  polygon   total: 30"
            ;;
        two-second-pause)
            report_to_file
            leave_listing
            open_move_dialog
            # One key at a time: a key already waiting when a pass begins is dropped.
            tmux_keys Right
            wait_selected 5 "[Tag Objects]"
            tmux_keys Right
            wait_selected 5 "[Remove all Tags]"
            tmux_keys Enter
            tmux_wait_row 3 "D O N E !"
            ;;
    esac
}

for place in menu dialog listing-pause two-second-pause; do
    for entry in INT:2 TERM:15 HUP:1; do
        name=${entry%%:*}
        number=${entry#*:}
        what="SIG$name at the $place"
        start_at_menu
        go_to "$place"
        started=$EPOCHREALTIME
        kill -"$name" "$(tmux_pid)"
        tmux_wait_exit
        ended=$EPOCHREALTIME
        [ "$E2E_STATUS" = $((128 + number)) ] ||
            fail "$what: status $E2E_STATUS, not $((128 + number))"
        if [ "$place" = two-second-pause ]; then
            # The signal ends the pause at once; waiting it out would take ~2 s.
            took=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%d", (b - a) * 1000 }')
            [ "$took" -lt 1500 ] || fail "$what: the program took ${took} ms to end"
        fi
        check_terminal_sane "$what"
        check_no_crash "$what"
        cmp -s "$REP" "$E2E_DIR/reference.rep" ||
            fail "$what: the report file is not the one written before the signal: $(diff \
<(cat -A "$E2E_DIR/reference.rep") <(cat -A "$REP") | head -n 10)"
        cmp -s "$SC1" "$E2E_DIR/pristine.sc1" || fail "$what: the scenery file changed"
        cmp -s "$BAK" "$E2E_DIR/pristine.sc1" || fail "$what: the backup is not the original"
        pass "$what: status $((128 + number)), terminal sane, report complete, scenery untouched"
    done
done

# ---- SIGKILL ----------------------------------------------------------------------

# Moves the first record of KIND in FILE by NORTH and EAST (16.16 values), field
# by field as the record layout has them: the whole-unit words get the whole part
# (toward zero), the fixed-point fields the whole correction.
move_first_of_kind() {
    local file=$1 kind=$2 north=$3 east=$4 p
    p=$(u16 "$file" $((6 + 2 * kind)))
    local wn=$((north / 65536)) we=$((east / 65536))
    case $kind in
        7 | 8) return ;;  # mountains and gates are never moved
    esac
    add "$file" $((p + 3)) 2 $wn
    add "$file" $((p + 5)) 2 $we
    case $kind in
        1)
            # A marker beacon (type byte 37) has only its whole-unit pair.
            [ "$(u8 "$file" $((p + 9)))" = 37 ] && return
            add "$file" $((p + 16)) 4 "$north"
            add "$file" $((p + 12)) 4 "$east"
            ;;
        6)
            add "$file" $((p + 12)) 2 $wn
            add "$file" $((p + 14)) 2 $we
            add "$file" $((p + 32)) 4 "$north"
            add "$file" $((p + 24)) 4 "$east"
            ;;
        9)
            add "$file" $((p + 27)) 4 "$north"
            add "$file" $((p + 19)) 4 "$east"
            ;;
        *)
            add "$file" $((p + 19)) 4 "$north"
            add "$file" $((p + 11)) 4 "$east"
            ;;
    esac
}

# The corrections 12.5 north and -3 east, typed into the dialog's two fields.
enter_corrections() {
    tmux_keys Enter
    wait_until "row 3 blanked for the correction entry" row_is_blank 3
    tmux_text "12.5"
    tmux_keys Enter
    wait_selected 5 "    12.5000"
    tmux_keys Down
    wait_selected 6 "     0.0000"
    tmux_keys Enter
    tmux_text "-3"
    tmux_keys Enter
    wait_selected 6 "    -3.0000"
}

# In the tag browser: the first object of each kind given, tagged with Space.
tag_first_of_kinds() {
    local kind
    for kind in "$@"; do
        tmux_text "$kind"
        tmux_wait_row 13 "════════ $(kind_name "$kind")"
        tmux_wait_row 19 "$(printf '%4d   1' "$kind")"
        tmux_keys Space
        tmux_wait_row 18 "$(printf '*%3d   1' "$kind")"
    done
}
kind_name() {
    local names=(- nav.aid polygon river road line runway mountain gate building)
    echo "${names[$1]}"
}

# From field 2 of the dialog: "[Tag Objects]" (field 3), the tags, Esc.
browse_and_tag() {
    tmux_keys Down
    wait_selected 5 "[Tag Objects]"
    tmux_keys Enter
    tmux_wait_row 25 "$KEY_HELP"
    tag_first_of_kinds "$@"
    tmux_keys Escape
    wait_selected 5 "[Tag Objects]"
}

# From field 3: Left to field 1, Left to "[Quit]", Enter.
quit_dialog() {
    tmux_keys Left
    wait_selected 5 "    12.5000"
    tmux_keys Left
    wait_selected 6 "[Quit]"
    tmux_keys Enter
    tmux_wait_row 9 "$MENU_PROMPT"
}

# Row N of the pane holds nothing but blanks (read at every try of a wait).
row_is_blank() { [ -z "$(tmux_row "$1")" ]; }

count_lines() { grep -c "$1" "$REP" 2>/dev/null || true; }

# The report file holds the log of the move below: three "done" lines and one
# refused move (counted anew at every try of the wait).
move_logged() {
    [ "$(count_lines 'done')" = 3 ] && [ "$(count_lines 'not (yet) implemented!')" = 1 ]
}

cp "$E2E_DIR/pristine.sc1" "$E2E_DIR/expected.sc1"
for kind in 1 6 7 9; do move_first_of_kind "$E2E_DIR/expected.sc1" $kind 819200 -196608; done
cmp -s "$E2E_DIR/pristine.sc1" "$E2E_DIR/expected.sc1" && fail "the expected file is the original"

start_at_menu
open_move_dialog
enter_corrections
# A nav aid, a runway, a mountain (refused) and a building.
browse_and_tag 1 6 7 9
quit_dialog
tmux_keys 3
wait_until "three \"done\" lines and one refused move in the report file" move_logged
tmux_wait_row 9 "$MENU_PROMPT"
cp "$REP" "$E2E_DIR/after-move.rep"
# More tags and corrections, never moved: the kill comes in the tag browser.
open_move_dialog "    12.5000"
tmux_keys Right
wait_selected 5 "[Tag Objects]"
tmux_keys Enter
tmux_wait_row 25 "$KEY_HELP"
tag_first_of_kinds 2 3 4 5
kill -KILL "$(tmux_pid)"
tmux_wait_exit
[ "$E2E_STATUS" = 137 ] || fail "SIGKILL gave status $E2E_STATUS, not 137"
cmp -s "$SC1" "$E2E_DIR/expected.sc1" ||
    fail "after SIGKILL the scenery file is not the original with choice 3's moves: $(cmp -l \
"$SC1" "$E2E_DIR/expected.sc1" | head)"
cmp -s "$BAK" "$E2E_DIR/pristine.sc1" || fail "after SIGKILL the backup is not the original"
cmp -s "$REP" "$E2E_DIR/after-move.rep" || fail "after SIGKILL the report file lost lines"
pass "SIGKILL after choice 3: the scenery file holds exactly the moves choice 3 completed"

# A kill in the middle of choice 3: 1024 buildings tagged, moved 1 unit north and
# 1 unit west, killed once a few have been logged. Every record must be either wholly moved or
# untouched, the moved ones first in table order, as many as the report file
# logged as done (or one more: written, not yet logged), and no other byte changed.
"$SCENEGEN" "$E2E_DIR/many.sc1" 3 0,0,0,0,0,0,0,0,1024 || fail "scenegen failed"
rm -f "$SC1" "$REP" "$BAK"
cp "$E2E_DIR/many.sc1" "$SC1"
tmux_start 80 25
tmux_run "$SCENSHIFT"
tmux_wait_row 3 "$PROMPT"
tmux_text "abc"
tmux_keys Enter
tmux_wait_row 9 "$MENU_PROMPT"
open_move_dialog
tmux_keys Enter
wait_until "row 3 blanked for the correction entry" row_is_blank 3
tmux_text "1"
tmux_keys Enter
wait_selected 5 "     1.0000"
tmux_keys Down
wait_selected 6 "     0.0000"
tmux_keys Enter
wait_until "row 3 blanked for the correction entry" row_is_blank 3
tmux_text "-1"
tmux_keys Enter
wait_selected 6 "    -1.0000"
tmux_keys Down
wait_selected 5 "[Tag Objects]"
tmux_keys Enter
tmux_wait_row 25 "$KEY_HELP"
tmux -L "$E2E_SOCKET" send-keys -N 1024 Space
# The last Space tags the last object and stays on it.
tmux_wait_row 19 "*  9 %1024" 60
tmux_keys Escape
wait_selected 5 "[Tag Objects]"
tmux_keys Left
wait_selected 5 "     1.0000"
tmux_keys Left
wait_selected 6 "[Quit]"
tmux_keys Enter
tmux_wait_row 9 "$MENU_PROMPT"
logged=$(stat -c %s "$REP")
pid=$(tmux_pid)
tmux_keys 3
deadline=$((SECONDS + 10))
while [ "$(stat -c %s "$REP")" -le $((logged + 2000)) ] && [ $SECONDS -lt $deadline ]; do :; done
kill -KILL "$pid"
tmux_wait_exit
[ "$E2E_STATUS" = 137 ] || fail "SIGKILL during choice 3 gave status $E2E_STATUS, not 137"
done_lines=$(count_lines 'done')
# moved untouched partial out-of-order stray
verdict=$(paste -d' ' <(od -An -v -t u1 -w1 "$E2E_DIR/many.sc1") <(od -An -v -t u1 -w1 "$SC1") |
    awk '
    { a[NR - 1] = $1; b[NR - 1] = $2; n = NR }
    function le(x, at, width,   v, i) {
        v = 0
        for (i = width - 1; i >= 0; i--) v = v * 256 + x[at + i]
        return v
    }
    END {
        p = a[24] + 256 * a[25]
        while (p + 31 <= n && a[p] == 62) {
            # offset, width and what the move adds: 1 unit north, 1 unit west
            split("3 2 1 5 2 65535 27 4 65536 19 4 4294901760", f, " ")
            same = 0; shifted = 0
            for (k = 1; k <= 12; k += 3) {
                at = p + f[k]; width = f[k + 1]
                old = le(a, at, width); now = le(b, at, width)
                if (now == old) same++
                if (now == (old + f[k + 2]) % (width == 2 ? 65536 : 4294967296)) shifted++
                for (i = 0; i < width; i++) field[at + i] = 1
            }
            if (shifted == 4) {
                moved++
                if (untouched) order++
            } else if (same == 4) {
                untouched++
            } else {
                partial++
            }
            len = a[p + 1] + 256 * a[p + 2]
            if (len == 0 || len >= 32768) break
            p += len
        }
        for (i = 0; i < n; i++) if (a[i] != b[i] && !field[i]) stray++
        printf "%d %d %d %d %d\n", moved, untouched, partial, order, stray
    }')
read -r moved untouched partial order stray <<<"$verdict"
[ $((moved + untouched + partial)) = 1024 ] || fail "the check found $verdict, not 1024 records"
[ "$partial" = 0 ] || fail "SIGKILL during choice 3 left $partial record(s) half moved"
[ "$order" = 0 ] || fail "SIGKILL during choice 3: moved records after untouched ones"
[ "$stray" = 0 ] || fail "SIGKILL during choice 3 changed $stray byte(s) outside the moved fields"
[ "$moved" = "$done_lines" ] || [ "$moved" = $((done_lines + 1)) ] ||
    fail "SIGKILL during choice 3: $moved records moved, $done_lines logged as done"
pass "SIGKILL during choice 3 (after $moved of 1024 moves): each record wholly moved or untouched"

# Anywhere else a kill changes no byte of the scenery file, and every finished
# report line is on disk.
for place in menu dialog listing-pause two-second-pause; do
    start_at_menu
    go_to "$place"
    kill -KILL "$(tmux_pid)"
    tmux_wait_exit
    [ "$E2E_STATUS" = 137 ] || fail "SIGKILL at the $place gave status $E2E_STATUS, not 137"
    cmp -s "$SC1" "$E2E_DIR/pristine.sc1" || fail "SIGKILL at the $place: the scenery file changed"
    cmp -s "$REP" "$E2E_DIR/reference.rep" || fail "SIGKILL at the $place: report lines are lost"
    pass "SIGKILL at the $place: scenery untouched, every finished report line on disk"
done

# ---- a scenery file the user may not write -----------------------------------------

# As root every permission is granted, so the program runs as nobody, in a folder
# nobody may not write into, on a 0444 scenery file; the report file is nobody's.
as_nobody() { setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"; }
chmod 0755 "$E2E_DIR"
if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "skipped: no user nobody or no setpriv for the read-only scenery checks"
elif ! as_nobody test -x "$SCENSHIFT" -a -r "$E2E_DIR/pristine.sc1" 2>/dev/null; then
    echo "skipped: user nobody cannot run $SCENSHIFT here (a folder on its path is private)"
else
    RO="$E2E_DIR/readonly"
    mkdir "$RO"
    cp "$E2E_DIR/pristine.sc1" "$RO/ABC.SC1"
    chmod 0444 "$RO/ABC.SC1"
    : >"$RO/ABC.REP"
    chown nobody "$RO/ABC.REP"
    chmod 0755 "$RO"
    tmux_start 80 25
    record_output
    tmux_run sh -c 'cd readonly && exec setpriv --reuid=nobody --regid="$1" --clear-groups "$0"' \
        "$SCENSHIFT" "$(id -g nobody)"
    tmux_wait_row 3 "$PROMPT"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_row 9 "$MENU_PROMPT"
    report_to_file
    tmux_text "9"
    tmux_keys Enter
    tmux_wait_row 1 " 9  building  total: 5"
    tmux_wait_row 8 "$LISTING_PROMPT"
    leave_listing
    grep -q "^-------------------REPORT----------------------" "$RO/ABC.REP" ||
        fail "read-only scenery: no report in the report file"
    head -c "$(stat -c %s "$E2E_DIR/reference.rep")" "$RO/ABC.REP" |
        cmp -s - "$E2E_DIR/reference.rep" || fail "read-only scenery: the report differs"
    pass "read-only scenery: the report and the listing work"

    open_move_dialog
    tmux_keys Right
    wait_selected 5 "[Tag Objects]"
    tmux_keys Enter
    tmux_wait_row 25 "$KEY_HELP"
    tag_first_of_kinds 9
    tmux_keys Escape
    wait_selected 5 "[Tag Objects]"
    tmux_keys Left
    wait_selected 5 "     0.0000"
    tmux_keys Left
    wait_selected 6 "[Quit]"
    tmux_keys Enter
    tmux_wait_row 9 "$MENU_PROMPT"
    tmux_keys 3
    tmux_wait_exit
    [ "$E2E_STATUS" = 1 ] || fail "read-only scenery: choice 3 gave status $E2E_STATUS, not 1"
    tmux_wait_for "ABC.SC1"
    tmux_wait_for "Permission denied"
    check_terminal_sane "read-only scenery, after choice 3"
    check_no_crash "read-only scenery"
    cmp -s "$RO/ABC.SC1" "$E2E_DIR/pristine.sc1" || fail "read-only scenery: the file changed"
    [ -z "$(ls -A "$RO" | grep -v -e '^ABC.SC1$' -e '^ABC.REP$' || true)" ] ||
        fail "read-only scenery: other files appeared: $(ls -A "$RO")"
    pass "read-only scenery: choice 3 ends with a message naming the file and the reason"

    # The same folder without a report file: it can be neither opened nor created.
    rm -f "$RO/ABC.REP"
    tmux_run sh -c 'cd readonly && exec setpriv --reuid=nobody --regid="$1" --clear-groups "$0"' \
        "$SCENSHIFT" "$(id -g nobody)"
    tmux_wait_row 3 "$PROMPT"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_exit
    [ "$E2E_STATUS" = 1 ] || fail "no report file possible: status $E2E_STATUS, not 1"
    tmux_wait_for "ABC.REP: Permission denied"
    check_terminal_sane "no report file possible"
    check_no_crash "no report file possible"
    cmp -s "$RO/ABC.SC1" "$E2E_DIR/pristine.sc1" || fail "no report file possible: the file changed"
    pass "a report file that cannot be created: a message naming it and the reason, status 1"
fi
chmod 0700 "$E2E_DIR"

# ---- a report name that is not a regular file -------------------------------------

# A device (a link to /dev/full) and a pipe without a reader, which would block the
# start for ever: refused at once, before the backup is made.
for kind in device pipe; do
    rm -f "$SC1" "$REP" "$BAK"
    cp "$E2E_DIR/pristine.sc1" "$SC1"
    if [ "$kind" = device ]; then ln -s /dev/full "$REP"; else mkfifo "$REP"; fi
    tmux_start 80 25
    record_output
    tmux_run "$SCENSHIFT"
    tmux_wait_row 3 "$PROMPT"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_exit
    [ "$E2E_STATUS" = 1 ] || fail "report on a $kind: status $E2E_STATUS, not 1"
    tmux_wait_for "Cannot open ABC.REP: not a regular file"
    check_terminal_sane "report on a $kind"
    check_no_crash "report on a $kind"
    cmp -s "$SC1" "$E2E_DIR/pristine.sc1" || fail "report on a $kind: the scenery file changed"
    [ ! -e "$BAK" ] || fail "report on a $kind: a backup was made"
    [ -L "$REP" ] || [ -p "$REP" ] || fail "report on a $kind: the name was replaced"
    rm -f "$REP"
    pass "a report name that is a $kind: refused before any write, status 1"
done

# ---- names without a scenery file behind them -------------------------------------

tmux_start 80 25
record_output
tmux_run "$SCENSHIFT"
tmux_wait_row 3 "$PROMPT"
tmux_text "newname"
tmux_keys Enter
tmux_wait_row 9 "$MENU_PROMPT"
[ -f "$E2E_DIR/NEWNAME.SC1" ] && [ ! -s "$E2E_DIR/NEWNAME.SC1" ] ||
    fail "no empty NEWNAME.SC1 was created"
tmux_keys 5
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "a new scenery name: status $E2E_STATUS, not 0"
printf 'Input file: NEWNAME.SC1 length:  0 \r\n\r\n' | cmp -s - "$E2E_DIR/NEWNAME.REP" ||
    fail "the report of a new scenery name is: $(cat -A "$E2E_DIR/NEWNAME.REP")"
[ ! -s "$E2E_DIR/NEWNAME.SC1" ] || fail "the new scenery file is no longer empty"
check_terminal_sane "a new scenery name"
pass "a name with no scenery file: created empty, the menu shown, a clean end"

mkdir "$E2E_DIR/FOLDER.SC1"
# name | what the message must hold
cases=(
    "folder|FOLDER.SC1: Is a directory"
    "nowhere/abc|NOWHERE/ABC.SC1: No such file or directory"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    message=${entry#*|}
    tmux_run "$SCENSHIFT"
    tmux_wait_row 3 "$PROMPT"
    tmux_text "$name"
    tmux_keys Enter
    tmux_wait_exit
    [ "$E2E_STATUS" = 1 ] || fail "the name '$name': status $E2E_STATUS, not 1"
    tmux_wait_for "$message"
    check_terminal_sane "the name '$name'"
    check_no_crash "the name '$name'"
    pass "the name '$name': \"$message\", status 1"
done
[ -d "$E2E_DIR/FOLDER.SC1" ] || fail "the folder given as a name was touched"
[ ! -e "$E2E_DIR/NOWHERE" ] || fail "a missing folder was created"

echo "all fault checks passed"
