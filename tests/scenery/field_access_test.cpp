// Bytes, words and coordinate fields read at file positions, the record chain,
// and the read-add-write of one field.
#include "scenery/field_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "support/fixtures.h"

namespace {

using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

// The widened single-precision 0.00005 that every fixed-point read carries.
constexpr double BIAS = 4.999999873689376e-05;

// Byte i is the value shifted right by 8 * i and cut to eight bits, so the low byte comes first. A
// negative number cast to unsigned keeps its two's complement bytes: -16385 at width 2 gives FF
// BF. The width must not exceed 4, as a shift by 32 is undefined.
std::vector<std::uint8_t> littleEndian(std::uint32_t value, int width) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// A file holding value at position 4, with padding around it.
std::vector<std::uint8_t> fileWith(std::uint32_t value, int width) {
    // The 0xAA bytes on both sides are part of the whole-file comparisons below, so a write that
    // spills over the field shows.
    std::vector<std::uint8_t> file(4, 0xAA);
    for (std::uint8_t b : littleEndian(value, width)) file.push_back(b);
    file.insert(file.end(), 4, 0xAA);
    return file;
}

TEST(ReadByteTest, ReadsBytesAndGivesZeroOutsideTheFile) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", {0x3E, 0x01, 0xFF, 0x80});
    EXPECT_EQ(scenery::readByte(sc, 0), 0x3E);
    EXPECT_EQ(scenery::readByte(sc, 2), 0xFF);
    EXPECT_EQ(scenery::readByte(sc, 3), 0x80);
    EXPECT_EQ(scenery::readByte(sc, 4), 0);
    EXPECT_EQ(scenery::readByte(sc, 1 << 30), 0);
    EXPECT_EQ(scenery::readByte(sc, -1), 0);
    EXPECT_EQ(scenery::readByte(sc, std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(scenery::readWord(sc, 2), 0x80FF);  // unsigned
    EXPECT_EQ(scenery::readWord(sc, 3), 0x0080);  // the missing high byte reads as 0
    // The two bytes are looked up separately: the low one at -1 is absent and reads as 0, the high
    // one at 0 is 0x3E.
    EXPECT_EQ(scenery::readWord(sc, -1), 0x3E00);
}

TEST(FieldAccessTest, EveryReadSeesTheFileAsItIsNow) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", fileWith(0, 4));
    EXPECT_DOUBLE_EQ(scenery::readLongCoordinate(sc, 4), 16384 + BIAS);
    scenery::addToLongField(sc, 0, 4, 65536);
    EXPECT_DOUBLE_EQ(scenery::readLongCoordinate(sc, 4), 16385 + BIAS);
    // The word at 4 is the low half of the same field. After the add above the bytes are 00 00 01
    // 00, so it holds 0, and three whole units make it 3.
    scenery::addToWordField(sc, 0, 4, 3 * 65536);
    EXPECT_EQ(scenery::readWord(sc, 4), 3);
}

// The result is the position plus the signed 16-bit length in bytes 1 and 2: FF 7F is 32767, 00 80
// is -32768. A negative sum such as -32668 is handed back as it is, so callers must expect
// positions before the file.
TEST(NextRecordTest, FollowsTheSignedRecordLength) {
    scenery::Scenery sc;
    struct Case {
        std::vector<std::uint8_t> record;  // bytes at position 100
        std::int32_t expected;
    } cases[] = {
        {{0x3E, 0x14, 0x00}, 120},
        {{0x3E, 0x00, 0x80}, 100 - 32768},
        {{0x3E, 0xFF, 0x7F}, 100 + 32767},
        {{0x3E, 0xFF, 0xFF}, 99},
        {{0x3E, 0x00, 0x00}, 100},  // a zero length stays on the record
        {{0x3E, 0x9C, 0xFF}, 0},    // -100 leads to position 0
        {{0x3D, 0x14, 0x00}, 0},    // not a record
        {{0x00, 0x14, 0x00}, 0},
        {{0x3E}, 100},  // cut off after the marker: the length reads as 0
        {{0x3E, 0x14}, 120},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // 100 zero bytes, then the record (built by appending: g++ 12 sees a false
        // out-of-bounds copy in a vector insert here).
        std::vector<std::uint8_t> file(100, 0);
        for (std::uint8_t byte : c.record) file.push_back(byte);
        openScenery(sc, "T.SC1", file);
        EXPECT_EQ(scenery::nextRecord(sc, 100), c.expected) << int(c.record[0]);
    }
}

TEST(NextRecordTest, GivesZeroOutsideTheFile) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", {0x3E, 0x14, 0x00});
    EXPECT_EQ(scenery::nextRecord(sc, 3), 0);
    EXPECT_EQ(scenery::nextRecord(sc, 100000), 0);
    EXPECT_EQ(scenery::nextRecord(sc, -3), 0);
    // At the top of the range, adding 1 or 2 to reach the length bytes would overflow; the
    // expected answer is still 0.
    EXPECT_EQ(scenery::nextRecord(sc, std::numeric_limits<std::int32_t>::max()), 0);
}

