// The object table built from the section chains of a scenery file.
#include "scenery/object_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "scenery/field_access.h"
#include "support/fixtures.h"
#include "support/hand_laid.h"

namespace {

using testing_support::HandLaid;
using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

// Part of the expected value wherever a coordinate comes from a fixed-point field; those taken
// from a word have none.
constexpr double BIAS = 4.999999873689376e-05;

// The progress reports of a build: the kind walked and the position about to be examined.
struct Progress {
    int kind;
    std::int32_t position;
    bool operator==(const Progress&) const = default;
};

// The test framework finds this through the argument's namespace, so a failed comparison prints
// words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "kind " << p.kind << " at " << p.position;
}

// Builds the table, collecting the progress reports in order.
scenery::BuildResult buildRecording(scenery::Scenery& sc, std::vector<Progress>& progress) {
    return scenery::buildObjectTable(sc, [&progress](int kind, std::int32_t position) {
        progress.push_back({kind, position});
    });
}

// The table is laid out kind by kind, so the objects of one kind form a single run: it begins at
// firstIndex and is kindCount long. A kind without objects gives an empty list.
std::vector<std::int32_t> tablePositions(const scenery::ObjectTable& table, int kind) {
    std::vector<std::int32_t> positions;
    const int first = table.firstIndex(kind);
    for (int i = first; i < first + table.kindCount[static_cast<std::size_t>(kind)]; ++i) {
        EXPECT_EQ(table.objects[static_cast<std::size_t>(i)].kind, kind);
        positions.push_back(table.objects[static_cast<std::size_t>(i)].position);
    }
    return positions;
}

// Index 0 is left out because kinds run from 1 to 9. The tests hold this sum against the object
// count.
int sumOfKindCounts(const scenery::ObjectTable& table) {
    int sum = 0;
    for (int k = 1; k <= 9; ++k) sum += table.kindCount[static_cast<std::size_t>(k)];
    return sum;
}

// A table filled by hand, kind by kind, with the kinds given in order.
scenery::ObjectTable tableOfKinds(const std::vector<int>& kinds) {
    scenery::ObjectTable table;
    // The kinds must ascend, since a kind's first index follows from the counts of the kinds
    // before it; a road entered ahead of a nav aid would be looked up in the wrong place.
    for (int kind : kinds) {
        // The count goes up before it is used, so objects are numbered from 1 and entry 0 stays
        // empty.
        scenery::ObjectEntry& e = table.entry(++table.objectCount);
        e.kind = static_cast<std::int16_t>(kind);
        // A position of 100 times the index lets a test tell which entry it was handed.
        e.position = 100 * table.objectCount;
        ++table.countOf(kind);
    }
    return table;
}

