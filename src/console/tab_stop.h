#pragma once
// The tab stop of the screen, the report file and report text composed in memory.
#include <cstddef>
#include <string>

namespace console {

// Moves the print position of text to column c, writing blanks; when it is already
// past c, a line end comes first and then c - 1 blanks. Text tells its column
// (from 1) and has write(string) and endLine().
template <class Text>
void tabTo(Text& text, int column) {
    int current = text.column();
    if (current > column) {
        text.endLine();
        current = 1;
    }
    if (current < column) text.write(std::string(static_cast<std::size_t>(column - current), ' '));
}

}  // namespace console
