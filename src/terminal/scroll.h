#pragma once
// A band of rows scrolled on the terminal. One function makes a scroll of its
// parts, whether their bytes are sent or only weighed: what a band is thought to
// cost when the bands to scroll are chosen is the length of what its scroll sends.
#include <string>
#include <vector>

#include "console/backend.h"
#include "terminal/band_choice.h"
#include "terminal/capabilities.h"
#include "terminal/cursor_motion.h"
#include "terminal/pen.h"

namespace terminal {

class Scroller {
  public:
    // On a terminal of this description, whose cursor moves as motion says, in a
    // window of the given size that shows a screen of the given size. The
    // scroller keeps the description and the motion by reference.
    Scroller(const Capabilities& terminal, const CursorMotion& motion, console::WindowSize window,
             console::WindowSize screen);

    // The ways the terminal can scroll a band: within a scroll region (csr, with
    // the cursor address and index and reverse index), or by lines deleted and
    // inserted (dl1 or dl, and il1 or il).
    bool inRegion() const;
    bool byLines() const;
    bool canScroll() const { return inRegion() || byLines(); }
    // By lines, the band's rows leave where lines are deleted (at its top scrolled
    // up, at its bottom scrolled down), and as many come in where lines are
    // inserted, at the other end: where the scroll begins and where it leaves the
    // cursor.
    static Place linesStart(const Band& band);
    static Place linesEnd(const Band& band);
    // Whether the rows a scroll brings in are erased after it, cell by cell up to
    // the screen's last column, to be normal blanks (eraseRow): in a window wider
    // than the screen, on a terminal that erases in the pen's background.
    bool erasedAfter(const Pen& pen) const;
    // What erases a row of the screen so.
    std::string eraseRow() const;

    // The bytes that scroll the band (rows 0-based): first the pen of the blank
    // the scroll brings in, where it shows (Pen::scrollPenShows), then the
    // cheaper of the ways the terminal has, from where the cursor is. The pen and
    // the cursor are left as the bytes leave them (the cursor's row 0 where the
    // scroll leaves it anywhere).
    std::string scroll(const Band& band, Place& cursor, Pen& pen) const;
    // What scrolling the band sends from a cursor not known, in the pen it needs
    // already (the pen's change is weighed with the order of the drawing), with
    // the erase of each row it brings in where those are erased after it.
    int cost(const Band& band, const Pen& pen) const;
    // No band scrolls for less.
    int cheapest(const Pen& pen) const;

  private:
    // The parts a scroll is made of besides the cursor's moves, by their numbers:
    // the scroll region set to rows first..second (0-based), and the region
    // scrolled, or lines deleted or inserted, `first` rows.
    enum class Part { Region, Index, ReverseIndex, DeleteLines, InsertLines };
    std::string text(Part part, int first, int second = 0) const;
    // What a part and a cursor move send, each kept from its first use (for a move
    // from nowhere or between first columns) while the scroller lasts.
    int length(Part part, int first, int second = 0) const;
    int moveLength(Place from, Place to) const;
    class Text;
    class Length;
    // The scroll's parts and moves, given to out one after another: within a
    // scroll region from a cursor anywhere, or by lines from the cursor.
    template <class Out>
    void regionWay(const Band& band, Out& out) const;
    template <class Out>
    void linesWay(const Band& band, Place from, Out& out) const;
    // Which way sends less from the cursor: the scroll region where both send as
    // much.
    bool regionCheaper(const Band& band, Place from) const;

    const Capabilities& terminal_;
    const CursorMotion& motion_;
    console::WindowSize window_;
    console::WindowSize screen_;
    // The rows a kept length is for: the screen's and the window's.
    int rows_;
    mutable std::vector<int> regionLengths_;  // by first * rows_ + second
    mutable std::vector<int> stepLengths_;    // by part (after Region) and rows
    mutable std::vector<int> moveLengths_;    // by from row * (rows_ + 1) + to row
    mutable int eraseLength_ = -1;
};

}  // namespace terminal
