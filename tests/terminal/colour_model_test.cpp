// The colour models of terminal descriptions and the colour numbers under each.
#include "terminal/colour_model.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace terminal;

namespace {

// The name only labels the case; the model follows from the three values after it. A -1 stands for
// a number the description does not give.
struct ModelCase {
    const char* terminal;  // a description with these numbers
    int colours;
    int pairs;
    bool rgb;
    ColourModel model;
};
// GoogleTest finds PrintTo by the argument's type, so it has to stay in the same namespace as the
// struct; otherwise a failing case is shown as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.terminal;
}

class ColourModels : public testing::TestWithParam<ModelCase> {};

TEST_P(ColourModels, FollowTheDescriptionsNumbers) {
    const ModelCase& c = GetParam();
    EXPECT_EQ(colourModelOf(c.colours, c.pairs, c.rgb), c.model);
}

// Eight and sixteen colours need a pair for every foreground on every background: 8 * 8 = 64 and
// 16 * 16 = 256. With 63 pairs eight colours drop to None, and sixteen with 64 pairs fall back to
// Eight. 256 colours pass with 0x7fff pairs, far fewer than 256 * 256. Direct needs the RGB flag,
// however many colours there are.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ColourModels,
    testing::Values(
        ModelCase{"vt100", -1, -1, false, ColourModel::None},
        ModelCase{"linux", 8, 64, false, ColourModel::Eight},
        ModelCase{"eight colours, too few pairs", 8, 63, false, ColourModel::None},
        ModelCase{"xterm-16color", 16, 256, false, ColourModel::Sixteen},
        ModelCase{"sixteen colours, pairs for eight", 16, 64, false, ColourModel::Eight},
        ModelCase{"xterm-256color", 256, 0x10000, false, ColourModel::Palette256},
        ModelCase{"rxvt-unicode-256color", 256, 0x7fff, false, ColourModel::Palette256},
        ModelCase{"xterm-direct", 0x1000000, 0x10000, true, ColourModel::Direct},
        ModelCase{"many colours, no RGB", 0x1000000, 0x10000, false, ColourModel::Palette256}));

// Bits 4, 2 and 1 put 0xaa into red, green and blue, and bit 8 adds 0x55 to all three: 11 is 8 + 2
// + 1, so 0x55ffff. Brown is the exception, as the rule would make 6 0xaaaa00.
TEST(BiosColours, HaveThePcsOwnValues) {
    EXPECT_EQ(biosRgb(0), 0x000000u);
    EXPECT_EQ(biosRgb(1), 0x0000aau);   // blue
    EXPECT_EQ(biosRgb(4), 0xaa0000u);   // red
    EXPECT_EQ(biosRgb(6), 0xaa5500u);   // brown
    EXPECT_EQ(biosRgb(7), 0xaaaaaau);   // light grey
    EXPECT_EQ(biosRgb(8), 0x555555u);   // dark grey
    EXPECT_EQ(biosRgb(11), 0x55ffffu);  // light cyan
    EXPECT_EQ(biosRgb(14), 0xffff55u);  // yellow
    EXPECT_EQ(biosRgb(15), 0xffffffu);
}

struct BiosCase {
    ColourModel model;
    int bios;
    TerminalColour expected;
};
void PrintTo(const BiosCase& c, std::ostream* os) {
    *os << "model " << static_cast<int>(c.model) << " BIOS " << c.bios;
}

class BiosColourNumbers : public testing::TestWithParam<BiosCase> {};

TEST_P(BiosColourNumbers, NameTheSameColour) {
    const BiosCase& c = GetParam();
    EXPECT_EQ(biosColour(c.model, c.bios), c.expected);
}

// BIOS numbers have blue in bit 1 and red in bit 4, ANSI the other way round, so the two bits
// change places. For 14, which is 8 + 6, the 6 becomes 3; the 8 turns into bold on eight colours
// and is added on sixteen, giving 11.
INSTANTIATE_TEST_SUITE_P(
    Models, BiosColourNumbers,
    testing::Values(BiosCase{ColourModel::None, 7, {-1, false}},
                    BiosCase{ColourModel::Eight, 1, {4, false}},    // blue is ANSI 4
                    BiosCase{ColourModel::Eight, 14, {3, true}},    // yellow: bold brown
                    BiosCase{ColourModel::Sixteen, 4, {1, false}},  // red is ANSI 1
                    BiosCase{ColourModel::Sixteen, 14, {11, false}},
                    BiosCase{ColourModel::Palette256, 15, {15, false}},
                    BiosCase{ColourModel::Palette256, 0, {0, false}},
                    BiosCase{ColourModel::Direct, 0, {0, false}},  // palette black
                    BiosCase{ColourModel::Direct, 7, {7, false}},  // palette light grey
                    BiosCase{ColourModel::Direct, 14, {0xffff55, false}},
                    BiosCase{ColourModel::Direct, 8, {0x555555, false}}));

struct NearestCase {
    ColourModel model;
    Rgb rgb;
    TerminalColour expected;
};
void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << "model " << static_cast<int>(c.model) << " #" << std::hex << c.rgb;
}

class NearestColours : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestColours, AreTheClosestTheTerminalHas) {
    const NearestCase& c = GetParam();
    EXPECT_EQ(nearestColour(c.model, c.rgb), c.expected);
}

// The sixteen colours are compared by their PC values: 0x00a0b0 lies closest to cyan, 0x00aaaa,
// which is BIOS 3 and so ANSI 6. On 256 colours white gives 231, the cube's last cell (16 + 180 +
// 30 + 5), and not palette entry 15. Under Direct even exact black becomes 8, while BIOS black
// above keeps palette number 0.
INSTANTIATE_TEST_SUITE_P(
    Models, NearestColours,
    testing::Values(NearestCase{ColourModel::None, 0xff0000, {-1, false}},
                    // A pale red is nearest to the PC's light red, bold red on eight colours.
                    NearestCase{ColourModel::Eight, 0xff4040, {1, true}},
                    NearestCase{ColourModel::Sixteen, 0xff4040, {9, false}},
                    NearestCase{ColourModel::Sixteen, 0x101010, {0, false}},
                    NearestCase{ColourModel::Sixteen, 0x00a0b0, {6, false}},
                    // xterm's cube: 0xff4040 is nearest to (5, 1, 1) = 16 + 180 + 6 + 1.
                    NearestCase{ColourModel::Palette256, 0xff4040, {203, false}},
                    NearestCase{ColourModel::Palette256, 0xffffff, {231, false}},
                    // A mid grey is on the grey ramp: 0x80 is 8 + 10 * 12.
                    NearestCase{ColourModel::Palette256, 0x808080, {244, false}},
                    NearestCase{ColourModel::Direct, 0x123456, {0x123456, false}},
                    // Values 0..7 would name palette colours: the nearest value that does not.
                    NearestCase{ColourModel::Direct, 0x000003, {8, false}},
                    NearestCase{ColourModel::Direct, 0x000000, {8, false}}));

}  // namespace
