#!/usr/bin/env bash
# Format and lint checks, printing what they find:
#   clang-format --dry-run --Werror over the C++ files of src, tests, tools, bench, fuzz;
#   clang-tidy (the checks of .clang-tidy) over src/, with the compile commands of a
#   build configured in build-lint/ (CMAKE_EXPORT_COMPILE_COMMANDS=ON).
# Exits 1 when either finds something. At the end, the clang-tidy findings by check.
#   bash tools/lint.sh [format|tidy]     (default: both)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
what=${1:-all}
jobs=$(nproc)
((jobs <= 8)) || jobs=8

tool() {
    local name
    for name in "$1" "$1-14" "$1-15" "$1-16"; do
        command -v "$name" >/dev/null && { echo "$name"; return; }
    done
    echo "lint: $1 is missing (apt-get install $1)" >&2
    exit 1
}

status=0
if [[ $what == all || $what == format ]]; then
    format=$(tool clang-format)
    mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
        'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
    echo "clang-format: ${#files[@]} files"
    out=$("$format" --dry-run --Werror "${files[@]}" 2>&1)
    if [[ -n $out ]]; then
        echo "$out"
        echo "clang-format: $(grep -c 'error:' <<<"$out") places in" \
            "$(grep 'error:' <<<"$out" | cut -d: -f1 | sort -u | wc -l) files differ from .clang-format"
        status=1
    else
        echo "clang-format: every file follows .clang-format"
    fi
fi

if [[ $what == all || $what == tidy ]]; then
    tidy=$(tool clang-tidy)
    build=$root/build-lint
    log=$build/configure.log
    mkdir -p "$build"
    # The compile commands only; the generated header is made by the configure step.
    if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DSCENSHIFT_TESTS=OFF >"$log" 2>&1; then
        cat "$log"
        echo "lint: cmake could not configure $build"
        exit 1
    fi
    # clang-tidy reads a .clang-tidy it cannot parse as no configuration at all,
    # and still ends with status 0: the check would find nothing.
    config_error=$("$tidy" --dump-config 2>&1 >/dev/null)
    if [[ -n $config_error ]]; then
        echo "$config_error"
        echo "lint: clang-tidy cannot read .clang-tidy"
        exit 1
    fi
    mapfile -t sources < <(git ls-files -- 'src/*.cpp')
    echo "clang-tidy: ${#sources[@]} files of src/"
    findings=$build/clang-tidy.txt
    printf '%s\n' "${sources[@]}" |
        xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet >"$findings" 2>/dev/null
    grep -E ': (warning|error): ' "$findings" >/dev/null && cat "$findings"
    # One finding per place: a header's finding shows once for every file that includes it.
    count=$(grep -E '^/.*: (warning|error): .*\[[a-z0-9.,-]+\]$' "$findings" | sort -u | wc -l)
    if ((count > 0)); then
        echo "clang-tidy: $count findings, by check:"
        grep -E '^/.*: (warning|error): .*\[[a-z0-9.,-]+\]$' "$findings" | sort -u |
            sed -E 's/.*\[([a-z0-9.,-]+)\]$/\1/' | sort | uniq -c | sort -rn
        status=1
    else
        echo "clang-tidy: no findings"
    fi
fi
exit "$status"
