#!/usr/bin/env bash
# Builds the scenery fuzz target with clang and runs it for SECONDS (default 60)
# on a copy of the seed corpus in fuzz/corpus/. Fails when the target crashes,
# a sanitizer reports, or a moved file differs outside the moved coordinate
# fields; the input that did it is kept in build-fuzz/artifacts/.
#   bash tools/fuzz.sh [SECONDS] [extra libFuzzer options...]
set -euo pipefail
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCENSHIFT_FUZZ=ON -DSCENSHIFT_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_scenery

# The fuzzer adds what it finds to its corpus folder; the kept corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus" "$work/corpus"
mkdir -p "$build/artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
"$build/fuzz_scenery" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@" "$work/corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "fuzz_scenery failed (status $status); the input is in $build/artifacts/" >&2
    echo "reproduce: $build/fuzz_scenery $build/artifacts/<file>" >&2
fi
exit "$status"
