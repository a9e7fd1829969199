#!/usr/bin/env bash
# cmake --install into a scratch prefix: exactly the program, its manual page,
# the bash completion, the sample scenery, the copyright and the changelog, each
# where a Debian system looks for it, and each one working from there.
#   bash test_install.sh CMAKE BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
cmake=${1:?usage: test_install.sh CMAKE BUILD_DIR SOURCE_DIR VERSION}
build=${2:?} source=${3:?} version=${4:?}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
    { cat "$prefix.log"; rm -f "$prefix.log"; echo "FAIL: cmake --install"; exit 1; }
rm -f "$prefix.log"

# Nothing else: no developer tools, libraries or headers.
expected="bin/scenshift
share/bash-completion/completions/scenshift
share/doc/scenshift/changelog.gz
share/doc/scenshift/copyright
share/man/man1/scenshift.1.gz
share/scenshift/SAMPLE.SC1"
got=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[[ $got == "$expected" ]] || fail "installed files:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"

[[ -x $prefix/bin/scenshift ]] || fail "bin/scenshift is not executable"
out=$("$prefix/bin/scenshift" --version) || fail "scenshift --version exits with $?"
[[ $out == "scenshift $version" ]] || fail "scenshift --version says '$out'"

page=$prefix/share/man/man1/scenshift.1.gz
source_text=$(gzip -dc "$page") || fail "the manual page is not gzip-compressed"
grep -q '^\.TH SCENSHIFT 1 .*"scenshift '"$version"'"' <<<"$source_text" ||
    fail "the manual page's title line does not name version $version"
grep -q '@[A-Z_]*@' <<<"$source_text" && fail "the manual page holds an unfilled @VARIABLE@"
# The changelog's entry is this version's, in Debian's format.
changelog=$(gzip -dc "$prefix/share/doc/scenshift/changelog.gz") ||
    fail "the changelog is not gzip-compressed"
[[ $(head -1 <<<"$changelog") == "scenshift ($version) unstable; urgency=medium" ]] ||
    fail "the changelog starts: $(head -1 <<<"$changelog")"
grep -q '@[A-Z_]*@' <<<"$changelog" && fail "the changelog holds an unfilled @VARIABLE@"
head -1 "$prefix/share/doc/scenshift/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
if command -v man >/dev/null; then
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null) || fail "man -l cannot show the page"
    for section in NAME SYNOPSIS DESCRIPTION COMMANDS FILES "EXIT STATUS" ENVIRONMENT EXAMPLES; do
        grep -qx "$section" <<<"$text" || fail "the manual page has no section $section"
    done
fi

(
    # shellcheck source=/dev/null
    source "$prefix/share/bash-completion/completions/scenshift" &&
        [[ $(complete -p scenshift) == "complete -F _scenshift scenshift" ]]
) || fail "the installed completion does not register scenshift"

cmp -s "$prefix/share/scenshift/SAMPLE.SC1" "$source/samples/SAMPLE.SC1" ||
    fail "the installed sample differs from samples/SAMPLE.SC1"
# The installed sample opens: the listing of its objects from a copy.
work=$(mktemp -d)
cp "$prefix/share/scenshift/SAMPLE.SC1" "$work/"
(cd "$work" && "$prefix/bin/scenshift" list sample --format csv >/dev/null) ||
    fail "scenshift list cannot read the installed sample"
rm -rf "$work"

if ((failures)); then
    echo "$failures install check(s) failed"
    exit 1
fi
echo "install into a prefix: all checks passed"
