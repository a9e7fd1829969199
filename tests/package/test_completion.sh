#!/usr/bin/env bash
# The bash completion of scenshift, sourced into this shell and asked for the
# completions of a table of command lines (the cursor at the end of each) in a
# scratch folder of scenery files of every case.
#   bash test_completion.sh COMPLETION_FILE
set -uo pipefail
completion=${1:?usage: test_completion.sh COMPLETION_FILE}
completion=$(cd "$(dirname "$completion")" && pwd)/$(basename "$completion")

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: cannot source $completion"; exit 1; }
registered=$(complete -p scenshift 2>/dev/null)
[[ $registered == "complete -F _scenshift scenshift" ]] ||
    { echo "FAIL: not registered with complete -F: '$registered'"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch ABC.SC1 abd.sc1 Abe.Sc1 "two words.SC1" OTHER.TXT SC1 notes.sc1.txt PLOT.SVG
mkdir FOLDER.SC1

# The words as bash splits the line for a completion function ("=" a word of its
# own), the last one the word being completed.
complete_line() {
    local line=$1
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _scenshift
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' ' -
}

failures=0
check() {
    local line=$1 expected=$2 got
    got=$(complete_line "$line")
    if [[ $got == "$expected" ]]; then
        echo "ok:   '$line' -> $got"
    else
        echo "FAIL: '$line'"
        echo "      expected: $expected"
        echo "      got:      $got"
        failures=$((failures + 1))
    fi
}

names='ABC Abe abd two\ words'
# line                                        expected completions, sorted
check 'scenshift '                            'diff list map move plot report'
check 'scenshift p'                           'plot'
check 'scenshift --'                          '--help --version'
check 'scenshift bogus '                      ''
check 'scenshift report '                     "$names"
check 'scenshift report a'                    'ABC Abe abd'
check 'scenshift list AB'                     'ABC Abe abd'
check 'scenshift list abc'                    'ABC'
check 'scenshift list t'                      'two\ words'
check 'scenshift list x'                      ''
check 'scenshift report abc '                 '--help'
check 'scenshift report -'                    '--help'
check 'scenshift list abc --'                 '--format --help --kind'
check 'scenshift list abc '                   '--format --help --kind'
check 'scenshift list abc --format '          'csv json text'
check 'scenshift list abc --format j'         'json'
check 'scenshift list abc --format='          'csv json text'
check 'scenshift list abc --format=c'         'csv'
check 'scenshift list --format csv '          "$names"
check 'scenshift list --format=csv '          "$names"
check 'scenshift list --kind 9 a'             'ABC Abe abd'
check 'scenshift list abc --kind '            '1 2 3 4 5 6 7 8 9'
check 'scenshift move abc --'                 '--all --dry-run --east --help --kind --north --object --rect'
check 'scenshift move abc --d'                '--dry-run'
check 'scenshift move --north 12.5 --east -3 ' "$names"
check 'scenshift move abc --north '           ''
check 'scenshift move abc --object '          ''
check 'scenshift move abc --rect '            ''
check 'scenshift plot abc --'                 '--all --east --help --kind --north --object --out --rect'
check 'scenshift plot abc --out P'            'PLOT.SVG'
check 'scenshift map abc --'                  '--east --help --north'
check 'scenshift list abc --out '             ''
check 'scenshift diff '                       "$names"
check 'scenshift diff abc '                   '--against --format --help'
check 'scenshift diff abc --format '          'csv json text'
check 'scenshift diff abc --format=j'         'json'
check 'scenshift diff abc --against P'        'PLOT.SVG'
check 'scenshift diff --against OTHER.TXT '   "$names"
check 'scenshift diff --against=OTHER.TXT a'  'ABC Abe abd'
check 'scenshift diff abc --against OTHER.TXT ' '--against --format --help'
check 'scenshift list abc --against '         ''
check 'scenshift plot abc --against '         ''
check 'scenshift move -- '                    "$names"
check 'scenshift move -- abc '                ''

if ((failures)); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "all completion cases passed"
