#!/usr/bin/env bash
# A whole session of the real binary in a real terminal (tmux at 80 x 25), on a
# generated sample scenery: start-up, the report to disk, the listing of all
# kinds through every page pause, quit. The report file on disk must hold the
# expected bytes, the backup must be a copy of the scenery file, and the scenery
# file must be unchanged.
#   bash test_session.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"

LIST_HEADER="typ num      north       east range type"
LISTING_PROMPT="objtype (Type a 10 for all object-types)  ?"
PAUSE="Press any key to continue"

# Nine kinds: 2 nav aids, 22 polygons (one more than the first page holds), a
# river, no road, a line, a runway, a mountain, a gate and 2 buildings.
"$SCENEGEN" "$E2E_DIR/SAMPLE.SC1" 7 2,22,1,0,1,1,1,1,2 || fail "scenegen failed"
cp "$E2E_DIR/SAMPLE.SC1" "$E2E_DIR/pristine.sc1"

# The report file expected for this sample: the two start-up lines, the two lines
# of a report asked for, and the nine kind blocks. Each line ends in CR LF ("|"
# below marks the line end, so that trailing blanks stay visible).
sed 's/|$/\r/' >"$E2E_DIR/expected.rep" <<'REPORT'
Input file: SAMPLE.SC1 length:  803 |
|
INPUT READ: R|
-------------------REPORT----------------------|
--==##==--|
 1  nav.aid   total: 2 |
typ num      north       east range type|
  1   1 17803.0000 18548.0000  5384      Inner Marker                    001A  |
  1   2 17812.2625 18518.7174  2684      VOR                             002E  |
--==##==--|
 2  polygon   total: 22 |
typ num      north       east range type|
  2   1 17833.0510 18551.7685  8688                                      0043  |
  2   2 17810.1480 18538.2450   659                                      005B  |
  2   3 17851.4802 18534.8295  6940                                      0073  |
  2   4 17853.0750 18539.4558  9312                                      008B  |
  2   5 17826.7566 18513.7699  2548                                      00A3  |
  2   6 17792.6368 18579.8814  5484                                      00BB  |
  2   7 17789.3662 18584.5082  4488                                      00D3  |
  2   8 17807.3106 18542.5499  6690                                      00EB  |
  2   9 17795.1005 18549.1982  4826                                      0103  |
  2  10 17854.8126 18560.8741  4774                                      011B  |
  2  11 17845.7461 18541.0492  4465                                      0133  |
  2  12 17793.0788 18588.4110  5726                                      014B  |
  2  13 17814.9401 18533.8617  5472                                      0163  |
  2  14 17801.3303 18536.5947  3703                                      017B  |
  2  15 17836.2585 18548.5053  4187                                      0193  |
  2  16 17842.1982 18590.6758  1804                                      01AB  |
  2  17 17812.5026 18571.0674  5039                                      01C3  |
  2  18 17831.2705 18561.6384  5229                                      01DB  |
  2  19 17778.8268 18544.9688  6672                                      01F3  |
  2  20 17841.2515 18546.9379  5243                                      020B  |
  2  21 17855.1502 18567.4708  4894                                      0223  |
  2  22 17791.0118 18588.0972  3088                                      023B  |
--==##==--|
 3  river     total: 1 |
typ num      north       east range type|
  3   1 17797.5223 18559.1854  8685                                      0254  |
--==##==--|
 4  road      total: 0 |
typ num      north       east range type|
--==##==--|
 5  line      total: 1 |
typ num      north       east range type|
  5   1 17814.5450 18523.2681  8484                                      026E  |
--==##==--|
 6  runway    total: 1 |
typ num      north       east range type|
  6   1 17845.7979 18564.7146  1311      Relative heading 237 [ 06/24 ?] 0287  |
--==##==--|
 7  mountain  total: 1 |
typ num      north       east range type|
  7   1     0.0000     0.0000   955                                      02BE  |
--==##==--|
 8  gate      total: 1 |
typ num      north       east range type|
  8   1 17810.9038 18575.6895  1368                                      02CB  |
--==##==--|
 9  building  total: 2 |
typ num      north       east range type|
  9   1 17804.6668 18539.2607  3004      'U' Building Peaked Roof        02E4  |
  9   2 17811.9047 18525.0179  4481      Rev. 'L' Building Peaked Roof   0303  |
REPORT

# The object line of object n of kind k as the listing shows it: the report line
# without the record position (columns 74 on), trailing blanks cut as tmux does.
object_line() {
    awk -v k="$1" -v n="$2" '$1 == k && $2 == n { print; exit }' "$E2E_DIR/expected.rep" |
        tr -d '\r' | cut -c1-73 | sed 's/ *$//'
}

