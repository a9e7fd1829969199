#include "console/keyboard.h"

#include <cctype>
#include <vector>

#include "console/keys.h"

namespace console {

std::string pollKey(Console console, int waitMilliseconds) {
    console.device.present(console.screen);
    return console.device.readKey(waitMilliseconds < 0 ? 0 : waitMilliseconds);
}

void setMouseReporting(Backend& device, bool on) {
    device.setMouseReporting(on);
}

std::string waitKey(Console console) {
    console.device.present(console.screen);
    for (;;) {
        std::string key = console.device.readKey(-1);
        if (!key.empty()) return key;
    }
}

void bell(Console console) {
    console.device.ringBell(console.screen);
}

namespace {

// Where an echoed character was put, so Backspace can blank it even after the
// window has scrolled under it.
struct EchoPosition {
    int row;
    int column;
    std::uint64_t scrolls;
};

// The next key, and whether the program had to wait for it (it was not already
// in the buffer, typed ahead or pasted with the keys before it).
std::string nextKey(Console console, bool& waited) {
    std::string key = pollKey(console, 0);
    waited = key.empty();
    return waited ? waitKey(console) : key;
}

bool isPrintable(const std::string& key) {
    if (key.size() != 1) return false;
    auto byte = static_cast<unsigned char>(key[0]);
    return byte >= 32 && byte != 127;
}

}  // namespace

std::string readLine(Console console) {
    Screen& screen = console.screen;
    std::string line;
    std::vector<EchoPosition> echoed;
    // A paste longer than the line is refused with one bell, not one per character:
    // set while the characters refused so far came together.
    bool refusing = false;
    for (;;) {
        bool waited = false;
        std::string key = nextKey(console, waited);
        if (waited) refusing = false;
        if (key == KEY_ENTER) {
            screen.printLine();
            return line;
        }
        if (key == KEY_BACKSPACE) {
            if (line.empty()) continue;
            refusing = false;
            line.pop_back();
            EchoPosition at = echoed.back();
            echoed.pop_back();
            // Rows inside the window move up with every scroll; rows outside stay.
            long row = at.row;
            if (row >= screen.windowTop() && row <= screen.windowBottom())
                row -= static_cast<long>(screen.scrollCount() - at.scrolls);
            if (row >= screen.windowTop() || at.row > screen.windowBottom()) {
                screen.locate(static_cast<int>(row), at.column);
                screen.print(" ");
                screen.locate(static_cast<int>(row), at.column);
            }
            continue;
        }
        if (!isPrintable(key)) continue;
        if (line.size() >= MAX_LINE_LENGTH) {
            if (!refusing) bell(console);
            refusing = true;
            continue;
        }
        echoed.push_back({screen.cursorRow(), screen.cursorColumn(), screen.scrollCount()});
        line += key;
        screen.print(key);
    }
}

std::optional<int> parseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipBlanks();
    if (i == text.size()) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    long value = 0;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (value <= 100000) value = value * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    skipBlanks();
    if (digits == 0 || i != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

int readWholeNumber(Console console, std::string_view prompt) {
    for (;;) {
        console.screen.print(prompt);
        console.screen.print("? ");
        if (std::optional<int> number = parseWholeNumber(readLine(console))) return *number;
        console.screen.printLine("Redo from start");
    }
}

}  // namespace console
