#pragma once
// What the move dialog sets up for a move: the two corrections and where the
// tagging screens stand in the object table.
#include <cstdint>

namespace move {

struct MoveState {
    // The corrections a move adds, in 16.16 fixed point (65536 = one grid unit).
    // Set in the move dialog, reset to 0 by menu choice 1, applied by the move.
    std::int32_t northCorrection = 0;
    std::int32_t eastCorrection = 0;
    // The object the tag browser and the corner picks start from (a table index).
    // Set to 1 on every entry into the dialog; the browser moves it, and a
    // rectangle tagging leaves it at the object where the second corner was accepted.
    int currentObject = 1;
    // The object a corner pick stands on; both picks of one rectangle share it, so
    // the second corner starts where the first was accepted.
    int pick = 1;
};

}  // namespace move
