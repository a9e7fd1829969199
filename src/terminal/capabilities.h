#pragma once
// A terminal's description as the display uses it: its control strings, flags
// and numbers, read once from terminfo by one table of names. The strings come
// without their padding ("$<5>"), which is for terminals on slow serial lines.
#include <string>

namespace terminal {

struct Capabilities {
    // Control strings; empty where the terminal has none.
    std::string cup, hpa, vpa, cr, cuu1, cuu, cud1, cud, cuf1, cuf, cub1, cub, csr, ind, indn, ri,
        rin, il1, il, dl1, dl, el, ech, ich1, ich, clear, sgr0, setaf, setab, setf, setb, bold, rev,
        smul, dim, smcup, rmcup, rmkx, bel, op, cnorm, kmous, rgbText, dch1, dch, sc, rc, rmacs;
    // Flags.
    bool bce = false;      // erased cells take the current background
    bool am = false;       // writing the last column wraps the cursor
    bool xenl = false;     // ... only when the next character comes
    bool rgbFlag = false;  // setaf and setab take 24-bit RGB values
    // Numbers; -1 where the description has none.
    int height = -1;  // lines
    int width = -1;   // cols
    int colors = -1;
    int pairs = -1;
    int rgbBits = -1;

    // Writing the last column of a row wraps at once: the bottom right cell
    // scrolls the screen.
    bool wrapsAtOnce() const { return am && !xenl; }
};

// The description of terminfo's current terminal (setupterm done). A carriage
// return the description lacks is "\r".
Capabilities readCapabilities();

// A control string with its parameters filled in, without padding; empty when
// the terminal lacks it.
std::string filled(const std::string& control, int first, int second = 0);

}  // namespace terminal
