#!/usr/bin/env bash
# Builds Scenshift and starts it on a scratch copy of the bundled sample scenery.
# At the prompt type: sample
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DSCENSHIFT_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target scenshift >/dev/null
mkdir -p "$root/scratch"
cp "$root/samples/SAMPLE.SC1" "$root/scratch/SAMPLE.SC1"
cd "$root/scratch"
echo "Scratch folder: $root/scratch (type 'sample' at the prompt)"
exec "$root/build/scenshift"
