#include "scenery/number_text.h"

#include <charconv>

namespace scenery {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

std::string decimalDigits(unsigned long long magnitude) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    return std::string(digits, end);
}

unsigned long long magnitudeOf(long long value) {
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                     : static_cast<unsigned long long>(value);
}

}  // namespace

std::string plainNumber(long long value) {
    std::string text(1, value < 0 ? '-' : ' ');
    text += decimalDigits(magnitudeOf(value));
    text += ' ';
    return text;
}

std::string hexByte(std::int32_t value) {
    // A byte gives exactly two digits. A larger value (the high part of a position
    // of 65536 or more) keeps all of its digits, so a printed position is never
    // cut short; a negative one is shown as its 32-bit pattern.
    auto rest = static_cast<std::uint32_t>(value);
    std::string text;
    do {
        text.insert(text.begin(), HEX_DIGITS[rest % 16]);
        rest /= 16;
    } while (rest != 0);
    if (text.size() < 2) text.insert(text.begin(), '0');
    return text;
}

std::string hexPosition(std::int32_t position) {
    const std::int32_t high = position / 256;
    const std::int32_t low = position - 256 * high;
    return hexByte(high) + hexByte(low);
}

std::string zeroPadded(std::int32_t value, int width) {
    if (width <= 0) return {};
    std::string text(1, value < 0 ? '-' : ' ');
    text += decimalDigits(magnitudeOf(value));
    text.insert(0, static_cast<std::size_t>(width), ' ');
    text.erase(0, text.size() - static_cast<std::size_t>(width));
    for (char& c : text) {
        if (c == ' ') c = '0';
    }
    return text;
}

}  // namespace scenery
