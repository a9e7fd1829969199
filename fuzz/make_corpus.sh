#!/usr/bin/env bash
# Writes the seed corpus of the scenery fuzz target into fuzz/corpus/: sceneries
# from the sample generator with several seeds and object counts, and copies of
# them cut short or with header words and record lengths overwritten.
#   bash fuzz/make_corpus.sh PATH/TO/scenegen
# The first eight bytes of a file are the fuzz target's north and east
# corrections (the file length word and header bytes the program never reads).
set -euo pipefail
scenegen=${1:?usage: make_corpus.sh PATH/TO/scenegen}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/fuzz/corpus"
rm -rf "$out"
mkdir -p "$out"

gen() {  # gen NAME SEED COUNTS
    "$scenegen" "$out/$1" "$2" "$3"
}

# patch FILE OFFSET HEXBYTES: overwrites bytes in place.
patch() {
    local file=$1 offset=$2 hex=$3 bytes=""
    while [ -n "$hex" ]; do
        bytes+="\\x${hex:0:2}"
        hex=${hex:2}
    done
    printf "$bytes" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# cut FROM TO LENGTH: the first LENGTH bytes of FROM.
cut_to() {
    head -c "$3" "$out/$1" >"$out/$2"
}

derive() {  # derive FROM TO: a copy to be patched
    cp "$out/$1" "$out/$2"
}

gen empty 1 0,0,0,0,0,0,0,0,0
gen one-of-each 1 1,1,1,1,1,1,1,1,1
gen sample-1991 1991 12,6,3,4,5,3,2,2,8
gen seed-2 2 3,2,1,1,1,2,1,1,3
gen seed-3 3 6,0,0,0,0,0,0,0,0
gen seed-4 4 0,2,2,2,2,0,0,0,0
gen runways 5 0,0,0,0,0,6,0,0,0
gen buildings 6 0,0,0,0,0,0,0,0,12
gen mountains-gates 7 0,0,0,0,0,0,3,3,0
gen navaids 8 16,0,0,0,0,0,0,0,0
gen mixed-9 9 2,1,0,3,0,1,1,0,2

# Corrections in bytes 0..7 (north, east; little-endian 16.16).
derive one-of-each corr-12.5-minus-3
patch "$out/corr-12.5-minus-3" 0 00800c000000fdff
derive sample-1991 corr-extremes
patch "$out/corr-extremes" 0 ffffff7f00000080
derive seed-2 corr-half-units
patch "$out/corr-half-units" 0 0080ffff00800000
derive runways corr-wrap-words
patch "$out/corr-wrap-words" 0 0000ff7f00000180

# Cut short: inside the header, inside a record, just before the last field.
cut_to sample-1991 cut-header 20
cut_to one-of-each cut-first-record 40
cut_to sample-1991 cut-half 600
cut_to buildings cut-last-field $(( $(stat -c %s "$out/buildings") - 4 ))
cut_to runways cut-runway 100

# Chains that revisit records: a length of 0, and a length leading back.
derive seed-3 loop-zero-length
patch "$out/loop-zero-length" 27 0000
derive seed-3 loop-backwards
patch "$out/loop-backwards" 47 ecff

# Every section starts at the same record; a start beyond the end; a record at 0.
derive one-of-each same-start
patch "$out/same-start" 8 1a001a001a001a001a001a001a001a001a00
derive one-of-each start-past-end
patch "$out/start-past-end" 8 ffff00800010
derive seed-2 record-at-zero
patch "$out/record-at-zero" 0 3e1400
patch "$out/record-at-zero" 8 0000

# Records that overlap: lengths shorter than the fields they hold.
derive seed-4 overlapping
patch "$out/overlapping" 27 0500
derive navaids overlapping-navaids
patch "$out/overlapping-navaids" 27 0300
patch "$out/overlapping-navaids" 30 0300

# Next to nothing.
: >"$out/zero-bytes"
printf '>' >"$out/one-marker"
