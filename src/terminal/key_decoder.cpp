#include "terminal/key_decoder.h"

#include <cstdint>
#include <optional>

#include "console/keys.h"
#include "platform/charset.h"

namespace terminal {

using console::extendedKey;
using console::functionKey;
using console::KEY_BACK_TAB;
using console::KEY_BACKSPACE;
using console::KEY_DEL;
using console::KEY_DOWN;
using console::KEY_END;
using console::KEY_ENTER;
using console::KEY_ESC;
using console::KEY_HOME;
using console::KEY_INS;
using console::KEY_LEFT;
using console::KEY_PGDN;
using console::KEY_PGUP;
using console::KEY_RIGHT;
using console::KEY_SHIFT_DOWN;
using console::KEY_SHIFT_LEFT;
using console::KEY_SHIFT_RIGHT;
using console::KEY_SHIFT_UP;
using console::KEY_UP;
using console::mouseKey;
using platform::frontUtf8Char;
using platform::unicodeToPc;
using platform::Utf8Char;

namespace {

constexpr char ESC = '\x1b';
// Longest escape sequence the program reads; a longer one is line noise and is
// dropped whole, however many reads it comes in.
constexpr std::size_t MAX_SEQUENCE = 32;
// What of an unfinished sequence waits for the next read: the start of one that
// is already too long stands for all of it.
constexpr std::size_t MAX_WAITING = MAX_SEQUENCE + 2;

DecodedKey incomplete() {
    return {0, {}};
}
DecodedKey dropped(std::size_t length) {
    return {length, {}};
}
DecodedKey key(std::size_t length, std::string text) {
    return {length, std::move(text)};
}

// A sequence whose end has not come yet: wait for it, unless the Esc delay has
// passed, in which case it will never be completed and is dropped whole.
DecodedKey unfinished(std::string_view input, bool timePassed) {
    if (timePassed) return dropped(input.size());
    return incomplete();
}

bool isParameterByte(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool isIntermediateByte(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool isFinalByte(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

template <typename Code>
struct KeyFor {
    Code code;
    const std::string& key;
};

template <typename Code, std::size_t N>
std::optional<std::string> lookUp(const KeyFor<Code> (&table)[N], Code code) {
    for (const KeyFor<Code>& entry : table)
        if (entry.code == code) return entry.key;
    return std::nullopt;
}

// The final bytes both cursor-key forms share: CSI A and SS3 A and so on. xterm
// sends the SS3 form in application cursor mode, which tmux and screen pass on.
std::optional<std::string> cursorKey(char final) {
    static const KeyFor<char> KEYS[] = {{'A', KEY_UP},   {'B', KEY_DOWN}, {'C', KEY_RIGHT},
                                        {'D', KEY_LEFT}, {'H', KEY_HOME}, {'F', KEY_END}};
    if (std::optional<std::string> k = lookUp(KEYS, final)) return k;
    if (final >= 'P' && final <= 'S') return functionKey(final - 'P' + 1);  // F1 .. F4
    return std::nullopt;
}

// Shift with a cursor key, by the final byte; other modifiers leave the key plain.
std::optional<std::string> shiftedCursorKey(char final) {
    static const KeyFor<char> KEYS[] = {
        {'A', KEY_SHIFT_UP}, {'B', KEY_SHIFT_DOWN}, {'C', KEY_SHIFT_RIGHT}, {'D', KEY_SHIFT_LEFT}};
    return lookUp(KEYS, final);
}
// The modifier value of xterm's key sequences: 2 is Shift alone.
constexpr int SHIFT_MODIFIER = 2;

// CSI n ~ : the editing and function keys of the VT220 layout. 1 and 4 are Home
// and End under tmux, screen and the Linux console, 7 and 8 under rxvt.
std::optional<std::string> tildeKey(int number) {
    static const KeyFor<int> KEYS[] = {{1, KEY_HOME}, {2, KEY_INS},  {3, KEY_DEL},  {4, KEY_END},
                                       {5, KEY_PGUP}, {6, KEY_PGDN}, {7, KEY_HOME}, {8, KEY_END}};
    if (std::optional<std::string> k = lookUp(KEYS, number)) return k;
    // F1..F5 are 11..15 and F6..F10 17..21: the VT220 skips 16 and 22.
    if (number >= 11 && number <= 15) return functionKey(number - 10);
    if (number >= 17 && number <= 21) return functionKey(number - 11);
    // F11 and F12, the enhanced keyboard's scan codes 133 and 134.
    if (number == 23 || number == 24) return extendedKey(number + 110);
    return std::nullopt;
}

// The first parameter of a CSI sequence made of digits and ';' only (modifiers
// such as the 5 of "\x1b[1;5A" follow it; see modifierParameter). Private
// sequences ('<', '?', ...) give nothing.
std::optional<int> firstParameter(std::string_view parameters, int whenMissing) {
    int value = 0;
    bool digits = false;
    std::size_t i = 0;
    for (; i < parameters.size() && parameters[i] != ';'; ++i) {
        char c = parameters[i];
        if (c < '0' || c > '9') return std::nullopt;
        if (value < 10000) value = value * 10 + (c - '0');
        digits = true;
    }
    for (; i < parameters.size(); ++i)
        if (parameters[i] != ';' && (parameters[i] < '0' || parameters[i] > '9'))
            return std::nullopt;
    return digits ? value : whenMissing;
}

// The second parameter (the modifier of "\x1b[1;2A"), 0 when there is none.
// Called on parameters firstParameter has accepted.
int modifierParameter(std::string_view parameters) {
    const std::size_t at = parameters.find(';');
    if (at == std::string_view::npos) return 0;
    int value = 0;
    for (std::size_t i = at + 1; i < parameters.size() && parameters[i] != ';'; ++i)
        if (value < 10000) value = value * 10 + (parameters[i] - '0');
    return value;
}

// ESC [ < b ; x ; y M (or m): an SGR mouse report, press (or release) of button
// b at column x, row y. One the key text cannot hold (a number past 255) is none.
std::optional<std::string> mouseReport(std::string_view parameters, unsigned char final) {
    if ((final != 'M' && final != 'm') || parameters.empty() || parameters[0] != '<')
        return std::nullopt;
    int values[3] = {};
    int at = 0;  // the number being read
    bool digits = false;
    for (char c : parameters.substr(1)) {
        if (c == ';') {
            if (!digits || ++at == 3) return std::nullopt;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            if (values[at] <= 255) values[at] = values[at] * 10 + (c - '0');
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || at != 2) return std::nullopt;
    const int button = values[0], column = values[1], row = values[2];
    if (button > 255 || column < 1 || column > 255 || row < 1 || row > 255) return std::nullopt;
    return mouseKey({button, row, column, final == 'M'});
}

// The key of a complete control sequence with these parameters and final byte
// (no intermediates), if it is one the program knows.
std::optional<std::string> sequenceKey(std::string_view parameters, unsigned char final,
                                       bool mouse) {
    if (mouse)
        if (std::optional<std::string> k = mouseReport(parameters, final)) return k;
    std::optional<int> first = firstParameter(parameters, final == '~' ? 0 : 1);
    if (!first) return std::nullopt;
    if (final == '~') return tildeKey(*first);
    if (final == 'Z') return KEY_BACK_TAB;
    if (modifierParameter(parameters) == SHIFT_MODIFIER)
        if (std::optional<std::string> k = shiftedCursorKey(static_cast<char>(final))) return k;
    return cursorKey(static_cast<char>(final));
}

// ESC [ ... : a control sequence. Its parameters and intermediates are read up to
// the final byte; whatever it is, the whole sequence is taken, so the tail of a
// sequence the program does not know never turns up as typed text.
DecodedKey decodeControlSequence(std::string_view input, bool timePassed, bool mouse) {
    // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
    if (input.size() >= 3 && input[2] == '[') {
        if (input.size() < 4) return unfinished(input, timePassed);
        auto b = static_cast<unsigned char>(input[3]);
        if (b >= 'A' && b <= 'E') return key(4, functionKey(b - 'A' + 1));
        return dropped(isFinalByte(b) ? 4 : 3);
    }
    std::size_t i = 2;
    while (i < input.size() && isParameterByte(static_cast<unsigned char>(input[i]))) ++i;
    std::size_t parametersEnd = i;
    while (i < input.size() && isIntermediateByte(static_cast<unsigned char>(input[i]))) ++i;
    if (i == input.size()) return unfinished(input, timePassed);
    auto final = static_cast<unsigned char>(input[i]);
    // A control character or a non-ASCII byte cannot be part of a sequence: the
    // broken start is dropped and that byte is read on its own.
    if (!isFinalByte(final)) return dropped(i);
    std::size_t length = i + 1;
    if (length > MAX_SEQUENCE) return dropped(length);
    if (parametersEnd != i) return dropped(length);  // intermediates: nothing we use
    if (std::optional<std::string> k =
            sequenceKey(input.substr(2, parametersEnd - 2), final, mouse))
        return key(length, *k);
    return dropped(length);
}

// ESC O x : single-shift three, the cursor and keypad keys in application mode.
// Some terminals put a modifier digit before x ("\x1bO5A"): 2 (Shift) makes a
// shifted arrow, any other is ignored.
DecodedKey decodeSingleShift(std::string_view input, bool timePassed) {
    std::size_t i = 2;
    while (i < input.size() && isParameterByte(static_cast<unsigned char>(input[i]))) ++i;
    if (i == input.size()) return unfinished(input, timePassed);
    auto final = static_cast<unsigned char>(input[i]);
    if (!isFinalByte(final)) return dropped(i);
    std::size_t length = i + 1;
    if (length > MAX_SEQUENCE) return dropped(length);
    if (input.substr(2, i - 2) == "2")
        if (std::optional<std::string> k = shiftedCursorKey(static_cast<char>(final)))
            return key(length, *k);
    if (std::optional<std::string> k = cursorKey(static_cast<char>(final))) return key(length, *k);
    // The numeric keypad in application mode: Enter, digits and operators.
    if (final == 'M') return key(length, KEY_ENTER);
    static constexpr std::string_view KEYPAD = "*+,-./0123456789";  // ESC O j .. ESC O y
    if (final >= 'j' && final <= 'y') return key(length, std::string(1, KEYPAD[final - 'j']));
    if (final == 'X') return key(length, "=");
    return dropped(length);
}

// The PC keyboard's scan code for Alt with a digit, '-', '=' or a letter (either
// case), or 0 for a character it has none for.
int altScanCode(unsigned char c) {
    // Alt+1 .. Alt+9, Alt+0, Alt+- and Alt+= are 0x78 .. 0x83, the top row in order.
    static constexpr std::string_view TOP_ROW = "1234567890-=";
    // The letters by their place on the keyboard: Q W E R T Y U I O P from 0x10,
    // A S D F G H J K L from 0x1E, Z X C V B N M from 0x2C.
    static constexpr std::string_view LETTER_ROWS[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int ROW_START[] = {0x10, 0x1E, 0x2C};
    if (std::size_t at = TOP_ROW.find(static_cast<char>(c)); at != std::string_view::npos)
        return 0x78 + static_cast<int>(at);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    for (std::size_t row = 0; row < 3; ++row)
        if (std::size_t at = LETTER_ROWS[row].find(static_cast<char>(c));
            at != std::string_view::npos)
            return ROW_START[row] + static_cast<int>(at);
    return 0;
}

DecodedKey decodeUtf8(std::string_view input, bool timePassed);

// Esc and the key after it with no Esc delay between them: Alt with that key, as
// terminals send it (keys typed ahead while the program was busy look the same).
// The PC keyboard sends Alt with a digit or a letter as one extended key; Alt with
// anything else (Esc, a cursor key, a character the PC keyboard has no Alt code
// for) is dropped whole, so its second half is never read as a key of its own.
DecodedKey decodeAlt(std::string_view input, bool timePassed) {
    auto next = static_cast<unsigned char>(input[1]);
    if (next == ESC) {
        // Esc Esc [ B is Alt with Down on some terminals; a second Esc on its own
        // is Alt with Esc.
        if (input.size() == 2) return timePassed ? dropped(2) : incomplete();
        if (input[2] != '[' && input[2] != 'O') return dropped(2);
        DecodedKey inner = decodeKey(input.substr(1), timePassed);
        return inner.length == 0 ? incomplete() : dropped(1 + inner.length);
    }
    if (next >= 0x80) {
        DecodedKey inner = decodeUtf8(input.substr(1), timePassed);
        return inner.length == 0 ? incomplete() : dropped(1 + inner.length);
    }
    if (int scanCode = altScanCode(next)) return key(2, extendedKey(scanCode));
    return dropped(2);
}

DecodedKey decodeEscape(std::string_view input, bool timePassed, bool mouse) {
    // A lone Esc and the start of a sequence look alike until the next byte comes;
    // only the Esc delay passing without one makes it the Esc key.
    if (input.size() == 1) return timePassed ? key(1, KEY_ESC) : incomplete();
    if (input[1] == '[') return decodeControlSequence(input, timePassed, mouse);
    if (input[1] == 'O') return decodeSingleShift(input, timePassed);
    return decodeAlt(input, timePassed);
}

DecodedKey decodeUtf8(std::string_view input, bool timePassed) {
    const Utf8Char c = frontUtf8Char(input);
    // The bytes so far may still become a character; once the Esc delay has passed
    // without the rest, they are dropped.
    if (c.length == 0) return timePassed ? dropped(input.size()) : incomplete();
    if (c.invalid) return dropped(c.length);
    int pc = unicodeToPc(c.value);
    // The PC glyphs of the control codes (such as the arrows) would read as control
    // keys (Backspace, Enter); as typed text they are dropped like unknown characters.
    if (pc < 32 || pc == 127) return dropped(c.length);
    return key(c.length, std::string(1, static_cast<char>(pc)));
}

}  // namespace

DecodedKey decodeKey(std::string_view input, bool timePassed, bool mouse) {
    if (input.empty()) return incomplete();
    auto b = static_cast<unsigned char>(input[0]);
    if (b == ESC) return decodeEscape(input, timePassed, mouse);
    if (b == '\r' || b == '\n') return key(1, KEY_ENTER);
    // Terminals send DEL (0x7f) for Backspace, some ^H; the PC key is 8.
    if (b == 0x7F || b == 0x08) return key(1, KEY_BACKSPACE);
    // Ctrl-Space sends NUL, which would be half an extended key.
    if (b == 0) return dropped(1);
    if (b < 0x80) return key(1, std::string(1, static_cast<char>(b)));
    return decodeUtf8(input, timePassed);
}

std::vector<std::string> takeKeys(std::string& pending, bool timePassed, bool mouse) {
    std::vector<std::string> keys;
    std::string_view rest = pending;
    std::size_t taken = 0;
    while (taken < rest.size()) {
        DecodedKey decoded = decodeKey(rest.substr(taken), timePassed, mouse);
        if (decoded.length == 0) break;
        taken += decoded.length;
        if (!decoded.key.empty()) keys.push_back(std::move(decoded.key));
    }
    pending.erase(0, taken);
    // Only an overlong run of parameter and intermediate bytes waits longer than
    // MAX_WAITING. Its first bytes and its last (which says whether the run has
    // reached the intermediates) decode the rest as the whole run would.
    if (pending.size() > MAX_WAITING) pending.erase(MAX_WAITING - 1, pending.size() - MAX_WAITING);
    return keys;
}

}  // namespace terminal