struct Visit {
    // The number counts within the kind, the index through the whole table, both from 1: in a
    // table of kinds 1, 1, 4, 4, 4, 9 the second road has number 2 and index 4.
    int kind, number, index;
    std::int32_t position;
    bool operator==(const Visit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Visit& v) {
    return out << "kind " << v.kind << " number " << v.number << " index " << v.index << " at "
               << v.position;
}

TEST(ObjectTableWalkTest, EveryObjectIsVisitedKindByKindWithItsNumberInTheKind) {
    // Two nav aids, no polygon, three roads and a building.
    const scenery::ObjectTable table = tableOfKinds({1, 1, 4, 4, 4, 9});
    std::vector<Visit> seen;
    const bool whole =
        table.forEachObject([&](const scenery::ObjectAt& at, const scenery::ObjectEntry& o) {
            // This visitor returns nothing, so the walk has no reason to stop and reports that it
            // was whole. A visitor may also answer with a bool, as in a later test.
            seen.push_back({at.kind, at.number, at.index, o.position});
        });
    EXPECT_TRUE(whole);
    EXPECT_EQ(seen, (std::vector<Visit>{{1, 1, 1, 100},
                                        {1, 2, 2, 200},
                                        {4, 1, 3, 300},
                                        {4, 2, 4, 400},
                                        {4, 3, 5, 500},
                                        {9, 1, 6, 600}}));
}

TEST(ObjectTableWalkTest, OneKindIsVisitedAloneAndAKindWithoutObjectsNotAtAll) {
    const scenery::ObjectTable table = tableOfKinds({1, 1, 4, 4, 4, 9});
    struct Case {
        int kind;
        std::vector<Visit> seen;
    };
    const Case cases[] = {
        {4, {{4, 1, 3, 300}, {4, 2, 4, 400}, {4, 3, 5, 500}}},
        {9, {{9, 1, 6, 600}}},
        {2, {}},
        {7, {}},
    };
    for (const Case& c : cases) {
        std::vector<Visit> seen;
        // With a kind given, the number still starts at 1 and the index is that of the whole
        // table, so the building comes as number 1, index 6.
        table.forEachObject(c.kind,
                            [&](const scenery::ObjectAt& at, const scenery::ObjectEntry& o) {
                                seen.push_back({at.kind, at.number, at.index, o.position});
                            });
        EXPECT_EQ(seen, c.seen) << "kind " << c.kind;
    }
}

TEST(ObjectTableWalkTest, AVisitThatAnswersFalseEndsTheWalkThere) {
    const scenery::ObjectTable table = tableOfKinds({1, 1, 4, 4, 4, 9});
    std::vector<int> seen;
    const bool whole =
        table.forEachObject([&](const scenery::ObjectAt& at, const scenery::ObjectEntry&) {
            seen.push_back(at.index);
            // Object 4 is itself visited before its answer counts. The stop has to end the walk
            // over the kinds too, or the building at 6 would still follow.
            return at.index != 4;  // the second road ends it, across the kinds
        });
    EXPECT_FALSE(whole);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    // A walk whose every visit answers true goes to the end.
    int visits = 0;
    EXPECT_TRUE(table.forEachObject([&](const scenery::ObjectAt&, const scenery::ObjectEntry&) {
        ++visits;
        return true;
    }));
    EXPECT_EQ(visits, 6);
}

TEST(ObjectTableTagsTest, KindsAreTaggedWholeTagsCountedAndClearedTogether) {
    scenery::ObjectTable table = tableOfKinds({1, 1, 4, 4, 4, 9});
    // An entry above the count, left by an earlier build, is not an object.
    table.entry(7).tagged = true;
    // Reads the tags anew at each call, one character per object up to the count, so the stray tag
    // at 7 does not show.
    const auto tags = [&] {
        std::string marks;
        for (int i = 1; i <= table.objectCount; ++i) marks += table.entry(i).tagged ? '*' : '.';
        return marks;
    };
    EXPECT_EQ(table.taggedCount(), 0);
    table.tagKind(4);
    EXPECT_EQ(tags(), "..***.");
    EXPECT_EQ(table.taggedCount(), 3);
    table.tagKind(2);  // no polygons: nothing changes
    table.tagKind(0);  // not a kind
    table.tagKind(10);
    EXPECT_EQ(tags(), "..***.");
    table.entry(1).tagged = true;
    table.tagKind(9);
    EXPECT_EQ(tags(), "*.****");
    // Object 1, the three roads and the building make five; the tagged entry 7 lies above the
    // count of 6 and is not added.
    EXPECT_EQ(table.taggedCount(), 5);
    table.clearTags();
    EXPECT_EQ(tags(), "......");
    EXPECT_EQ(table.taggedCount(), 0);
}

TEST(BuildObjectTableTest, AFileWithNineEmptySectionsHasNoObjectsAndNoProgressLine) {
    scenery::Scenery sc;
    TempDir dir;
    openScenery(sc, "T.SC1", sc1::Builder().build());
    std::vector<Progress> progress;
    EXPECT_EQ(buildRecording(sc, progress), scenery::BuildResult::complete);
    EXPECT_EQ(sc.table.objectCount, 0);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(sc.table.kindCount[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_TRUE(progress.empty());
}

// A chain of one or more records makes one report fewer than it has records, the first following
// the second record, so a single record makes none.
TEST(BuildObjectTableTest, ASingleRecordGivesOneObjectAndNoProgressLine) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder builder;
    builder.building(30, 20000, 21000);
    openScenery(sc, "T.SC1", builder.build());
    std::vector<Progress> progress;
    EXPECT_EQ(buildRecording(sc, progress), scenery::BuildResult::complete);
    EXPECT_EQ(sc.table.objectCount, 1);
    EXPECT_EQ(sc.table.kindCount[9], 1);
    EXPECT_EQ(tablePositions(sc.table, 9), builder.positions(9));
    EXPECT_TRUE(progress.empty());
}

TEST(BuildObjectTableTest, FollowsAChainUntilAByteThatIsNoMarker) {
    scenery::Scenery sc;
    TempDir dir;
    HandLaid file(300);
    // The lengths link the records: 100 + 20 = 120, 120 + 30 = 150, 150 + 25 = 175, where the x
    // ends the chain.
    file.record(100, 20);
    file.record(120, 30);
    file.record(150, 25);
    file.bytes[175] = 'x';
    file.start(2, 100);
    file.bytes[90] = '<';
    file.start(1, 90);   // not a marker: no nav aids
    file.start(3, 120);  // a section may start in the middle of another's chain
    for (int k = 4; k <= 9; ++k) file.start(k, 175);
    openScenery(sc, "T.SC1", file.bytes);
    std::vector<Progress> progress;
    EXPECT_EQ(buildRecording(sc, progress), scenery::BuildResult::complete);
    EXPECT_EQ(sc.table.kindCount[1], 0);
    EXPECT_EQ(tablePositions(sc.table, 2), (std::vector<std::int32_t>{100, 120, 150}));
    EXPECT_EQ(tablePositions(sc.table, 3), (std::vector<std::int32_t>{120, 150}));
    // The records at 120 and 150 are found by two kinds and count for each: 3 + 2 = 5.
    EXPECT_EQ(sc.table.objectCount, 5);
    EXPECT_EQ(sumOfKindCounts(sc.table), 5);
    // The last report is kind 3's, at the position that ended its chain.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), (Progress{3, 175}));
}

TEST(BuildObjectTableTest, ProgressReportsTheKindAndThePositionAboutToBeExamined) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder builder;
    for (int i = 0; i < 3; ++i) builder.add(4);
    builder.add(8);  // a single gate writes no line
    openScenery(sc, "T.SC1", builder.build());
    std::vector<Progress> progress;
    buildRecording(sc, progress);
    // The position behind the last road, which is reported although the chain ends there.
    const std::int32_t end = builder.positions(4).back() + sc1::defaultRecordLength(4);
    // One report per record after the first of a chain, each naming the record to
    // be examined next; the single gate reports nothing.
    const std::vector<std::int32_t> roads = builder.positions(4);
    EXPECT_EQ(progress, (std::vector<Progress>{{4, roads.at(2)}, {4, end}}));
}

TEST(BuildObjectTableTest, SectionStartsOf0x8000AndMoreArePositionsNotNegativeNumbers) {
    scenery::Scenery sc;
    TempDir dir;
    // The runway at 0xFFF0 is 54 bytes long, so 60 bytes from that start hold it with some to
    // spare.
    HandLaid file(0xFFF0 + 60);
    file.record(0x8000, 31);
    file.bytes[0x8000 + 15] = 32;  // radio tower
    file.record(0x8000 + 31, 31);
    // As a signed word 0x8000 would be -32768 and 0xFFF0 would be -16, and both sections would
    // come out empty.
    file.start(9, 0x8000);
    file.record(0xFFF0, 54);
    // Bytes 52 and 53 are the two angle bytes, low then high; they become the code and the subcode
    // of a runway, here 0 and 64.
    file.bytes[0xFFF0 + 52] = 0;
    file.bytes[0xFFF0 + 53] = 64;
    file.start(6, 0xFFF0);
    openScenery(sc, "T.SC1", file.bytes);
    scenery::buildObjectTable(sc);
    EXPECT_EQ(tablePositions(sc.table, 9), (std::vector<std::int32_t>{0x8000, 0x8000 + 31}));
    EXPECT_EQ(sc.table.objects[static_cast<std::size_t>(sc.table.firstIndex(9))].code, 32);
    EXPECT_EQ(tablePositions(sc.table, 6), (std::vector<std::int32_t>{0xFFF0}));
    EXPECT_EQ(sc.table.objects[static_cast<std::size_t>(sc.table.firstIndex(6))].subcode, 64);
}

TEST(BuildObjectTableTest, SectionStartsBeyondTheEndOfTheFileGiveEmptySections) {
    scenery::Scenery sc;
    TempDir dir;
    HandLaid file(40);
    file.record(30, 10);
    file.start(5, 30);
    // 0xF000 is far past the 40 bytes, where a read gives 0, which is no marker.
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9}) file.start(k, 0xF000);
    openScenery(sc, "T.SC1", file.bytes);
    scenery::buildObjectTable(sc);
    EXPECT_EQ(sc.table.objectCount, 1);
    EXPECT_EQ(tablePositions(sc.table, 5), (std::vector<std::int32_t>{30}));
}

