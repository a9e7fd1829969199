#pragma once
// Keys as the program sees them: a text of one character for an ordinary key,
// or a zero character followed by the PC scan code for an extended key.
// Keys are always compared as whole texts.
#include <string>

namespace console {

inline std::string extendedKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

inline const std::string KEY_ESC = "\x1b";
inline const std::string KEY_ENTER = "\r";
inline const std::string KEY_TAB = "\t";
inline const std::string KEY_BACKSPACE = "\b";
inline const std::string KEY_PGUP = extendedKey(73);
inline const std::string KEY_PGDN = extendedKey(81);
inline const std::string KEY_UP = extendedKey(72);
inline const std::string KEY_DOWN = extendedKey(80);
inline const std::string KEY_RIGHT = extendedKey(77);
inline const std::string KEY_LEFT = extendedKey(75);
inline const std::string KEY_HOME = extendedKey(71);
inline const std::string KEY_END = extendedKey(79);
inline const std::string KEY_INS = extendedKey(82);
inline const std::string KEY_DEL = extendedKey(83);
// Shift with a cursor key. The PC keyboard sends the plain arrow's scan code for
// these; the program gives them that code with the top bit set (0xC8, 0xD0, 0xCD,
// 0xCB), which no PC key sends (Ctrl with the arrows is 0x8D, 0x91, 0x74, 0x73).
inline const std::string KEY_SHIFT_UP = extendedKey(72 | 0x80);
inline const std::string KEY_SHIFT_DOWN = extendedKey(80 | 0x80);
inline const std::string KEY_SHIFT_RIGHT = extendedKey(77 | 0x80);
inline const std::string KEY_SHIFT_LEFT = extendedKey(75 | 0x80);
// F1 .. F10 send the scan codes 59 .. 68.
inline std::string functionKey(int n) {
    return extendedKey(58 + n);
}

// The plain arrow for Shift with an arrow, any other key as it is: every screen
// but the map reads Shift with an arrow as the arrow alone.
inline std::string plainArrow(const std::string& key) {
    if (key == KEY_SHIFT_UP) return KEY_UP;
    if (key == KEY_SHIFT_DOWN) return KEY_DOWN;
    if (key == KEY_SHIFT_RIGHT) return KEY_RIGHT;
    if (key == KEY_SHIFT_LEFT) return KEY_LEFT;
    return key;
}

}  // namespace console
