#!/usr/bin/env bash
# The README quotes the program's --help: the quoted block is what the binary prints.
set -euo pipefail
SCENSHIFT=$1
readme="$(dirname "$0")/../../README.md"
quoted=$(sed -n '/^<!-- scenshift --help -->$/,/^<!-- end of scenshift --help -->$/p' "$readme" |
    sed '1,2d;$d' | sed '$d')
actual=$("$SCENSHIFT" --help)
if [ "$quoted" != "$actual" ]; then
    diff <(echo "$quoted") <(echo "$actual") >&2 || true
    echo "FAIL: the README's copy of --help differs from the program's" >&2
    exit 1
fi
echo "ok: the README quotes --help as the program prints it"
