// Fuzz target: line and number input on any key sequence, through the scripted
// console. The first bytes of the input place the output window (five rows or
// more) and the cursor in it; each further byte is a key, now and then typed
// ahead together with the keys after it. Checked, trapping otherwise, at every
// wait for a key of console::readLine:
// - the window shows the text before the entry, then the characters entered so far
//   (as far as they have not scrolled out of it), then blanks; the rows outside
//   the window stay blank, and the cursor stands right after the last character
//   (the cells at the cursor are looked at every time, the whole screen now and then);
// - the line is never longer than console::MAX_LINE_LENGTH, and it is what the
//   keys make of it (printable characters added, Backspace taking the last one);
// - the bell rings once for each run of refused characters that came together
//   (no wait for a key between them, no Backspace among them).
// Then console::readWholeNumber on the same keys returns the first line that is a whole
// number of -32768 .. 32767, read here by a rule of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "support/scripted.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr int COLUMNS = console::SCREEN_COLUMNS;

// A key for one input byte: mostly characters, with Backspace, Enter and keys
// that line input ignores among them.
std::string keyFor(std::uint8_t b) {
    switch (b % 16) {
        case 0:
        case 1:
        case 2:
            return console::KEY_BACKSPACE;
        case 3:
            return b < 64 ? console::KEY_ENTER : std::string(1, static_cast<char>(' ' + b % 95));
        case 4:
            return b < 128 ? console::KEY_UP : console::KEY_ESC;
        case 5:
            return b < 128 ? std::string(1, '\x01') : console::extendedKey(0x78);
        default:
            return std::string(1, static_cast<char>(b < 128 ? ' ' + b % 95 : b));
    }
}

bool isPrintable(const std::string& key) {
    return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127;
}

// The scripted console that checks the screen shown against the keys taken so far.
class CheckingConsole : public testing_support::ScriptedBackend {
  public:
    int top = 1;
    int bottom = 24;
    int start = 0;  // where the entry began: cells from the window's top left corner
    std::uint64_t scrollsBefore = 0;
    std::string line;
    int refused = 0;
    // Runs of refused characters that came together, with no wait between them.
    int refusedRuns = 0;
    bool refusing = false;
    std::vector<bool> startsGroup;  // for each key typed: the first of its group
    std::size_t taken = 0;
    bool ended = false;

    std::string readKey(int timeoutMilliseconds) override {
        // The cells at the cursor at every wait, the whole screen now and then.
        if (!ended) checkScreen(++waits % 128 == 1);
        std::string key = ScriptedBackend::readKey(timeoutMilliseconds);
        if (ended || key.empty()) return key;
        // The first key of a group is typed while the program waits for it; the
        // others are already waiting when it takes them.
        if (taken >= startsGroup.size() || startsGroup[taken]) refusing = false;
        ++taken;
        if (key == console::KEY_ENTER) {
            ended = true;
        } else if (key == console::KEY_BACKSPACE) {
            if (!line.empty()) line.pop_back(), refusing = false;
        } else if (isPrintable(key)) {
            if (line.size() < console::MAX_LINE_LENGTH) {
                line += key;
            } else {
                ++refused;
                if (!refusing) ++refusedRuns;
                refusing = true;
            }
        }
        return key;
    }

  private:
    long waits = 0;

    void checkScreen(bool whole) const {
        // The screen of the line entry, shown before every wait.
        check(shown != nullptr);
        const console::Screen& screen = *shown;
        const long shift = static_cast<long>(screen.scrollCount() - scrollsBefore) * COLUMNS;
        const long end = start + static_cast<long>(line.size());
        const long cursor = end - shift;
        const long rows = bottom - top + 1;
        // Between the whole looks: the cells at the cursor and just before it.
        const long first = whole ? 0 : std::max(0L, cursor - 1);
        const long last = whole ? rows * COLUMNS : std::min(rows * COLUMNS, cursor + 1);
        if (whole) {
            for (int r = 1; r <= console::SCREEN_ROWS; ++r)
                if (r < top || r > bottom) check(screen.rowText(r) == std::string(COLUMNS, ' '));
        }
        for (long cell = first; cell < last; ++cell) {
            const int r = top + static_cast<int>(cell / COLUMNS);
            const int c = 1 + static_cast<int>(cell % COLUMNS);
            // The cell's place in everything written since the entry's prompt.
            const long at = cell + shift;
            unsigned char expected = ' ';
            if (at < start)
                expected = '#';
            else if (at < end)
                expected = static_cast<unsigned char>(line[static_cast<std::size_t>(at - start)]);
            check(screen.cellAt(r, c).ch == expected);
        }
        check(cursor >= 0);
        check(screen.cursorRow() == top + cursor / COLUMNS);
        check(screen.cursorColumn() == cursor % COLUMNS + 1);
    }
};

