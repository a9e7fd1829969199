#!/usr/bin/env bash
# The benchmark suite: builds Scenshift for speed (Release, in build-bench/), runs
# the Google Benchmarks of the table build and the report of a 1024-object
# scenery, drives the real binary in tmux for the figures only a terminal shows,
# and prints one table: figure, measured, target, ok/over.
#
# Figures on shared machines are noisy, so the suite never fails: it exits 0
# even when a figure is over its target or could not be measured ("n/a").
#   bash bench/run.sh
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
export CI=${CI:-true}

source "$root/tests/e2e/lib_tmux.sh"
# A failed measurement ends only its own part of the suite (each runs in a
# subshell); its figures are then shown as n/a.
fail() {
    echo "bench: $1" >&2
    tmux_screen 2>/dev/null | sed 's/^/bench:   | /' >&2 || true
    exit 1
}

RESULTS="$E2E_DIR/results"
: >"$RESULTS"
record() { echo "$1 $2" >>"$RESULTS"; }
result() { awk -v k="$1" '$1 == k { v = $2 } END { print v }' "$RESULTS"; }

# A full scenery: 1024 objects of every kind.
COUNTS=200,100,60,80,80,60,40,40,364

# ---- build -----------------------------------------------------------------------

echo "bench: building Release in $build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSCENSHIFT_SANITIZE=OFF \
    -DSCENSHIFT_BENCH=ON >"$E2E_DIR/build.log" 2>&1 &&
    cmake --build "$build" -j"$(nproc)" --target scenshift scenegen scenshift_bench \
        >>"$E2E_DIR/build.log" 2>&1; }; then
    echo "bench: the build failed; no figures" >&2
    tail -n 30 "$E2E_DIR/build.log" >&2
    exit 0
fi
SCENSHIFT="$build/scenshift"
SCENEGEN="$build/scenegen"
"$SCENEGEN" "$E2E_DIR/BENCH.SC1" 7 "$COUNTS" || echo "bench: scenegen failed" >&2

# ---- Google Benchmark: table build and report ---------------------------------------

# The median of five repetitions, in milliseconds, of each benchmark.
if "$build/scenshift_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$E2E_DIR/gbench.json" --benchmark_out_format=json \
    >"$E2E_DIR/gbench.txt" 2>&1; then
    median_ms() {
        awk -v want="\"$1_median\"," '
            $1 == "\"name\":" { name = $2 }
            $1 == "\"real_time\":" && name == want { time = $2; sub(",", "", time) }
            $1 == "\"time_unit\":" && name == want {
                unit = $2; gsub("[\",]", "", unit)
                scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1
                printf "%.3f\n", time * scale; exit
            }' "$E2E_DIR/gbench.json"
    }
    record build_ms "$(median_ms BM_BuildObjectTable)"
    record report_ms "$(median_ms BM_PrintObjectReport)"
    # Read calls on the scenery file for one build: the counter per object times 1024.
    record build_reads "$(awk '
        $1 == "\"name\":" { name = $2 }
        $1 == "\"reads_per_object\":" && name == "\"BM_BuildObjectTable_median\"," {
            v = $2; sub(",", "", v); printf "%.0f\n", v * 1024; exit
        }' "$E2E_DIR/gbench.json")"
else
    echo "bench: the Google Benchmarks failed:" >&2
    tail -n 20 "$E2E_DIR/gbench.txt" >&2
fi

# ---- helpers for the real binary -------------------------------------------------

# CPU time the process has used so far, in nanoseconds: its run time from
# /proc/PID/schedstat when the kernel keeps it (nanoseconds), else utime + stime
# from /proc/PID/stat (clock ticks). The program is single-threaded.
cpu_ns() {
    local pid=$1 ticks
    if [ -r "/proc/$pid/schedstat" ]; then
        awk '{ print $1 }' "/proc/$pid/schedstat"
        return
    fi
    ticks=$(getconf CLK_TCK)
    # The fields after the command name, which is in parentheses and may hold blanks.
    sed 's/.*) //' "/proc/$pid/stat" | awk -v t="$ticks" '{ printf "%.0f\n", ($12 + $13) * 1e9 / t }'
}

