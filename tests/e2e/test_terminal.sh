#!/usr/bin/env bash
# The real binary in a real terminal (tmux at 80 x 25): the command line, the
# start-up screen, keys as the program receives them, signals and the terminal
# state they leave, Ctrl-Z, a hang-up, and windows of the wrong size.
#   bash test_terminal.sh SCENSHIFT_BINARY SCENEGEN_BINARY
set -euo pipefail

source "$(dirname "$0")/lib_tmux.sh"
e2e_programs "$@"
KEYSHOW=$(dirname "$SCENSHIFT")/keyshow
[ -x "$KEYSHOW" ] || fail "no key display program at $KEYSHOW (build the keyshow target)"

BANNER="FS4 .SC1 Scenshift v 1.0 by Tolmark    [Feb.'91]"
PROMPT="What SC1 file do you want to process"
TOO_SMALL="needs a window of at least 80 columns and 25 rows"

# ---- the command line, no terminal needed --------------------------------------

out=$("$SCENSHIFT" --version </dev/null) || fail "--version failed"
[[ "$out" == "scenshift "[0-9]* ]] || fail "--version printed: $out"
pass "--version"

out=$("$SCENSHIFT" --help </dev/null) || fail "--help failed"
[[ "$out" == *"Usage: scenshift"* ]] || fail "--help printed: $out"
pass "--help"

for arguments in "-x" "file.sc1" "list" "--verbose"; do
    status=0
    # shellcheck disable=SC2086
    "$SCENSHIFT" $arguments </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
    [ "$status" -eq 2 ] || fail "'$arguments' gave status $status, not 2"
    [ ! -s "$E2E_DIR/out" ] || fail "'$arguments' wrote to stdout"
    grep -q "Usage: scenshift" "$E2E_DIR/err" || fail "'$arguments' gave no usage on stderr"
done
pass "unknown arguments are a usage error (status 2)"

# A text that cannot be written (a full device, a closed output) fails the run
# with the usual message, as any other output does.
for arguments in "--help" "--version" "list --help"; do
    for output in full closed; do
        status=0
        # shellcheck disable=SC2086
        if [ "$output" = full ]; then
            "$SCENSHIFT" $arguments </dev/null >/dev/full 2>"$E2E_DIR/err" || status=$?
        else
            "$SCENSHIFT" $arguments </dev/null >&- 2>"$E2E_DIR/err" || status=$?
        fi
        [ "$status" -eq 1 ] || fail "'$arguments' into a $output output gave status $status, not 1"
        grep -qxF "Cannot write to standard output" "$E2E_DIR/err" ||
            fail "'$arguments' into a $output output said: $(cat "$E2E_DIR/err")"
    done
done
pass "--help and --version that cannot be written: status 1 and a message"

status=0
"$SCENSHIFT" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[ "$status" -eq 1 ] || fail "without a terminal the status was $status, not 1"
[ ! -s "$E2E_DIR/out" ] || fail "without a terminal something went to stdout"
grep -q "terminal" "$E2E_DIR/err" || fail "without a terminal stderr said: $(cat "$E2E_DIR/err")"
pass "no terminal: a message on stderr and status 1"

# ---- helpers --------------------------------------------------------------------

wait_until_gone() {
    local pid=$1 seconds=${2:-10} tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 20)) ] && fail "process $pid did not end within ${seconds}s"
        sleep 0.05
    done
}

"$SCENEGEN" "$E2E_DIR/ABC.SC1" 7 >/dev/null || fail "scenegen failed"

# ---- start-up screen under several terminal types -------------------------------

