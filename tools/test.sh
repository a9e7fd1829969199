#!/usr/bin/env bash
# Builds Scenshift with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: the unit and scripted-session tests and the real binary in tmux.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSCENSHIFT_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j"$(nproc)"
bash "$root/tools/fuzz.sh" 60
bash "$root/bench/run.sh" || true
