#pragma once
// The order in which the terminal is brought up to date: bands scrolled and rows
// drawn, each at some place of the cursor and in some pen. The order that needs
// the fewest bytes of cursor moves and pen changes in between, and to the place
// where the cursor is left at the end (by a move, or by restoring the cursor
// saved at the start); where asked, counting what the pen it leaves makes the
// same steps cost the next time.
#include <functional>
#include <vector>

namespace terminal {

struct OrderCosts {
    int steps = 0;
    // waitsFor[i]: the step that must be done before step i, or -1.
    std::vector<int> waitsFor;
    // setsPen[i]: step i needs a pen of its own and leaves it so; the others leave
    // the pen as they found it.
    std::vector<bool> setsPen;
    // move(from, to): the cursor's way from where step `from` left it (-1: where it
    // is now) to where step `to` begins (`steps`: where it is left at the end).
    std::function<int(int from, int to)> move;
    // pen(from, to): the pen's change from what step `from` left (-1: the pen now)
    // to what step `to` needs; asked only for steps that set the pen.
    std::function<int(int from, int to)> pen;
    // What the end costs by restoring the cursor saved where it is now, which is
    // where it is left, and which brings back the pen it has now; -1 where the
    // terminal cannot do that.
    int restore = -1;
    // Whether each order is weighed together with what the same steps would cost
    // once more after it, from the pen it leaves: a key held down brings the same
    // changes frame after frame, and a frame that leaves the pen the next one
    // begins in can pay for itself by the next.
    bool weighRepeat = false;
};

struct DrawOrder {
    std::vector<int> steps;
    // The end by restoring the saved cursor (and pen), not by a move.
    bool restores = false;
};

// Up to this many steps every order is weighed.
inline constexpr int EVERY_ORDER_STEPS = 7;
// Up to this many steps an order is weighed with the same steps once more after
// it, where asked: that takes a search for each pen it can leave.
inline constexpr int REPEAT_WEIGHED_STEPS = 5;

// The steps (0..steps-1) in the cheapest order found, and its end: every order
// is weighed when there are few steps, else the cheapest next step is taken each
// time; with many steps (a dozen and more) they come in the order given. Always
// each step after the one it waits for.
DrawOrder cheapestOrder(const OrderCosts& costs);

}  // namespace terminal
