#!/usr/bin/env bash
# The subcommand diff of the real binary, without a terminal, after a real
# `scenshift move --kind 9` on a generated sample: exactly the buildings with the
# typed corrections as their shift (text, JSON read back by Python, CSV), equal
# files, a flipped byte, a truncated file, --against, and status 2 for trouble;
# the folder is never changed.
#   bash test_diff.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

# shellcheck source=lib_tmux.sh
source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"
cd "$E2E_DIR"
command -v python3 >/dev/null || fail "python3 is not installed"

OUT="$E2E_DIR/out.txt"
ERR="$E2E_DIR/err.txt"
run() { # sets STATUS; the output in OUT and ERR
    STATUS=0
    setsid "$SCENSHIFT" "$@" </dev/null >"$OUT" 2>"$ERR" || STATUS=$?
}
expect_status() {
    [ "$STATUS" -eq "$1" ] || fail "$2: exit status $STATUS, expected $1; stderr: $(cat "$ERR")"
}
state() { # the names in the folder, and the bytes and modification time of every file
    (cd "$1" && for f in *; do
        if [ -f "$f" ]; then echo "$f $(sha256sum <"$f" | cut -c1-64) $(stat -c %y "$f")"; else echo "$f"; fi
    done)
}
# run, checking that the folder stays as it was
run_diff() {
    local before
    before=$(state .)
    run diff "$@"
    [ "$(state .)" = "$before" ] || fail "diff $*: the folder changed"
}

mkdir s && cd s
"$SCENEGEN" SAMPLE.SC1 7 || fail "scenegen failed"
cp SAMPLE.SC1 ../pristine.sc1
"$SCENSHIFT" list sample --format json >../before.json

# ---- right after a real move of the buildings ----
run move sample --north 12.5 --east -3 --kind 9
expect_status 0 "move --kind 9"
"$SCENSHIFT" list sample --format json >../after.json
"$SCENSHIFT" list sample --kind 9 >../after.txt

run_diff sample
expect_status 1 "diff after the move"
[ ! -s "$ERR" ] || fail "diff wrote to stderr: $(cat "$ERR")"
cp "$OUT" ../diff.txt
run_diff sample --format json
expect_status 1 "diff --format json"
cp "$OUT" ../diff.json
run_diff sample --format csv
expect_status 1 "diff --format csv"
cp "$OUT" ../diff.csv
python3 - ../before.json ../after.json ../diff.txt ../diff.json ../diff.csv ../after.txt <<'PY' || fail "diff after the move"
import csv, json, sys
before = [r for r in json.load(open(sys.argv[1])) if r['kind'] == 9]
after = [r for r in json.load(open(sys.argv[2])) if r['kind'] == 9]
text = open(sys.argv[3]).read().split('\n')
diff = json.load(open(sys.argv[4]))
rows = list(csv.reader(open(sys.argv[5], newline='')))
listed = open(sys.argv[6]).read().split('\n')[2:-1]
assert len(before) == 8 and len(after) == 8

assert diff['before'] == 'SAMPLE.BAK' and diff['after'] == 'SAMPLE.SC1', diff
assert diff['other_bytes'] == [] and diff['structure'] == [], diff
assert [(o['kind'], o['number']) for o in diff['objects']] == [(9, n) for n in range(1, 9)]
for o, b, a in zip(diff['objects'], before, after):
    assert o['description'] == b['description'], o
    assert (o['north_before'], o['east_before']) == (b['north'], b['east']), o
    assert (o['north_after'], o['east_after']) == (a['north'], a['east']), o
    assert (o['north_shift'], o['east_shift']) == (12.5, -3), o

keys = ['kind', 'number', 'description', 'north_before', 'east_before', 'north_after',
        'east_after', 'north_shift', 'east_shift']
assert rows[0] == keys, rows[0]
assert len(rows) == 9, len(rows)
for row, o in zip(rows[1:], diff['objects']):
    for key, value in zip(keys, row):
        assert (value == o[key]) if isinstance(o[key], str) else float(value) == o[key], (key, value)

assert text[:4] == ['before: SAMPLE.BAK', 'after:  SAMPLE.SC1', 'moved:',
                    'typ num      north       east range type'], text[:4]
