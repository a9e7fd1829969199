# Helpers for driving the real binary in tmux. Source this file from a test
# script (bash), then:
#
#   tmux_start [COLUMNS ROWS]   start a pane running a plain shell (prompt "$ "),
#                               in a scratch folder $E2E_DIR, on a server of its own
#   tmux_run PROGRAM [ARG...]   type the command and Enter at the shell prompt; the
#                               program's pid is then in $E2E_PID, and when it ends
#                               its exit status is printed
#   tmux_exec PROGRAM [ARG...]  the same without the status line, the program run
#                               straight from the shell (for Ctrl-Z and fg)
#   tmux_keys KEY...            send keys by tmux name (Escape, Up, NPage, C-c, ...)
#   tmux_text TEXT              send TEXT literally
#   tmux_screen                 print the pane (25 rows, trailing blanks cut)
#   tmux_screen_colours         the same with the colour escape sequences
#   tmux_row N                  print row N (1-based) of the pane
#   tmux_cursor                 print the cursor as "ROW COLUMN" (1-based)
#   tmux_wait_for TEXT [SECS]   wait until TEXT shows in the pane (fixed string)
#   tmux_wait_row N TEXT [SECS] wait until row N starts with TEXT
#   tmux_keys_handled KEY...    send keys by tmux name and wait until the program of
#                               the last tmux_run has handled them all and waits again
#   tmux_wait_exit [SECS]       wait until the program of the last tmux_run has
#                               ended; its exit status is then in $E2E_STATUS
#   tmux_pid                    print the pid of the program started by tmux_run
#   tmux_format FORMAT          print a tmux format of the pane (#{cursor_flag} ...)
#   tmux_resize COLUMNS ROWS    resize the window
#   fail MESSAGE                report a failed check (with the pane) and stop
#   pass MESSAGE                report a passed check
#
#   e2e_programs SCENSHIFT SCENEGEN
#                               the script's two arguments, the program and the
#                               sample generator: checked, and set as $SCENSHIFT
#                               and $SCENEGEN
#
# E2E_TERM (default tmux-256color) is the terminal type the pane's shell gets.
# Every wait polls with a bounded number of tries, so a hang fails the test
# instead of blocking the run. The server is killed when the script exits.

E2E_SOCKET_BASE="scenshift-e2e-$$-${RANDOM}"
E2E_STARTS=0
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/scenshift-e2e.XXXXXX")
E2E_TERM=${E2E_TERM:-tmux-256color}
E2E_RUNS=0
E2E_STATUS=

