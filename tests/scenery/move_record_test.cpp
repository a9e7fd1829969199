// The move of one record: which fields a move rewrites, kind by kind, compared
// over the whole file before and after.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "scenery/field_access.h"
#include "support/fixtures.h"
#include "support/unprivileged.h"

namespace {

using scenery::MoveResult;
using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

// Corrections are fixed-point with 16 fraction bits, so one grid unit is 65536.
constexpr std::int32_t UNIT = 65536;

std::int32_t getLong(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened to unsigned first, since shifting 0x80 or more by 24 as an int would
    // reach the sign bit.
    const auto byte = [&b, at](std::size_t i) { return std::uint32_t{b[at + i]}; };
    return static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}
void putLong(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}
int getWord(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The cast through int16_t gives the word its sign: bytes 00 80 come back as -32768.
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}
// Bits above the low sixteen are dropped, so callers may pass a plain sum: 32767 + 1 is stored as
// 00 80, which getWord reads as -32768.
void putWord(std::vector<std::uint8_t>& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A scenery with one record of every kind, every byte of each record (apart from
// the marker and the length) holding a distinct-looking pattern, so that a byte
// written by mistake shows in the comparison.
struct EveryKindFile {
    std::vector<std::uint8_t> bytes;
    // Indexed by kind, 1 to 9; element 0 stays unused.
    std::int32_t position[10] = {};
};

EveryKindFile everyKind(int navAidType) {
    sc1::Builder builder;
    for (int k = 1; k <= 9; ++k) {
        sc1::Record& r = builder.add(k);
        // Bytes 0 to 2 are the marker and the length, which must stay valid. For kind 2, byte 3
        // gets 0x22 + 21 = 0x37, and neighbours differ by 7.
        for (std::size_t i = 3; i < r.bytes.size(); ++i)
            r.bytes[i] = static_cast<std::uint8_t>(0x11 * static_cast<std::size_t>(k) + 7 * i);
        // This has to follow the pattern, which would otherwise overwrite the type at byte 9.
        if (k == 1) r.u8(9, navAidType);
    }
    EveryKindFile s{builder.build(), {}};
    for (int k = 1; k <= 9; ++k) s.position[k] = builder.positions(k).at(0);
    return s;
}

struct KindCase {
    const char* name;
    int kind;
    int code;  // as the object table holds it
    // Offsets from the start of the record. The two lists run in pairs and must be equally long,
    // because moveFieldByField indexes both with one counter.
    std::vector<int> northWords, eastWords;
    int northLong, eastLong;  // 0: no fixed-point pair is moved
};

// The expected move table, built once on the first call. A marker beacon has words but no
// fixed-point pair, and a runway has a second pair of words at 12 and 14.
const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases = {
        {"NDB", 1, 5, {3}, {5}, 16, 12},          {"SEE element", 1, 200, {3}, {5}, 16, 12},
        {"marker beacon", 1, 37, {3}, {5}, 0, 0}, {"polygon", 2, 0, {3}, {5}, 19, 11},
        {"river", 3, 0, {3}, {5}, 19, 11},        {"road", 4, 0, {3}, {5}, 19, 11},
        {"line", 5, 0, {3}, {5}, 19, 11},         {"runway", 6, 0, {3, 12}, {5, 14}, 32, 24},
        {"building", 9, 0, {3}, {5}, 27, 19},
    };
    return cases;
}

TEST(MoveRecordTest, RewritesOnlyTheCoordinateFieldsOfItsKind) {
    scenery::Scenery sc;
    struct Corrections {
        std::int32_t north, east;
    } corrections[] = {
        {-98304, 3 * UNIT + 32768},  // -1.5 and 3.5 units: words get -1 and +3
        {32768, -32768},             // half units leave the words alone
        {0, 0},
        {7 * UNIT + 1, -200 * UNIT - 1},
    };
    for (const KindCase& c : kindCases()) {
        for (const Corrections& n : corrections) {
            TempDir dir;
            // The nav aid in the file is of type 5 except for the marker beacon row; the SEE
            // element row therefore has 200 in the call and 5 in the file.
            const EveryKindFile s = everyKind(c.code == 37 ? 37 : 5);
            openScenery(sc, "T.SC1", s.bytes);
            const std::int32_t p = s.position[c.kind];
            EXPECT_EQ(scenery::moveRecord(sc, p, c.kind, c.code, n.north, n.east),
                      MoveResult::moved);

            // Starting from the original bytes and changing just the listed fields makes the
            // comparison fail for a change to another byte, in this record or elsewhere in the
            // file.
            std::vector<std::uint8_t> expected = s.bytes;
            // Integer division truncates toward zero, as the move must: -98304 / 65536 is -1, and
            // -200 * UNIT - 1 still gives -200.
            for (int at : c.northWords)
                putWord(expected, static_cast<std::size_t>(p + at),
                        getWord(expected, static_cast<std::size_t>(p + at)) + n.north / UNIT);
            for (int at : c.eastWords)
                putWord(expected, static_cast<std::size_t>(p + at),
                        getWord(expected, static_cast<std::size_t>(p + at)) + n.east / UNIT);
            if (c.northLong != 0) {
                // The sum is formed unsigned because it may pass the 32-bit limit, which is
                // undefined for signed numbers but wraps here as in the field.
                putLong(expected, static_cast<std::size_t>(p + c.northLong),
                        static_cast<std::int32_t>(
                            static_cast<std::uint32_t>(
                                getLong(expected, static_cast<std::size_t>(p + c.northLong))) +
                            static_cast<std::uint32_t>(n.north)));
                putLong(expected, static_cast<std::size_t>(p + c.eastLong),
                        static_cast<std::int32_t>(
                            static_cast<std::uint32_t>(
                                getLong(expected, static_cast<std::size_t>(p + c.eastLong))) +
                            static_cast<std::uint32_t>(n.east)));
            }
            EXPECT_EQ(readBytes("T.SC1"), expected) << c.name << " by " << n.north << "/" << n.east;
        }
    }
}

// Offsets within the record of the bytes that differ after a move.
std::vector<int> changedOffsets(const std::vector<std::uint8_t>& before,
                                const std::vector<std::uint8_t>& after, std::int32_t p) {
    // Offsets are not limited to the record: a change before it shows as a negative number, so
    // comparing the list exactly covers the whole file.
    std::vector<int> offsets;
    // A failed EXPECT does not stop the function, so the loop below still checks both sizes.
    EXPECT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) offsets.push_back(static_cast<int>(i) - p);
    return offsets;
}

// Both ends are included: range(3, 6) is 3, 4, 5, 6, the bytes of the word pair at 3 and 5.
std::vector<int> range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

TEST(MoveRecordTest, MarkerBeaconsAndRunwaysChangeExactlyTheirBytes) {
    scenery::Scenery sc;
    // Adding 1 to every byte (with or without a carry) changes every byte of every
    // field the correction reaches; the words get 0x0101.
    const std::int32_t north = 0x01010101;
    {
        TempDir dir;
        const EveryKindFile s = everyKind(37);
        openScenery(sc, "T.SC1", s.bytes);
        // These are whole units alone: if the fixed-point pair were moved as well, its upper two
        // bytes would change and appear in the list.
        scenery::moveRecord(sc, s.position[1], 1, 37, 0x0101 * UNIT, 0x0101 * UNIT);
        EXPECT_EQ(changedOffsets(s.bytes, readBytes("T.SC1"), s.position[1]), range(3, 6));
    }
    {
        TempDir dir;
        const EveryKindFile s = everyKind(5);
        openScenery(sc, "T.SC1", s.bytes);
        scenery::moveRecord(sc, s.position[6], 6, 0, north, north);
        // The words at 3 and 5, the words at 12 and 14, the fixed-point east at 24 and north at
        // 32, in file order because changedOffsets scans upwards.
        std::vector<int> expected = range(3, 6);
        for (int first : {12, 24, 32})
            for (int i : range(first, first + 3)) expected.push_back(i);
        EXPECT_EQ(changedOffsets(s.bytes, readBytes("T.SC1"), s.position[6]), expected);
    }
}

TEST(MoveRecordTest, TheCodeComesFromTheTableNotFromTheFile) {
    scenery::Scenery sc;
    TempDir dir;
    // The file says NDB, the table says marker beacon: only the words move.
    EveryKindFile s = everyKind(5);
    openScenery(sc, "T.SC1", s.bytes);
    scenery::moveRecord(sc, s.position[1], 1, 37, 0x0101 * UNIT, 0x0101 * UNIT);
    EXPECT_EQ(changedOffsets(s.bytes, readBytes("T.SC1"), s.position[1]), range(3, 6));
    // And the other way round: the fixed-point pair moves too.
    s = everyKind(37);
    openScenery(sc, "T.SC1", s.bytes);
    // An east correction of 1 is no whole unit, so the word at 5 stays and the low byte of the
    // fixed-point east at 12 is the first to change.
    scenery::moveRecord(sc, s.position[1], 1, 5, 0, 1);
    const std::vector<int> changed = changedOffsets(s.bytes, readBytes("T.SC1"), s.position[1]);
    // Calling front() on an empty vector is undefined, so the test stops here if nothing changed.
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), 12);
}

