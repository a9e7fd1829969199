#!/usr/bin/env bash
# Runs of the real binary at the same time on one scenery file: thirty moves of
# every object started at once each either move every object once, whole, or are
# refused with a message naming the file; no update is lost and no record torn.
#   bash test_concurrent_runs.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

# shellcheck source=lib_tmux.sh
source "$(dirname "$0")/lib_tmux.sh"
# No pane is needed: the library gives the argument checks, the scratch folder
# and fail/pass.
e2e_programs "$@"
cd "$E2E_DIR"
command -v python3 >/dev/null || fail "python3 is not installed"

# 1024 objects of the kinds that have a place.
"$SCENEGEN" C.SC1 5 200,200,100,100,100,100,100,24,100 || fail "scenegen failed"
"$SCENSHIFT" list c --format json >before.json || fail "list before"

# One move alone shows what a single move does to each object.
mkdir once
cp C.SC1 once/C.SC1
(cd once && "$SCENSHIFT" move c --north 1 --east 0 --all >/dev/null) || fail "the single move failed"
(cd once && "$SCENSHIFT" list c --format json) >once.json || fail "list after the single move"

RUNS=30
pids=()
for i in $(seq 1 $RUNS); do
    "$SCENSHIFT" move c --north 1 --east 0 --all >"out.$i" 2>"err.$i" &
    pids+=($!)
done
done_runs=0
refused=0
for i in $(seq 1 $RUNS); do
    status=0
    wait "${pids[$((i - 1))]}" || status=$?
    case $status in
        0) done_runs=$((done_runs + 1)) ;;
        1) grep -qx "C.SC1 is in use by another Scenshift run" "err.$i" ||
               fail "run $i refused with: $(cat "err.$i")"
           refused=$((refused + 1)) ;;
        *) fail "run $i: exit status $status; stderr: $(cat "err.$i")" ;;
    esac
done
[ "$done_runs" -ge 1 ] || fail "no run got the file"
pass "$done_runs runs moved, $refused refused"

"$SCENSHIFT" list c --format json >after.json || fail "list after"
python3 - "$done_runs" <<'PY' || fail "objects not moved exactly once per completed run"
import json, sys
from decimal import Decimal
runs = int(sys.argv[1])
def load(name):
    return {(o["kind"], o["number"]): o for o in json.load(open(name), parse_float=Decimal)}
before, once, after = load("before.json"), load("once.json"), load("after.json")
assert before.keys() == after.keys() == once.keys(), "the set of objects changed"
wrong = []
for key, b in before.items():
    if "north" not in b:
        continue
    step = once[key]["north"] - b["north"]
    if after[key]["north"] - b["north"] != runs * step or after[key]["east"] != b["east"]:
        wrong.append(key)
if wrong:
    print(f"{len(wrong)} objects not moved by {runs} steps, e.g. {wrong[:5]}", file=sys.stderr)
    sys.exit(1)
PY
pass "every object moved once per completed run"
