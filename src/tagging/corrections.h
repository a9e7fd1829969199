#pragma once
#include <cstdint>

namespace tagging {

// The two corrections a move adds, in 16.16 fixed point (65536 = one grid unit).
// Set in the move dialog, reset to 0 by menu choice 1, applied by the move.
inline std::int32_t northCorrection = 0;
inline std::int32_t eastCorrection = 0;

}  // namespace tagging
