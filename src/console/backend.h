#pragma once
// The platform behind the console: something that shows the screen model and
// delivers keys and time. The real terminal and the scripted test console both
// implement it.
#include <string>

#include "console/colour_model.h"

namespace console {

class Backend {
  public:
    virtual ~Backend() = default;
    // Brings the display up to date with the screen model.
    virtual void present() = 0;
    // Returns the next key; waits up to timeoutMilliseconds (-1: for ever).
    // Returns the empty text when no key came in time.
    virtual std::string readKey(int timeoutMilliseconds) = 0;
    virtual void ringBell() = 0;
    // Waits on the clock; typed keys stay buffered.
    virtual void sleep(int milliseconds) = 0;
    virtual long long now() = 0;
    // Asks the terminal for mouse reports (on) or stops them; where the terminal
    // has no mouse nothing comes. Without a terminal this does nothing.
    virtual void setMouseReporting(bool /*on*/) {}
    // How the display numbers its colours; the screen model itself holds the 16
    // BIOS colours, as a display without a terminal does.
    virtual ColourModel colourModel() const { return ColourModel::Sixteen; }
};

// Makes b the backend of the console (not owned). Passing nullptr installs the
// headless backend: no display, no keys, real clock.
void setBackend(Backend* b);
Backend& backend();

}  // namespace console