assert text[-2:] == ['8 objects moved, 0 other bytes differ', ''], text[-2:]
for n in range(8):
    line, now, shift = text[4 + 3 * n: 7 + 3 * n]
    assert line.startswith('  9 %3d %10s %10s' % (n + 1, before[n]['north_text'], before[n]['east_text'])), line
    assert line.endswith(before[n]['description']), line
    assert now == '  after ' + listed[n][8:29], (now, listed[n])
    assert shift == '  shift   +12.5000    -3.0000', shift
assert len(text) == 4 + 3 * 8 + 2
PY
pass "diff after move --kind 9: exactly the buildings, shifted by the typed corrections; status 1"

# ---- equal files ----
cp SAMPLE.SC1 ../same.sc1
run_diff sample --against ../same.sc1
expect_status 0 "two equal files"
[ "$(cat "$OUT")" = "before: ../same.sc1
after:  SAMPLE.SC1
0 objects moved, 0 other bytes differ" ] || fail "equal files: $(cat "$OUT")"
pass "two equal files: status 0"

# ---- --against: the file before the move and another move ----
run move sample --north 0.5 --east 0 --object 9:1
expect_status 0 "a second move"
run_diff sample --against ../pristine.sc1 --format json
expect_status 1 "diff --against"
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["before"] == "../pristine.sc1", d["before"]
shifts = [(o["number"], o["north_shift"], o["east_shift"]) for o in d["objects"]]
assert shifts == [(1, 13, -3)] + [(n, 12.5, -3) for n in range(2, 9)], shifts' "$OUT" || fail "--against"
run_diff sample
expect_status 1 "diff after the second move"
grep -q '^1 objects moved, 0 other bytes differ$' "$OUT" || fail "the backup of the second move: $(tail -1 "$OUT")"
pass "--against compares the file named; the backup holds the file before the last run"

# ---- a flipped byte outside the moved fields ----
cp ../pristine.sc1 FLIP.SC1
cp ../pristine.sc1 FLIP.BAK
# The range word's low byte of the first nav aid: its record starts at the section start.
first=$(od -An -tu2 -j8 -N2 FLIP.SC1 | tr -d ' ')
at=$((first + 7))
old=$(od -An -tx1 -j"$at" -N1 FLIP.SC1 | tr -d ' ')
printf "\\x$(printf %02x $((0x$old ^ 0xff)))" | dd of=FLIP.SC1 bs=1 seek="$at" conv=notrunc status=none
run_diff flip
expect_status 1 "a flipped byte"
new=$(printf %02X $((0x$old ^ 0xff)))
grep -qx "offset $(printf %04X "$at"): ${old^^} before, $new after" "$OUT" || fail "the flipped byte: $(cat "$OUT")"
grep -qx '0 objects moved, 1 other bytes differ' "$OUT" || fail "the flipped byte's summary: $(tail -1 "$OUT")"
pass "a flipped byte outside the moved fields is an other byte"

# ---- a truncated after-file ----
head -c 900 ../pristine.sc1 >CUT.SC1
cp ../pristine.sc1 CUT.BAK
run_diff cut
expect_status 1 "a truncated file"
grep -qx 'file length: 1189 before, 900 after' "$OUT" || fail "truncated: $(cat "$OUT")"
grep -qx 'removed, only in CUT.BAK:' "$OUT" || fail "truncated: nothing removed"
pass "a truncated file: its length and the objects it lost"

# ---- trouble ----
mkdir FOLDER
mkfifo PIPE
for args in "missing" "sample --against nothere.sc1" "sample --against FOLDER" \
            "sample --against PIPE" "sample --format xml" "sample --against" ""; do
    # shellcheck disable=SC2086
    run_diff $args
    expect_status 2 "diff $args"
    [ -s "$ERR" ] || fail "diff $args: no message on stderr"
    [ ! -s "$OUT" ] || fail "diff $args: printed on stdout"
done
run_diff sample --against PIPE
grep -qx 'Cannot open PIPE: not a regular file' "$ERR" || fail "pipe: $(cat "$ERR")"
"$SCENSHIFT" diff --help >"$OUT"
grep -q '^Exit status: 0 the files are the same, 1 they differ, 2 trouble' "$OUT" || fail "diff --help has no exit status"
pass "trouble: status 2 and the message on stderr; diff --help tells the statuses"

echo "all diff checks passed"
