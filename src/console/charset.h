#pragma once
// The PC character set (code page 437) and Unicode.
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The Unicode character shown for a PC byte (control codes show their PC glyphs).
char32_t pcToUnicode(std::uint8_t pc);
// The PC byte for a Unicode character, or -1 when the set has none.
int unicodeToPc(char32_t c);
// PC text as UTF-8.
std::string pcToUtf8(std::string_view pc);
// ASCII look-alike of a PC byte, for terminals without UTF-8.
char pcToAscii(std::uint8_t pc);

}  // namespace console
