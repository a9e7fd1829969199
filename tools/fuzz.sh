#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them, one after the other, each on a
# copy of its seed corpus. Fails when a target traps (a checked property does not
# hold), crashes or a sanitizer reports; the input that did it is kept in
# build-fuzz/artifacts/TARGET/. Each target's libFuzzer log goes to
# build-fuzz/TARGET.log; one summary line per target is printed, the log only
# when the target fails.
#   bash tools/fuzz.sh [SECONDS] [TARGET...] [libFuzzer options...]
# SECONDS (default 60) is shared out among the targets run: all of them, or those named.
set -euo pipefail

# Every target and its seed corpus folder under fuzz/; a new target is one more line.
all_targets=(
    "fuzz_scenery corpus"
    "fuzz_keys corpus_keys"
    "fuzz_corrections corpus_corrections"
    "fuzz_line_input corpus_line_input"
    "fuzz_commands corpus_commands"
)

seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

chosen=()
options=()
for arg in "$@"; do
    case "$arg" in
        -*) options+=("$arg") ;;
        *) chosen+=("$arg") ;;
    esac
done
corpus_of() {
    local entry
    for entry in "${all_targets[@]}"; do
        if [ "${entry%% *}" = "$1" ]; then echo "${entry#* }"; return 0; fi
    done
    return 1
}
if [ ${#chosen[@]} -eq 0 ]; then
    for entry in "${all_targets[@]}"; do chosen+=("${entry%% *}"); done
fi
for target in "${chosen[@]}"; do
    corpus_of "$target" >/dev/null || { echo "fuzz.sh: no fuzz target $target" >&2; exit 2; }
done
share=$(( seconds / ${#chosen[@]} ))
[ "$share" -ge 1 ] || share=1

CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCENSHIFT_FUZZ=ON -DSCENSHIFT_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "${chosen[@]}" >/dev/null

# The fuzzer adds what it finds to its corpus folder; the kept corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in "${chosen[@]}"; do
    corpus="$work/$target"
    cp -r "$root/fuzz/$(corpus_of "$target")" "$corpus"
    artifacts="$build/artifacts/$target"
    log="$build/$target.log"
    mkdir -p "$artifacts"
    status=0
    "$build/$target" -max_total_time="$share" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" ${options[@]+"${options[@]}"} \
        "$corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    if [ "$status" -eq 0 ]; then
        echo "$target: ${runs:-?} runs in ${share} s, cov: ${cov:-?} ft: ${ft:-?}"
    else
        cat "$log" >&2
        echo "$target failed (status $status); the input is in $artifacts/" >&2
        echo "reproduce: $build/$target $artifacts/<file>" >&2
        failed=1
    fi
done
exit "$failed"