TEST(RegisterObjectTest, TakesEachKindsFieldsFromItsOwnOffsets) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder b;
    // 65535 is the highest value of the unsigned range word and must not come back as -1.
    b.navAid(5, 7, 20000.5, 21000.25).range(65535);
    // A marker beacon: its fixed-point bytes hold something else, and are not read.
    b.navAid(37, 248, 0, 0).i16(3, 100).i16(5, -16384).i32(16, 12345678).i32(12, -5).range(3);
    b.runway(17000.125, 18000, 0x4000).u8(9, 11).u8(10, 12).range(400);
    b.building(44, 19000, 19500.5).u8(9, 13).range(1);
    b.add(7).at(20000, 20000).range(0x1234);  // a mountain has no position
    openScenery(sc, "T.SC1", b.build());
    scenery::buildObjectTable(sc);
    ASSERT_EQ(sc.table.objectCount, 5);
    const auto& ndb = sc.table.objects[1];
    EXPECT_DOUBLE_EQ(ndb.north, 20000.5 + BIAS);
    EXPECT_DOUBLE_EQ(ndb.east, 21000.25 + BIAS);
    EXPECT_EQ(ndb.range, 65535);
    EXPECT_EQ(ndb.code, 5);
    EXPECT_EQ(ndb.subcode, 7);
    const auto& marker = sc.table.objects[2];
    // The words 100 and -16384 plus 16384 give 16484 and 0, exact because words carry no bias.
    EXPECT_EQ(marker.north, 16484.0);
    EXPECT_EQ(marker.east, 0.0);
    EXPECT_EQ(marker.range, 3);
    EXPECT_EQ(marker.code, 37);
    EXPECT_EQ(marker.subcode, 248);
    const auto& runway = sc.table.objects[3];
    EXPECT_EQ(runway.kind, 6);
    EXPECT_DOUBLE_EQ(runway.north, 17000.125 + BIAS);
    EXPECT_DOUBLE_EQ(runway.east, 18000 + BIAS);
    EXPECT_EQ(runway.code, 0x00);  // angle bytes 52 and 53, not 9 and 10
    EXPECT_EQ(runway.subcode, 0x40);
    EXPECT_EQ(runway.range, 400);
    const auto& building = sc.table.objects[5];  // kind by kind: the mountain comes first
    EXPECT_EQ(building.code, 44);                // building type at 15, not the byte at 9
    EXPECT_DOUBLE_EQ(building.north, 19000 + BIAS);
    EXPECT_DOUBLE_EQ(building.east, 19500.5 + BIAS);
    const auto& mountain = sc.table.objects[4];
    EXPECT_EQ(mountain.kind, 7);
    EXPECT_EQ(mountain.north, 0.0);
    EXPECT_EQ(mountain.east, 0.0);
    EXPECT_EQ(mountain.range, 0x1234);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(sc.table.objects[static_cast<std::size_t>(i)].tagged, 0);
}

