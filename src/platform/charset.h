#pragma once
// The PC character set (code page 437) and Unicode.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character shown for a PC byte (control codes show their PC glyphs).
char32_t pcToUnicode(std::uint8_t pc);
// The PC byte for a Unicode character, or -1 when the set has none.
int unicodeToPc(char32_t c);
// Appends the UTF-8 bytes of c.
void appendUtf8(std::string& out, char32_t c);
// PC text as UTF-8.
std::string pcToUtf8(std::string_view pc);
// UTF-8 text as PC text; nothing when it is not valid UTF-8 (overlong forms and
// surrogates included) or holds a character the PC set lacks.
std::optional<std::string> utf8ToPc(std::string_view utf8);

// The UTF-8 character at the front of text: its length and value. length is 0 when
// text ends inside the character (more bytes may complete it), and invalid is set
// when the bytes cannot be UTF-8 (length then counts the bytes to drop).
struct Utf8Char {
    std::size_t length = 0;
    char32_t value = 0;
    bool invalid = false;
};
Utf8Char frontUtf8Char(std::string_view text);

// ASCII look-alike of a PC byte, for terminals without UTF-8.
char pcToAscii(std::uint8_t pc);

}  // namespace platform