e2e_cleanup() {
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    # tmux leaves its socket files behind after kill-server.
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET_BASE"-*
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

tmux_start() {
    local columns=${1:-80} rows=${2:-25}
    # A server that is still shutting down refuses new clients on its socket:
    # every start gets a socket of its own.
    _tmux kill-server 2>/dev/null || true
    E2E_STARTS=$((E2E_STARTS + 1))
    E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_STARTS"
    # No user configuration; the locale and TERM are fixed so the run does not
    # depend on the machine's settings. A stable prompt shows when a command ended.
    _tmux -f /dev/null -u new-session -d -x "$columns" -y "$rows" -c "$E2E_DIR" \
        env -i PATH="$PATH" HOME="$E2E_DIR" TERM="$E2E_TERM" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i
    _tmux set-option -s escape-time 0 >/dev/null
    _tmux set-window-option -g window-size manual >/dev/null 2>&1 || true
    tmux_wait_for '$' 10 >/dev/null
}

tmux_run() {
    E2E_RUNS=$((E2E_RUNS + 1))
    E2E_PID=
    rm -f "$E2E_DIR/pid"
    local command
    command=$(printf '%q ' "$@")
    # A small sh waits for the program and prints its status (128 + n after
    # signal n); it runs as a plain command, not in the interactive shell, which
    # would skip the rest of a command line after a SIGINT. The status line is
    # quoted apart so the typed command never matches it.
    _tmux send-keys -l -- "sh -c 'echo \$\$ > \"$E2E_DIR/pid\"; \"\$0\" \"\$@\"; echo \"EXIT$E2E_RUNS\"\"=\$?\"' $command"
    _tmux send-keys Enter
    local tries=0 wrapper
    while [ -z "$E2E_PID" ]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "command did not start: $command"
        sleep 0.05
        [ -s "$E2E_DIR/pid" ] || continue
        # A program that ends at once is over before its pid can be read.
        tmux_screen | grep -qF "EXIT$E2E_RUNS=" && break
        wrapper=$(cat "$E2E_DIR/pid")
        E2E_PID=$(cat "/proc/$wrapper/task/$wrapper/children" 2>/dev/null || pgrep -P "$wrapper" || true)
        E2E_PID=${E2E_PID%% *}
    done
}

# Like tmux_run, but the shell runs the program itself, as a user would, with
# no status line: for job control (Ctrl-Z, fg), where a waiting wrapper would be
# stopped first and the shell would write its "Stopped" onto the program's screen.
tmux_exec() {
    E2E_PID=
    rm -f "$E2E_DIR/pid"
    local command
    command=$(printf '%q ' "$@")
    _tmux send-keys -l -- "sh -c 'echo \$\$ > \"$E2E_DIR/pid\"; exec \"\$0\" \"\$@\"' $command"
    _tmux send-keys Enter
    local tries=0
    until [ -s "$E2E_DIR/pid" ]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "command did not start: $command"
        sleep 0.05
    done
    E2E_PID=$(cat "$E2E_DIR/pid")
}

tmux_pid() { echo "$E2E_PID"; }
tmux_keys() { _tmux send-keys "$@"; }
tmux_text() { _tmux send-keys -l -- "$1"; }
tmux_screen() { _tmux capture-pane -p; }
tmux_screen_colours() { _tmux capture-pane -p -e; }
tmux_row() { tmux_screen | sed -n "${1}p"; }
tmux_cursor() { _tmux display-message -p '#{e|+:#{cursor_y},1} #{e|+:#{cursor_x},1}'; }
tmux_format() { _tmux display-message -p "$1"; }
tmux_resize() { _tmux resize-window -x "$1" -y "$2"; }

tmux_wait_for() {
    local text=$1 seconds=${2:-10} tries=0
    local limit=$((seconds * 20))
    until tmux_screen | grep -qF -- "$text"; do
        tries=$((tries + 1))
        [ $tries -gt $limit ] && fail "\"$text\" did not show within ${seconds}s"
        sleep 0.05
    done
}

tmux_wait_row() {
    local row=$1 text=$2 seconds=${3:-10} tries=0
    local limit=$((seconds * 20))
    until [[ "$(tmux_row "$row")" == "$text"* ]]; do
        tries=$((tries + 1))
        [ $tries -gt $limit ] && fail "row $row did not start with \"$text\" within ${seconds}s"
        sleep 0.05
    done
}

tmux_wait_exit() {
    local seconds=${1:-10}
    tmux_wait_for "EXIT$E2E_RUNS=" "$seconds"
    E2E_STATUS=$(tmux_screen | grep -o "EXIT$E2E_RUNS=[0-9]*" | tail -1 | cut -d= -f2)
}

fail() {
    echo "FAIL: $1" >&2
    echo "---- pane ----" >&2
    tmux_screen >&2 2>/dev/null || true
    echo "--------------" >&2
    exit 1
}

pass() { echo "ok: $1"; }

# ---- the program's screen ---------------------------------------------------------

# Row N with its colours, the highlight (black on white) marked as "<HL>".
coloured_row() {
    tmux_screen_colours | sed -n "${1}p" |
        sed -e $'s/\e\\[30m\e\\[47m/<HL>/g' -e $'s/\e\\[30;47m/<HL>/g' -e $'s/\e\\[[0-9;]*m//g'
}

# Waits until the program shows TEXT highlighted on row N: the selected field.
wait_selected() {
    local row=$1 text=$2 tries=0
    until [[ "$(coloured_row "$row")" == *"<HL>$text"* ]]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "\"$text\" was not selected on row $row"
        sleep 0.05
    done
}

# The time limit of every positive wait, in seconds (E2E_TIMEOUT; generous, since a
# wait that succeeds ends at once and a loaded machine can take seconds over an fsync),
# and how long a check that something does NOT happen watches for it (E2E_QUIET, in
# seconds).
E2E_TIMEOUT=${E2E_TIMEOUT:-30}
E2E_QUIET=${E2E_QUIET:-0.3}

# Waits until COMMAND... succeeds, for at most E2E_TIMEOUT seconds; WHAT names it
# in the failure. COMMAND is run again at every try, but its arguments are
# expanded once, at the call: a value that must be read anew each time (a count in
# a file, a row of the pane) is read inside COMMAND, a function, never passed in as
# "$(...)", which would compare the first reading for ever.
wait_until() {
    local what=$1 tries=0
    shift
    until "$@"; do
        tries=$((tries + 1))
        [ $tries -gt $((E2E_TIMEOUT * 20)) ] && fail "$what did not happen within ${E2E_TIMEOUT}s"
        sleep 0.05
    done
}

# The program of the last tmux_run: how often it has gone to sleep so far (it
# sleeps at every wait: for a key, for a deadline, for the terminal to take its
# output), and its state ("S" while it sleeps, "R" while it runs or is ready to,
# on a loaded machine perhaps for a long time).
_program_sleeps() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$E2E_PID/status"; }
_program_state() { sed 's/.*) //' "/proc/$E2E_PID/stat" | cut -d' ' -f1; }
# One look at the program and the pane: its sleeps, the pane's cells and cursor,
# when it sleeps; else nothing, and a failure.
_settled_look() {
    [ "$(_program_state)" = S ] || return 1
    _program_sleeps
    tmux_screen_colours
    tmux_cursor
}

# Sends the keys and waits until the program has handled them all: it has woken
# since (it has slept again), and two looks a moment apart find it asleep with no
# sleep and no cell of the pane changed in between. tmux hands a pane its keys and
# takes its output at every turn of its loop, and it answered both looks: the
# program has had every key, and sleeps for want of another, and the pane shows
# all it sent. A screen that looks the same a moment after the keys is no sign:
# the program may not have run yet.
tmux_keys_handled() {
    local asleep before="" now tries=0
    asleep=$(_program_sleeps)
    tmux_keys "$@"
    while :; do
        tries=$((tries + 1))
        [ $tries -gt $((E2E_TIMEOUT * 10)) ] && fail "the program did not handle the keys $* within ${E2E_TIMEOUT}s"
        sleep 0.1
        now=$(_settled_look) || { before=; continue; }
        [ "$(head -1 <<<"$now")" -gt "$asleep" ] || { before=; continue; }
        [ -n "$before" ] && [ "$now" = "$before" ] && return
        before=$now
    done
}

# After the program has ended: the pane's terminal is back in line mode with echo
# and signals, the cursor visible and the normal screen shown. When the bytes the
# program sent were kept in $E2E_DIR/out.bytes, the last cursor sequence must not hide it.
E2E_CHECKS=0
check_terminal_sane() {
    local what=$1
    E2E_CHECKS=$((E2E_CHECKS + 1))
    rm -f "$E2E_DIR/stty.txt"
    # The shell's echo comes through the pane after every byte the program sent,
    # which the pane may still be taking when stty has answered (a program ended
    # only a moment ago): once the echo shows, the modes are those it left. The
    # typed line shows the mark with quotes in it, the echo without.
    tmux_text "stty -a > stty.tmp; mv stty.tmp stty.txt; echo SANE$E2E_CHECKS''CHECK"
    tmux_keys Enter
    wait_until "$what: stty's answer" test -s "$E2E_DIR/stty.txt"
    tmux_wait_for "SANE${E2E_CHECKS}CHECK" "$E2E_TIMEOUT"
    grep -qE '(^| )icanon( |;|$)' "$E2E_DIR/stty.txt" || fail "$what: icanon is off"
    grep -qE '(^| )echo( |;|$)' "$E2E_DIR/stty.txt" || fail "$what: echo is off"
    grep -qE '(^| )isig( |;|$)' "$E2E_DIR/stty.txt" || fail "$what: isig is off"
    [ "$(tmux_format '#{cursor_flag}')" = 1 ] || fail "$what: the cursor is hidden"
    [ "$(tmux_format '#{alternate_on}')" = 0 ] || fail "$what: still on the alternate screen"
    [ "$(tmux_format '#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}')" = 000 ] ||
        fail "$what: the mouse reports are still on"
    if [ -f "$E2E_DIR/out.bytes" ]; then
        local last
        last=$(grep -ao $'\e\\[?25[hl]' "$E2E_DIR/out.bytes" | tail -1 || true)
        [ "$last" != $'\e[?25l' ] || fail "$what: the last cursor sequence sent hides it"
    fi
}

e2e_programs() {
    [ $# -eq 2 ] || { echo "usage: $0 SCENSHIFT_BINARY SCENEGEN_BINARY" >&2; exit 2; }
    SCENSHIFT=$(realpath "$1")
    SCENEGEN=$(realpath "$2")
    export CI=${CI:-true}
    command -v tmux >/dev/null || fail "tmux is not installed"
    [ -x "$SCENSHIFT" ] || fail "no program at $SCENSHIFT"
    [ -x "$SCENEGEN" ] || fail "no sample generator at $SCENEGEN"
}

# ---- fields of a scenery file -----------------------------------------------------

# Little-endian unsigned fields of FILE at OFFSET, and adding to one with wrap-around.
u8() { od -An -t u1 -j "$2" -N 1 "$1" | tr -d ' '; }
u16() { od -An -t u2 --endian=little -j "$2" -N 2 "$1" | tr -d ' '; }
u32() { od -An -t u4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '; }
# put FILE OFFSET WIDTH VALUE: writes the low WIDTH bytes of VALUE in place.
put() {
    local file=$1 offset=$2 width=$3 value=$4 bytes="" i
    for ((i = 0; i < width; i++)); do bytes+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255))); done
    printf "$bytes" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
# add FILE OFFSET WIDTH AMOUNT: adds to a 2- or 4-byte field, wrapping in its width.
add() {
    local file=$1 offset=$2 width=$3 amount=$4 old mask
    if [ "$width" = 2 ]; then old=$(u16 "$file" "$offset"); mask=65535
    else old=$(u32 "$file" "$offset"); mask=4294967295; fi
    put "$file" "$offset" "$width" $(((old + amount) & mask))
}
