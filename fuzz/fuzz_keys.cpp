// Fuzz target: the key decoder on any bytes from the terminal. The first two bytes
// of the input choose how the rest is cut into reads and where the Esc delay
// passes; the rest is what the terminal sends. Checked, trapping otherwise:
// - the keys are the same whether the bytes come in one read or cut into reads
//   with no Esc delay between them: "arrived together" means that no delay passed;
// - when the Esc delay passes after a read, an Esc key comes out then only if that
//   read ended in an Esc byte, and nothing but that Esc; afterwards no byte waits;
// - the bytes of an unfinished sequence that wait for the next read stay few;
// - every key is one the program knows: a character, or an extended key with the
//   scan code of a key of the PC keyboard that the terminals send;
// - with mouse reports on, the same holds, mouse keys being known too, and the
//   keys other than mouse keys are those decoded with the mouse off.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "terminal/key_decoder.h"

namespace {

using Keys = std::vector<std::string>;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// What waits between reads: an unfinished sequence is never longer than this.
constexpr std::size_t MOST_WAITING = 40;

bool isKnownScanCode(int code) {
    if (code == 15) return true;                    // Shift-Tab
    if (code >= 59 && code <= 68) return true;      // F1 .. F10
    if (code == 133 || code == 134) return true;    // F11, F12
    if (code >= 0x10 && code <= 0x19) return true;  // Alt with Q .. P
    if (code >= 0x1E && code <= 0x26) return true;  // Alt with A .. L
    if (code >= 0x2C && code <= 0x32) return true;  // Alt with Z .. M
    if (code >= 0x78 && code <= 0x83) return true;  // Alt with 1 .. 0, -, =
    // Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del.
    for (int cursor : {71, 72, 73, 75, 77, 79, 80, 81, 82, 83})
        if (code == cursor) return true;
    // Shift with Up, Left, Right, Down: the arrow's code with the top bit set.
    for (int shifted : {0xC8, 0xCB, 0xCD, 0xD0})
        if (code == shifted) return true;
    return false;
}

bool isKnownKey(const std::string& key, bool mouse) {
    if (mouse && console::mouseEvent(key)) return true;
    if (key.size() == 1) return key[0] != '\0';
    return key.size() == 2 && key[0] == '\0' && isKnownScanCode(static_cast<unsigned char>(key[1]));
}

void take(std::string& pending, bool timePassed, Keys& keys, bool mouse = false) {
    for (std::string& key : terminal::takeKeys(pending, timePassed, mouse)) {
        check(isKnownKey(key, mouse));
        keys.push_back(std::move(key));
    }
    check(timePassed ? pending.empty() : pending.size() <= MOST_WAITING);
}

// The bytes in one read, and the Esc delay after it.
Keys decodeWhole(std::string_view bytes, bool mouse = false) {
    std::string pending(bytes);
    Keys keys;
    take(pending, false, keys, mouse);
    take(pending, true, keys, mouse);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::uint32_t cuts = data[0] * 2654435761u + 1;
    const std::size_t delayAt = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const Keys whole = decodeWhole(bytes);

    // A mouse report is one sequence the decoder drops with the mouse off.
    Keys keyboardOnly;
    for (std::string& key : decodeWhole(bytes, true))
        if (!console::mouseEvent(key)) keyboardOnly.push_back(std::move(key));
    check(keyboardOnly == whole);

    // Reads of 1 to 16 bytes (now and then a long one), no delay between them.
    std::string pending;
    Keys chunked;
    for (std::size_t at = 0; at < bytes.size();) {
        cuts = cuts * 1103515245u + 12345u;
        std::size_t length = (cuts >> 16) % 16 + 1;
        if ((cuts >> 8) % 32 == 0) length = 300;
        pending += bytes.substr(at, length);
        at += length;
        take(pending, false, chunked);
    }
    take(pending, true, chunked);
    check(chunked == whole);

    // The Esc delay after the first delayAt bytes.
    const std::size_t split = std::min(delayAt, bytes.size());
    std::string first(bytes.substr(0, split));
    Keys before;
    take(first, false, before);
    Keys atDelay;
    take(first, true, atDelay);
    const bool endsInEsc = split > 0 && bytes[split - 1] == '\x1b';
    check(atDelay.empty() || (endsInEsc && atDelay == Keys{console::KEY_ESC}));
    return 0;
}
