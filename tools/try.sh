#!/usr/bin/env bash
# Builds Scenshift and starts it on a scratch copy of the bundled sample scenery.
# At the prompt type: sample
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs=$(nproc)
((jobs <= 8)) || jobs=8
log="$root/build/build.log"
mkdir -p "$root/build"
# Only a progress line here; the build's own output goes to the log, shown on failure.
printf 'Building Scenshift (Release, log in %s) ...' "${log#"$root"/}"
if ! { cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DSCENSHIFT_TESTS=OFF &&
    cmake --build "$root/build" -j"$jobs" --target scenshift; } >"$log" 2>&1; then
    printf ' failed:\n' >&2
    cat "$log" >&2
    exit 1
fi
printf ' done\n'
mkdir -p "$root/scratch"
cp "$root/samples/SAMPLE.SC1" "$root/scratch/SAMPLE.SC1"
cd "$root/scratch"
echo "Scratch folder: $root/scratch (type 'sample' at the prompt)"
exec "$root/build/scenshift"
