#include "platform/charset.h"

#include <array>
#include <unordered_map>

namespace platform {

namespace {

// Code page 437 as the PC's video adapter draws it. The control codes 1..31 and
// 127 have glyphs of their own on the PC screen (the arrows 24..27 appear in the
// program's help lines); 0 and 255 draw as blanks.
// clang-format off
constexpr std::array<char32_t, 256> PC_TO_UNICODE = {
    // 0x00
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    // 0x10
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20 .. 0x7E are ASCII
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// What a terminal without UTF-8 shows instead: the nearest ASCII character
// (arrows as ^ v > <, box lines as - = | +, accented letters as their base letter).
constexpr char PC_TO_ASCII[257] =
    " @@vo%%ooooMFdd*"  // 0x00
    "><|!PS-|^v><L-^v"  // 0x10
    " !\"#$%&'()*+,-./"  // 0x20
    "0123456789:;<=>?"  // 0x30
    "@ABCDEFGHIJKLMNO"  // 0x40
    "PQRSTUVWXYZ[\\]^_"  // 0x50
    "`abcdefghijklmno"  // 0x60
    "pqrstuvwxyz{|}~^"  // 0x70
    "CueaaaaceeeiiiAA"  // 0x80
    "EaAooouuyOUcLYPf"  // 0x90
    "aiounNao?--24!<>"  // 0xA0
    "###||||++||+++++"  // 0xB0
    "++++-++++++++=++"  // 0xC0
    "+++++++++++#####"  // 0xD0
    "aBGpSsutFTOd8fen"  // 0xE0
    "=+><()/~o..Vn2# "; // 0xF0
// clang-format on

static_assert(sizeof PC_TO_ASCII == 257, "one look-alike per PC byte");

const std::unordered_map<char32_t, std::uint8_t>& unicodeToPcTable() {
    static const std::unordered_map<char32_t, std::uint8_t> table = [] {
        std::unordered_map<char32_t, std::uint8_t> reverse;
        // 0 draws as a blank like 32; the blank must come back as 32.
        for (int pc = 1; pc < 256; ++pc)
            reverse.emplace(PC_TO_UNICODE[static_cast<std::size_t>(pc)],
                            static_cast<std::uint8_t>(pc));
        // The ASCII control codes are themselves: a typed Tab or Enter is 9 or 13.
        for (int pc = 0; pc < 32; ++pc)
            reverse[static_cast<char32_t>(pc)] = static_cast<std::uint8_t>(pc);
        reverse[0x7F] = 0x7F;
        return reverse;
    }();
    return table;
}

}  // namespace

char32_t pcToUnicode(std::uint8_t pc) {
    return PC_TO_UNICODE[pc];
}

int unicodeToPc(char32_t c) {
    const auto& table = unicodeToPcTable();
    auto found = table.find(c);
    return found == table.end() ? -1 : found->second;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string pcToUtf8(std::string_view pc) {
    std::string out;
    out.reserve(pc.size());
    for (char ch : pc) appendUtf8(out, PC_TO_UNICODE[static_cast<std::uint8_t>(ch)]);
    return out;
}

namespace {

// The number of bytes of a UTF-8 character from its lead byte; 0 for a byte that
// cannot start one (a stray continuation byte, 0xC0/0xC1, 0xF5 and above).
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether b may follow the bytes before it; the second byte's range is narrower
// after some lead bytes, which rules out overlong forms and surrogates.
bool validContinuation(unsigned char lead, std::size_t index, unsigned char b) {
    if (index == 1) {
        if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
        if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
        if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
        if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
    }
    return b >= 0x80 && b <= 0xBF;
}

}  // namespace

Utf8Char frontUtf8Char(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8Length(lead);
    if (length == 0) return {1, 0, true};
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {0, 0, false};
        if (!validContinuation(lead, i, static_cast<unsigned char>(text[i]))) return {1, 0, true};
    }
    char32_t c = length == 1 ? char32_t{lead} : char32_t{lead} & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (char32_t{static_cast<unsigned char>(text[i])} & 0x3Fu);
    return {length, c, false};
}

std::optional<std::string> utf8ToPc(std::string_view utf8) {
    std::string pc;
    pc.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char c = frontUtf8Char(utf8);
        if (c.length == 0 || c.invalid) return std::nullopt;
        const int byte = unicodeToPc(c.value);
        if (byte < 0) return std::nullopt;
        pc += static_cast<char>(byte);
        utf8.remove_prefix(c.length);
    }
    return pc;
}

char pcToAscii(std::uint8_t pc) {
    return PC_TO_ASCII[pc];
}

}  // namespace platform