for term in tmux-256color screen xterm-256color; do
    E2E_TERM=$term tmux_start 80 25
    tmux_run "$SCENSHIFT"
    tmux_wait_row 3 "$PROMPT"
    [ "$(tmux_row 1)" = "$BANNER" ] || fail "$term: row 1 is '$(tmux_row 1)'"
    [ -z "$(tmux_row 2)" ] || fail "$term: row 2 is not empty"
    [ "$(tmux_cursor)" = "3 38" ] || fail "$term: the cursor is at $(tmux_cursor), not 3 38"
    # Normal text is set explicitly white on black, not left to the terminal's palette.
    tmux_screen_colours | head -1 | grep -q $'\e\\[37m\e\\[40m\\|\e\\[37;40m' ||
        fail "$term: row 1 is not drawn white on black: $(tmux_screen_colours | head -1 | cat -v)"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_row 9 "         Your choice"
    [ "$(tmux_row 4)" = "         1 = Report per object only" ] || fail "$term: menu row 4"
    [ "$(tmux_row 8)" = "         5 = Quit" ] || fail "$term: menu row 8"
    tmux_text "5"
    tmux_wait_exit
    [ "$E2E_STATUS" = 0 ] || fail "$term: menu choice 5 gave status $E2E_STATUS"
    check_terminal_sane "$term, after menu choice 5"
    pass "$term: banner, prompt, menu and a clean end"
done

# A terminal without colours shows the highlight in reverse video.
E2E_TERM=vt100 tmux_start 80 25
tmux_run "$KEYSHOW"
tmux_wait_for "Key display"
tmux_screen_colours | head -1 | grep -q $'\e\\[7m' ||
    fail "vt100: the highlight is not reverse video: $(tmux_screen_colours | head -1 | cat -v)"
tmux_text "q"
tmux_wait_exit
pass "vt100 (no colours): the highlight is reverse video"

# Terminal types that cannot show the screen are refused with a message.
for entry in "dumb|cannot place the cursor" "no-such-terminal|is unknown"; do
    tmux_run env TERM="${entry%%|*}" "$SCENSHIFT"
    tmux_wait_exit
    [ "$E2E_STATUS" = 1 ] || fail "TERM=${entry%%|*} gave status $E2E_STATUS, not 1"
    tmux_wait_for "${entry#*|}"
done
check_terminal_sane "after refusing a terminal type"
pass "unusable terminal types: a message and status 1"

# ---- keys as the program receives them ------------------------------------------

tmux_start 80 25
tmux_run "$KEYSHOW"
tmux_wait_for "Key display"
keys=(
    "Escape|1B Esc" "Up|00 48 Up" "Down|00 50 Down" "Left|00 4B Left" "Right|00 4D Right"
    "NPage|00 51 PgDn" "PPage|00 49 PgUp" "Home|00 47 Home" "End|00 4F End"
    "IC|00 52 Ins" "DC|00 53 Del" "F1|00 3B F1" "F4|00 3E F4" "F5|00 3F F5" "F10|00 44 F10"
    "BSpace|08 Backspace" "Enter|0D Enter" "Tab|09 Tab" "C-Up|00 48 Up" "S-NPage|00 51 PgDn"
    "Escape|1B Esc"
)
count=0
for entry in "${keys[@]}"; do
    count=$((count + 1))
    tmux_keys "${entry%%|*}"
    tmux_wait_for "key $count: ${entry#*|}" 5
done
# Typed text in UTF-8 arrives as PC character-set bytes.
for entry in "é|82 'é'" "═|CD '═'" "Z|5A 'Z'"; do
    count=$((count + 1))
    tmux_text "${entry%%|*}"
    tmux_wait_for "key $count: ${entry#*|}" 5
done
pass "Esc, arrows, PgUp/PgDn, Home/End, Ins/Del, F-keys, Backspace, Enter, Tab and text"

# Milliseconds since a time taken with $(date +%s%N).
elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Keys typed during a pause stay in the keyboard buffer and come afterwards, in order.
# What the pane shows tells of the pause only while its 2 s can not be over: on a
# loaded machine the look may come later.
start=$(date +%s%N)
tmux_text "p"
tmux_wait_for "pausing"
tmux_text "x"
tmux_keys Down
sleep "$E2E_QUIET"  # watching that nothing happens
screen=$(tmux_screen)
if [ "$(elapsed_ms "$start")" -lt 2000 ]; then
    grep -q "pause over" <<<"$screen" && fail "the pause ended too early"
    grep -q "78 'x'" <<<"$screen" && fail "a key typed during the pause was read during it"