TEST(BuildObjectTableTest, FirstIndexCountsTheKindsBefore) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder b;
    for (int i = 0; i < 5; ++i) b.navAid(5, 0, 20000, 20000);
    for (int i = 0; i < 7; ++i) b.add(2);
    for (int i = 0; i < 3; ++i) b.add(3).range(100 + i);
    b.building(2, 20000, 20000);
    openScenery(sc, "T.SC1", b.build());
    scenery::buildObjectTable(sc);
    // The first index is 1 plus the counts of the kinds before: 1 + 5 = 6, 6 + 7 = 13, 13 + 3 =
    // 16. Kinds 4 to 8 are empty, so kind 9 starts at 16 as well.
    EXPECT_EQ(sc.table.firstIndex(1), 1);
    EXPECT_EQ(sc.table.firstIndex(2), 6);
    EXPECT_EQ(sc.table.firstIndex(3), 13);
    EXPECT_EQ(sc.table.objects[static_cast<std::size_t>(sc.table.firstIndex(3) + 1)].range,
              101);  // object 2 of kind 3
    EXPECT_EQ(sc.table.objects[14].position, b.positions(3).at(1));
    EXPECT_EQ(sc.table.firstIndex(4), 16);
    EXPECT_EQ(sc.table.firstIndex(9), 16);
    // Kind 10 does not exist; it gives the index just past the last object, here 17.
    EXPECT_EQ(sc.table.firstIndex(10), sc.table.objectCount + 1);
}