# Bytes the program sends to the terminal in answer to one key: the pane's output
# is copied to a file from just before the key until it has been quiet for 0.3 s
# after the screen showed the answer (CHECK, a command, succeeds).
bytes_for_key() {
    local key=$1 tries=0 size last=-1
    shift
    local file="$E2E_DIR/pane.$RANDOM.bytes"
    : >"$file"
    tmux -L "$E2E_SOCKET" pipe-pane -o "cat >> '$file'"
    sleep 0.2
    tmux_keys "$key"
    until "$@"; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "no answer to $key"
        sleep 0.05
    done
    for ((tries = 0; tries < 100; tries++)); do
        sleep 0.3
        size=$(stat -c %s "$file")
        [ "$size" = "$last" ] && break
        last=$size
    done
    tmux -L "$E2E_SOCKET" pipe-pane
    stat -c %s "$file"
}

# Wake-ups of the process so far: the number of times it was scheduled
# (third field of /proc/PID/schedstat).
wakeups() { awk '{ print $3 }' "/proc/$1/schedstat"; }
# CPU time so far in seconds from utime + stime of /proc/PID/stat.
cpu_s() {
    sed 's/.*) //' "/proc/$1/stat" | awk -v t="$(getconf CLK_TCK)" '{ printf "%.4f\n", ($12 + $13) / t }'
}
# Records the wake-ups of PID over five idle seconds under KEY.
idle_wakeups() {
    local pid=$1 key=$2 before after
    sleep 0.5
    before=$(wakeups "$pid")
    sleep 5
    after=$(wakeups "$pid")
    record "$key" $((after - before))
}

row_starts() { [[ "$(tmux_row "$1")" == "$2"* ]]; }
selected() { [[ "$(coloured_row "$1")" == *"<HL>$2"* ]]; }

MENU_PROMPT="         Your choice"
HELP_LINE="Use [TAB] or ↑↓→← to select field, [Enter] to activate"
KEY_HELP="↑↓→←,[PgUp],[PgDn],[1]-[9]: move; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag"

# ---- start to main menu ------------------------------------------------------------

