#pragma once
// The device behind the console: something that shows a screen and delivers keys
// and time. The real terminal and the test doubles implement it.
#include <string>

#include "console/screen.h"

namespace console {

// The rows and columns of the window the screens are shown in.
struct WindowSize {
    int rows = SCREEN_ROWS;
    int columns = SCREEN_COLUMNS;
    bool operator==(const WindowSize&) const = default;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Brings the display up to date with screen, which it shows from now on
    // (after a resize, say) until it is given another; the screen must live that long.
    virtual void present(const Screen& screen) = 0;
    // Returns the next key; waits up to timeoutMilliseconds (-1: for ever).
    // Returns the empty text when no key came in time.
    virtual std::string readKey(int timeoutMilliseconds) = 0;
    // Sounds the bell, screen brought up to date first (the text that goes with it).
    virtual void ringBell(const Screen& screen) = 0;
    // Waits on the clock; typed keys stay buffered.
    virtual void sleep(int milliseconds) = 0;
    virtual long long now() = 0;
    // Asks the terminal for mouse reports (on) or stops them; where the terminal
    // has no mouse nothing comes. Without a terminal this does nothing.
    virtual void setMouseReporting(bool /*on*/) {}
    // A screen that follows the window's size from now on: the window needs to be
    // least (rows and columns) and no more, and after every change of its size
    // readKey returns KEY_RESIZE once, for the program to show a screen of the new
    // size. A least of 0 x 0 ends it: the window must then hold the screen shown.
    virtual void followWindow(WindowSize /*least*/) {}
    // The window as it is now; without a terminal, the classic screen's size.
    virtual WindowSize windowSize() const { return {}; }
};

}  // namespace console
