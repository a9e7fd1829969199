#!/usr/bin/env bash
# The real binary on file systems that refuse its writes, each a small tmpfs in a
# mount namespace of its own:
# - a read-only mount: the move is refused with the system's own reason before
#   anything is written;
# - a disk that fills during a move: the run ends with the system's reason, and
#   the report file ends with whole lines (no line torn off in the middle).
# Skipped where the system gives no mount namespace.
#   bash test_refusing_disks.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

# shellcheck source=lib_tmux.sh
source "$(dirname "$0")/lib_tmux.sh"
# No pane is needed: the library gives the argument checks, the scratch folder
# and fail/pass.
e2e_programs "$@"
cd "$E2E_DIR"
if ! unshare -m sh -c 'mount --make-rprivate / && mount -t tmpfs none /mnt' 2>/dev/null; then
    echo "skipped: no mount namespace with tmpfs on this system"
    exit 0
fi

# 60 nav aids, 60 polygons, 10 rivers, roads, lines and runways, 60 buildings: a
# move log of all of them is many pages long.
"$SCENEGEN" pristine.sc1 5 60,60,10,10,10,10,0,0,60 >/dev/null || fail "scenegen failed"

# Runs the script on a fresh tmpfs of the size at disk/, in a namespace of its own.
on_disk() { # $1: size, $2: script (bash; $SCENSHIFT set)
    rm -rf disk
    mkdir disk
    SCENSHIFT="$SCENSHIFT" unshare -m bash -c "set -e
        mount --make-rprivate /
        mount -t tmpfs -o size=$1 none disk
        $2"
}

# ---- a read-only mount -------------------------------------------------------------

on_disk 1m 'cp pristine.sc1 disk/ABC.SC1
    mount -o remount,ro disk
    status=0
    (cd disk && "$SCENSHIFT" move abc --north 1 --east 0 --all >../out.txt 2>../err.txt) || status=$?
    echo "$status" >status.txt
    cmp -s disk/ABC.SC1 pristine.sc1 || echo changed >status.txt
    [ ! -e disk/ABC.BAK ] && [ ! -e disk/ABC.REP ] || echo written >status.txt'
[ "$(cat status.txt)" = 1 ] || fail "move on a read-only mount: $(cat status.txt); stderr: $(cat err.txt)"
expected="Cannot write to ABC.SC1: Read-only file system (the file could only be opened for reading); nothing was moved"
[ "$(cat err.txt)" = "$expected" ] || fail "move on a read-only mount said: $(cat err.txt)"
pass "a read-only mount: the system's reason, nothing written, status 1"

# ---- a disk that fills during the move ----------------------------------------------

# What is left after the scenery file and its backup: one page, which the report file
# fills long before the log of every object is written.
on_disk 2m 'cp pristine.sc1 disk/ABC.SC1
    cd disk
    pages=$(( ($(stat -c %s ABC.SC1) + 4095) / 4096 ))
    free=$(df --output=avail -B4096 . | tail -n 1)
    dd if=/dev/zero of=FILL bs=4096 count=$((free - pages - 1)) 2>/dev/null
    status=0
    "$SCENSHIFT" move abc --north 1 --east 0 --all >../out.txt 2>../err.txt || status=$?
    echo "$status" >../status.txt
    cp ABC.REP ../report.txt'
[ "$(cat status.txt)" = 1 ] || fail "move on a full disk: status $(cat status.txt); stderr: $(cat err.txt)"
grep -qF "Cannot write to ABC.REP: No space left on device" err.txt ||
    fail "move on a full disk said: $(cat err.txt)"
[ -s report.txt ] || fail "move on a full disk: the report file is empty"
[ "$(tail -c 2 report.txt | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "move on a full disk: the report file ends in a torn line: $(tail -c 80 report.txt | od -An -c)"
pass "a disk that fills during a move: the system's reason, the report file ends with whole lines"

echo "all refusing-disk checks passed"
