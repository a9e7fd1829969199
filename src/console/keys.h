#pragma once
// Keys as the program sees them: a text of one character for an ordinary key,
// or a zero character followed by the PC scan code for an extended key.
// Keys are always compared as whole texts.
#include <optional>
#include <string>

namespace console {

inline std::string extendedKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

inline const std::string KEY_ESC = "\x1b";
inline const std::string KEY_ENTER = "\r";
inline const std::string KEY_TAB = "\t";
// Shift-Tab: the PC sends it as an extended key.
constexpr int SCAN_BACK_TAB = 15;
inline const std::string KEY_BACK_TAB = extendedKey(SCAN_BACK_TAB);
inline const std::string KEY_BACKSPACE = "\b";
// Not a key: the window has another size (Backend::followWindow). No keyboard
// sends the scan code 255.
inline const std::string KEY_RESIZE = extendedKey(255);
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

// A report of the mouse, where the terminal sends them (setMouseReporting): the
// button code as xterm numbers it (0, 1, 2 the buttons, +4 Shift, +8 Alt,
// +16 Ctrl, +32 a move with the button held, 64 and 65 the wheel) and the
// screen cell, rows and columns from 1.
struct MouseEvent {
    int button = 0;
    int row = 1;
    int column = 1;
    bool press = true;  // false: the button's release
    bool operator==(const MouseEvent&) const = default;
};
// Its key text: '\0', 0xFF (no scan code), 'M' for a press or 'm' for a release,
// then the button, the column and the row as one byte each (so 0 .. 255).
inline constexpr char MOUSE_MARK = '\xff';
inline std::string mouseKey(const MouseEvent& e) {
    return {'\0',
            MOUSE_MARK,
            e.press ? 'M' : 'm',
            static_cast<char>(e.button),
            static_cast<char>(e.column),
            static_cast<char>(e.row)};
}
// The mouse report a key text stands for, if it is one.
inline std::optional<MouseEvent> mouseEvent(const std::string& key) {
    if (key.size() != 6 || key[0] != '\0' || key[1] != MOUSE_MARK) return std::nullopt;
    auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(key[i])); };
    return MouseEvent{byte(3), byte(5), byte(4), key[2] == 'M'};
}

}  // namespace console
