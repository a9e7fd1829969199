#!/usr/bin/env bash
# The subcommands of the real binary, without a terminal, on a generated sample
# scenery: report, list in its three formats (JSON and CSV read back by Python's
# own parsers), move with a dry run first, plot (checked with xmllint and turned
# into PNG), and the exit statuses of usage errors, missing, read-only and
# over-full files.
#   bash test_commands.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

# shellcheck source=lib_tmux.sh
source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"
# No pane is needed here: the library's scratch folder, argument checks and
# fail/pass are, and a failure prints no pane.
WORK=$E2E_DIR
cd "$WORK"
CHECKS=0
pass() { CHECKS=$((CHECKS + 1)); echo "ok: $*"; }
command -v python3 >/dev/null || fail "python3 is not installed"

# Runs the binary with no terminal at all: stdin from /dev/null, no controlling tty.
# Sets STATUS, and OUT and ERR to the files holding its output.
OUT="$WORK/out.txt"
ERR="$WORK/err.txt"
run() {
    STATUS=0
    setsid "$SCENSHIFT" "$@" </dev/null >"$OUT" 2>"$ERR" || STATUS=$?
}
expect_status() {
    [ "$STATUS" -eq "$1" ] || fail "$2: exit status $STATUS, expected $1; stderr: $(cat "$ERR")"
}
same_file() { cmp -s "$1" "$2"; }
state() { # bytes and modification time of every file in the folder
    (cd "$1" && for f in *; do [ -e "$f" ] && echo "$f $(sha256sum <"$f" | cut -c1-64) $(stat -c %y "$f")"; done)
}

# The main help lists the subcommands.
"$SCENSHIFT" --help >"$OUT"
for c in report list move plot; do
    grep -q "example: scenshift $c " "$OUT" || fail "--help has no example of $c"
done
pass "--help lists the subcommands with an example each"

# Twelve nav aids, six polygons, ... two mountains, two gates, eight buildings.
mkdir s && cd s
"$SCENEGEN" SAMPLE.SC1 7 || fail "scenegen failed"
cp SAMPLE.SC1 ../pristine.sc1
OBJECTS=45

# ---- report ----
run report sample
expect_status 0 "report"
[ ! -s "$OUT" ] && [ ! -s "$ERR" ] || fail "report printed something"
same_file SAMPLE.BAK ../pristine.sc1 || fail "the backup is not a copy of the scenery file"
same_file SAMPLE.SC1 ../pristine.sc1 || fail "report changed the scenery file"
python3 - SAMPLE.REP "$OBJECTS" <<'PY' || fail "report file"
import sys
data = open(sys.argv[1], 'rb').read()
lines = data.split(b'\r\n')
assert lines[-1] == b'', 'the last line has no CR LF'
lines = lines[:-1]
assert b'\n' not in b''.join(lines), 'a bare line feed'
assert lines[0] == b'Input file: SAMPLE.SC1 length:  1189 ', lines[0]
assert lines[1:4] == [b'', b'INPUT READ: R', b'-------------------REPORT----------------------'], lines[1:4]
blocks = [i for i, l in enumerate(lines) if l == b'--==##==--']
assert len(blocks) == 9, blocks
assert len(lines) == 4 + 9 * 3 + int(sys.argv[2]), len(lines)
PY
pass "report: the backup and the report file"

# ---- list ----
run list sample --format json
expect_status 0 "list json"
cp "$OUT" ../list.json
run list sample --format csv
expect_status 0 "list csv"
cp "$OUT" ../list.csv
run list sample
expect_status 0 "list text"
cp "$OUT" ../list.txt
python3 - ../list.json ../list.csv ../list.txt "$OBJECTS" <<'PY' || fail "list formats"
import csv, json, sys
objects = json.load(open(sys.argv[1]))
rows = list(csv.reader(open(sys.argv[2], newline='')))
text = open(sys.argv[3]).read().split('\n')
count = int(sys.argv[4])
assert len(objects) == count, len(objects)
assert len(rows) == count + 1, len(rows)
header = rows[0]
assert header == ['kind', 'kind_name', 'number', 'north_text', 'east_text', 'north', 'east',
                  'range', 'code', 'subcode', 'description', 'position', 'position_hex'], header
