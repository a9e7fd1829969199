#!/usr/bin/env bash
# Runs the emulator replay (replay.py) with a Python that has pyte: the system's
# own first, where the Debian package python3-pyte installs it.
#   bash replay.sh REPLAY_DRIVER SCENEGEN TERM
set -euo pipefail
for python in /usr/bin/python3 python3; do
    if "$python" -c 'import pyte' 2>/dev/null; then
        exec "$python" "$(dirname "$0")/replay.py" "$@"
    fi
done
echo "FAIL: no Python with pyte (the package python3-pyte; tools/setup.sh installs it)" >&2
exit 1
