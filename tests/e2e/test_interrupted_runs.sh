#!/usr/bin/env bash
# The real binary's subcommands ended by a signal in the middle of writing the
# backup copy: the run dies by the signal, and neither the temporary file of the
# copy nor a half-written backup is left; an earlier backup stays as it was.
#   bash test_interrupted_runs.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

# shellcheck source=lib_tmux.sh
source "$(dirname "$0")/lib_tmux.sh"
# No pane is needed: the library gives the argument checks, the scratch folder
# and fail/pass.
e2e_programs "$@"
cd "$E2E_DIR"

# A scenery file long enough that its copy takes a while: the objects, then a
# long stretch of zeros after the last record.
"$SCENEGEN" ABC.SC1 5 5,5,1,1,1,1,1,1,5 || fail "scenegen failed"
truncate -s 256M ABC.SC1
echo "earlier backup" >ABC.BAK

# The signals a user or a script sends to end a run, and others whose default
# action ends it (a timer's, a CPU limit's, one of the user's own).
for signal in TERM HUP USR1 ALRM XCPU; do
    caught=0
    for attempt in 1 2 3 4 5; do
        "$SCENSHIFT" report abc 2>err.txt &
        pid=$!
        # Until the copy's temporary file shows, or the run is over.
        while kill -0 "$pid" 2>/dev/null && ! compgen -G ".scenshift-*" >/dev/null; do :; done
        if compgen -G ".scenshift-*" >/dev/null; then
            kill -"$signal" "$pid" 2>/dev/null || true
            caught=1
        fi
        status=0
        wait "$pid" || status=$?
        [ "$caught" -eq 1 ] && break
    done
    [ "$caught" -eq 1 ] || fail "SIG$signal: the copy was never seen under way"
    expected=$((128 + $(kill -l "$signal")))
    if [ "$status" -eq "$expected" ]; then
        ! compgen -G ".scenshift-*" >/dev/null || fail "SIG$signal: a temporary file was left: $(ls -a)"
        [ "$(cat ABC.BAK)" = "earlier backup" ] || fail "SIG$signal: the earlier backup changed"
        pass "SIG$signal during the backup copy: no temporary file left"
    else
        # The signal came as the copy was renamed into place: the run went on.
        [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status; stderr: $(cat err.txt)"
        ! compgen -G ".scenshift-*" >/dev/null || fail "SIG$signal: a temporary file was left"
        echo "earlier backup" >ABC.BAK
        pass "SIG$signal came after the copy: no temporary file left"
    fi
done

# Under a file size limit below the scenery's size the copy fails with "File too
# large" and is reported (SIGXFSZ is ignored): status 1, no temporary file, the
# earlier backup as it was.
status=0
(ulimit -f 1024 && exec "$SCENSHIFT" report abc) 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "under ulimit -f: exit status $status, not 1; stderr: $(cat err.txt)"
grep -q "File too large" err.txt || fail "under ulimit -f: stderr: $(cat err.txt)"
! compgen -G ".scenshift-*" >/dev/null || fail "under ulimit -f: a temporary file was left: $(ls -a)"
[ "$(cat ABC.BAK)" = "earlier backup" ] || fail "under ulimit -f: the earlier backup changed"
pass "a backup past the file size limit: reported, no temporary file left"