TEST(MoveRecordTest, MountainsAndGatesAreRefusedAndNotTouched) {
    scenery::Scenery sc;
    for (int kind : {7, 8}) {
        // Code 37 singles out a marker beacon among the nav aids; for these kinds it must make no
        // difference.
        for (int code : {0, 37}) {
            TempDir dir;
            const EveryKindFile s = everyKind(5);
            openScenery(sc, "T.SC1", s.bytes);
            EXPECT_EQ(scenery::moveRecord(sc, s.position[kind], kind, code, 5 * UNIT, -5 * UNIT),
                      MoveResult::refused);
            EXPECT_EQ(readBytes("T.SC1"), s.bytes) << kind;
        }
    }
}

TEST(MoveRecordTest, UnknownKindsAreRefused) {
    scenery::Scenery sc;
    TempDir dir;
    const EveryKindFile s = everyKind(5);
    openScenery(sc, "T.SC1", s.bytes);
    // The position is that of a real polygon, so the refusal comes from the kind alone. One open
    // file serves the three calls because none of them may write.
    for (int kind : {0, 10, -1})
        EXPECT_EQ(scenery::moveRecord(sc, s.position[2], kind, 0, UNIT, UNIT), MoveResult::refused);
    EXPECT_EQ(readBytes("T.SC1"), s.bytes);
}

