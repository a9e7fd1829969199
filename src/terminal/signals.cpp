#include "terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_replace.h"

namespace terminal::signals {

using platform::removeTemporaryFiles;

namespace {

// The signals whose default action ends the process and that leave the program
// time to end in order: noted, and acted on at the next wait. The real-time
// signals (SIGRTMIN to SIGRTMAX, known only at run time) are among them too.
constexpr int TERMINATION_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                       SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                       SIGPWR,  SIGIO,   SIGSTKFLT, SIGPIPE};
// The signals of a fault in the program itself (or sent as one): the terminal is
// restored on the spot and the process ends.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr int NOTED_SIGNALS[] = {SIGWINCH, SIGTSTP, SIGCONT};

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free flags");

// A signal handler reaches no object of the program: what it notes, and what it
// needs to give the terminal back, are plain variables here. They are the only
// mutable variables of the program at namespace scope, each marked so.

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a handler writes to it
int wakePipe[2] = {-1, -1};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): set by a handler
std::atomic<int> terminationSignal{0};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): set by a handler
std::atomic<int> resizeNoted{0};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): set by a handler
std::atomic<int> suspendNoted{0};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): set by a handler
std::atomic<int> resumeNoted{0};

// Emergency restore: what a handler may still do with the terminal. The reset
// text is kept in a fixed buffer, so a handler never touches the heap.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by a handler
std::atomic<int> armed{0};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by a handler
termios shellModes;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by a handler
char resetText[512];
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by a handler
std::size_t resetLength = 0;

// The dispositions found at install(), by signal number, put back when the
// program's handlers go.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): goes with the handlers
struct sigaction previous[NSIG];
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): goes with the handlers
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

// Every signal the program handles while it owns the terminal, with its handler.
template <class Visit>
void forEachHandled(Visit visit) {
    for (int s : TERMINATION_SIGNALS) visit(s, onTermination);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) visit(s, onTermination);
    for (int s : CRASH_SIGNALS) visit(s, onCrash);
    for (int s : NOTED_SIGNALS) visit(s, onNoted);
}

void setHandler(int sig, void (*handler)(int), struct sigaction* old) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The terminal signals are taken one at a time, so flags and pipe stay in step.
    forEachHandled([&action](int s, void (*h)(int)) {
        if (h != onCrash) sigaddset(&action.sa_mask, s);
    });
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, old);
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
    forEachHandled([](int sig, void (*handler)(int)) { setHandler(sig, handler, &previous[sig]); });
    ignoreFileSizeSignal();
    installed = true;
}

void uninstall() {
    if (!installed) return;
    disarm();
    forEachHandled([](int sig, void (*)(int)) { sigaction(sig, &previous[sig], nullptr); });
    installed = false;
}

std::vector<int> endingSignals() {
    std::vector<int> signals;
    forEachHandled([&signals](int sig, void (*handler)(int)) {
        if (handler != onNoted) signals.push_back(sig);
    });
    return signals;
}

void ignoreFileSizeSignal() {
    signal(SIGXFSZ, SIG_IGN);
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

}  // namespace terminal::signals

namespace terminal {

namespace {

void removeAndDie(int signal) {
    platform::removeTemporaryFiles();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void handleSignalsWithoutTerminal() {
    ::signal(SIGPIPE, SIG_IGN);
    signals::ignoreFileSizeSignal();
    const std::vector<int> ending = signals::endingSignals();
    struct sigaction cleanUp {};
    cleanUp.sa_handler = removeAndDie;
    sigemptyset(&cleanUp.sa_mask);
    for (int signal : ending) sigaddset(&cleanUp.sa_mask, signal);
    for (int signal : ending) {
        // A signal the caller's shell has ignored stays ignored.
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        if (current.sa_handler != SIG_IGN) sigaction(signal, &cleanUp, nullptr);
    }
}

}  // namespace terminal
