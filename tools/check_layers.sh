#!/usr/bin/env bash
# Checks that every file of a layer includes only its own layer's headers and those
# of the layers below it, as the build links them. Prints each wrong-way include
# and exits 1 when there is one.
#   bash tools/check_layers.sh SRC_DIR LAYER:BELOW,BELOW... ...
# (the build runs it with the layers of CMakeLists.txt; "cli:map,menu,..." says
# that src/cli/ may include from src/map/, src/menu/ and so on).
set -uo pipefail
src=$1
shift
declare -A below
for entry in "$@"; do
    below[${entry%%:*}]=",${entry#*:},"
done
status=0
for layer in "${!below[@]}"; do
    for file in "$src/$layer"/*.h "$src/$layer"/*.cpp; do
        [[ -e $file ]] || continue
        while IFS=: read -r line include; do
            folder=${include%%/*}
            [[ $folder == "$layer" || -z ${below[$folder]+x} ]] && continue
            if [[ ${below[$layer]} != *",$folder,"* ]]; then
                echo "${file#"$src"/}:$line: includes $include, from $folder, which is not below $layer"
                status=1
            fi
        done < <(grep -noE '^#include "[a-z_]+/[^"]+"' "$file" | sed -E 's/:#include "/:/; s/"$//')
    done
done
exit $status