TEST(MoveRecordTest, SumsWrapInTheWidthOfTheirField) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder builder;
    // Each field starts at an end of its range. The lowest 32-bit value is written as -2147483647
    // - 1 because 2147483648 does not fit an int.
    builder.add(2).i16(3, 32767).i16(5, -32768).i32(19, 2147483647).i32(11, -2147483647 - 1);
    const std::vector<std::uint8_t> before = builder.build();
    openScenery(sc, "T.SC1", before);
    const std::int32_t p = builder.positions(2).at(0);
    scenery::moveRecord(sc, p, 2, 0, UNIT, -UNIT);
    const std::vector<std::uint8_t> after = readBytes("T.SC1");
    EXPECT_EQ(getWord(after, static_cast<std::size_t>(p + 3)), -32768);  // grid 49151 becomes 49152
    EXPECT_EQ(getWord(after, static_cast<std::size_t>(p + 5)), 32767);
    // 2147483647 + 65536 is 2147549183; less 2^32 that is -2147418113.
    EXPECT_EQ(getLong(after, static_cast<std::size_t>(p + 19)), -2147418113);
    EXPECT_EQ(getLong(after, static_cast<std::size_t>(p + 11)), 2147418112);
    EXPECT_EQ(scenery::readWordCoordinate(sc, p + 3), 49152);
}

// The word does not follow the fixed-point field: 20000.25 less half a unit is 19999.75, yet the
// word keeps its old value because -32768 / 65536 truncates to 0.
TEST(MoveRecordTest, HalfAUnitMovesTheFixedPointFieldButNotTheWord) {
    scenery::Scenery sc;
    for (std::int32_t correction : {32768, -32768}) {
        TempDir dir;
        sc1::Builder builder;
        builder.add(2).at(20000.25, 18000.75);
        const std::vector<std::uint8_t> before = builder.build();
        openScenery(sc, "T.SC1", before);
        const std::int32_t p = builder.positions(2).at(0);
        scenery::moveRecord(sc, p, 2, 0, correction, 0);
        const std::vector<std::uint8_t> after = readBytes("T.SC1");
        EXPECT_EQ(getWord(after, static_cast<std::size_t>(p + 3)),
                  getWord(before, static_cast<std::size_t>(p + 3)));
        EXPECT_EQ(getLong(after, static_cast<std::size_t>(p + 19)),
                  getLong(before, static_cast<std::size_t>(p + 19)) + correction);
        EXPECT_EQ(getLong(after, static_cast<std::size_t>(p + 11)),
                  getLong(before, static_cast<std::size_t>(p + 11)));
    }
}

