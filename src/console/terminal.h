#pragma once
// The real terminal behind the console. ncursesw draws the screen model (only
// the cells that changed since the last present); the keyboard is read straight
// from the terminal and decoded into the program's key texts. Signals, resizes
// and Ctrl-Z are handled at the backend's waits, so the program itself never
// sees them, except as a ProgramEnd for the signals that end it.
#include <termios.h>

#include <deque>
#include <string>

#include "console/backend.h"
#include "console/program_end.h"
#include "console/screen.h"

namespace console {

class TerminalBackend : public Backend {
  public:
    TerminalBackend() = default;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;
    ~TerminalBackend() override { shutdown(); }

    // Takes the terminal over (locale, curses, colours, signal handlers). Throws
    // ProgramEnd with a message when the terminal cannot be driven.
    void start();
    // Gives the terminal back as it was found: line mode and echo, cursor
    // visible, colours reset, the shell's screen. Safe to call more than once.
    void shutdown();

    void present() override;
    std::string readKey(int timeoutMilliseconds) override;
    void ringBell() override;
    void sleep(int milliseconds) override;
    long long now() override;

  private:
    enum class Woke { Timeout, Keyboard, Signal };

    // terminal.cpp: curses, drawing and the size of the window.
    void setUpColours();
    void drawCell(int row, int column, const Cell& cell);
    void drawModel();
    void drawTooSmallMessage();
    void measureSize();
    void repaintAll();
    void suspend();
    void resume();

    // terminal_input.cpp: waiting, reading, signals.
    Woke waitFor(bool keyboard, int timeoutMilliseconds);
    void readInput(bool keep);
    void readWaiting();
    void decodePending();
    void serviceSignals();
    void waitUntilLargeEnough();

    bool started_ = false;
    void* curses_ = nullptr;  // the curses SCREEN
    termios shellModes_{};
    std::string resetSequence_;  // what puts the terminal back, written in an emergency
    bool utf8_ = false;
    int escDelay_ = 25;
    wchar_t glyph_[256] = {};

    enum class Colours { None, Eight, Sixteen } colours_ = Colours::None;
    int colourPairs_ = 0;

    int rows_ = SCREEN_ROWS;
    int columns_ = SCREEN_COLUMNS;
    bool tooSmall_ = false;
    bool messageShown_ = false;  // the too-small message is on the terminal

    // What the terminal shows: the model as last presented.
    Cell shown_[SCREEN_ROWS][SCREEN_COLUMNS];
    bool shownValid_ = false;
    std::uint64_t shownGeneration_ = 0;
    int shownRow_ = 0;
    int shownColumn_ = 0;

    // Keyboard bytes not yet decoded (an unfinished sequence) and when the last came.
    std::string pending_;
    long long pendingSince_ = 0;
    std::deque<std::string> keys_;
};

// Why the terminal type named by TERM cannot show the program's screen (unknown,
// or unable to place the cursor), or the empty text when it can.
std::string terminalTypeProblem(const char* type);

// Runs program on the terminal: starts the backend and installs it, and on every
// way out (a return, a ProgramEnd, an exception) gives the terminal back, shows
// the message on stderr and ends the process as the ProgramEnd asks, re-raising
// the signal that ended it. Never returns.
[[noreturn]] void runOnTerminal(void (*program)());

// Ends the process the way end asks: with its signal's default action, or its status.
[[noreturn]] void endProcess(const ProgramEnd& end);

}  // namespace console
