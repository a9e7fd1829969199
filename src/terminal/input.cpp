// The terminal's keyboard and waits: reading the terminal, the Esc delay, the
// signals noted by the handlers, and the wait for a window large enough.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/keys.h"
#include "terminal/key_decoder.h"
#include "terminal/signals.h"
#include "terminal/terminal.h"

namespace terminal {

using console::KEY_RESIZE;
using console::WindowSize;
using platform::ProgramEnd;

namespace {

ProgramEnd hangUp() {
    return ProgramEnd{128 + SIGHUP, {}, SIGHUP};
}

}  // namespace

long long TerminalBackend::now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TerminalBackend::Woke TerminalBackend::waitFor(bool keyboard, int timeoutMilliseconds) {
    pollfd watched[2] = {{signals::wakeDescriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int ready = poll(watched, keyboard ? 2 : 1, timeoutMilliseconds);
    if (ready < 0) {
        if (errno == EINTR) return Woke::Signal;
        throw ProgramEnd{1, std::string("Cannot wait for the keyboard: ") + std::strerror(errno),
                         0};
    }
    if (ready == 0) return Woke::Timeout;
    if (watched[0].revents != 0) {
        signals::drainWakePipe();
        return Woke::Signal;
    }
    if (keyboard && (watched[1].revents & POLLIN)) return Woke::Keyboard;
    // A terminal that has gone away reports a hang-up for ever: waiting on it
    // again would spin, so the session ends as if SIGHUP had come.
    if (keyboard && (watched[1].revents & (POLLHUP | POLLERR | POLLNVAL))) throw hangUp();
    return Woke::Timeout;
}

void TerminalBackend::readInput(bool keep) {
    char buffer[4096];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        if (keep) {
            pending_.append(buffer, static_cast<std::size_t>(n));
            pendingSince_ = now();
        }
        return;
    }
    // The end of the terminal's input is a terminal gone away, as a hang-up is.
    if (n == 0) throw hangUp();
    if (errno == EINTR || errno == EAGAIN) return;
    if (errno == EIO) throw hangUp();
    throw ProgramEnd{1, std::string("Cannot read the keyboard: ") + std::strerror(errno), 0};
}

bool TerminalBackend::following() const {
    return least_.rows > 0 && least_.columns > 0;
}

int TerminalBackend::neededRows() const {
    return following() ? least_.rows : modelRows_;
}

int TerminalBackend::neededColumns() const {
    return following() ? least_.columns : modelColumns_;
}

bool TerminalBackend::windowTooSmall() const {
    return rows_ < neededRows() || columns_ < neededColumns();
}

void TerminalBackend::followWindow(WindowSize least) {
    least_ = least;
    if (started_) tooSmall_ = windowTooSmall();
}

void TerminalBackend::serviceSignals() {
    if (!started_) return;
    signals::Events events = signals::take();
    if (events.termination != 0) throw ProgramEnd{128 + events.termination, {}, events.termination};
    if (events.suspend) {
        suspend();
    } else if (events.resumed) {
        resume();
    } else if (events.resize) {
        const WindowSize before{rows_, columns_};
        measureSize();
        // A screen that follows the window is made anew by the program, which the
        // key tells; it is drawn whole then, as a screen of another size is.
        if (following() && WindowSize{rows_, columns_} != before) {
            if (std::find(keys_.begin(), keys_.end(), KEY_RESIZE) == keys_.end())
                keys_.push_back(KEY_RESIZE);
            if (!tooSmall_) {
                // Drawn whole when the program shows its screen again.
                shownValid_ = false;
                pen_.forget();
                atRow_ = atColumn_ = 0;
                messageShown_ = false;
                return;
            }
        }
        repaintAll();
    }
}

void TerminalBackend::waitUntilLargeEnough() {
    if (!tooSmall_) return;
    // Keys typed at the message are not for the program; an unfinished
    // sequence from before would only swallow the first key after it.
    pending_.clear();
    if (!messageShown_) repaintAll();
    while (tooSmall_) {
        waitFor(true, -1);
        // Whatever woke the wait, the keys waiting now were typed at the message,
        // which stays on the terminal until the screen is drawn again: also where
        // the window grew before the program got to read them (a loaded machine,
        // a program held by SIGSTOP), they are dropped before the screen comes back.
        dropWaiting();
        serviceSignals();
    }
}

void TerminalBackend::dropWaiting() {
    // A terminal that keeps sending is read again at the next wait.
    constexpr int MOST_READS = 16;
    for (int reads = 0; reads < MOST_READS; ++reads) {
        pollfd keyboard{STDIN_FILENO, POLLIN, 0};
        if (poll(&keyboard, 1, 0) <= 0 || !(keyboard.revents & POLLIN)) return;
        readInput(false);
    }
}

void TerminalBackend::readWaiting() {
    // Enough for any paste the terminal delivers at once; with more, the bytes
    // have only just come and nothing is decided on the Esc delay anyway.
    constexpr std::size_t MOST_PENDING = 1 << 16;
    while (pending_.size() < MOST_PENDING) {
        pollfd keyboard{STDIN_FILENO, POLLIN, 0};
        if (poll(&keyboard, 1, 0) <= 0 || !(keyboard.revents & POLLIN)) return;
        std::size_t before = pending_.size();
        readInput(true);
        if (pending_.size() == before) return;
    }
}

void TerminalBackend::decodePending() {
    // A paste comes in reads of a few kilobytes, so a read may end inside an
    // escape sequence whose rest is already waiting: everything waiting is read
    // before a sequence counts as unfinished, and the Esc delay is counted from
    // the last byte that came.
    readWaiting();
    bool late = now() - pendingSince_ >= escDelay_;
    for (std::string& key : takeKeys(pending_, late, mouse_)) keys_.push_back(std::move(key));
}

std::string TerminalBackend::readKey(int timeoutMilliseconds) {
    serviceSignals();
    waitUntilLargeEnough();
    long long deadline = timeoutMilliseconds < 0 ? -1 : now() + timeoutMilliseconds;
    for (bool firstLook = true;; firstLook = false) {
        if (keys_.empty() && !pending_.empty()) decodePending();
        if (!keys_.empty()) {
            std::string key = std::move(keys_.front());
            keys_.pop_front();
            return key;
        }
        long long t = now();
        if (!firstLook && deadline >= 0 && t >= deadline) return {};
        // Sleep on the keyboard until the caller's time is up or, with an
        // unfinished sequence waiting, until the Esc delay has passed.
        long long wait = deadline < 0 ? -1 : std::max(0LL, deadline - t);
        if (!pending_.empty()) {
            long long escWait = std::max(0LL, pendingSince_ + escDelay_ - t);
            wait = wait < 0 ? escWait : std::min(wait, escWait);
        }
        switch (waitFor(true, static_cast<int>(std::min(wait, 1LL << 30)))) {
            case Woke::Keyboard:
                readInput(true);
                break;
            case Woke::Signal:
                serviceSignals();
                waitUntilLargeEnough();
                break;
            case Woke::Timeout:
                break;
        }
    }
}

void TerminalBackend::sleep(int milliseconds) {
    long long deadline = now() + milliseconds;
    for (;;) {
        serviceSignals();
        waitUntilLargeEnough();
        long long left = deadline - now();
        if (left <= 0) return;
        // Only the wake pipe is watched: typed keys stay in the terminal's buffer.
        waitFor(false, static_cast<int>(left));
    }
}

}  // namespace terminal
