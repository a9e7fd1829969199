// Plain numbers, hexadecimal bytes and positions, zero-padded numbers.
#include "scenery/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A number of 0 or more has a blank where the minus sign would stand. The lowest long long is
// included because its magnitude does not fit that type, so it cannot be turned positive first.
TEST(PlainNumberTest, SignPositionDigitsAndOneTrailingBlank) {
    struct Case {
        long long value;
        const char* text;
    } cases[] = {
        {25, " 25 "},     {0, " 0 "},         {-3, "-3 "},
        {1024, " 1024 "}, {65535, " 65535 "}, {LLONG_MIN, "-9223372036854775808 "},
    };
    for (const Case& c : cases) EXPECT_EQ(scenery::plainNumber(c.value), c.text) << c.value;
}

TEST(HexByteTest, TwoUpperCaseDigits) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "00"},
        {9, "09"},
        {10, "0A"},
        {15, "0F"},
        {16, "10"},
        {171, "AB"},
        {255, "FF"},
        // Above a byte all digits are kept, so no position is shown cut short.
        {256, "100"},
        {4095, "FFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(scenery::hexByte(c.value), c.text) << c.value;
}

// The text is right-aligned in the width, cut from the left if too long, and its blanks become
// zeros. So -5 in width 3 gets one blank in front and becomes 0-5, while -123 loses its sign and
// 1234 its first digit.
TEST(ZeroPaddedTest, ExactlyWidthCharactersWithZerosForBlanks) {
    struct Case {
        int value, width;
        const char* text;
    } cases[] = {
        {9, 3, "009"},
        {270, 3, "270"},
        {5, 2, "05"},
        {0, 2, "00"},
        {1234, 3, "234"},
        {-5, 3, "0-5"},
        {36, 2, "36"},
        {0, 3, "000"},
        {-5, 2, "-5"},
        {-123, 3, "123"},
        {7, 1, "7"},
        {7, 0, ""},
        {INT_MIN, 12, "0-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scenery::zeroPadded(c.value, c.width), c.text) << c.value << "," << c.width;
}

}  // namespace