# The program is started with the base name and "5" already typed: it reads the
# name, opens and builds the 1024 objects, shows the menu, takes the 5 and ends.
# The time from the start of the process to its end, taken by a shell in the
# pane, is the start to the main menu (and a quit). Median of five runs.
# The keys are typed before the program starts: the shell in the pane puts the
# terminal in the modes the program reads keys in (so they wait unechoed, Enter
# as a carriage return) and starts the program only when they are in; otherwise
# the time would include tmux's own delay in delivering them.
if command -v tmux >/dev/null; then
    (
        trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null' EXIT
        tmux_start 80 25
        times=()
        for run in 1 2 3 4 5; do
            rm -f "$E2E_DIR/start.time" "$E2E_DIR/BENCH.REP" "$E2E_DIR/typing" "$E2E_DIR/typed"
            tmux_text "bash -c 'modes=\$(stty -g); stty -icanon -echo -icrnl; : > typing; until [ -e typed ]; do sleep 0.01; done; s=\$EPOCHREALTIME; \"\$0\"; st=\$?; e=\$EPOCHREALTIME; stty \"\$modes\"; echo \"\$s \$e \$st\" > start.tmp; mv start.tmp start.time' '$SCENSHIFT'"
            tmux_keys Enter
            tries=0
            until [ -e "$E2E_DIR/typing" ]; do
                tries=$((tries + 1))
                [ $tries -gt 200 ] && fail "the shell did not get ready for the typed-ahead keys"
                sleep 0.05
            done
            tmux_text "bench"
            tmux_keys Enter
            tmux_text "5"
            sleep 0.2
            : >"$E2E_DIR/typed"
            tries=0
            until [ -s "$E2E_DIR/start.time" ]; do
                tries=$((tries + 1))
                [ $tries -gt 200 ] && fail "the program did not end after its start"
                sleep 0.05
            done
            read -r s e st <"$E2E_DIR/start.time"
            [ "$st" = 0 ] || fail "the start-up run ended with status $st"
            head -c 30 "$E2E_DIR/BENCH.REP" | grep -q "^Input file: BENCH.SC1" ||
                fail "the start-up run did not open BENCH.SC1"
            times+=("$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.1f", (e - s) * 1000 }')")
        done
        record start_ms "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
    )

    # ---- the "too small" message ---------------------------------------------------

    (
        trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null' EXIT
        tmux_start 80 24
        tmux_run "$SCENSHIFT"
        pid=$(tmux_pid)
        tmux_wait_for "Please make the window larger"
        idle_wakeups "$pid" small_wakeups
        # Ctrl-C goes to the whole foreground group: the waiting sh of tmux_run
        # ends with the program and never prints its status line, so the end is
        # seen in /proc.
        tmux_keys C-c
        tries=0
        while kill -0 "$pid" 2>/dev/null; do
            tries=$((tries + 1))
            [ $tries -gt 200 ] && fail "the program did not end after Ctrl-C"
            sleep 0.05
        done
    )

    # ---- one session on the 1024-object file ----------------------------------------

    cp "$E2E_DIR/BENCH.SC1" "$E2E_DIR/SESSION.SC1"
    (
        trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null' EXIT
        tmux_start 80 25
        tmux_run "$SCENSHIFT"
        pid=$(tmux_pid)
        tmux_wait_row 3 "What SC1 file do you want to process"
        tmux_text "session"
        tmux_keys Enter
        tmux_wait_row 9 "$MENU_PROMPT"

        # Idle at the main menu for 5 s: wake-ups and CPU (utime + stime).
        sleep 0.5
        before=$(cpu_s "$pid")
        wake_before=$(wakeups "$pid")
        sleep 5
        after=$(cpu_s "$pid")
        record menu_wakeups $(($(wakeups "$pid") - wake_before))
        record idle_s "$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.4f", b - a }')"

        # The report of all objects and the listing of all kinds, every page.
        tmux_keys 1
        tmux_wait_for "A report on ALL objects to disk as well (Y/N)"
        tmux_text "y"
        tmux_keys Enter
        tmux_wait_row 4 "objtype (Type a 10 for all object-types)"
        tmux_text "10"
        tmux_keys Enter
        tmux_wait_row 24 "Press any key to continue"
        idle_wakeups "$pid" page_wakeups
        pages=0
        until row_starts 2 "objtype (Type a 10 for all object-types)"; do
            if row_starts 24 "Press any key to continue"; then
                shown=$(tmux_screen | md5sum)
                tmux_keys Space
                pages=$((pages + 1))
                tries=0
                while [ "$(tmux_screen | md5sum)" = "$shown" ]; do
                    tries=$((tries + 1))
                    [ $tries -gt 200 ] && fail "the listing did not go on after page $pages"
                    sleep 0.02
                done
            else
                sleep 0.02
            fi
            [ $pages -gt 200 ] && fail "the listing does not end"
        done
        tmux_text "0"
        tmux_keys Enter
        tmux_wait_row 9 "$MENU_PROMPT"

        # The two-second pause after "[Remove all Tags]".
        tmux_keys 2
        tmux_wait_row 3 "$HELP_LINE"
        wait_selected 5 "     0.0000"
        idle_wakeups "$pid" dialog_wakeups
        tmux_keys Right
        wait_selected 5 "[Tag Objects]"
        tmux_keys Right
        wait_selected 5 "[Remove all Tags]"
        tmux_keys Enter
        tmux_wait_row 3 "D O N E !"
        before=$(cpu_ns "$pid")
        wake_before=$(wakeups "$pid")
        tmux_wait_row 3 "$HELP_LINE"
        after=$(cpu_ns "$pid")
        record pause_wakeups $(($(wakeups "$pid") - wake_before))
        record pause_s "$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')"
        wait_selected 5 "[Remove all Tags]"

        # One field move: Tab from "[Remove all Tags]" to "[Quit]".
        record field_bytes "$(bytes_for_key Tab selected 6 "[Quit]")"

        # One Down in the tag browser, in the middle of the nav aids: the largest of three.
        tmux_keys Right
        wait_selected 5 "     0.0000"
        tmux_keys Right
        wait_selected 5 "[Tag Objects]"
        tmux_keys Enter
        tmux_wait_row 25 "$KEY_HELP"
        idle_wakeups "$pid" browser_wakeups
        for ((i = 0; i < 4; i++)); do tmux_keys NPage; done
        tmux_wait_row 19 "   1  45"
        largest=0
        for n in 46 47 48; do
            bytes=$(bytes_for_key Down row_starts 19 "$(printf '%4d %3d' 1 "$n")")
            [ "$bytes" -gt "$largest" ] && largest=$bytes
        done
        record down_bytes "$largest"

        # Tags on forty buildings, a move of them, and the table built again.
        tmux_text "9"
        tmux_wait_row 19 "   9   1"
        for ((i = 0; i < 40; i++)); do tmux_keys Space; done
        tmux_wait_row 18 "*  9  40"
        tmux_keys Escape
        wait_selected 5 "[Tag Objects]"
        tmux_keys Left
        wait_selected 5 "     0.0000"
        tmux_keys Left
        wait_selected 6 "[Quit]"
        tmux_keys Enter
        tmux_wait_row 9 "$MENU_PROMPT"
        tmux_keys 3
        tries=0
        until [ "$(grep -c done "$E2E_DIR/SESSION.REP")" = 40 ]; do
            tries=$((tries + 1))
            [ $tries -gt 200 ] && fail "choice 3 did not log forty moves"
            sleep 0.05
        done
        tmux_wait_row 9 "$MENU_PROMPT"

        # Peak resident memory of the whole session.
        record peak_kib "$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status")"
        tmux_keys 5
        tmux_wait_exit
    )