TEST(MoveRecordTest, ARecordCutShortByTheEndOfTheFileKeepsTheFileLength) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder builder;
    builder.building(4, 20000, 20000);
    std::vector<std::uint8_t> bytes = builder.build();
    const std::int32_t p = builder.positions(9).at(0);
    // The fixed-point north at 27 keeps two of its bytes.
    bytes.resize(static_cast<std::size_t>(p + 29));
    openScenery(sc, "T.SC1", bytes);
    EXPECT_EQ(scenery::moveRecord(sc, p, 9, 4, 3 * UNIT + 0x1234, UNIT), MoveResult::moved);
    const std::vector<std::uint8_t> after = readBytes("T.SC1");
    ASSERT_EQ(after.size(), bytes.size());
    // The kept half of the field is its low 16 bits. The 3 whole units and a carry fall in the two
    // missing bytes, so the sum is taken modulo 65536.
    const int lowNorth =
        bytes[static_cast<std::size_t>(p + 27)] | bytes[static_cast<std::size_t>(p + 28)] << 8;
    EXPECT_EQ(
        after[static_cast<std::size_t>(p + 27)] | after[static_cast<std::size_t>(p + 28)] << 8,
        (lowNorth + 0x1234) & 0xFFFF);
    EXPECT_EQ(getWord(after, static_cast<std::size_t>(p + 3)),
              getWord(bytes, static_cast<std::size_t>(p + 3)) + 3);
}

TEST(MoveRecordTest, ARefusedWriteEndsTheProgramAndLeavesTheFileAsItWas) {
    scenery::Scenery sc;
    TempDir dir;
    const EveryKindFile s = everyKind(5);
    ASSERT_TRUE(sc1::writeFile("RO.SC1", s.bytes));
    chmod("RO.SC1", 0444);
    // An unprivileged user needs search permission on the directory to reach the file.
    chmod(dir.path().c_str(), 0755);
    {
        // As root the permission bits alone would not stop a write.
        testing_support::Unprivileged user;
        openScenery(sc, "RO.SC1");
    }
    // Without a read-only file the move below would succeed and prove nothing.
    ASSERT_TRUE(sc.file.readOnly());
    try {
        // A correction of 0 still rewrites the fields.
        scenery::moveRecord(sc, s.position[2], 2, 0, 0, 0);
        FAIL() << "a write the system refuses must end the program";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
        EXPECT_NE(end.message.find("RO.SC1"), std::string::npos) << end.message;
        EXPECT_NE(end.message.find("Permission denied"), std::string::npos) << end.message;
    }
    sc.file.close();
    EXPECT_EQ(readBytes("RO.SC1"), s.bytes);
}

// The fields of one record as separate adds, in the order of the move table.
void moveFieldByField(scenery::Scenery& sc, std::int32_t p, const KindCase& c, std::int32_t north,
                      std::int32_t east) {
    for (std::size_t w = 0; w < c.northWords.size(); ++w) {
        scenery::addToWordField(sc, p, c.northWords[w], north);
        scenery::addToWordField(sc, p, c.eastWords[w], east);
    }
    // northLong alone stands for the pair: a kind has both offsets or neither.
    if (c.northLong != 0) {
        scenery::addToLongField(sc, p, c.eastLong, east);
        scenery::addToLongField(sc, p, c.northLong, north);
    }
}

TEST(MoveRecordTest, OneWriteChangesTheSameBytesAsFieldByFieldAdds) {
    scenery::Scenery sc;
    // The record is moved in one write; the file must come out as the separate
    // read-add-write of each field leaves it, also when the end of the file cuts
    // the record anywhere in its first 40 bytes (the bytes beyond it stay unwritten).
    const std::int32_t corrections[][2] = {
        {-98304, 3 * UNIT + 32768},
        {0x7FFFFFFF, -0x7FFFFFFF - 1},
        {0x01010101, -0x01010101},
        {-1, 1},
        {0, 0},
    };
    for (const KindCase& c : kindCases()) {
        const EveryKindFile s = everyKind(c.code == 37 ? 37 : 5);
        const std::int32_t p = s.position[c.kind];
        // 0 ends the file right at the record, 40 lies beyond the last field (the runway's north
        // at 32 to 35), and 41 leaves the file uncut.
        for (std::size_t kept = 0; kept <= 41; ++kept) {
            std::vector<std::uint8_t> bytes = s.bytes;
            if (kept <= 40) bytes.resize(static_cast<std::size_t>(p) + kept);
            for (const auto& n : corrections) {
                TempDir dir;
                openScenery(sc, "ONE.SC1", bytes);
                scenery::moveRecord(sc, p, c.kind, c.code, n[0], n[1]);
                const std::vector<std::uint8_t> oneWrite = readBytes("ONE.SC1");
                // The second file starts from the same bytes, not from the result of the first
                // move.
                openScenery(sc, "EACH.SC1", bytes);
                moveFieldByField(sc, p, c, n[0], n[1]);
                EXPECT_EQ(oneWrite, readBytes("EACH.SC1"))
                    << c.name << ", file cut " << kept << " bytes into the record, by " << n[0]
                    << "/" << n[1];
            }
        }
    }
}

}  // namespace
