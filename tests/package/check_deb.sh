#!/usr/bin/env bash
# Makes the Debian package in a configured and built folder (cpack -G DEB) and
# checks it without installing it: its name and version, the library
# dependencies dpkg-shlibdeps found, exactly the files it installs, Debian's own
# checker (lintian: no error and no warning), and a program that is a
# position-independent executable with full RELRO and bind-now.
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
# The C++ runtime is the system's shared one, as in every Debian package.
grep -q "\blibstdc++6\b" <<<"$depends" || fail "Depends lacks libstdc++6: $depends"
# The terminal is driven through terminfo: ncurses' terminfo library, or the whole
# ncursesw where the system has no separate one.
grep -qE "\b(libtinfo6|libncursesw6)\b" <<<"$depends" || fail "Depends lacks the terminfo library: $depends"

expected="./usr/bin/scenshift
./usr/share/bash-completion/completions/scenshift
./usr/share/doc/scenshift/changelog.gz
./usr/share/doc/scenshift/copyright
./usr/share/man/man1/scenshift.1.gz
./usr/share/scenshift/SAMPLE.SC1"
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)
[[ $got == "$expected" ]] || fail "package files:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"

# Debian's checker finds neither an error nor a warning (notes and pedantic
# remarks are shown, not failed on).
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$log" 2>&1 ||
        fail "lintian:"$'\n'"$(grep -v 'running with root privileges' "$log")"
    grep -qE '^[EW]: ' "$log" && fail "lintian reports the errors or warnings above"
else
    fail "lintian is not installed (tools/setup.sh installs it)"
fi

# The program as the package holds it: a position-independent executable (type
# DYN with the PIE flag), its relocations read-only after the start (GNU_RELRO)
# and all bound at the start (BIND_NOW), which together make full RELRO.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/bin/scenshift
if ! command -v readelf >/dev/null; then
    fail "readelf is not installed (binutils)"
else
    # Each listing read whole before it is searched (grep -q would end the pipe early).
    header=$(readelf -h "$program")
    dynamic=$(readelf -d "$program")
    segments=$(readelf -lW "$program")
    symbols=$(readelf -W --dyn-syms "$program")
    grep -qE 'Type:[[:space:]]+DYN' <<<"$header" || fail "the program is not position-independent"
    grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "the program lacks the PIE flag"
    grep -qE '\(BIND_NOW\)|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "the program is not linked with bind-now"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "the program has no RELRO segment"
    # The stack protector and _FORTIFY_SOURCE show as the C library's checking calls.
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
    grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "the program calls no fortified functions"
fi
rm -rf "$unpacked"

if ((failures)); then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "package $(basename "$deb"): all checks passed (Depends: $depends)"