// The value is divided by 65536, raised by 16384 and the bias, and lifted by 65536 if still below
// 0. The order matters at the edge: -1073741827 is 3/65536 = 0.0000458 below grid 0, which the
// bias outweighs, while 4/65536 = 0.0000610 stays negative and wraps.
TEST(ReadLongCoordinateTest, GridUnitsWithTheBiasAndTheWrapAfterIt) {
    scenery::Scenery sc;
    struct Case {
        std::int32_t fixed;
        double expected;
    } cases[] = {
        {0, 16384 + BIAS},
        {65536, 16385 + BIAS},
        {-1073741824, BIAS},              // grid 0
        {-1073741827, 0.0000042236},      // lifted above 0 by the bias: no wrap
        {-1073741828, 65535.9999889648},  // still below 0: wraps
        {1073741824, 32768 + BIAS},
        {2147483647, 49151.99998474121 + BIAS},
        {std::numeric_limits<std::int32_t>::min(), 49152 + BIAS},
        {-1073741824 - 32768, 65535.5 + BIAS},
    };
    for (const Case& c : cases) {
        TempDir dir;
        openScenery(sc, "T.SC1", fileWith(static_cast<std::uint32_t>(c.fixed), 4));
        EXPECT_NEAR(scenery::readLongCoordinate(sc, 4), c.expected, 1e-10) << c.fixed;
    }
}

// Grid 0 leaves the bias alone in the result. The two constants differ by about 1.3e-12, less than
// the spacing of doubles near 16384 (about 3.6e-12), so at a larger coordinate the difference
// would be lost in rounding.
TEST(ReadLongCoordinateTest, TheBiasIsTheWidenedSinglePrecisionValue) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", fileWith(static_cast<std::uint32_t>(-1073741824), 4));  // grid 0
    EXPECT_EQ(scenery::readLongCoordinate(sc, 4), BIAS);
    EXPECT_NE(scenery::readLongCoordinate(sc, 4), 0.00005);
}

TEST(ReadLongCoordinateTest, MissingBytesPastTheEndReadAsZero) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", {0, 0, 0x00, 0x80});  // field at 2: bytes 00 80 then nothing
    EXPECT_DOUBLE_EQ(scenery::readLongCoordinate(sc, 2), 32768.0 / 65536 + 16384 + BIAS);
    EXPECT_DOUBLE_EQ(scenery::readLongCoordinate(sc, 10), 16384 + BIAS);
}

// The result is the signed word plus 16384, with 65536 added when the sum is negative: -16385
// gives -1 and so 65535. Whole numbers of this size are exact in a double, so no tolerance is
// needed.
TEST(ReadWordCoordinateTest, WholeGridUnitsWithoutBias) {
    scenery::Scenery sc;
    struct Case {
        int whole;
        double expected;
    } cases[] = {
        {0, 16384}, {-16384, 0}, {-16385, 65535}, {32767, 49151}, {-32768, 49152}, {1, 16385},
    };
    for (const Case& c : cases) {
        TempDir dir;
        openScenery(sc, "T.SC1", fileWith(static_cast<std::uint32_t>(c.whole), 2));
        EXPECT_EQ(scenery::readWordCoordinate(sc, 4), c.expected) << c.whole;
    }
}

TEST(RunwayHeadingTest, WholeDegreesRoundedDown) {
    struct Case {
        int low, high, degrees;
    } cases[] = {
        {0, 0, 0},     {0, 64, 90},   {182, 0, 0},   {183, 0, 1},     {255, 255, 359},
        {0, 128, 180}, {0, 192, 270}, {255, 63, 89}, {171, 138, 195},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scenery::runwayHeading(c.low, c.high), c.degrees) << c.low << "," << c.high;
}

