// The object table built from the section chains of a scenery file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "console/screen.h"
#include "console/scripted.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"
#include "support/fixtures.h"

namespace {

using scenery::objectTable;
using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

constexpr double BIAS = 4.999999873689376e-05;

// A file laid out by hand: records at chosen positions, section starts chosen
// freely (a start of 0 points at the file length word, which is left 0).
struct HandLaid {
    // The header words at bytes 8 to 25 hold the nine section starts, so start() needs at least 8
    // + 2 * kind bytes here; unlike record(), it doesn't grow the file.
    explicit HandLaid(std::size_t size) : bytes(size, 0) {}
    void start(int kind, int position) {
        // Low byte first: kind 1 uses bytes 8 and 9, kind 9 bytes 24 and 25. A position of 0x8000
        // is stored as 0x00, 0x80.
        bytes[6 + 2 * kind] = static_cast<std::uint8_t>(position);
        bytes[7 + 2 * kind] = static_cast<std::uint8_t>(position >> 8);
    }
    // A record marker with its signed length at position.
    void record(std::size_t position, int length) {
        // Grows the file for the marker and length only, not for the record's body. A test that
        // needs fields inside the file must choose a large enough size itself.
        if (bytes.size() < position + 3) bytes.resize(position + 3, 0);
        bytes[position] = '>';
        // A negative length is kept in two's complement: -20 becomes 0xEC, 0xFF, which leads the
        // chain 20 bytes back.
        bytes[position + 1] = static_cast<std::uint8_t>(length);
        bytes[position + 2] = static_cast<std::uint8_t>(length >> 8);
    }
    std::vector<std::uint8_t> bytes;
};

std::string progressLine(int kind, int position) {
    std::string line = std::string(" ").append(std::to_string(kind)).append(" ");
    line.resize(8, ' ');  // the position starts in column 9
    // For kind 3 and position 175 this gives 13 characters: 8 for the kind part, a blank, three
    // digits and a blank.
    return line + " " + std::to_string(position) + " ";
}

std::string rowStart(int row, std::size_t length) {
    return console::rowText(row).substr(0, length);
}

// Collects the positions of one kind in table order. It relies on the objects of a kind standing
// together from firstIndex(kind) on, and checks the kind of each entry so that a wrong count or
// start shows up here too.
std::vector<std::int32_t> tablePositions(int kind) {
    std::vector<std::int32_t> positions;
    const int first = scenery::firstIndex(kind);
    for (int i = first; i < first + objectTable.kindCount[kind]; ++i) {
        EXPECT_EQ(objectTable.objects[i].kind, kind);
        positions.push_back(objectTable.objects[i].position);
    }
    return positions;
}

int sumOfKindCounts() {
    int sum = 0;
    for (int k = 1; k <= 9; ++k) sum += objectTable.kindCount[k];
    return sum;
}

TEST(BuildObjectTableTest, AFileWithNineEmptySectionsHasNoObjectsAndNoProgressLine) {
    console::ScriptedBackend console;
    TempDir dir;
    openScenery("T.SC1", sc1::Builder().build());
    scenery::buildObjectTable();
    EXPECT_EQ(objectTable.objectCount, 0);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(objectTable.kindCount[k], 0) << k;
    EXPECT_EQ(console::rowText(6), std::string(80, ' '));
    EXPECT_EQ(console::cursorRow(), 6);
    EXPECT_EQ(console::cursorColumn(), 1);
}

TEST(BuildObjectTableTest, ASingleRecordGivesOneObjectAndNoProgressLine) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder builder;
    builder.building(30, 20000, 21000);
    openScenery("T.SC1", builder.build());
    scenery::buildObjectTable();
    EXPECT_EQ(objectTable.objectCount, 1);
    EXPECT_EQ(objectTable.kindCount[9], 1);
    EXPECT_EQ(tablePositions(9), builder.positions(9));
    EXPECT_EQ(console::rowText(6), std::string(80, ' '));
}

