#pragma once
// Turns the bytes a terminal sends for the keyboard into the program's key texts
// (keys.h): a character for an ordinary key, '\0' and the PC scan code for an
// extended one. It knows the sequences of xterm, tmux, screen and the Linux
// console; typed UTF-8 text becomes PC character-set bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

struct DecodedKey {
    // Bytes taken from the front of the input; 0 when the input starts with an
    // incomplete sequence that needs more bytes (or the Esc delay) to be told.
    std::size_t length = 0;
    // The key; empty when the bytes taken make no key (an unknown escape
    // sequence, invalid UTF-8, a character the PC set lacks).
    std::string key;
};

// Decodes the key at the front of input. timePassed says that no byte has come
// for the Esc delay: a lone Esc is then the Esc key, and an unfinished sequence
// is dropped rather than waited for.
// With mouse on, the terminal's SGR mouse reports ("\x1b[<b;x;yM", "...m") are
// mouse keys (keys.h); with it off they are dropped as unknown sequences.
DecodedKey decodeKey(std::string_view input, bool timePassed, bool mouse = false);

// Takes every key that can be told off the front of pending, in order. An
// incomplete sequence at its end stays in pending for the next read.
std::vector<std::string> takeKeys(std::string& pending, bool timePassed, bool mouse = false);

}  // namespace terminal