fi
tmux_wait_for "pause over" 10
tmux_wait_for "key $((count + 3)): 00 50 Down" 5
screen=$(tmux_screen)
[[ "$screen" == *"pause over"*"key $((count + 2)): 78 'x'"* ]] || fail "keys typed during the pause"
pass "keys typed during a pause wait until it is over"

[ "$(tmux_format '#{window_bell_flag}')" = 0 ] || fail "the bell rang before it was asked for"
tmux_text "b"
tmux_wait_for "key $((count + 4)): 62 'b'"
bell_flag_set() { [ "$(tmux_format '#{window_bell_flag}')" = 1 ]; }
wait_until "the bell reaching the terminal" bell_flag_set
pass "the bell reaches the terminal"

tmux_text "q"
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "the key display ended with status $E2E_STATUS"
check_terminal_sane "after the key display"

# ESCDELAY sets how long a lone Esc waits for the rest of a sequence.
tmux_run env ESCDELAY=1000 "$KEYSHOW"
tmux_wait_for "Key display"
start=$(date +%s%N)
tmux_keys Escape
sleep 0.4
screen=$(tmux_screen)
# Only a look within the delay tells: on a loaded machine it may come after it.
[ "$(elapsed_ms "$start")" -lt 1000 ] && grep -q "1B Esc" <<<"$screen" &&
    fail "with ESCDELAY=1000 the Esc came within $(elapsed_ms "$start") ms"
tmux_wait_for "key 1: 1B Esc" 5
tmux_text "q"
tmux_wait_exit
pass "ESCDELAY is honoured"

# Output that is not the terminal: a message and status 1, the terminal untouched.
tmux_run sh -c 'exec "$0" > /dev/null' "$SCENSHIFT"
tmux_wait_exit
[ "$E2E_STATUS" = 1 ] || fail "with stdout not a terminal the status was $E2E_STATUS"
tmux_wait_for "must be a terminal"
check_terminal_sane "after refusing a redirected stdout"
pass "stdout not a terminal: message and status 1"

# ---- signals --------------------------------------------------------------------