TEST(BuildObjectTableTest, ARebuildClearsTagsAndReadsTheFileAfresh) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder b;
    b.add(2).at(20000, 20000);
    b.add(2).at(20001, 20001);
    openScenery(sc, "T.SC1", b.build());
    scenery::buildObjectTable(sc);
    sc.table.objects[1].tagged = 1;
    sc.table.objects[2].tagged = 1;
    // The move adds ten units to the north and takes one from the east in the file; the second
    // build has to read the record again to arrive at 20011 and 20000.
    scenery::moveRecord(sc, sc.table.objects[2].position, 2, 0, 10 * 65536, -65536);
    scenery::buildObjectTable(sc);
    ASSERT_EQ(sc.table.objectCount, 2);
    EXPECT_EQ(sc.table.objects[1].tagged, 0);
    EXPECT_EQ(sc.table.objects[2].tagged, 0);
    EXPECT_DOUBLE_EQ(sc.table.objects[2].north, 20011 + BIAS);
    EXPECT_DOUBLE_EQ(sc.table.objects[2].east, 20000 + BIAS);
}

// Builds the table, expecting it to stop at the object after MAX_ITEMS with a
// full table; the scenery file must not have been written.
void expectOverCapacity(scenery::Scenery& sc, const std::vector<std::uint8_t>& file) {
    // The file given must lead to more than MAX_ITEMS objects. Those registered up to the limit
    // stay in the table, and the counts by kind still agree with the total.
    openScenery(sc, "T.SC1", file);
    EXPECT_EQ(scenery::buildObjectTable(sc), scenery::BuildResult::overCapacity);
    EXPECT_EQ(sc.table.objectCount, scenery::MAX_ITEMS);
    EXPECT_EQ(sumOfKindCounts(sc.table), scenery::MAX_ITEMS);
    EXPECT_EQ(readBytes("T.SC1"), file);
}

TEST(CapacityTest, TheMessageNamesTheCapacity) {
    EXPECT_EQ(scenery::capacityMessage(), "Implementation restriction: max 1024 items");
}

TEST(CapacityTest, RegisterObjectRefusesAnObjectBeyondMaxItems) {
    TempDir dir;
    scenery::Scenery sc;
    sc1::Builder b;
    b.building(7, 20000, 20000);
    openScenery(sc, "T.SC1", b.build());
    const std::int32_t p = b.positions(9).at(0);
    // Registering does not look for duplicates, so one record can fill the table by being entered
    // 1024 times.
    for (int i = 1; i <= scenery::MAX_ITEMS; ++i)
        ASSERT_TRUE(scenery::registerObject(sc, 9, p)) << i;
    EXPECT_FALSE(scenery::registerObject(sc, 9, p));
    EXPECT_EQ(sc.table.objectCount, scenery::MAX_ITEMS);
    EXPECT_EQ(sc.table.kindCount[9], scenery::MAX_ITEMS);
}

