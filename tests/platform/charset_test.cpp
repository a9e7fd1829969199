// The PC character set (code page 437) and its Unicode and ASCII forms.
#include "platform/charset.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/fixtures.h"

using namespace platform;

namespace {

struct GlyphCase {
    int pc;
    char32_t unicode;
    const char* utf8;
    char ascii;
};
// Shown by the test output for a case.
void PrintTo(const GlyphCase& c, std::ostream* os) {
    *os << "PC " << c.pc << " -> U+" << std::hex << static_cast<unsigned>(c.unicode) << std::dec;
}

class PcGlyphs : public testing::TestWithParam<GlyphCase> {};

TEST_P(PcGlyphs, MapToUnicodeUtf8AndAscii) {
    const GlyphCase& c = GetParam();
    auto pc = static_cast<std::uint8_t>(c.pc);
    EXPECT_EQ(pcToUnicode(pc), c.unicode) << c.pc;
    // The string is built from a count and a character, so byte 0 goes in as a string of length
    // one. Built from a C string it would be empty, and the row that expects a blank would fail.
    EXPECT_EQ(pcToUtf8(std::string(1, static_cast<char>(pc))), c.utf8) << c.pc;
    EXPECT_EQ(pcToAscii(pc), c.ascii) << c.pc;
}

// Each row is traced through three conversions: 24 gives U+2191, then the bytes e2 86 91, then
// '^'. The ASCII form cannot be turned back, since 24 and 127 share '^' and 16 and 26 share '>'.
INSTANTIATE_TEST_SUITE_P(
    Cp437, PcGlyphs,
    testing::Values(
        // The arrows of the help lines and the line of the separator row.
        GlyphCase{24, U'\u2191', "\xe2\x86\x91", '^'},
        GlyphCase{25, U'\u2193', "\xe2\x86\x93", 'v'},
        GlyphCase{26, U'\u2192', "\xe2\x86\x92", '>'},
        GlyphCase{27, U'\u2190', "\xe2\x86\x90", '<'},
        GlyphCase{205, U'\u2550', "\xe2\x95\x90", '='},
        // Other control-code glyphs.
        GlyphCase{1, U'\u263A', "\xe2\x98\xba", '@'}, GlyphCase{7, U'\u2022', "\xe2\x80\xa2", 'o'},
        GlyphCase{13, U'\u266A', "\xe2\x99\xaa", 'd'},
        GlyphCase{16, U'\u25BA', "\xe2\x96\xba", '>'},
        GlyphCase{31, U'\u25BC', "\xe2\x96\xbc", 'v'},
        GlyphCase{127, U'\u2302', "\xe2\x8c\x82", '^'},
        // Blanks: NUL and 255 draw as nothing.
        GlyphCase{0, U' ', " ", ' '}, GlyphCase{32, U' ', " ", ' '},
        GlyphCase{255, U'\u00A0', "\xc2\xa0", ' '},
        // ASCII is itself.
        GlyphCase{'A', U'A', "A", 'A'}, GlyphCase{'~', U'~', "~", '~'},
        GlyphCase{'\\', U'\\', "\\", '\\'},
        // Letters, box drawing, shades, Greek and signs of the upper half.
        GlyphCase{0x80, U'\u00C7', "\xc3\x87", 'C'}, GlyphCase{0x81, U'\u00FC', "\xc3\xbc", 'u'},
        GlyphCase{0x9E, U'\u20A7', "\xe2\x82\xa7", 'P'},
        GlyphCase{0xA8, U'\u00BF', "\xc2\xbf", '?'},
        GlyphCase{0xB0, U'\u2591', "\xe2\x96\x91", '#'},
        GlyphCase{0xB3, U'\u2502', "\xe2\x94\x82", '|'},
        GlyphCase{0xBA, U'\u2551', "\xe2\x95\x91", '|'},
        GlyphCase{0xC4, U'\u2500', "\xe2\x94\x80", '-'},
        GlyphCase{0xC9, U'\u2554', "\xe2\x95\x94", '+'},
        GlyphCase{0xDB, U'\u2588', "\xe2\x96\x88", '#'},
        GlyphCase{0xE1, U'\u00DF', "\xc3\x9f", 'B'}, GlyphCase{0xE3, U'\u03C0', "\xcf\x80", 'p'},
        GlyphCase{0xF1, U'\u00B1', "\xc2\xb1", '+'}, GlyphCase{0xF8, U'\u00B0', "\xc2\xb0", 'o'},
        GlyphCase{0xFE, U'\u25A0', "\xe2\x96\xa0", '#'}));

TEST(Cp437, EveryByteHasItsOwnCharacterAndComesBack) {
    // Byte 0 is left out because it gives the same blank as 32, and a blank comes back as 32.
    for (int pc = 1; pc < 256; ++pc) {
        char32_t c = pcToUnicode(static_cast<std::uint8_t>(pc));
        EXPECT_EQ(unicodeToPc(c), pc) << pc;
        // Comparing with the lower bytes only still meets each pair once, as the higher byte of a
        // pair reaches the lower one in its own turn.
        for (int other = 1; other < pc; ++other)
            EXPECT_NE(pcToUnicode(static_cast<std::uint8_t>(other)), c) << pc << " " << other;
    }
}

TEST(Cp437, AsciiLookAlikesArePrintableAscii) {
    for (int pc = 0; pc < 256; ++pc) {
        char a = pcToAscii(static_cast<std::uint8_t>(pc));
        // The range 32 to 126 shuts out control codes and 127. Where char is signed, a byte of 128
        // or more would be negative and fail the lower bound.
        EXPECT_TRUE(a >= 32 && a < 127) << pc;
    }
}

// A pc of -1 means that the character has no PC byte, which is why the field is an int and not a
// byte.
struct ReverseCase {
    char32_t unicode;
    int pc;
};
// Shown by the test output for a case.
void PrintTo(const ReverseCase& c, std::ostream* os) {
    *os << "U+" << std::hex << static_cast<unsigned>(c.unicode) << std::dec << " -> PC " << c.pc;
}

class UnicodeToPc : public testing::TestWithParam<ReverseCase> {};

TEST_P(UnicodeToPc, FindsThePcByte) {
    EXPECT_EQ(unicodeToPc(GetParam().unicode), GetParam().pc);
}

// Control codes keep their own number although the byte draws a glyph: U+000D gives 13, and so
// does U+266A, the glyph of 13. Two characters can therefore lead to one byte, and going from
// Unicode to PC and back need not return the character it began with.
INSTANTIATE_TEST_SUITE_P(
    Cp437, UnicodeToPc,
    testing::Values(ReverseCase{U' ', 32},  // not NUL, which also draws as a blank
                    ReverseCase{U'\t', 9}, ReverseCase{U'\r', 13}, ReverseCase{U'\x1b', 27},
                    ReverseCase{U'\u00E9', 0x82}, ReverseCase{U'\u2550', 205},
                    ReverseCase{U'\u00A0', 255}, ReverseCase{U'\u20AC', -1},  // euro
                    ReverseCase{U'\u00E3', -1},                               // a with tilde
                    ReverseCase{U'\U0001F600', -1}, ReverseCase{U'\u0000', 0}));

TEST(Cp437, TextConvertsAsAWhole) {
    // The bytes 0x18 to 0x1b are 24 to 27, the arrows up, down, right and left. Each becomes three
    // bytes of UTF-8, so the result is longer than the input while the ASCII around it is
    // unchanged.
    std::string pc = "Use [TAB] or \x18\x19\x1a\x1b to select field,";
    EXPECT_EQ(pcToUtf8(pc),
              "Use [TAB] or \xe2\x86\x91\xe2\x86\x93\xe2\x86\x92\xe2\x86\x90 to select field,");
    // 0xcd is 205, the double line: three bytes go in and nine come out.
    EXPECT_EQ(pcToUtf8(std::string(3, '\xcd')), "\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90");
    EXPECT_EQ(pcToUtf8(""), "");
}

}  // namespace
