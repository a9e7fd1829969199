#pragma once
// A scenery file laid out by hand, for the section chains a builder cannot make:
// records at chosen positions and section starts chosen freely.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// The file's bytes, all 0 at first: a start of 0 points at the file length word,
// which is left 0.
struct HandLaid {
    explicit HandLaid(std::size_t size) : bytes(size, 0) {}
    void start(int kind, int position) {
        bytes[static_cast<std::size_t>(6 + 2 * kind)] = static_cast<std::uint8_t>(position);
        bytes[static_cast<std::size_t>(7 + 2 * kind)] = static_cast<std::uint8_t>(position >> 8);
    }
    // A record marker with its signed length at position.
    void record(std::size_t position, int length) {
        if (bytes.size() < position + 3) bytes.resize(position + 3, 0);
        bytes[position] = '>';
        bytes[position + 1] = static_cast<std::uint8_t>(length);
        bytes[position + 2] = static_cast<std::uint8_t>(length >> 8);
    }
    std::vector<std::uint8_t> bytes;
};

}  // namespace testing_support
