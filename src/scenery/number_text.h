#pragma once
#include <cstdint>
#include <string>

namespace scenery {

// A whole number printed without a format: its sign position (blank or "-"), its
// digits and one trailing blank. 25 gives " 25 ".
std::string plainNumber(long long value);
// Two upper-case hexadecimal digits.
std::string hexByte(std::int32_t value);
// A file position as four hexadecimal digits: its high byte, then its low byte.
std::string hexPosition(std::int32_t position);
// The number in exactly width characters, blanks replaced by zeros.
std::string zeroPadded(std::int32_t value, int width);

}  // namespace scenery
