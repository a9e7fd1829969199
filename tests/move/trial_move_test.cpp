// A move tried out: the places it gives are the ones the move itself writes, the
// scenery file and the table stay as they were, and the trial holds only what the
// move changes, so a scenery file far larger than memory is tried out too.
#include "move/trial_move.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "move/move_objects.h"
#include "sc1_builder.h"
#include "scenery/object_table.h"
#include "support/fixtures.h"

namespace {

using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

// Two polygons, a runway, a mountain (never moved) and two buildings: table
// indices 1 to 6, kind by kind.
std::vector<std::uint8_t> sceneryBytes() {
    sc1::Builder b;
    b.add(2).at(17000, 18000).range(1);
    b.add(2).at(17000.25, 18000.25).range(2);
    b.add(7).range(700);
    b.runway(17100, 18100, 0x4000);
    b.building(4, 17010, 18060);
    b.building(5, 17020, 18070);
    return b.build();
}

constexpr std::int32_t NORTH = 819200;  // 12.5
constexpr std::int32_t EAST = -196608;  // -3

move::MoveState moveBy(std::int32_t north, std::int32_t east) {
    move::MoveState move;
    move.northCorrection = north;
    move.eastCorrection = east;
    return move;
}

void tag(scenery::ObjectTable& table, const std::vector<int>& indices) {
    for (int i : indices) table.entry(i).tagged = 1;
}

// The places the trial gives are those the real move then writes to the file, and
// the trial itself changes neither the file nor the table.
TEST(TrialMoveTest, ThePlacesTheMoveWrites) {
    TempDir dir;
    scenery::Scenery scenery;
    const std::vector<std::uint8_t> bytes = sceneryBytes();
    openScenery(scenery, "ABC.SC1", bytes);
    ASSERT_EQ(scenery::buildObjectTable(scenery), scenery::BuildResult::complete);
    tag(scenery.table, {2, 3, 4, 6});
    const scenery::ObjectTable before = scenery.table;
    const platform::FileIdentity builtFrom = scenery.builtFrom;

    const std::vector<move::TrialObject> tried = move::trialMove(scenery, moveBy(NORTH, EAST));
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
    EXPECT_EQ(scenery.builtFrom, builtFrom);
    for (int i = 1; i <= before.objectCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenery.table.entry(i).tagged, before.entry(i).tagged);
        EXPECT_EQ(scenery.table.entry(i).position, before.entry(i).position);
        EXPECT_EQ(scenery.table.entry(i).north, before.entry(i).north);
    }

    // The move made for real, and the table built from the file it wrote.
    move::moveTaggedObjects(scenery, moveBy(NORTH, EAST), {});
    EXPECT_NE(readBytes("ABC.SC1"), bytes);
    ASSERT_EQ(scenery::buildObjectTable(scenery), scenery::BuildResult::complete);
    ASSERT_EQ(tried.size(), 4u);
    const int expectedIndex[] = {2, 3, 4, 6};
    for (std::size_t k = 0; k < tried.size(); ++k) {
        const move::TrialObject& t = tried[k];
        SCOPED_TRACE(t.index);
        EXPECT_EQ(t.index, expectedIndex[k]);
        EXPECT_EQ(t.north, before.entry(t.index).north);
        EXPECT_EQ(t.movable, t.index != 4);
        EXPECT_EQ(t.found, t.movable);
        if (!t.found) continue;
        EXPECT_EQ(t.newNorth, scenery.table.entry(t.index).north);
        EXPECT_EQ(t.newEast, scenery.table.entry(t.index).east);
        EXPECT_NE(t.newNorth, t.north);
    }
}

// A scenery file of two tebibytes (its records at the start, then a hole) is
// tried out on what the move reads and writes, not on a copy of the file.
TEST(TrialMoveTest, AFileFarLargerThanMemory) {
    TempDir dir;
    scenery::Scenery scenery;
    const std::vector<std::uint8_t> bytes = sceneryBytes();
    openScenery(scenery, "ABC.SC1", bytes);
    constexpr off_t HUGE_SIZE = off_t{1} << 41;
    if (::truncate("ABC.SC1", HUGE_SIZE) != 0) GTEST_SKIP() << "no file of 2 TiB here";
    ASSERT_EQ(scenery::buildObjectTable(scenery), scenery::BuildResult::complete);
    tag(scenery.table, {1, 5});

    const std::vector<move::TrialObject> tried = move::trialMove(scenery, moveBy(NORTH, EAST));
    ASSERT_EQ(tried.size(), 2u);
    for (const move::TrialObject& t : tried) {
        SCOPED_TRACE(t.index);
        EXPECT_TRUE(t.found);
        EXPECT_DOUBLE_EQ(t.newNorth, t.north + 12.5);
        EXPECT_DOUBLE_EQ(t.newEast, t.east - 3);
    }
    // The file keeps its size, and its records are as they were.
    EXPECT_EQ(scenery.file.size(), HUGE_SIZE);
    std::vector<std::uint8_t> front(bytes.size());
    scenery.file.read(0, front.data(), static_cast<int>(front.size()));
    EXPECT_EQ(front, bytes);
}

}  // namespace
