#include "console/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "console/files.h"

namespace console::terminal_signals {

namespace {

constexpr int TERMINATION_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int NOTED_SIGNALS[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int ALL_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT,  SIGSEGV, SIGBUS,
                               SIGFPE, SIGILL,  SIGABRT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int SIGNAL_COUNT = sizeof ALL_SIGNALS / sizeof ALL_SIGNALS[0];

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free flags");

int wakePipe[2] = {-1, -1};
std::atomic<int> terminationSignal{0};
std::atomic<int> resizeNoted{0};
std::atomic<int> suspendNoted{0};
std::atomic<int> resumeNoted{0};

// Emergency restore: what a handler may still do with the terminal. The reset
// text is kept in a fixed buffer, so a handler never touches the heap.
std::atomic<int> armed{0};
termios shellModes;
char resetText[512];
std::size_t resetLength = 0;

struct sigaction previous[SIGNAL_COUNT];
bool installed = false;

void wake() {
    int saved = errno;
    char byte = 1;
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] ssize_t ignored = write(wakePipe[1], &byte, 1);
    errno = saved;
}

// Gives the terminal back from inside a handler, at most once: only
// async-signal-safe calls (tcsetattr, write).
void emergencyRestore() {
    if (armed.exchange(0) == 0) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
    std::size_t done = 0;
    while (done < resetLength) {
        ssize_t n = write(STDOUT_FILENO, resetText + done, resetLength - done);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
}

// Ends the process with sig's default action, so the exit status tells the truth;
// the temporary file of an unfinished write goes first.
void dieBy(int sig) {
    removeTemporaryFiles();
    signal(sig, SIG_DFL);
    raise(sig);  // delivered when the handler returns (sig is blocked inside it)
}

void onTermination(int sig) {
    // A second termination before the program got round to the first: it may be
    // stuck, so end it here.
    int expected = 0;
    if (!terminationSignal.compare_exchange_strong(expected, sig)) {
        emergencyRestore();
        dieBy(sig);
        return;
    }
    wake();
}

void onCrash(int sig) {
    emergencyRestore();
    dieBy(sig);
}

void onNoted(int sig) {
    if (sig == SIGWINCH) resizeNoted.store(1);
    if (sig == SIGTSTP) suspendNoted.store(1);
    if (sig == SIGCONT) resumeNoted.store(1);
    wake();
}

void setHandler(int sig, void (*handler)(int), struct sigaction* old) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The terminal signals are taken one at a time, so flags and pipe stay in step.
    for (int s : TERMINATION_SIGNALS) sigaddset(&action.sa_mask, s);
    for (int s : NOTED_SIGNALS) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, old);
}

bool contains(const int* list, std::size_t n, int sig) {
    for (std::size_t i = 0; i < n; ++i)
        if (list[i] == sig) return true;
    return false;
}

}  // namespace

void install(const termios& modes) {
    if (installed) return;
    shellModes = modes;
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    terminationSignal.store(0);
    resizeNoted.store(0);
    suspendNoted.store(0);
    resumeNoted.store(0);
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        int sig = ALL_SIGNALS[i];
        void (*handler)(int) = onNoted;
        if (contains(TERMINATION_SIGNALS, std::size(TERMINATION_SIGNALS), sig))
            handler = onTermination;
        if (contains(CRASH_SIGNALS, std::size(CRASH_SIGNALS), sig)) handler = onCrash;
        setHandler(sig, handler, &previous[i]);
    }
    installed = true;
}

void uninstall() {
    if (!installed) return;
    disarm();
    for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(ALL_SIGNALS[i], &previous[i], nullptr);
    installed = false;
}

void arm(const std::string& resetSequence) {
    resetLength = std::min(resetSequence.size(), sizeof resetText);
    std::memcpy(resetText, resetSequence.data(), resetLength);
    armed.store(1);
}

void disarm() {
    armed.store(0);
}

int wakeDescriptor() {
    return wakePipe[0];
}

void drainWakePipe() {
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

Events take() {
    Events events;
    events.termination = terminationSignal.load();
    events.resize = resizeNoted.exchange(0) != 0;
    events.suspend = suspendNoted.exchange(0) != 0;
    events.resumed = resumeNoted.exchange(0) != 0;
    return events;
}

void stopProcess() {
    struct sigaction byDefault {
    }, ours;
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, &ours);
    sigset_t tstp, old;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &old);
    raise(SIGTSTP);  // the process stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace console::terminal_signals
