// A correction given as one complete number, as the command line and the map take
// it: its 16.16 value, or the reason it is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "scenery/field_access.h"

namespace {

using scenery::readCorrection;

constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();

TEST(ReadCorrectionTest, CompleteNumbers) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"12.5", 819200},
        {"-3", -196608},
        {"+0.5", 32768},
        {".25", 16384},
        {"7.", 458752},
        {"0", 0},
        {"-0.5", -32768},
        // Blanks around the number count nowhere, after the decimals too (the
        // dialog would read "12.5 " as 12.05 and "1.25  " as 1.0025).
        {"12.5 ", 819200},
        {"1.25  ", 81920},
        {" \t-3\r\n", -196608},
        // Only four decimals count, as in the dialog.
        {"1.23456", 80904},
        {"1E2", 6553600},
        {"-1D1", -655360},
        {"125E-1", 786432},  // a whole number: 12.5 rounds to the even 12
        {"5E-1", 0},         // one half, rounded to the even whole number
        {"&H10", 1048576},
        {"&hff", 255 * 65536},
        {"&O17", 983040},
        {"&17", 983040},
        {"-32768", LOWEST},
        {"32767", 32767 * 65536},
        // 32767.9999 is more than single precision holds: it rounds up to 2^31,
        // which is held at the largest value.
        {"32767.9999", HIGHEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const scenery::CorrectionReading reading = readCorrection(c.text);
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.problem, "");
    }
}

TEST(ReadCorrectionTest, TextsThatAreNotOneNumber) {
    struct Case {
        const char* text;
        const char* problem;
    };
    constexpr const char* NOT_A_NUMBER =
        " is not one number in grid units (such as 12.5, -3, 1E2, &H10)";
    constexpr const char* BEYOND = " is beyond what a correction holds (-32768 to 32767.9999)";
    const Case cases[] = {
        {"", NOT_A_NUMBER},
        {"   ", NOT_A_NUMBER},
        {"abc", NOT_A_NUMBER},
        {"12x", NOT_A_NUMBER},
        {"1 2", NOT_A_NUMBER},
        {"1.2.3", NOT_A_NUMBER},
        {"-", NOT_A_NUMBER},
        {"+.", NOT_A_NUMBER},
        {"1e2", NOT_A_NUMBER},  // only the capitals E and D open an exponent
        {"1E", NOT_A_NUMBER},
        {"1E+", NOT_A_NUMBER},
        {"&", NOT_A_NUMBER},
        {"&H", NOT_A_NUMBER},
        {"&H1G", NOT_A_NUMBER},
        {"&O8", NOT_A_NUMBER},
        {"- 3", NOT_A_NUMBER},
        {"3.5E1", ": an exponent goes with a whole number only (35E1, not 3.5E2)"},
        {"12.5E0", ": an exponent goes with a whole number only (35E1, not 3.5E2)"},
        {"32768", BEYOND},
        {"-32768.5", BEYOND},
        {"1E5", BEYOND},
        {"1E999", BEYOND},
        {"&H8000", BEYOND},
        {"&777777777777777777777777", BEYOND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const scenery::CorrectionReading reading = readCorrection(c.text);
        EXPECT_EQ(reading.value, std::nullopt);
        EXPECT_EQ(reading.problem, std::string("'") + c.text + "'" + c.problem);
    }
}

}  // namespace
