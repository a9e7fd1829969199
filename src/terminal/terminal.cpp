// The terminal's display: its modes, the program's own screen entered and left,
// the output sent, the window's size, and a screen shown and presented (drawn by
// drawing.cpp). Everything goes out through the terminal type's control strings
// from terminfo, so the program knows at every moment what the terminal shows and
// what its pen and cursor are, and sends only what changes.
#include "terminal/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "platform/charset.h"
#include "terminal/band_choice.h"
#include "terminal/capabilities.h"
#include "terminal/cursor_motion.h"
#include "terminal/draw_order.h"
#include "terminal/pen.h"
#include "terminal/signals.h"

// Last: the terminfo header defines macros (lines, columns, ...) that clash with
// ordinary names.
#include <term.h>

namespace terminal {

using console::Cell;
using console::Screen;
using console::SCREEN_COLUMNS;
using console::SCREEN_ROWS;
using platform::appendUtf8;
using platform::pcToAscii;
using platform::pcToUnicode;
using platform::ProgramEnd;

namespace {

// A lone Esc is told from an escape sequence by a 25 ms gap: a terminal sends the
// bytes of a sequence together, and nobody types two keys that fast.
constexpr int DEFAULT_ESC_DELAY = 25;

int escDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (!text || !*text) return DEFAULT_ESC_DELAY;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 10000) return DEFAULT_ESC_DELAY;
    return static_cast<int>(value);
}

}  // namespace

void TerminalBackend::start() {
    if (started_) return;
    if (tcgetattr(STDIN_FILENO, &shellModes_) != 0)
        throw ProgramEnd{1, "The keyboard is not a terminal", 0};
    takeLocale();
    escDelay_ = escDelayFromEnvironment();

    signals::install(shellModes_);
    // The description looked up for the check is the one the terminal is driven by.
    const std::string problem = terminalTypeProblem(std::getenv("TERM"));
    if (!problem.empty()) {
        signals::uninstall();
        throw ProgramEnd{1, "Cannot drive this terminal: " + problem, 0};
    }
    started_ = true;

    // The description read once, every capability the display uses by its name
    // from one table.
    terminal_ = readCapabilities();
    const Capabilities& t = terminal_;
    hasMouse_ = !t.kmous.empty();
    savesCursor_ = !t.sc.empty() && !t.rc.empty() && t.smcup.find(t.sc) == std::string::npos &&
                   t.rmcup.find(t.rc) == std::string::npos;
    restoresPen_ = savesCursor_ && t.sc == "\0337" && t.rc == "\0338";
    enterProgramModes();
    motion_ = CursorMotion(terminal_, lineFeedDoubles_, modelRows_, modelColumns_);
    // NO_COLOR set and not empty: letters and attributes only, as the user asks.
    const char* noColour = std::getenv("NO_COLOR");
    pen_ = Pen(terminal_, colourModelFor(terminal_, noColour && *noColour));
    setUpGlyphs();

    resetSequence_ = t.sgr0 + t.op + t.cnorm + t.rmcup + "\r\n";
    signals::arm(resetSequence_);
    std::fflush(stdout);
    enterScreen();
    measureSize();
    shownValid_ = false;
}

