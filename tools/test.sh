#!/usr/bin/env bash
# Builds Scenshift with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: the fuzz target for a minute, the benchmark suite (its figures only
# printed), the unit and scripted-session tests and the real binary in tmux.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
build="$root/build-test"
jobs=$(nproc)
((jobs <= 8)) || jobs=8
log="$build/build.log"
mkdir -p "$build"
# The build's own output goes to the log, shown only when the build fails.
printf 'Building the tests (Debug, sanitizers, log in %s) ...' "${log#"$root"/}"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSCENSHIFT_SANITIZE=ON &&
    cmake --build "$build" -j"$jobs"; } >"$log" 2>&1; then
    printf ' failed:\n' >&2
    cat "$log" >&2
    exit 1
fi
printf ' done\n'
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The fuzz target for a bounded time, and the benchmark suite once for its table
# (figures on a shared machine are noisy, so they never fail the run).
bash "$root/tools/fuzz.sh" 60
bash "$root/bench/run.sh" || true
cd "$build"
# On a terminal, one progress line while the tests run; elsewhere (CI, a log) the
# run goes to a log of its own, shown whole when a test fails, else its summary.
if [ -t 1 ]; then
    ctest --output-on-failure --progress -j"$jobs"
else
    ctest_log="$build/ctest.log"
    printf 'Running the tests (log in %s) ...\n' "${ctest_log#"$root"/}"
    if ! ctest --output-on-failure -j"$jobs" >"$ctest_log" 2>&1; then
        cat "$ctest_log"
        exit 1
    fi
    grep -E 'tests passed|Total Test time' "$ctest_log"
fi
