#!/usr/bin/env bash
# Installs what building and testing Scenshift needs, when it is missing.
# Debian package names; runs apt-get only if something is absent.
set -euo pipefail
# Needed to build and test.
# groff-base and man-db read the manual page in its tests; dpkg-dev (dpkg-shlibdeps)
# and file find the library dependencies of the Debian package; python3-pyte is the
# second terminal emulator the program's bytes are replayed into, ncurses-term has
# the terminal types it is tried under (xterm-direct among them); tools/lint.sh runs
# clang-format and clang-tidy; lintian checks the Debian package, and binutils'
# readelf the hardening of the program in it; GNU time measures the peak memory of
# one run in the benchmark suite.
required=(g++ cmake make python3 libncurses-dev libcli11-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev tmux
          clang libclang-rt-14-dev libxml2-utils groff-base man-db dpkg-dev file clang-format
          clang-tidy python3-pyte ncurses-term lintian binutils time)
# Only used where present: rsvg-convert draws a plot to PNG in one end-to-end check.
optional=(librsvg2-bin)

missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
updated=false
install() {
    $updated || { "${sudo_cmd[@]}" apt-get update -qq && updated=true; }
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$@"
}

mapfile -t need < <(missing "${required[@]}")
if ((${#need[@]})); then
    echo "Installing: ${need[*]}"
    install "${need[@]}"
fi
mapfile -t want < <(missing "${optional[@]}")
if ((${#want[@]})); then
    echo "Installing (optional): ${want[*]}"
    install "${want[@]}" || echo "setup: could not install ${want[*]}; the checks that use it are skipped"
fi