// The chain of kind 2 runs 100 + 20 = 120, 120 + 30 = 150, 150 + 25 = 175, where 'x' ends it.
TEST(BuildObjectTableTest, FollowsAChainUntilAByteThatIsNoMarker) {
    console::ScriptedBackend console;
    TempDir dir;
    HandLaid file(300);
    file.record(100, 20);
    file.record(120, 30);
    file.record(150, 25);
    file.bytes[175] = 'x';
    file.start(2, 100);
    file.bytes[90] = '<';
    file.start(1, 90);   // not a marker: no nav aids
    file.start(3, 120);  // a section may start in the middle of another's chain
    // The remaining kinds start on the same 'x' and stay empty, so they leave the progress line of
    // kind 3 on the screen.
    for (int k = 4; k <= 9; ++k) file.start(k, 175);
    openScenery("T.SC1", file.bytes);
    scenery::buildObjectTable();
    EXPECT_EQ(objectTable.kindCount[1], 0);
    EXPECT_EQ(tablePositions(2), (std::vector<std::int32_t>{100, 120, 150}));
    EXPECT_EQ(tablePositions(3), (std::vector<std::int32_t>{120, 150}));
    // Records 120 and 150 count once for kind 2 and once for kind 3: 3 + 2 = 5 objects from three
    // records.
    EXPECT_EQ(objectTable.objectCount, 5);
    EXPECT_EQ(sumOfKindCounts(), 5);
    // The last line written is kind 3's, at the position that ended its chain.
    EXPECT_EQ(rowStart(6, 14), progressLine(3, 175) + " ");
    EXPECT_EQ(console::cursorRow(), 6);
    EXPECT_EQ(console::cursorColumn(), 1);
}

TEST(BuildObjectTableTest, ProgressLineShowsKindAndThePositionAboutToBeExamined) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder builder;
    for (int i = 0; i < 3; ++i) builder.add(4);
    builder.add(8);  // a single gate writes no line
    openScenery("T.SC1", builder.build());
    scenery::buildObjectTable();
    // After the third record the build looks at the byte behind it, so the line ends up showing
    // the end of the last record, not its start.
    const std::int32_t end = builder.positions(4).back() + sc1::defaultRecordLength(4);
    EXPECT_EQ(rowStart(6, 20), (progressLine(4, end) + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(console::cellAt(6, 1).fg, console::WHITE);
    EXPECT_EQ(console::cellAt(6, 1).bg, console::BLACK);
}

TEST(BuildObjectTableTest, SectionStartsOf0x8000AndMoreArePositionsNotNegativeNumbers) {
    console::ScriptedBackend console;
    TempDir dir;
    // Large enough for the 54-byte record at 0xFFF0 and the byte after it. That byte lies at
    // 0x10026, so a chain position must not be cut to 16 bits even though a section start has only
    // 16.
    HandLaid file(0xFFF0 + 60);
    file.record(0x8000, 31);
    file.bytes[0x8000 + 15] = 32;  // radio tower
    file.record(0x8000 + 31, 31);
    file.start(9, 0x8000);
    file.record(0xFFF0, 54);
    // A runway's code and subcode come from bytes 52 and 53 of its record, the very end of these
    // 54 bytes.
    file.bytes[0xFFF0 + 52] = 0;
    file.bytes[0xFFF0 + 53] = 64;
    file.start(6, 0xFFF0);
    openScenery("T.SC1", file.bytes);
    scenery::buildObjectTable();
    EXPECT_EQ(tablePositions(9), (std::vector<std::int32_t>{0x8000, 0x8000 + 31}));
    EXPECT_EQ(objectTable.objects[scenery::firstIndex(9)].code, 32);
    EXPECT_EQ(tablePositions(6), (std::vector<std::int32_t>{0xFFF0}));
    EXPECT_EQ(objectTable.objects[scenery::firstIndex(6)].subcode, 64);
}

TEST(BuildObjectTableTest, SectionStartsBeyondTheEndOfTheFileGiveEmptySections) {
    console::ScriptedBackend console;
    TempDir dir;
    HandLaid file(40);
    // The record ends exactly at the end of the file (30 + 10 = 40). The byte looked at next is
    // missing and counts as no marker.
    file.record(30, 10);
    file.start(5, 30);
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9}) file.start(k, 0xF000);
    openScenery("T.SC1", file.bytes);
    scenery::buildObjectTable();
    EXPECT_EQ(objectTable.objectCount, 1);
    EXPECT_EQ(tablePositions(5), (std::vector<std::int32_t>{30}));
}

