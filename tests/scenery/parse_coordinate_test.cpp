// Typed corrections turned into 16.16 fixed-point values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "scenery/field_access.h"

namespace {

using scenery::parseCoordinate;

constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();

struct Case {
    std::string text;
    std::int32_t expected;
};

void checkAll(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(parseCoordinate(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseCoordinateTest, WorkedExamples) {
    checkAll({
        {"12.5", 819200},
        {"3", 196608},
        {".5", 32768},
        {"-0.25", -16384},
        {"1.23456", 80904},
        {"1000.0001", 65536008},
        {"", 0},
        {"abc", 0},
        {"5-", 327680},     // the sign reaches the fraction only, which is 0
        {"12. 5", 789709},  // fraction characters " 500"
        {"-12.5", -819200},
        {"-0.5", -32768},
    });
}

TEST(ParseCoordinateTest, BlanksTabsAndLineEndsCountNowhere) {
    checkAll({
        {" 1 2 . 5 ", 12 * 65536 + 328},  // fraction characters " 5 0" read as 50
        {"\t3\r\n", 196608},
        {"1\t2", 12 * 65536},
        {"   ", 0},
        {" - 2", -2 * 65536},
    });
}

TEST(ParseCoordinateTest, SignsDigitsAndWhereReadingStops) {
    checkAll({
        {"+3", 196608},
        {"12abc", 12 * 65536},
        {"3.5xyz", 3 * 65536 + 33},  // fraction characters "5xyz" read as 5
        {"12,5", 12 * 65536},
        {"-", 0},
        {".", 0},
        {"-.", 0},
        {"0000000000000000000000000000000000000001", 65536},
    });
}

TEST(ParseCoordinateTest, OnlyTheFirstFourDecimalsCountAndAreNotRounded) {
    checkAll({
        {"0.99999", 65529},  // 9999 * 65536 / 10000 = 65529.45
        {"1.00005", 65536},
        {"1.9", 65536 + 58982},  // 9000 * 6.5536 = 58982.4
        {"0.0001", 7},           // 6.5536 rounds to 7
        {"0.0002", 13},          // 13.1072
    });
}

TEST(ParseCoordinateTest, ExponentsWithEOrDRoundTheWholePartTiesToEven) {
    checkAll({
        {"1E2", 100 * 65536},
        {"1D2", 100 * 65536},
        {"1D+2", 100 * 65536},
        {"1d+2", 65536},  // only the capitals E and D start an exponent: reading stops
        {"1e2", 65536},
        {"2.5e1", 2 * 65536 + 33},  // fraction characters "5e10" read as 5
        {"25E-1", 2 * 65536},       // 2.5 -> 2
        {"35E-1", 4 * 65536},       // 3.5 -> 4
        {"15D-1", 2 * 65536},       // 1.5 -> 2
        {"26E-1", 3 * 65536},       // 2.6 -> 3
        {"-25E-1", -2 * 65536},
        {"1E", 65536},  // an exponent without digits is 0
        {"1E+", 65536},
        {"E5", 0},  // no digits before the exponent: no number
    });
}

TEST(ParseCoordinateTest, AmpersandStartsHexadecimalOrOctal) {
    checkAll({
        {"&H10", 16 * 65536},
        {"&h1f", 31 * 65536},
        {" &H 1 0", 16 * 65536},  // the first character other than a blank decides
        {"&HG", 0},
        {"&H", 0},
        {"&17", 15 * 65536},
        {"&O17", 15 * 65536},
        {"&o17", 15 * 65536},
        {"&18", 65536},  // 8 is no octal digit
        {"&", 0},
        {"&H10.8", 16 * 65536 + 52429},  // 8000 * 6.5536 = 52428.8
        {"-&H10", 0},                    // "-" comes first: read as decimal, and "&" ends it
    });
}

TEST(ParseCoordinateTest, TheSumKeepsTwentyFourSignificantBits) {
    checkAll({
        {"255.0001", 16711687},   // below 2^24: exact
        {"256.0001", 16777224},   // 16777223 is a tie between 16777222 and 16777224
        {"300.0001", 19660808},   // 19660807: tie, to the even mantissa
        {"1000.0002", 65536012},  // 65536013 to the nearest multiple of 4
        {"1000.0003", 65536020},
        {"-1000.0001", -65536008},
    });
}

TEST(ParseCoordinateTest, ValuesBeyondThe32BitRangeSaturate) {
    checkAll({
        {"32768", HIGHEST},
        {"-32768", LOWEST},  // exactly -2^31 fits
        {"-32768.0001", LOWEST},
        {"32767.9999", HIGHEST},   // 2147483641 rounds up to 2^31 in single precision
        {"32767.99", 2147483008},  // 2147482993 to the nearest multiple of 128
        {"1234567890123456789012345678901234567890", HIGHEST},
        {"-1234567890123456789012345678901234567890", LOWEST},
        {"1234567890123456789012345678901234567890.5", HIGHEST},
        {"1E400", HIGHEST},
        {"-1E400", LOWEST},
        {"1E99999999999999999999999999", HIGHEST},
        {"0E400", 0},
        {"1E-400", 0},
        {"&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", HIGHEST},
        {"&777777777777777777777777777777777777777777", HIGHEST},
        {".9E9", HIGHEST},  // fraction characters "9E90"
        {"-.9E9", LOWEST},
    });
}

TEST(ParseCoordinateTest, VeryLongTextIsReadWithoutTrouble) {
    const std::string manyDecimals = "1." + std::string(100000, '7');
    EXPECT_EQ(parseCoordinate(manyDecimals), 65536 + 50967);  // 7777 * 6.5536 = 50967.35
    const std::string manyDigits = std::string(100000, '9');
    EXPECT_EQ(parseCoordinate(manyDigits), HIGHEST);
    const std::string tinyValue = "0" + std::string(1000, '0') + "E-5";
    EXPECT_EQ(parseCoordinate(tinyValue), 0);
}

}  // namespace