else
    echo "bench: tmux is not installed; the figures of the real binary are n/a" >&2
fi

# ---- one Down in the tag browser under xterm-256color, in two window sizes -------

# The mean bytes of five Downs in the middle of the nav aids, under a terminal type
# that erases in the pen's colours, in an 80 x 25 window and in a wider and taller
# one: outside the program's screen the window keeps the terminal's own blank, and
# that must cost little more than the window of the program's own size.
browser_down_mean() {
    local columns=$1 rows=$2 key=$3
    (
        trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null' EXIT
        E2E_TERM=xterm-256color
        cp "$E2E_DIR/BENCH.SC1" "$E2E_DIR/SESSION.SC1"
        tmux_start "$columns" "$rows"
        tmux_run "$SCENSHIFT"
        tmux_wait_row 3 "What SC1 file do you want to process"
        tmux_text "session"
        tmux_keys Enter
        tmux_wait_row 9 "$MENU_PROMPT"
        tmux_keys 2
        tmux_wait_row 3 "$HELP_LINE"
        wait_selected 5 "     0.0000"
        tmux_keys Right
        wait_selected 5 "[Tag Objects]"
        tmux_keys Enter
        tmux_wait_row 25 "$KEY_HELP"
        for ((i = 0; i < 4; i++)); do tmux_keys NPage; done
        tmux_wait_row 19 "   1  45"
        total=0
        for n in 46 47 48 49 50; do
            total=$((total + $(bytes_for_key Down row_starts 19 "$(printf '%4d %3d' 1 "$n")")))
        done
        record "$key" "$(awk -v t="$total" 'BEGIN { printf "%.1f", t / 5 }')"
    )
}
if command -v tmux >/dev/null; then
    browser_down_mean 80 25 down_xterm_bytes
    browser_down_mean 100 30 down_wide_bytes
fi
# The wider window's target: the 80 x 25 figure and a tenth.
wide_target=$(awk -v v="$(result down_xterm_bytes)" 'BEGIN { if (v != "") printf "%.1f", v * 1.1 }')
[ -n "$wide_target" ] || record down_wide_bytes ""

# ---- the map ---------------------------------------------------------------------

# CPU per key: the key_seconds counter of the Google Benchmarks in bench_map.cpp
# (median of five), in milliseconds.
map_key_ms() {
    [ -s "$E2E_DIR/gbench.json" ] || return 0
    awk -v want="\"$1_median\"," '
        $1 == "\"name\":" { name = $2 }
        $1 == "\"key_seconds\":" && name == want { v = $2; sub(",", "", v); printf "%.4f\n", v * 1000; exit }
    ' "$E2E_DIR/gbench.json"
}
record map_key_ms "$(map_key_ms BM_MapCursorKey)"
record map_zoom_ms "$(map_key_ms BM_MapZoom)"
record map_key_moved_ms "$(map_key_ms BM_MapCursorKeyWithAMoveTriedOut)"
record map_zoom_moved_ms "$(map_key_ms BM_MapZoomWithAMoveTriedOut)"