TEST(AddToWordFieldTest, AddsWholeUnitsTruncatedTowardZeroAndWraps) {
    scenery::Scenery sc;
    struct Case {
        int word;
        std::int32_t correction;
        int expected;
    } cases[] = {
        {5, 3 * 65536 + 100, 8},
        {5, -65537, 4},
        {32767, 65536, -32768},
        {-32768, -65536, 32767},
        {5, -98304, 4},  // -1.5 units: -1
        {5, -32768, 5},  // -0.5 units: 0
        {5, 65535, 5},
        {5, 0, 5},
        {0, std::numeric_limits<std::int32_t>::min(), -32768},
        {0, std::numeric_limits<std::int32_t>::max(), 32767},
    };
    for (const Case& c : cases) {
        TempDir dir;
        openScenery(sc, "T.SC1", fileWith(static_cast<std::uint32_t>(c.word), 2));
        // Record 2 and offset 2 meet at the field's position 4; both are non-zero so that leaving
        // either out would miss the field.
        scenery::addToWordField(sc, 2, 2, c.correction);
        std::vector<std::uint8_t> expected = fileWith(static_cast<std::uint32_t>(c.expected), 2);
        EXPECT_EQ(readBytes("T.SC1"), expected) << c.word << " + " << c.correction;
    }
}

// The correction is added unscaled, fraction included, modulo 2^32. 2147483647 + 1 therefore gives
// the lowest value, and -98304 is not cut to whole units as it is for a word.
TEST(AddToLongFieldTest, AddsTheCorrectionAndWraps) {
    scenery::Scenery sc;
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t value, correction, expected;
    } cases[] = {
        {2147483647, 1, LOWEST},
        {LOWEST, -1, HIGHEST},
        {0, -98304, -98304},
        {100, 0, 100},
        {-1073741824, HIGHEST, 1073741823},
    };
    for (const Case& c : cases) {
        TempDir dir;
        openScenery(sc, "T.SC1", fileWith(static_cast<std::uint32_t>(c.value), 4));
        scenery::addToLongField(sc, 1, 3, c.correction);
        EXPECT_EQ(readBytes("T.SC1"), fileWith(static_cast<std::uint32_t>(c.expected), 4))
            << c.value << " + " << c.correction;
    }
}

TEST(AddToFieldTest, AFieldRunningPastTheEndKeepsTheFileLength) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", {0xAA, 0xFF, 0xFF});  // a 32-bit field at 1 with two bytes present
    scenery::addToLongField(sc, 0, 1, 1);          // 0x0000FFFF + 1 = 0x00010000
    // The carry belongs in the byte at 3, which does not exist, so it is dropped and the file
    // stays at three bytes.
    EXPECT_EQ(readBytes("T.SC1"), (std::vector<std::uint8_t>{0xAA, 0x00, 0x00}));
    scenery::addToWordField(sc, 0, 2, 5 * 65536);  // one byte present
    EXPECT_EQ(readBytes("T.SC1"), (std::vector<std::uint8_t>{0xAA, 0x00, 0x05}));
    scenery::addToWordField(sc, 0, 3, 65536);  // wholly outside: nothing to write
    scenery::addToLongField(sc, -10, 0, 65536);
    EXPECT_EQ(readBytes("T.SC1"), (std::vector<std::uint8_t>{0xAA, 0x00, 0x05}));
}

TEST(SectionStartTest, GivesTheSectionTableEntry) {
    scenery::Scenery sc;
    TempDir dir;
    // Entry k takes the two bytes at 6 + 2 * k, so the ninth ends at byte 25 and the header needs
    // 26.
    std::vector<std::uint8_t> header(26, 0);
    for (std::size_t k = 1; k <= 9; ++k) {
        header[6 + 2 * k] = static_cast<std::uint8_t>(k);
        header[7 + 2 * k] = static_cast<std::uint8_t>(0x80 + k);  // 0x8000 and more
    }
    openScenery(sc, "T.SC1", header);
    // Low byte k and high byte 0x80 + k make 0x8000 + 0x101 * k. For k = 1 that is 33025, which a
    // signed word would show as -32511.
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(scenery::sectionStart(sc, k), 0x8000 + 0x101 * k) << k;
    EXPECT_EQ(scenery::sectionStart(sc, 0), 0);
    EXPECT_EQ(scenery::sectionStart(sc, 10), 0);
}

}  // namespace
