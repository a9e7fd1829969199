#pragma once
// Keyboard input in the program's key texts (see keys.h), and the line and
// number input of the console, echoed on the screen model.
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// Each of these shows the console's screen first.
// Returns a key that is already waiting, or waits up to waitMilliseconds for one;
// returns the empty text when none came. Never echoes. A wait of 0 only looks.
std::string pollKey(Console console, int waitMilliseconds = 0);
// Waits for one key and returns it.
std::string waitKey(Console console);
// Sounds the console bell.
void bell(Console console);

// Mouse reports as keys (mouseEvent in keys.h) from now on (on), or none any
// more. Each screen that reads the mouse switches it on at its start and off on
// its way out; the terminal backend also switches it off whenever it gives the
// terminal back.
void setMouseReporting(Backend& device, bool on);

// Longest line that readLine accepts; further characters are refused with the bell,
// once for a run of them that came together (a paste).
constexpr std::size_t MAX_LINE_LENGTH = 255;

// Reads one line with echo at the cursor in the current colours: printable
// characters are added, Backspace removes the last one, Enter ends the line;
// other keys (control characters, extended keys, Esc) are ignored. After Enter
// the cursor stands at the start of the next row.
std::string readLine(Console console);

// The whole-number entry: blanks around an optional sign and decimal digits,
// within -32768..32767; an empty entry is 0. Anything else is not a number.
std::optional<int> parseWholeNumber(std::string_view text);
// Prints prompt + "? ", reads a line and returns it as a whole number; an entry
// that is not a number gets "Redo from start" on the next row and the prompt again.
int readWholeNumber(Console console, std::string_view prompt);

}  // namespace console
