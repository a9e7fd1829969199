#!/usr/bin/env bash
# Installs what building and testing Scenshift needs, when it is missing.
# Debian package names; runs apt-get only if something is absent.
set -euo pipefail
packages=(g++ cmake make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux clang libxml2-utils librsvg2-bin)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