// Only the categories the program uses come from the environment: the character
// set (UTF-8 or not, a glyph's width, character classes), the decimal point of
// printed numbers and the language of system error messages. Loading every
// category costs a file for each, and memory, for nothing.
void TerminalBackend::takeLocale() {
    setlocale(LC_CTYPE, "");
    setlocale(LC_NUMERIC, "");
    setlocale(LC_MESSAGES, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The program's modes: keys one at a time without echo, Enter as a carriage
// return, eight-bit input; Ctrl-C, Ctrl-Z and Ctrl-\ stay signals.
void TerminalBackend::enterProgramModes() {
    programModes_ = shellModes_;
    programModes_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    programModes_.c_lflag |= ISIG | NOFLSH;
    programModes_.c_iflag &= static_cast<tcflag_t>(~(ICRNL | ISTRIP));
    programModes_.c_cflag = (programModes_.c_cflag & static_cast<tcflag_t>(~CSIZE)) | CS8;
    programModes_.c_cc[VMIN] = 1;
    programModes_.c_cc[VTIME] = 0;
    // The modes differ in their input handling only, so they are changed at once,
    // without waiting for the output to drain (here and on the way out).
    tcsetattr(STDIN_FILENO, TCSANOW, &programModes_);
    // The terminal's output processing is left as the shell had it: it may send a
    // line feed as a carriage return and a line feed.
    lineFeedDoubles_ = (programModes_.c_oflag & OPOST) != 0 && (programModes_.c_oflag & ONLCR) != 0;
}

// The glyph each PC character is shown as: its own where the locale can show it
// in one column, else the nearest ASCII (a wider glyph would shift the rest of
// the row).
void TerminalBackend::setUpGlyphs() {
    for (int pc = 0; pc < 256; ++pc) {
        auto glyph = static_cast<wchar_t>(pcToUnicode(static_cast<std::uint8_t>(pc)));
        glyph_[pc] =
            utf8_ && wcwidth(glyph) == 1 ? glyph : pcToAscii(static_cast<std::uint8_t>(pc));
    }
}

void TerminalBackend::shutdown() {
    if (!started_) return;
    // The program's last screen reaches the terminal before it is left (where the
    // terminal has no screen of the program's own, it is cleared anyway).
    if (!terminal_.smcup.empty()) {
        try {
            drawModel();
        } catch (const std::exception&) {
            // Out of memory for the drawing: the terminal is given back all the same.
        }
    }
    started_ = false;
    leaveScreen();
    mouse_ = false;
    tcsetattr(STDIN_FILENO, TCSANOW, &shellModes_);
    signals::uninstall();
    del_curterm(cur_term);
}

// The program's own screen (the alternate screen where the terminal has one),
// the cursor keys in their normal mode, the pen and cursor not yet known.
void TerminalBackend::enterScreen() {
    out_ += terminal_.smcup;
    out_ += terminal_.rmkx;
    out_ += mouseModes(true);
    out_ += terminal_.sgr0;
    pen_.forget();
    atRow_ = atColumn_ = 0;
    flushOutput();
}

// Back to the shell's screen: the terminal's own colours, the cursor on the
// bottom row. A terminal without a screen of the program's own is the shell's
// screen already: the program's is cleared from it, and the cursor is left at the
// top, as full-screen programs leave such a terminal.
void TerminalBackend::leaveScreen() {
    out_ += mouseModes(false);
    out_ += terminal_.sgr0;
    out_ += terminal_.op;
    if (terminal_.smcup.empty() && !terminal_.clear.empty())
        out_ += terminal_.clear;
    else
        out_ += filled(terminal_.cup, rows_ - 1, 0);
    out_ += terminal_.rmcup;
    out_ += terminal_.cr;
    out_ += terminal_.rmkx;
    pen_.forget();
    atRow_ = atColumn_ = 0;
    flushOutput();
}

void TerminalBackend::flushOutput() {
    std::size_t done = 0;
    while (done < out_.size()) {
        ssize_t n = write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        } else {
            // A terminal that has gone away takes nothing more; the hang-up ends
            // the session at the next wait.
            break;
        }
    }
    out_.clear();
    visits_.clear();
}

void TerminalBackend::measureSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    } else {
        rows_ = terminal_.height > 0 ? terminal_.height : SCREEN_ROWS;
        columns_ = terminal_.width > 0 ? terminal_.width : SCREEN_COLUMNS;
    }
    tooSmall_ = windowTooSmall();
}

void TerminalBackend::repaintAll() {
    if (!started_) return;
    shownValid_ = false;
    pen_.forget();
    atRow_ = atColumn_ = 0;
    if (tooSmall_) {
        drawTooSmallMessage();
        return;
    }
    messageShown_ = false;
    drawModel();
}

void TerminalBackend::show(const Screen& screen) {
    screen_ = &screen;
    if (screen.rows() == modelRows_ && widthOf(screen) == modelColumns_ &&
        shown_.height == modelRows_)
        return;
    // Another size: the cursor moves and scroll lengths kept are for the old one,
    // and what the terminal shows is drawn again from the top.
    modelRows_ = screen.rows();
    modelColumns_ = widthOf(screen);
    shown_.resize(modelRows_, modelColumns_, UNKNOWN_CELL);
    shownValid_ = false;
    motion_ = CursorMotion(terminal_, lineFeedDoubles_, modelRows_, modelColumns_);
    if (started_) {
        const bool wasTooSmall = tooSmall_;
        tooSmall_ = windowTooSmall();
        if (wasTooSmall && !tooSmall_ && messageShown_) {
            messageShown_ = false;
            pen_.forget();
            atRow_ = atColumn_ = 0;
        }
    }
}

void TerminalBackend::present(const Screen& screen) {
    show(screen);
    serviceSignals();
    waitUntilLargeEnough();
    drawModel();
}

void TerminalBackend::ringBell(const Screen& screen) {
    show(screen);
    // The text that goes with the bell ("D O N E !") is shown first.
    drawModel();
    out_ += terminal_.bel.empty() ? std::string("\a") : terminal_.bel;
    flushOutput();
}

void TerminalBackend::suspend() {
    signals::disarm();
    leaveScreen();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
    signals::stopProcess();
    // SIGCONT has come: its note is taken by resume() below.
    signals::take();
    resume();
}

void TerminalBackend::resume() {
    // The shell (or whoever stopped us) may have changed the terminal's modes.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
    signals::arm(resetSequence_);
    enterScreen();
    measureSize();
    repaintAll();
}

}  // namespace terminal