TEST(RegisterObjectTest, TakesEachKindsFieldsFromItsOwnOffsets) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder b;
    // The largest 16-bit value must come back as 65535: a range is unsigned, whereas record
    // lengths are signed.
    b.navAid(5, 7, 20000.5, 21000.25).range(65535);
    // A marker beacon: its fixed-point bytes hold something else, and are not read.
    b.navAid(37, 248, 0, 0).i16(3, 100).i16(5, -16384).i32(16, 12345678).i32(12, -5).range(3);
    b.runway(17000.125, 18000, 0x4000).u8(9, 11).u8(10, 12).range(400);
    b.building(44, 19000, 19500.5).u8(9, 13).range(1);
    b.add(7).at(20000, 20000).range(0x1234);  // a mountain has no position
    openScenery("T.SC1", b.build());
    scenery::buildObjectTable();
    ASSERT_EQ(objectTable.objectCount, 5);
    const auto& ndb = objectTable.objects[1];
    EXPECT_DOUBLE_EQ(ndb.north, 20000.5 + BIAS);
    EXPECT_DOUBLE_EQ(ndb.east, 21000.25 + BIAS);
    EXPECT_EQ(ndb.range, 65535);
    EXPECT_EQ(ndb.code, 5);
    EXPECT_EQ(ndb.subcode, 7);
    const auto& marker = objectTable.objects[2];
    // The whole number at offset 3 plus 16384: 100 + 16384 = 16484. East comes from offset 5 in
    // the same way, -16384 + 16384 = 0, so both compare exactly.
    EXPECT_EQ(marker.north, 16484.0);
    EXPECT_EQ(marker.east, 0.0);
    EXPECT_EQ(marker.range, 3);
    EXPECT_EQ(marker.code, 37);
    EXPECT_EQ(marker.subcode, 248);
    const auto& runway = objectTable.objects[3];
    EXPECT_EQ(runway.kind, 6);
    EXPECT_DOUBLE_EQ(runway.north, 17000.125 + BIAS);
    EXPECT_DOUBLE_EQ(runway.east, 18000 + BIAS);
    // The angle 0x4000 is stored low byte first, which puts 0x00 into code and 0x40 into subcode.
    EXPECT_EQ(runway.code, 0x00);  // angle bytes 52 and 53, not 9 and 10
    EXPECT_EQ(runway.subcode, 0x40);
    EXPECT_EQ(runway.range, 400);
    const auto& building = objectTable.objects[5];  // kind by kind: the mountain comes first
    EXPECT_EQ(building.code, 44);                   // building type at 15, not the byte at 9
    EXPECT_DOUBLE_EQ(building.north, 19000 + BIAS);
    EXPECT_DOUBLE_EQ(building.east, 19500.5 + BIAS);
    const auto& mountain = objectTable.objects[4];
    EXPECT_EQ(mountain.kind, 7);
    EXPECT_EQ(mountain.north, 0.0);
    EXPECT_EQ(mountain.east, 0.0);
    EXPECT_EQ(mountain.range, 0x1234);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(objectTable.objects[i].tagged, 0);
}

// Indexes start at 1: five nav aids fill 1 to 5, seven objects of kind 2 fill 6 to 12, three of
// kind 3 fill 13 to 15, and the building is 16.
TEST(BuildObjectTableTest, FirstIndexCountsTheKindsBefore) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder b;
    for (int i = 0; i < 5; ++i) b.navAid(5, 0, 20000, 20000);
    for (int i = 0; i < 7; ++i) b.add(2);
    for (int i = 0; i < 3; ++i) b.add(3).range(100 + i);
    b.building(2, 20000, 20000);
    openScenery("T.SC1", b.build());
    scenery::buildObjectTable();
    EXPECT_EQ(scenery::firstIndex(1), 1);
    EXPECT_EQ(scenery::firstIndex(2), 6);
    EXPECT_EQ(scenery::firstIndex(3), 13);
    EXPECT_EQ(objectTable.objects[scenery::firstIndex(3) + 1].range, 101);  // object 2 of kind 3
    EXPECT_EQ(objectTable.objects[14].position, b.positions(3).at(1));
    EXPECT_EQ(scenery::firstIndex(4), 16);
    // Kinds 4 to 8 are empty, so they share their first index with kind 9. An index from
    // firstIndex is valid for a kind only if its count is above 0.
    EXPECT_EQ(scenery::firstIndex(9), 16);
    // Kind 10 doesn't exist; asking for it gives the index just behind the last object, which can
    // serve as an end bound.
    EXPECT_EQ(scenery::firstIndex(10), objectTable.objectCount + 1);
}

TEST(BuildObjectTableTest, ARebuildClearsTagsAndReadsTheFileAfresh) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder b;
    b.add(2).at(20000, 20000);
    b.add(2).at(20001, 20001);
    openScenery("T.SC1", b.build());
    scenery::buildObjectTable();
    objectTable.objects[1].tagged = 1;
    objectTable.objects[2].tagged = 1;
    // The corrections are 16.16 numbers: north 20001 + 10 = 20011, east 20001 - 1 = 20000. The
    // move changes the file, and the rebuild below has to pick it up from there.
    scenery::moveRecord(objectTable.objects[2].position, 2, 0, 10 * 65536, -65536);
    scenery::buildObjectTable();
    ASSERT_EQ(objectTable.objectCount, 2);
    EXPECT_EQ(objectTable.objects[1].tagged, 0);
    EXPECT_EQ(objectTable.objects[2].tagged, 0);
    EXPECT_DOUBLE_EQ(objectTable.objects[2].north, 20011 + BIAS);
    EXPECT_DOUBLE_EQ(objectTable.objects[2].east, 20000 + BIAS);
}

