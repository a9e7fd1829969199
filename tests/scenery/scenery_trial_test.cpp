// A move tried out on the scenery itself: writes change bytes held in memory only,
// reads see them (through a table build's snapshot too), and the end of the trial
// drops them and gives the table back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sc1_builder.h"
#include "scenery/object_table.h"
#include "scenery/scenery.h"
#include "support/fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

Bytes readAt(scenery::Scenery& scenery, std::int64_t position, int count) {
    Bytes out(static_cast<std::size_t>(count));
    scenery.read(position, out.data(), count);
    return out;
}

TEST(SceneryTrialTest, WritesStayInMemoryAndEndWithTheTrial) {
    TempDir dir;
    scenery::Scenery scenery;
    const Bytes bytes{1, 2, 3, 4};
    openScenery(scenery, "M.SC1", bytes);
    const std::uint8_t patch[] = {7, 8, 9};
    {
        const scenery::Scenery::Trial trial(scenery);
        // The length is kept: bytes before the start or past the end are not there
        // to be written.
        scenery.write(2, patch, 3);
        scenery.write(-1, patch, 2);
        EXPECT_EQ(readAt(scenery, -1, 6), (Bytes{0, 8, 2, 7, 8, 0}));
        EXPECT_EQ(scenery.file.size(), 4);
        scenery.sync();
        EXPECT_EQ(readBytes("M.SC1"), bytes);
        // A table build reads the file in one snapshot; the trial's bytes show in it.
        const scenery::Scenery::Snapshot hold(scenery);
        EXPECT_EQ(readAt(scenery, 0, 4), (Bytes{8, 2, 7, 8}));
    }
    EXPECT_EQ(readAt(scenery, 0, 4), bytes);
    // Without a trial a write goes to the file.
    scenery.write(0, patch, 1);
    scenery.sync();
    EXPECT_EQ(readBytes("M.SC1"), (Bytes{7, 2, 3, 4}));
}

TEST(SceneryTrialTest, TheTableAndItsFileStateComeBack) {
    TempDir dir;
    scenery::Scenery scenery;
    sc1::Builder b;
    b.add(2).at(17000, 18000);
    b.building(4, 17010, 18060);
    openScenery(scenery, "ABC.SC1", b.build());
    ASSERT_EQ(scenery::buildObjectTable(scenery), scenery::BuildResult::complete);
    scenery.table.entry(2).tagged = 1;
    const double north = scenery.table.entry(2).north;
    const platform::FileIdentity builtFrom = scenery.builtFrom;
    {
        const scenery::Scenery::Trial trial(scenery);
        // The building's fixed-point north (offset 27) raised by one grid unit.
        const std::int32_t at = scenery.table.entry(2).position + 27;
        Bytes field = readAt(scenery, at, 4);
        field[2] = static_cast<std::uint8_t>(field[2] + 1);
        scenery.write(at, field.data(), 4);
        ASSERT_EQ(scenery::buildObjectTable(scenery), scenery::BuildResult::complete);
        EXPECT_DOUBLE_EQ(scenery.table.entry(2).north, north + 1);
        EXPECT_EQ(trial.tableBefore().entry(2).north, north);
        // Nothing is written to the file, so a trial does not ask whether it changed.
        EXPECT_TRUE(scenery.unchangedSinceBuild());
    }
    EXPECT_EQ(scenery.table.entry(2).north, north);
    EXPECT_EQ(scenery.table.entry(2).tagged, 1);
    EXPECT_EQ(scenery.builtFrom, builtFrom);
}

}  // namespace