TEST(CapacityTest, ExactlyMaxItemsObjectsAreAccepted) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder b;
    // 1000 + 24 is the limit itself; the last building lands in entry 1024, as entry 0 is not
    // used.
    for (int i = 0; i < 1000; ++i) b.add(2);
    for (int i = 0; i < 24; ++i) b.add(9);
    openScenery(sc, "T.SC1", b.build());
    EXPECT_EQ(scenery::buildObjectTable(sc), scenery::BuildResult::complete);
    EXPECT_EQ(sc.table.objectCount, 1024);
    EXPECT_EQ(sc.table.kindCount[2], 1000);
    EXPECT_EQ(sc.table.kindCount[9], 24);
    EXPECT_EQ(sc.table.objects[1024].position, b.positions(9).back());
}

TEST(CapacityTest, TheObjectAfterMaxItemsStopsTheBuild) {
    struct Case {
        const char* name;
        // Indexed by kind with 0 unused; each row adds up to 1025, for instance 8 * 114 + 113.
        int counts[10];
    } cases[] = {
        {"within a chain", {0, 0, 1025, 0, 0, 0, 0, 0, 0, 0}},
        {"first of a section", {0, 0, 1000, 0, 0, 0, 0, 0, 0, 25}},
        {"spread over every kind", {0, 114, 114, 114, 114, 114, 114, 114, 114, 113}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        scenery::Scenery sc;
        sc1::Builder b;
        for (int k = 1; k <= 9; ++k)
            for (int i = 0; i < c.counts[k]; ++i) b.add(k);
        expectOverCapacity(sc, b.build());
    }
}

TEST(CapacityTest, AZeroLengthRecordIsRevisitedUntilTheTableIsFull) {
    scenery::Scenery sc;
    TempDir dir;
    HandLaid file(200);
    file.record(100, 20);
    // A length of 0 makes 120 its own successor, so the chain has no end of its own and the
    // capacity is what stops the build.
    file.record(120, 0);
    file.start(4, 100);
    expectOverCapacity(sc, file.bytes);
    EXPECT_EQ(sc.table.objects[1].position, 100);
    EXPECT_EQ(sc.table.objects[2].position, 120);
    EXPECT_EQ(sc.table.objects[1024].position, 120);
}

TEST(CapacityTest, ANegativeLengthBackToAnEarlierRecordLoopsUntilTheTableIsFull) {
    scenery::Scenery sc;
    TempDir dir;
    HandLaid file(200);
    file.record(100, 20);
    file.record(120, -20);
    file.start(1, 100);
    expectOverCapacity(sc, file.bytes);
    // The chain alternates between 100 and 120, so odd entries hold 100 and even ones 120.
    EXPECT_EQ(sc.table.objects[1023].position, 100);
    EXPECT_EQ(sc.table.objects[1024].position, 120);
}

TEST(BuildObjectTableTest, ALengthLeadingBeforeTheFileOrToZeroEndsTheChain) {
    scenery::Scenery sc;
    TempDir dir;
    HandLaid file(200);
    file.bytes[0] = '>';  // a record marker at position 0 is never reached by a chain
    // 100 - 200 is -100, where no marker can be read; 150 - 150 is 0, which as a successor means
    // the end; 180 - 32768 is negative again.
    file.record(100, -200);
    file.start(1, 100);
    file.record(150, -150);
    file.start(2, 150);
    file.record(180, -32768);
    file.start(3, 180);
    // A section start, unlike a link, may be 0 and would then find the marker placed there, so
    // these kinds are pointed at a byte that is no marker.
    for (int k = 4; k <= 9; ++k) file.start(k, 199);
    openScenery(sc, "T.SC1", file.bytes);
    scenery::buildObjectTable(sc);
    EXPECT_EQ(tablePositions(sc.table, 1), (std::vector<std::int32_t>{100}));
    EXPECT_EQ(tablePositions(sc.table, 2), (std::vector<std::int32_t>{150}));
    EXPECT_EQ(tablePositions(sc.table, 3), (std::vector<std::int32_t>{180}));
    EXPECT_EQ(sc.table.objectCount, 3);
}

TEST(BuildObjectTableTest, ATruncatedFileEndsItsChainAndReadsMissingBytesAsZero) {
    scenery::Scenery sc;
    TempDir dir;
    sc1::Builder b;
    b.building(8, 20000, 20000);
    // East is stored as 34 12 FF 7F at 19. The cut below keeps bytes 19 and 20, so it reads as
    // 0x00001234 and the 7FFF is gone; north at 27 is lost whole and reads as 0.
    b.building(10, 20000, 20000).i32(19, 0x7FFF1234).i32(27, 0x55555555);
    std::vector<std::uint8_t> bytes = b.build();
    const std::int32_t last = b.positions(9).at(1);
    bytes.resize(static_cast<std::size_t>(
        last + 21));  // the second building keeps two bytes of its east field
    openScenery(sc, "T.SC1", bytes);
    scenery::buildObjectTable(sc);
    ASSERT_EQ(sc.table.objectCount, 2);
    const auto& cut = sc.table.objects[2];
    EXPECT_EQ(cut.code, 10);
    EXPECT_DOUBLE_EQ(cut.east, 0x1234 / 65536.0 + 16384 + BIAS);
    EXPECT_DOUBLE_EQ(cut.north, 16384 + BIAS);
    EXPECT_EQ(readBytes("T.SC1"), bytes);
}

TEST(BuildObjectTableTest, HeadersShorterThan26BytesReadTheirMissingBytesAsZero) {
    scenery::Scenery sc;
    {
        TempDir dir;
        openScenery(sc, "T.SC1", {});
        scenery::buildObjectTable(sc);
        EXPECT_EQ(sc.table.objectCount, 0);
    }
    {
        // Nine bytes: every section start is 0, and the byte at 0 is a marker whose
        // length (bytes 1 and 2) is 0, so each kind finds one record there.
        TempDir dir;
        // A zero length at position 0 leads to 0 again, and a successor of 0 ends the chain. That
        // is why these sections hold one object each and do not fill the table as the zero length
        // at 120 does.
        openScenery(sc, "T.SC1", {'>', 0, 0, 1, 2, 3, 4, 5, 0});
        scenery::buildObjectTable(sc);
        EXPECT_EQ(sc.table.objectCount, 9);
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(tablePositions(sc.table, k), (std::vector<std::int32_t>{0}));
        EXPECT_EQ(sc.table.objects[7].range, 5);  // bytes 7 and 8 of the mountain
        // Byte 9 would hold the code of a nav aid, but the file ends at byte 8.
        EXPECT_EQ(sc.table.objects[1].code, 0);
    }
    {
        // Section start 1 at bytes 8-9 points at 20; the other starts are missing.
        TempDir dir;
        HandLaid file(24);
        // The record lies over the header: its first two bytes, 3E 04, are also start 7, which
        // reads as 0x043E = 1086 and so points past the end.
        file.record(20, 4);
        file.start(1, 20);
        // The file now ends right after the record's length; a start in the missing bytes reads as
        // 0, where no marker stands.
        file.bytes.resize(23);
        openScenery(sc, "T.SC1", file.bytes);
        scenery::buildObjectTable(sc);
        EXPECT_EQ(sc.table.objectCount, 1);
        EXPECT_EQ(tablePositions(sc.table, 1), (std::vector<std::int32_t>{20}));
    }
}

TEST(BuildObjectTableTest, ABuildOfAFullTableReadsTheFileInAtMostFourCalls) {
    TempDir dir;
    scenery::Scenery sc;
    sc1::Builder b;
    // 8 * 113 + 120 = 1024 objects, a table filled to the limit without going over it.
    for (int k = 1; k <= 9; ++k)
        for (int i = 0; i < (k == 9 ? 120 : 113); ++i) b.add(k);
    openScenery(sc, "T.SC1", b.build());
    // Taken after the file was opened, so reads made while opening do not count.
    const std::uint64_t before = sc.file.readCalls();
    ASSERT_EQ(scenery::buildObjectTable(sc), scenery::BuildResult::complete);
    ASSERT_EQ(sc.table.objectCount, 1024);
    // Four calls for 1024 records rule out a call per record or per field; the build has to get
    // its bytes in large pieces.
    EXPECT_LE(sc.file.readCalls() - before, 4u);
}

}  // namespace
