#pragma once
// The pen the terminal writes in: the look a cell of the screen is drawn in on
// this terminal (its colours as the terminal numbers them, and attributes), the
// control strings that change the pen from one look to another, and the pen the
// terminal is set to now.
#include <string>

#include "console/screen.h"
#include "terminal/capabilities.h"
#include "terminal/colour_model.h"

namespace terminal {

// The blank a coloured erase leaves, and a scroll brings in, when the pen is the
// program's normal colours (white on black).
inline constexpr console::Cell NORMAL_BLANK{};

// The look of a cell on a terminal: colours (as setaf and setab take them, -1 for
// the terminal's own default colour) and attributes.
struct Look {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool dim = false;
    bool visible = true;  // false: foreground and background alike, nothing to see
    bool operator==(const Look&) const = default;
};

// How a terminal of this description numbers its colours: none where noColour
// (the user's NO_COLOR) asks for none, or where it cannot set both colours.
ColourModel colourModelFor(const Capabilities& terminal, bool noColour);

class Pen {
  public:
    Pen() = default;
    // The pen of a terminal of this description, under colourModel; not known
    // until it is first set.
    Pen(const Capabilities& terminal, ColourModel colourModel);

    ColourModel colourModel() const { return colourModel_; }
    // How a cell with BIOS colours is drawn on this terminal.
    Look lookOf(const console::Cell& cell) const;
    // What changes the pen from `from` (not known unless `known`) to look; empty
    // where it is so already.
    std::string change(const Look& from, bool known, const Look& look) const;

    // The pen the terminal is set to, valid when known().
    const Look& look() const { return look_; }
    bool known() const { return known_; }
    // Appends to out what sets the pen to look, and takes it as set.
    void set(std::string& out, const Look& look);
    // The terminal has set its pen some other way (an attribute reset, say).
    void assume(const Look& look) {
        look_ = look;
        known_ = true;
    }
    // The pen may be anything now (the terminal given back and taken again).
    void forget() { known_ = false; }

    // Whether erased cells take the pen's background: the terminal says so, and
    // the program's colours are set on it.
    bool erasesInPen() const;
    // Whether a blank that an erase, a scroll or an insert brings in is the normal
    // blank: it is erased in the pen's background, and the window is just as wide
    // as the program's screen, so that no cell beyond the screen takes its colour.
    bool erasesToNormalBlank(int windowColumns, int screenColumns) const;
    // The pen such a blank must be made with: the program's normal colours where
    // that blank is the normal blank, else the terminal's own default colours, so
    // that the window outside the program's screen keeps the terminal's own blank.
    Look blankPen(int windowColumns, int screenColumns) const;
    // Whether the pen a scroll is made in shows: in the rows it brings in where they
    // come as normal blanks, and in the cells beyond the program's screen in a
    // window of another width than the classic screen's (a terminal may fill them
    // in the pen's background even where its description does not say so).
    // Otherwise the rows brought in are drawn over in full.
    bool scrollPenShows(int windowColumns, int screenColumns) const;

  private:
    Capabilities terminal_;
    ColourModel colourModel_ = ColourModel::None;
    // sgr0 without the character set's reset, for a pen that is known.
    std::string knownReset_;
    Look look_;
    bool known_ = false;
};

}  // namespace terminal
