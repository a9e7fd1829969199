// The terminal's mouse reports: xterm's button-event tracking (presses, releases,
// moves with a button held) in the SGR encoding, which numbers every cell of any
// window size, asked for only where the terminal's description has a mouse
// (kmous). They are on only while a screen that reads the mouse runs, and
// off whenever the terminal is the shell's: at the end, at Ctrl-Z (until the
// resume), and in the reset an emergency writes.
#include "terminal/signals.h"
#include "terminal/terminal.h"

namespace terminal {

namespace {

constexpr const char* MOUSE_ON = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* MOUSE_OFF = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

}  // namespace

// What switches the modes on or off when the screen is entered or left: nothing
// while no mouse reports are asked for.
std::string TerminalBackend::mouseModes(bool on) const {
    if (!mouse_) return {};
    return on ? MOUSE_ON : MOUSE_OFF;
}

void TerminalBackend::setMouseReporting(bool on) {
    if (!started_ || on == mouse_ || !hasMouse_) return;
    const std::string off = MOUSE_OFF;
    if (on) {
        mouse_ = true;
        out_ += MOUSE_ON;
        resetSequence_.insert(0, off);
    } else {
        out_ += MOUSE_OFF;
        mouse_ = false;
        if (resetSequence_.starts_with(off)) resetSequence_.erase(0, off.size());
        // Reports already on their way are read as the unknown sequences they now are.
    }
    signals::arm(resetSequence_);
    flushOutput();
}

}  // namespace terminal
