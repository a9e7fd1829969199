#!/usr/bin/env bash
# Makes the Debian package in a configured and built folder (cpack -G DEB) and
# checks it without installing it: its name and version, the library
# dependencies dpkg-shlibdeps found, and exactly the files it installs.
#   bash check_deb.sh BUILD_DIR VERSION
set -uo pipefail
build=${1:?usage: check_deb.sh BUILD_DIR VERSION}
version=${2:?usage: check_deb.sh BUILD_DIR VERSION}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$build" && rm -f scenshift_*.deb && cpack -G DEB) >"$log" 2>&1 ||
    { cat "$log"; echo "FAIL: cpack -G DEB"; exit 1; }
deb=$(ls "$build"/scenshift_"$version"_*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || { cat "$log"; echo "FAIL: no scenshift_${version}_*.deb in $build"; exit 1; }

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }

[[ $(field Package) == scenshift ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
grep -q "\blibc6\b" <<<"$depends" || fail "Depends lacks libc6: $depends"
# The C++ runtime is linked into the program (SCENSHIFT_STATIC_CXX_RUNTIME).
! grep -q "\blibstdc++6\b" <<<"$depends" || fail "Depends names libstdc++6: $depends"
# The terminal is driven through terminfo: ncurses' terminfo library, or the whole
# ncursesw where the system has no separate one.
grep -qE "\b(libtinfo6|libncursesw6)\b" <<<"$depends" || fail "Depends lacks the terminfo library: $depends"

expected="./usr/bin/scenshift
./usr/share/bash-completion/completions/scenshift
./usr/share/man/man1/scenshift.1
./usr/share/scenshift/SAMPLE.SC1"
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)
[[ $got == "$expected" ]] || fail "package files:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"

if ((failures)); then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "package $(basename "$deb"): all checks passed (Depends: $depends)"
