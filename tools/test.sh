#!/usr/bin/env bash
# Builds Scenshift with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: the fuzz target for a minute, the benchmark suite (its figures only
# printed), the unit and scripted-session tests and the real binary in tmux.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSCENSHIFT_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The fuzz target for a bounded time, and the benchmark suite once for its table
# (figures on a shared machine are noisy, so they never fail the run).
bash "$root/tools/fuzz.sh" 60
bash "$root/bench/run.sh" || true
cd "$build"
ctest --output-on-failure -j"$(nproc)"