kind_title() {
    grep -m1 -E "^ $1  " "$E2E_DIR/expected.rep" | tr -d '\r' | sed 's/ *$//'
}

# Checks the pane once: row R holds TEXT for every "R=TEXT" given, and every
# other row from EMPTY_FROM to 24 is empty. Prints the first mismatch.
page_matches() {
    local empty_from=$1 check row text screen named=" "
    shift
    screen=$(tmux_screen)
    for check in "$@"; do
        row=${check%%=*}
        text=${check#*=}
        named+="$row "
        if [ "$(sed -n "${row}p" <<<"$screen")" != "$text" ]; then
            echo "row $row is \"$(sed -n "${row}p" <<<"$screen")\", not \"$text\""
            return 1
        fi
    done
    for ((row = empty_from; row <= 24; row++)); do
        [[ "$named" == *" $row "* ]] && continue
        if [ -n "$(sed -n "${row}p" <<<"$screen")" ]; then
            echo "row $row is not empty"
            return 1
        fi
    done
}

# Waits until the pane shows the page, then fails with the last mismatch.
expect_page() {
    local what=$1 tries=0 why
    shift
    until why=$(page_matches "$@"); do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "$what: $why"
        sleep 0.05
    done
    pass "$what"
}

# The first page of kind k: title, header, objects first..last, the pause on 24.
first_page() {
    local kind=$1 count=$2 shown=$2 n rows=()
    [ "$shown" -gt 21 ] && shown=21
    rows+=("1=$(kind_title "$kind")" "2=$LIST_HEADER")
    for ((n = 1; n <= shown; n++)); do rows+=("$((n + 2))=$(object_line "$kind" "$n")"); done
    rows+=("24=$PAUSE")
    expect_page "kind $kind: title, header and $shown of $count objects, pause on row 24" \
        $((shown + 3)) "${rows[@]}"
}

# ---- start-up ---------------------------------------------------------------------

tmux_start 80 25
tmux_run "$SCENSHIFT"
tmux_wait_for "What SC1 file do you want to process" 10
tmux_text "sample"
tmux_keys Enter
expect_page "main menu" 10 \
    "1=FS4 .SC1 Scenshift v 1.0 by Tolmark" \
    "4=         1 = Report per object only" \
    "5=         2 = Tag elements to be moved per object" \
    "6=         3 = Move tagged elements" \
    "7=         4 = Choose new input file" \
    "8=         5 = Quit" \
    "9=         Your choice"

# ---- the report to disk -----------------------------------------------------------

tmux_keys 1
tmux_wait_for "A report on ALL objects to disk as well (Y/N)" 10
tmux_text "y"
tmux_keys Enter
expect_page "report question answered y" 5 \
    "1=A report on ALL objects to disk as well (Y/N) y" \
    "2=" \
    "3=reporting to file SAMPLE.REP" \
    "4=$LISTING_PROMPT"

# ---- the listing of all kinds through every pause ---------------------------------

tmux_text "10"
tmux_keys Enter
counts=(0 2 22 1 0 1 1 1 1 2)
keys=(Space Enter Down Escape x F1 Space NPage 7 Space)
pause=0
for kind in 1 2 3 4 5 6 7 8 9; do
    first_page "$kind" "${counts[$kind]}"
    tmux_keys "${keys[$pause]}"
    pause=$((pause + 1))
    if [ "${counts[$kind]}" -gt 21 ]; then
        expect_page "kind $kind: second page with the header and object 22, pause on row 24" 3 \
            "1=$LIST_HEADER" "2=$(object_line "$kind" 22)" "24=$PAUSE"
        tmux_keys "${keys[$pause]}"
        pause=$((pause + 1))
    fi
done
expect_page "after the last pause: the header on row 1, the prompt on row 2" 3 \
    "1=$LIST_HEADER" "2=$LISTING_PROMPT"

tmux_text "0"
tmux_keys Enter
tmux_wait_row 9 "         Your choice" 10

# ---- quit ---------------------------------------------------------------------------

tmux_keys 5
tmux_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS, not 0"
pass "choice 5 ends the program with status 0"

cmp -s "$E2E_DIR/SAMPLE.REP" "$E2E_DIR/expected.rep" ||
    fail "SAMPLE.REP differs from the expected report: $(diff <(cat -A "$E2E_DIR/expected.rep") \
<(cat -A "$E2E_DIR/SAMPLE.REP") | head -n 20)"
pass "the report file holds the expected bytes"
cmp -s "$E2E_DIR/SAMPLE.BAK" "$E2E_DIR/pristine.sc1" || fail "SAMPLE.BAK is not a copy of the scenery"
pass "the backup is a copy of the scenery file"
cmp -s "$E2E_DIR/SAMPLE.SC1" "$E2E_DIR/pristine.sc1" || fail "the scenery file changed"
pass "the scenery file is unchanged"