for entry in TERM:15 INT:2 HUP:1 QUIT:3; do
    name=${entry%%:*}
    number=${entry#*:}
    tmux_start 80 25
    tmux_run "$SCENSHIFT"
    tmux_wait_row 3 "$PROMPT"
    tmux_text "abc"
    tmux_keys Enter
    tmux_wait_row 9 "         Your choice"
    kill -"$name" "$(tmux_pid)"
    tmux_wait_exit
    [ "$E2E_STATUS" = $((128 + number)) ] ||
        fail "SIG$name at the menu gave status $E2E_STATUS, not $((128 + number))"
    check_terminal_sane "after SIG$name"
    pass "SIG$name at the main menu: status $((128 + number)), terminal sane"
done

# Every other signal whose default action ends the process ends the map as
# SIGTERM does: the terminal restored (the mouse reports off, the shell's screen
# back) and the status of a death by that signal. SIGRTMIN+3 stands for the
# real-time signals.
"$SCENEGEN" "$E2E_DIR/MAP.SC1" 7 >/dev/null || fail "scenegen failed"
rtmin=$(kill -l RTMIN)
for entry in USR1:10 USR2:12 ALRM:14 XCPU:24 VTALRM:26 PROF:27 PWR:30 IO:29 PIPE:13 \
    "RTMIN+3:$((rtmin + 3))" SYS:31 TRAP:5; do
    name=${entry%%:*}
    number=${entry#*:}
    tmux_start 80 25
    tmux_run "$SCENSHIFT" map map
    tmux_wait_for "/cell  tagged 0"
    [ "$(tmux_format '#{mouse_button_flag}')" = 1 ] || fail "the map did not turn the mouse reports on"
    kill -s "$name" "$(tmux_pid)"
    tmux_wait_exit
    [ "$E2E_STATUS" = $((128 + number)) ] ||
        fail "SIG$name in the map gave status $E2E_STATUS, not $((128 + number))"
    check_terminal_sane "after SIG$name in the map"
    ! compgen -G "$E2E_DIR/.scenshift-*" >/dev/null || fail "SIG$name left a temporary file"
done
pass "the other ending signals in the map: their status, terminal restored"

# SIGXFSZ is ignored: a write past the file size limit fails instead.
tmux_start 80 25
tmux_run "$SCENSHIFT" map map
tmux_wait_for "/cell  tagged 0"
kill -XFSZ "$(tmux_pid)"
tmux_keys Right
sleep 0.5
tmux_text "q"
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "SIGXFSZ in the map gave status $E2E_STATUS, not 0 after q"
pass "SIGXFSZ does not end the map"

# Crash signals give the terminal back before the process dies of them.
for entry in SEGV:11 ABRT:6 FPE:8; do
    name=${entry%%:*}
    number=${entry#*:}
    tmux_start 80 25
    tmux_run "$KEYSHOW"
    tmux_wait_for "Key display"
    kill -"$name" "$(tmux_pid)"
    tmux_wait_exit
    [ "$E2E_STATUS" = $((128 + number)) ] ||
        fail "SIG$name gave status $E2E_STATUS, not $((128 + number))"
    check_terminal_sane "after SIG$name"
    pass "SIG$name: status $((128 + number)), terminal sane"
done

# A signal during a pause ends the program at once, not when the pause is over.
tmux_start 80 25
tmux_run "$KEYSHOW"
tmux_wait_for "Key display"
tmux_text "p"
tmux_wait_for "pausing"
kill -TERM "$(tmux_pid)"
tmux_wait_exit 1
[ "$E2E_STATUS" = 143 ] || fail "SIGTERM during a pause gave status $E2E_STATUS"
check_terminal_sane "after SIGTERM during a pause"
pass "SIGTERM during a pause ends the program at once"

# Ctrl-C typed at the keyboard is a signal too (the terminal keeps ISIG on).
tmux_run "$KEYSHOW"
tmux_wait_for "Key display"
pid=$(tmux_pid)
tmux_keys C-c
wait_until_gone "$pid"
check_terminal_sane "after Ctrl-C"
pass "Ctrl-C ends the program and leaves the terminal sane"

# ---- Ctrl-Z and fg --------------------------------------------------------------

tmux_exec "$KEYSHOW"
tmux_wait_for "Key display"
pid=$(tmux_pid)
tmux_text "a"
tmux_wait_for "key 1: 61 'a'"
tmux_keys C-z
tmux_wait_for "Stopped"
check_terminal_sane "while stopped by Ctrl-Z"
tmux_text "fg"
tmux_keys Enter
# Back in the program, the whole screen is drawn again.
tmux_wait_row 1 "Key display"
tmux_wait_row 2 "key 1: 61 'a'"
tmux_text "c"
tmux_wait_for "key 2: 63 'c'"
tmux_text "q"
wait_until_gone "$pid"
check_terminal_sane "after Ctrl-Z, fg and q"
pass "Ctrl-Z gives the terminal back; fg redraws the screen and the keys work"

# ---- the terminal going away ----------------------------------------------------

tmux_start 80 25
tmux_run "$KEYSHOW"
tmux_wait_for "Key display"
pid=$(tmux_pid)
tmux -L "$E2E_SOCKET" kill-server
wait_until_gone "$pid" 5
pass "a closed terminal ends the program"

# A terminal hung up without a signal (the program's terminal is not its
# controlling one, so nothing sends SIGHUP): its input ends, and the program ends
# as for a hang-up, with the status of SIGHUP and its temporary files gone.
command -v python3 >/dev/null || fail "python3 is not installed"
status=$(cd "$E2E_DIR" && python3 - "$SCENSHIFT" <<'PY'
import fcntl, os, select, struct, subprocess, sys, termios, time
master, slave = os.openpty()
os.set_blocking(master, False)
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
run = subprocess.Popen([sys.argv[1]], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                       start_new_session=True, env={"TERM": "xterm", "LANG": "C.UTF-8",
                                                    "PATH": os.environ["PATH"]})
os.close(slave)
seen, deadline = b"", time.time() + 10
while b"process" not in seen and time.time() < deadline:
    if select.select([master], [], [], 0.2)[0]:
        try:
            seen += os.read(master, 65536)
        except OSError:
            break
os.close(master)
try:
    code = run.wait(10)
except subprocess.TimeoutExpired:
    run.kill()
    code = "hung"
print(code if not isinstance(code, int) or code >= 0 else 128 - code)
PY
)
[ "$status" = 129 ] || fail "a hung-up terminal's end of input gave status $status, not 129"
pass "the end of the terminal's input ends the program as a hang-up (129)"

# ---- window size ----------------------------------------------------------------

tmux_start 60 20
tmux_run "$SCENSHIFT"
tmux_wait_for "$TOO_SMALL"
tmux_wait_for "This one has 60 columns and 20 rows."
tmux_resize 79 30
tmux_wait_for "This one has 79 columns and 30 rows."
tmux_text "zz"  # typed at the message: dropped, also if still unread when the window grows
tmux_resize 100 30
# A larger window shows the screen at its top left.
tmux_wait_row 1 "$BANNER"
[ "$(tmux_row 3)" = "$PROMPT" ] || fail "after growing, row 3 is '$(tmux_row 3)'"
pass "too small at the start: a message, then the screen once the window is large enough"

tmux_text "abc"
tmux_keys Enter
tmux_wait_row 9 "         Your choice"
before=$(tmux_screen | cut -c1-80 | head -25)
tmux_resize 60 20
tmux_wait_for "$TOO_SMALL"
tmux_resize 80 25
tmux_wait_row 1 "FS4 .SC1 Scenshift v 1.0 by Tolmark"
screen_as_before() { [ "$before" = "$(tmux_screen | cut -c1-80 | head -25)" ]; }
wait_until "the screen coming back as it was" screen_as_before
after=$(tmux_screen | cut -c1-80 | head -25)
[ "$before" = "$after" ] || fail "the screen after the resize differs: $(diff <(echo "$before") <(echo "$after"))"
tmux_text "5"
tmux_wait_exit
[ "$E2E_STATUS" = 0 ] || fail "ending after the resize gave status $E2E_STATUS"
pass "shrunk at the menu: a message, then exactly the same screen"

# Keys typed at the message and the window grown before the program gets to run
# (held by SIGSTOP here, as a loaded machine may hold it): when it runs again,
# both wait for it at once, and the keys are still dropped. The keys are seen
# waiting in the terminal's input, and the new size set on it, before it runs.
tmux_start 60 20
tmux_run "$SCENSHIFT"
tmux_wait_for "This one has 60 columns and 20 rows."
pane_tty=$(tmux_format '#{pane_tty}')
keys_waiting() {
    python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' "$pane_tty"
}
two_keys_waiting() { [ "$(keys_waiting)" = 2 ]; }
window_grown() { [ "$(stty -F "$pane_tty" size)" = "30 100" ]; }
kill -STOP "$(tmux_pid)"
tmux_text "zz"
wait_until "the keys waiting in the terminal's input" two_keys_waiting
tmux_resize 100 30
wait_until "the terminal's new size" window_grown
kill -CONT "$(tmux_pid)"
tmux_wait_row 1 "$BANNER"
# Keys come in order: once the name typed now shows, any key from before has come.
tmux_text "abc"
tmux_wait_for "abc"
[ "$(tmux_row 3)" = "$PROMPT abc" ] || fail "keys typed at the message reached the prompt: '$(tmux_row 3)'"
tmux_keys C-c
pass "keys typed at the message are dropped also when the window grew before they were read"

echo "all terminal checks passed"