// Searches row by row, so a text that wraps onto the next row is not found.
bool screenShows(const std::string& text) {
    for (int row = 1; row <= console::SCREEN_ROWS; ++row)
        if (console::rowText(row).find(text) != std::string::npos) return true;
    return false;
}

const std::string CAPACITY = "Implementation restriction: max 1024 items";

// Builds the table, expecting the capacity message to end the program; the
// scenery file must not have been written.
void expectCapacityEnd(const std::vector<std::uint8_t>& file) {
    openScenery("T.SC1", file);
    try {
        scenery::buildObjectTable();
        ADD_FAILURE() << "the build should have ended the program";
    } catch (const console::ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
        // The message also outlives the screen, on stderr.
        EXPECT_EQ(end.message, CAPACITY);
    }
    EXPECT_TRUE(screenShows(CAPACITY)) << console::screenDump();
    // The count must not pass the limit even when the build is broken off, since the tests look at
    // the entries filled up to then.
    EXPECT_LE(objectTable.objectCount, scenery::MAX_ITEMS);
    EXPECT_EQ(readBytes("T.SC1"), file);
}

TEST(CapacityTest, ExactlyMaxItemsObjectsAreAccepted) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder b;
    for (int i = 0; i < 1000; ++i) b.add(2);
    for (int i = 0; i < 24; ++i) b.add(9);
    openScenery("T.SC1", b.build());
    scenery::buildObjectTable();
    EXPECT_EQ(objectTable.objectCount, 1024);
    EXPECT_EQ(objectTable.kindCount[2], 1000);
    EXPECT_EQ(objectTable.kindCount[9], 24);
    // Entries are numbered from 1, so a full table uses index 1024 and its array needs that slot
    // as well as the unused one at 0.
    EXPECT_EQ(objectTable.objects[1024].position, b.positions(9).back());
    EXPECT_FALSE(screenShows("Implementation restriction"));
}