record map_key_large_ms "$(map_key_ms BM_MapCursorKeyAt300x100)"

# Bytes per key in tmux at a window size: a cursor key inside the map (away from
# the nearer side edge), and a pan (a key past the edge, which moves the whole map
# by a column); the largest of three each, recorded as PREFIX_cursor_bytes and
# PREFIX_pan_bytes.
map_bytes() {
    local columns=$1 rows=$2 prefix=$3
    (
        trap 'tmux -L "$E2E_SOCKET" kill-server 2>/dev/null' EXIT
        tmux_start "$columns" "$rows"
        tmux_run "$SCENSHIFT" map bench
        tmux_wait_for "/cell  tagged 0"
        # The status line's first row, wherever the window puts it.
        status_row=$(tmux_screen | grep -n "/cell  tagged" | head -1 | cut -d: -f1)
        status() { tmux_row "$status_row"; }
        status_changed() { [ "$(status)" != "$1" ]; }
        column() { tmux_cursor | awk '{ print $2 }'; }
        key=Right edge=$((columns - 1))
        if [ "$(column)" -gt $((columns / 2)) ]; then key=Left edge=1; fi
        largest=0
        for _ in 1 2 3; do
            bytes=$(bytes_for_key "$key" status_changed "$(status)")
            [ "$bytes" -gt "$largest" ] && largest=$bytes
        done
        record "${prefix}_cursor_bytes" "$largest"
        tries=0
        until [ "$(column)" = "$edge" ]; do
            before=$(status)
            tmux_keys "$key"
            wait_until "the cursor's move" status_changed "$before"
            tries=$((tries + 1))
            [ $tries -gt $columns ] && fail "the cursor does not reach the map's edge"
        done
        largest=0
        for _ in 1 2 3; do
            bytes=$(bytes_for_key "$key" status_changed "$(status)")
            [ "$bytes" -gt "$largest" ] && largest=$bytes
        done
        [ "$(column)" = "$edge" ] || fail "the map did not pan"
        record "${prefix}_pan_bytes" "$largest"
        tmux_text "q"
        tmux_wait_exit
    )
}
if command -v tmux >/dev/null; then
    map_bytes 80 25 map
    map_bytes 200 60 map_wide
fi
# ---- end of the map ---------------------------------------------------------------

# ---- a dry run on a large file ----------------------------------------------------

# The 1024-object file padded with zeros to 256 MB, all objects moved in a dry
# run: the peak resident memory of the run, as GNU time reads it from the finished
# process (its maximum resident set, KiB). The count starts with what the small
# time process held when it started the program, so it is a bound from above. A
# process started from a larger one (python) would count that one's memory too.
# The trial holds what the move changes, not a copy of the file.
if [ -x /usr/bin/time ]; then
    cp "$E2E_DIR/BENCH.SC1" "$E2E_DIR/LARGE.SC1" && truncate -s 256M "$E2E_DIR/LARGE.SC1" &&
        (cd "$E2E_DIR" && /usr/bin/time -f %M -o dry_run.kib "$SCENSHIFT" move large --north 12.5 \
            --east -3 --all --dry-run >/dev/null 2>&1) &&
        record dry_run_peak_kib "$(cat "$E2E_DIR/dry_run.kib")"
    rm -f "$E2E_DIR/LARGE.SC1"
else
    echo "bench: GNU time (/usr/bin/time) is not installed; the dry run's memory is n/a" >&2
fi

# ---- the table ---------------------------------------------------------------------