std::optional<int> wholeNumber(const std::string& text) {
    // Blanks inside the number ("1 2") make it no number: only those around it go.
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return 0;
    std::string body = text.substr(first, last - first + 1);
    std::size_t i = 0;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') negative = body[i++] == '-';
    if (i == body.size()) return std::nullopt;
    long value = 0;
    for (; i < body.size(); ++i) {
        if (body[i] < '0' || body[i] > '9') return std::nullopt;
        value = value * 10 + (body[i] - '0');
        if (value > 40000) value = 40000;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || size > 1000) return 0;
    std::vector<std::string> keys;
    std::vector<bool> aheadFrom;  // this key starts a group typed ahead together
    for (std::size_t i = 3; i < size; ++i) {
        keys.push_back(keyFor(data[i]));
        aheadFrom.push_back(data[i] % 7 == 0);
    }
    keys.push_back(console::KEY_ENTER);
    aheadFrom.push_back(false);

    std::vector<bool> startsGroup;
    auto typeKeys = [&](testing_support::ScriptedBackend& script) {
        startsGroup.clear();
        for (std::size_t i = 0; i < keys.size();) {
            std::size_t n = 1;
            if (aheadFrom[i]) n = std::min<std::size_t>(keys.size() - i, 1 + data[0] % 300);
            startsGroup.push_back(true);
            startsGroup.resize(i + n, false);
            script.typeAhead(std::vector<std::string>(keys.begin() + static_cast<long>(i),
                                                      keys.begin() + static_cast<long>(i + n)));
            i += n;
        }
    };

    {
        CheckingConsole console;
        console::Screen screen;
        const console::Console ui{screen, console};
        console.top = 1 + data[1] % 20;
        console.bottom = std::min(24, console.top + 4 + data[1] / 20 % 20);
        const int rows = console.bottom - console.top + 1;
        console.start = data[2] * 7 % (rows * COLUMNS);
        screen.setWindow(console.top, console.bottom);
        screen.locate(console.top, 1);
        screen.print(std::string(static_cast<std::size_t>(console.start), '#'));
        console.scrollsBefore = screen.scrollCount();
        typeKeys(console);
        console.startsGroup = startsGroup;
        const std::string got = console::readLine(ui);
        check(console.ended);
        check(got == console.line);
        check(got.size() <= console::MAX_LINE_LENGTH);
        check(console.bells == console.refusedRuns);
        check(console.refusedRuns <= console.refused);
    }
    {
        // The lines the keys make, by the same rule as above.
        std::vector<std::string> lines(1);
        for (const std::string& key : keys) {
            if (key == console::KEY_ENTER) {
                lines.emplace_back();
            } else if (key == console::KEY_BACKSPACE) {
                if (!lines.back().empty()) lines.back().pop_back();
            } else if (isPrintable(key) && lines.back().size() < console::MAX_LINE_LENGTH) {
                lines.back() += key;
            }
        }
        lines.pop_back();  // the keys end with Enter: nothing follows the last line
        std::optional<int> expected;
        for (const std::string& l : lines)
            if ((expected = wholeNumber(l))) break;
        testing_support::ScriptedBackend console;
        console::Screen screen;
        const console::Console ui{screen, console};
        typeKeys(console);
        try {
            const int number = console::readWholeNumber(ui, "n");
            check(expected.has_value() && number == *expected);
        } catch (const testing_support::ScriptExhausted&) {
            check(!expected.has_value());
        }
    }
    return 0;
}