TEST(CapacityTest, TheObjectAfterMaxItemsEndsTheProgram) {
    struct Case {
        const char* name;
        // Indexed by kind, with slot 0 unused. The numbers of each case add up to 1025, one more
        // than fits: in the last case 8 * 114 + 113.
        int counts[10];
    } cases[] = {
        {"within a chain", {0, 0, 1025, 0, 0, 0, 0, 0, 0, 0}},
        {"first of a section", {0, 0, 1000, 0, 0, 0, 0, 0, 0, 25}},
        {"spread over every kind", {0, 114, 114, 114, 114, 114, 114, 114, 114, 113}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new console for each case: the message left on the screen by the case before would
        // otherwise satisfy the search.
        console::ScriptedBackend console;
        TempDir dir;
        sc1::Builder b;
        for (int k = 1; k <= 9; ++k)
            for (int i = 0; i < c.counts[k]; ++i) b.add(k);
        expectCapacityEnd(b.build());
        // The message follows the progress line on row 6, where the cursor stands.
        EXPECT_NE(console::rowText(6).find(CAPACITY + " "), std::string::npos)
            << console::screenDump();
        EXPECT_EQ(console::cursorRow(), 7);
    }
}

TEST(CapacityTest, AZeroLengthRecordIsRevisitedUntilTheCapacityMessage) {
    console::ScriptedBackend console;
    TempDir dir;
    HandLaid file(200);
    file.record(100, 20);
    file.record(120, 0);
    file.start(4, 100);
    expectCapacityEnd(file.bytes);
    // Entry 1 is the record at 100; the record at 120 leads to itself and fills entries 2 to 1024.
    // The capacity limit is what ends such a loop.
    EXPECT_EQ(objectTable.objects[1].position, 100);
    EXPECT_EQ(objectTable.objects[2].position, 120);
    EXPECT_EQ(objectTable.objects[1024].position, 120);
}

TEST(CapacityTest, ANegativeLengthBackToAnEarlierRecordLoopsUntilTheCapacityMessage) {
    console::ScriptedBackend console;
    TempDir dir;
    HandLaid file(200);
    file.record(100, 20);
    file.record(120, -20);
    file.start(1, 100);
    expectCapacityEnd(file.bytes);
    // The two records take turns, 100 at odd indexes and 120 at even ones, so the last two entries
    // show both.
    EXPECT_EQ(objectTable.objects[1023].position, 100);
    EXPECT_EQ(objectTable.objects[1024].position, 120);
}

TEST(BuildObjectTableTest, ALengthLeadingBeforeTheFileOrToZeroEndsTheChain) {
    console::ScriptedBackend console;
    TempDir dir;
    HandLaid file(200);
    file.bytes[0] = '>';  // a record marker at position 0 is never reached by a chain
    // The next positions would be 100 - 200 = -100, 150 - 150 = 0 and 180 - 32768 = -32588. Each
    // ends its chain after one record.
    file.record(100, -200);
    file.start(1, 100);
    file.record(150, -150);
    file.start(2, 150);
    file.record(180, -32768);
    file.start(3, 180);
    // These starts must not stay 0. A section start of 0 is examined, unlike a chain's step to 0,
    // and the marker there would add an object for each of these kinds.
    for (int k = 4; k <= 9; ++k) file.start(k, 199);
    openScenery("T.SC1", file.bytes);
    scenery::buildObjectTable();
    EXPECT_EQ(tablePositions(1), (std::vector<std::int32_t>{100}));
    EXPECT_EQ(tablePositions(2), (std::vector<std::int32_t>{150}));
    EXPECT_EQ(tablePositions(3), (std::vector<std::int32_t>{180}));
    EXPECT_EQ(objectTable.objectCount, 3);
}

TEST(BuildObjectTableTest, ATruncatedFileEndsItsChainAndReadsMissingBytesAsZero) {
    console::ScriptedBackend console;
    TempDir dir;
    sc1::Builder b;
    b.building(8, 20000, 20000);
    b.building(10, 20000, 20000).i32(19, 0x7FFF1234).i32(27, 0x55555555);
    std::vector<std::uint8_t> bytes = b.build();
    const std::int32_t last = b.positions(9).at(1);
    // Bytes 0 to 20 of the record remain. The building type at 15 survives, the east field at 19
    // keeps its low half 0x1234, and the north field at 27 is gone and reads as 0.
    bytes.resize(last + 21);  // the second building keeps two bytes of its east field
    openScenery("T.SC1", bytes);
    scenery::buildObjectTable();
    ASSERT_EQ(objectTable.objectCount, 2);
    const auto& cut = objectTable.objects[2];
    EXPECT_EQ(cut.code, 10);
    EXPECT_DOUBLE_EQ(cut.east, 0x1234 / 65536.0 + 16384 + BIAS);
    // A field of 0 stands for 16384, not 0, because that offset is added to the stored value.
    EXPECT_DOUBLE_EQ(cut.north, 16384 + BIAS);
    EXPECT_EQ(readBytes("T.SC1"), bytes);
}

TEST(BuildObjectTableTest, HeadersShorterThan26BytesReadTheirMissingBytesAsZero) {
    {
        console::ScriptedBackend console;
        TempDir dir;
        openScenery("T.SC1", {});
        scenery::buildObjectTable();
        EXPECT_EQ(objectTable.objectCount, 0);
    }
    {
        // Nine bytes: every section start is 0, and the byte at 0 is a marker whose
        // length (bytes 1 and 2) is 0, so each kind finds one record there.
        console::ScriptedBackend console;
        TempDir dir;
        openScenery("T.SC1", {'>', 0, 0, 1, 2, 3, 4, 5, 0});
        scenery::buildObjectTable();
        EXPECT_EQ(objectTable.objectCount, 9);
        // Zero length leads to position 0, which ends the chain after one record instead of
        // looping up to the capacity limit.
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(tablePositions(k), (std::vector<std::int32_t>{0}));
        EXPECT_EQ(objectTable.objects[7].range, 5);  // bytes 7 and 8 of the mountain
        EXPECT_EQ(objectTable.objects[1].code, 0);
    }
    {
        // Section start 1 at bytes 8-9 points at 20; the other starts are missing.
        console::ScriptedBackend console;
        TempDir dir;
        HandLaid file(24);
        file.record(20, 4);
        file.start(1, 20);
        // Only the marker and its length remain, at bytes 20 to 22. They also lie on the start
        // word of kind 7, which reads 62 + 4 * 256 = 1086, past the end, so that section is empty.
        file.bytes.resize(23);
        openScenery("T.SC1", file.bytes);
        scenery::buildObjectTable();
        EXPECT_EQ(objectTable.objectCount, 1);
        EXPECT_EQ(tablePositions(1), (std::vector<std::int32_t>{20}));
    }
}

}  // namespace