# name | key | target | unit of the measured value | "max" when the target is
# an upper bound the figure may reach (at most), else it must stay below it
rows=(
    "wake-ups while idle for 5 s at the main menu|menu_wakeups|2|count|max"
    "wake-ups while idle for 5 s in the move dialog|dialog_wakeups|2|count|max"
    "wake-ups while idle for 5 s in the tag browser|browser_wakeups|2|count|max"
    "wake-ups while idle for 5 s at a page pause|page_wakeups|2|count|max"
    "wake-ups while idle for 5 s at the \"too small\" message|small_wakeups|2|count|max"
    "CPU while idle at the main menu for 5 s (utime + stime)|idle_s|0.0005|s|below"
    "wake-ups during the two-second pause|pause_wakeups|3|count|max"
    "CPU during the two-second pause|pause_s|0.02|s|below"
    "read calls on NAME.SC1 for one table build of 1024 objects|build_reads|4|count|max"
    "table build of a 1024-object file|build_ms|0.3|ms|below"
    "report of a 1024-object file|report_ms|5|ms|below"
    "start to main menu with a 1024-object file, typed ahead|start_ms|4|ms|below"
    "bytes sent for one Down key in the tag browser (tmux)|down_bytes|260|bytes|max"
    "bytes of one Down in the tag browser, xterm-256color, 80 x 25|down_xterm_bytes|260|mean|max"
    "the same in a 100 x 30 window (80 x 25 and a tenth)|down_wide_bytes|${wide_target:-0}|mean|max"
    "bytes sent for one field move in the move dialog|field_bytes|60|bytes|max"
    "peak memory (resident) of a session on a 1024-object file|peak_kib|4096|KiB|max"
    "peak memory (resident) of a dry run of 1024 moves, file of 256 MB|dry_run_peak_kib|16384|KiB|below"
    "map: CPU per cursor key, 1024-object file|map_key_ms|1|ms|below"
    "map: CPU per zoom key, 1024-object file|map_zoom_ms|1|ms|below"
    "map: CPU per cursor key, all 1024 tagged, a move tried out|map_key_moved_ms|1|ms|below"
    "map: CPU per zoom key, all 1024 tagged, a move tried out|map_zoom_moved_ms|1|ms|below"
    "map: CPU per cursor key at 300 x 100, 1024-object file|map_key_large_ms|1|ms|below"
    "map: bytes sent for one cursor key at 80 x 25 (tmux)|map_cursor_bytes|200|bytes|max"
    "map: bytes sent for one pan by a column at 80 x 25 (tmux)|map_pan_bytes|2000|bytes|max"
    "map: bytes sent for one pan by a column at 200 x 60 (tmux)|map_wide_pan_bytes|2000|bytes|max"
)
show() {
    local value=$1 unit=$2
    case $unit in
        KiB) awk -v v="$value" 'BEGIN { printf "%.1f MiB", v / 1024 }' ;;
        bytes | count) printf "%d" "$value" ;;
        mean) printf "%.1f" "$value" ;;
        s) awk -v v="$value" 'BEGIN { printf "%.4f s", v }' ;;
        *) awk -v v="$value" -v u="$unit" 'BEGIN { printf "%.2f %s", v, u }' ;;
    esac
}
shown_target() {
    local sign="<"
    [ "$3" = max ] && sign="<="
    case $2 in
        KiB) echo "$sign $(($1 / 1024)) MiB" ;;
        bytes | count | mean) echo "$sign $1" ;;
        *) echo "$sign $1 $2" ;;
    esac
}

echo
printf '%-64s %12s %12s  %s\n' "figure" "measured" "target" "ok/over"
printf '%-64s %12s %12s  %s\n' "$(printf '%.0s-' {1..64})" "------------" "------------" "-------"
over=0
for row in "${rows[@]}"; do
    IFS='|' read -r name key target unit bound <<<"$row"
    value=$(result "$key")
    if [ -z "$value" ]; then
        verdict="n/a"
        measured="n/a"
    else
        measured=$(show "$value" "$unit")
        if awk -v v="$value" -v t="$target" -v b="$bound" 'BEGIN { exit !(b == "max" ? v <= t : v < t) }'; then
            verdict="ok"
        else
            verdict="over"
            over=$((over + 1))
        fi
    fi
    printf '%-64s %12s %12s  %s\n' "$name" "$measured" "$(shown_target "$target" "$unit" "$bound")" "$verdict"
done
echo
[ "$over" -eq 0 ] || echo "bench: $over figure(s) over target (the suite does not fail on figures)"
exit 0