for record, row in zip(objects, rows[1:]):
    assert len(row) == len(header), row
    for key, value in zip(header, row):
        expected = record[key] if isinstance(record[key], str) else json.dumps(record[key])
        assert value == expected or float(value) == record[key], (key, value, record[key])
    assert record['position_hex'] == '%04X' % record['position']
    assert record['north_text'] == '%.4f' % float(record['north_text'])
# The text: nine titles, nine headers, an object line per object.
assert text[-1] == ''
assert len(text) - 1 == 18 + count, len(text)
assert text[0] == ' 1  nav.aid   total: 12 ', text[0]
assert text[1] == 'typ num      north       east range type', text[1]
PY
pass "list: JSON and CSV parse and hold every object; the text has every line"

run list sample --kind 9 --format json
expect_status 0 "list --kind 9"
python3 -c 'import json,sys; o=json.load(open(sys.argv[1])); assert len(o)==8 and {r["kind"] for r in o}=={9}' "$OUT" \
    || fail "list --kind 9"
[ "$(ls | sort | tr '\n' ' ')" = "SAMPLE.BAK SAMPLE.REP SAMPLE.SC1 " ] || fail "list created a file"
pass "list --kind"

# ---- move: the dry run, then the move ----
rm SAMPLE.BAK SAMPLE.REP
BEFORE=$(state .)
# Object 3:1 alone, by a rectangle whose two corners are its own place, printed in full by list.
RECT=$(python3 -c 'import json,sys
o=[r for r in json.load(open(sys.argv[1])) if r["kind"]==3 and r["number"]==1][0]
print("%s,%s,%s,%s" % (repr(o["north"]), repr(o["east"]), repr(o["north"]), repr(o["east"])))' ../list.json)
MOVE=(move sample --north 12.5 --east -3 --kind 9 --object 1:2 --object 7:1 --rect "$RECT")
run "${MOVE[@]}" --dry-run
expect_status 0 "move --dry-run"
cp "$OUT" ../dry.txt
[ "$(state .)" = "$BEFORE" ] || fail "the dry run changed the folder"
[ "$(grep -c '^    north ' ../dry.txt)" -eq 10 ] || fail "the dry run shows $(grep -c '^    north ' ../dry.txt) moves, not 10"
[ "$(grep -c '^    not (yet) implemented!$' ../dry.txt)" -eq 1 ] || fail "the dry run shows no refused mountain"
pass "move --dry-run writes nothing and shows every selected object"

run "${MOVE[@]}"
expect_status 0 "move"
cp "$OUT" ../move.txt
same_file SAMPLE.BAK ../pristine.sc1 || fail "the backup is not the scenery from before the move"
same_file SAMPLE.SC1 ../pristine.sc1 && fail "move changed nothing"
[ "$(stat -c %s SAMPLE.SC1)" = "$(stat -c %s ../pristine.sc1)" ] || fail "the file length changed"
tail -n +3 SAMPLE.REP | tr -d '\r' | cmp -s - ../move.txt || fail "stdout is not the move log"
[ "$(grep -c 'done$' ../move.txt)" -eq 10 ] || fail "the move log has $(grep -c 'done$' ../move.txt) done lines"
grep -q '^....    7   1 .* not (yet) implemented!$' ../move.txt || fail "no refused mountain in the log"
run list sample --format json
python3 - ../list.json "$OUT" ../dry.txt <<'PY' || fail "moved coordinates"
import json, sys
before = {(r['kind'], r['number']): r for r in json.load(open(sys.argv[1]))}
after = {(r['kind'], r['number']): r for r in json.load(open(sys.argv[2]))}
dry = open(sys.argv[3]).read()
moved = {k for k in before if before[k]['north'] != after[k]['north']}
assert moved == {(9, n) for n in range(1, 9)} | {(1, 2), (3, 1)}, sorted(moved)
for k in moved:
    b, a = before[k], after[k]
    # nav aid 1:2 is a VOR: fixed point, the whole correction
    assert abs(a['north'] - b['north'] - 12.5) < 1e-9 and abs(a['east'] - b['east'] + 3) < 1e-9, k
    # the dry run said so
    assert ('north %10s -> %10s' % (b['north_text'], a['north_text'])) in dry, k
PY
pass "move: the backup, the move log on stdout and in the report file, the moved fields"

# ---- plot ----
cp ../pristine.sc1 SAMPLE.SC1
BEFORE=$(state .)
run plot sample
expect_status 0 "plot"
command -v xmllint >/dev/null && { xmllint --noout SAMPLE.SVG || fail "plot is not well-formed XML"; }
[ "$(grep -o 'class="marker ' SAMPLE.SVG | wc -l)" -eq $((OBJECTS - 2)) ] || fail "not one marker per positioned object"
run plot sample --out moved.svg "${MOVE[@]:2}"
expect_status 0 "plot with a move"
command -v xmllint >/dev/null && { xmllint --noout moved.svg || fail "the move plot is not well-formed XML"; }
[ "$(grep -o 'class="arrow"' moved.svg | wc -l)" -eq 10 ] || fail "not one arrow per moved object"
AFTER=$(state . | grep -v -e '^SAMPLE.SVG ' -e '^moved.svg ')
[ "$AFTER" = "$BEFORE" ] || fail "plot changed a file other than its picture"
if command -v rsvg-convert >/dev/null; then
    rsvg-convert -o moved.png moved.svg || fail "rsvg-convert cannot draw the picture"
    [ "$(head -c 8 moved.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG"
fi
pass "plot: well-formed, a marker per object, an arrow per moved object"

# ---- errors and exit statuses ----
for args in "move sample --north 1 --east 1 --object 9:0" \
            "move sample --north 1 --east 1 --object 3:99" \
            "move sample --north 1 --east 1 --rect 1,2,3" \
            "move sample --north 1 --east 1" \
            "move sample --north 1 --east 1 --all --frobnicate" \
            "list sample --format xml"; do
    BEFORE=$(state .)
    # shellcheck disable=SC2086
    run $args
    expect_status 2 "$args"
    grep -q '^Usage: scenshift ' "$ERR" || fail "$args: no usage on stderr"
    [ ! -s "$OUT" ] || fail "$args: printed on stdout"
    [ "$(state .)" = "$BEFORE" ] || fail "$args: the folder changed"
done
pass "usage errors: exit status 2 and the usage"

for c in "report missing" "list missing" "move missing --north 1 --east 1 --all" "plot missing"; do
    # shellcheck disable=SC2086
    run $c
    expect_status 1 "$c"
    [ "$(cat "$ERR")" = "Cannot open MISSING.SC1: No such file or directory" ] || fail "$c: $(cat "$ERR")"
    ls MISSING.* >/dev/null 2>&1 && fail "$c created a file"
done
pass "a missing scenery file: exit status 1 and the reason"

mkdir ../full && cd ../full
"$SCENEGEN" FULL.SC1 1 0,1025,0,0,0,0,0,0,0
for c in "report full" "list full" "move full --north 1 --east 1 --all" "plot full"; do
    # shellcheck disable=SC2086
    run $c
    expect_status 1 "$c"
    [ "$(cat "$ERR")" = "Implementation restriction: max 1024 items" ] || fail "$c: $(cat "$ERR")"
done
[ "$(ls)" = "FULL.SC1" ] || fail "a file was written for the over-full scenery"
pass "1025 objects: exit status 1 and the capacity message"

# A read-only scenery file in a folder that may be written: the move does not start.
mkdir ../readonly && cd ../readonly
cp ../pristine.sc1 RO.SC1
chmod 0444 RO.SC1
chmod 0777 .
chmod 0755 "$WORK"
AS=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || fail "running as root without setpriv to drop the privileges"
    AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    # The binary may lie in a folder that only root may enter.
    if ! "${AS[@]}" "$SCENSHIFT" --version >/dev/null 2>&1; then
        echo "skipped: the read-only checks (user nobody cannot run $SCENSHIFT)"
        echo "all $CHECKS checks passed"
        exit 0
    fi
fi
STATUS=0
"${AS[@]}" "$SCENSHIFT" move ro --north 1 --east 1 --all </dev/null >"$OUT" 2>"$ERR" || STATUS=$?
expect_status 1 "move on a read-only file"
grep -q '^Cannot write to RO.SC1: Permission denied' "$ERR" || fail "read-only: $(cat "$ERR")"
[ "$(ls)" = "RO.SC1" ] || fail "the refused move wrote a file"
same_file RO.SC1 ../pristine.sc1 || fail "the refused move changed the file"
STATUS=0
"${AS[@]}" "$SCENSHIFT" move ro --north 1 --east 1 --all --dry-run </dev/null >"$OUT" 2>"$ERR" || STATUS=$?
expect_status 0 "dry run on a read-only file"
pass "a read-only scenery file: the move refused with exit status 1, the dry run works"

echo "all $CHECKS checks passed"
