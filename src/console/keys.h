#pragma once
// Keys as the program sees them: a text of one character for an ordinary key,
// or a zero character followed by the PC scan code for an extended key.
// Keys are always compared as whole texts.
#include <string>

namespace console {

inline std::string extendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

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
// F1 .. F10 send the scan codes 59 .. 68.
inline std::string functionKey(int n) { return extendedKey(58 + n); }

}  // namespace console
