#!/usr/bin/env bash
# The move of the real binary when its standard output fails after the scenery
# file has been changed: closed, or a pipe whose reader has gone. The file is
# moved, the report file holds the log, and the exit status says that the log
# could not be shown (3), with a warning on stderr instead of a death by SIGPIPE.
#   bash test_output_faults.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

# shellcheck source=lib_tmux.sh
source "$(dirname "$0")/lib_tmux.sh"
# No pane is needed: the library gives the argument checks, the scratch folder
# and fail/pass.
e2e_programs "$@"
cd "$E2E_DIR"
command -v python3 >/dev/null || fail "python3 is not installed"

"$SCENEGEN" pristine.sc1 3 5,5,1,1,1,1,1,1,5 || fail "scenegen failed"
WARNING="Warning: cannot write the move log to standard output; ABC.SC1 has been moved and ABC.REP holds the log"

check_moved() { # $1: what; $2: status
    [ "$2" -eq 3 ] || fail "$1: exit status $2, expected 3; stderr: $(cat err.txt)"
    grep -qxF "$WARNING" err.txt || fail "$1: stderr: $(cat err.txt)"
    ! cmp -s ABC.SC1 pristine.sc1 || fail "$1: the file was not moved"
    grep -q "done" ABC.REP || fail "$1: no log in the report file"
    pass "$1"
}

# Standard output closed.
cp pristine.sc1 ABC.SC1
status=0
"$SCENSHIFT" move abc --north 1 --east 0 --all >&- 2>err.txt || status=$?
check_moved "standard output closed" "$status"

# A pipe whose reading end is closed before the program starts.
cp pristine.sc1 ABC.SC1
status=$(python3 - "$SCENSHIFT" <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
with open("err.txt", "wb") as err:
    run = subprocess.run([sys.argv[1], "move", "abc", "--north", "1", "--east", "0", "--all"],
                         stdout=w, stderr=err, stdin=subprocess.DEVNULL)
# A death by a signal shows as 128 + the signal, as the shell reports it.
print(run.returncode if run.returncode >= 0 else 128 - run.returncode)
PY
)
check_moved "a pipe without a reader" "$status"
