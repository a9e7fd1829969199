// Two sessions in one process, each on its own scenery and report file: the state
// of one is never seen or changed by the other.
#include <gtest/gtest.h>

#include "menu/move_log.h"
#include "move/move_objects.h"
#include "session/session.h"
#include "session/session_harness.h"
#include "session/table_build.h"

using session_testing::sceneryWith;
using session_testing::startLines;
using testing_support::readBytes;
using testing_support::readText;

namespace {

// Adds a second session beside the fixture's own `state`. Both use the same screen and the same
// temporary folder, so only their file names and their own members keep them apart.
class TwoSessionsTest : public session_testing::SessionTest {
  protected:
    session::Session other;
};

// Counts the log lines a move ends with "done". The line end is part of the search text, so "done"
// in mid-line does not count; a report without a match gives 0.
int doneLines(const std::string& report) {
    int count = 0;
    for (std::size_t at = report.find("done\r\n"); at != std::string::npos;
         at = report.find("done\r\n", at + 1))
        ++count;
    return count;
}

void tagAll(session::Session& s) {
    // Objects are numbered from 1, so the loop includes objectCount and leaves element 0 alone.
    for (int i = 1; i <= s.scenery.table.objectCount; ++i)
        s.scenery.table.objects[static_cast<std::size_t>(i)].tagged = 1;
}

TEST_F(TwoSessionsTest, MoveAndReportOfOneLeaveTheOtherAlone) {
    const auto first = sceneryWith({{2, 3}, {9, 2}}).build();
    const auto second = sceneryWith({{1, 1}, {4, 4}}).build();
    ASSERT_TRUE(sc1::writeFile("ONE.SC1", first));
    ASSERT_TRUE(sc1::writeFile("TWO.SC1", second));

    // Both sessions are open before either one moves anything; state shared between them would
    // show up in the checks below.
    session::openSession(state, screen, "one");
    session::openSession(other, screen, "two");
    ASSERT_EQ(state.scenery.table.objectCount, 5);
    ASSERT_EQ(other.scenery.table.objectCount, 5);
    // Copies by value, taken before the move, to compare with the live tables afterwards.
    const scenery::ObjectTable firstTable = state.scenery.table;
    const scenery::ObjectTable otherTable = other.scenery.table;

    tagAll(state);
    // Corrections are in 1/65536 of a coordinate unit: 2 * 65536 moves north by 2, and -65536
    // moves east by -1.
    state.move.northCorrection = 2 * 65536;
    state.move.eastCorrection = -65536;
    EXPECT_EQ(move::moveTaggedObjects(state.scenery, state.move,
                                      menu::screenAndReportLog(screen, state.reportFile)),
              5);
    // The report is read back through its file name while still open, so buffered lines must reach
    // the disk first.
    state.reportFile.flush();
    // Rebuilds the table from the moved file, so the coordinates compared below are the stored
    // ones.
    session::buildTable(screen, state.scenery);

    // The first file moved and logged; the second session's file, table, tags,
    // corrections and report file are as its own start left them.
    EXPECT_NE(readBytes("ONE.SC1"), first);
    EXPECT_EQ(doneLines(readText("ONE.REP")), 5);
    EXPECT_EQ(readBytes("TWO.SC1"), second);
    EXPECT_EQ(readText("TWO.REP"), startLines("TWO", static_cast<long long>(second.size())));
    EXPECT_EQ(other.move.northCorrection, 0);
    EXPECT_EQ(other.move.eastCorrection, 0);
    for (int i = 1; i <= otherTable.objectCount; ++i) {
        const auto& before = otherTable.objects[static_cast<std::size_t>(i)];
        const auto& now = other.scenery.table.objects[static_cast<std::size_t>(i)];
        EXPECT_EQ(now.north, before.north) << i;
        EXPECT_EQ(now.east, before.east) << i;
        EXPECT_EQ(now.tagged, 0) << i;
    }
    for (int i = 1; i <= firstTable.objectCount; ++i) {
        const auto& before = firstTable.objects[static_cast<std::size_t>(i)];
        const auto& now = state.scenery.table.objects[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(now.north, before.north + 2) << i;
        EXPECT_DOUBLE_EQ(now.east, before.east - 1) << i;
    }

    // And the other way round: the second session's move leaves the first file as it is.
    const auto firstMoved = readBytes("ONE.SC1");
    const std::string firstLog = readText("ONE.REP");
    tagAll(other);
    // The north correction is still 0 here, so this move changes east alone, by 3 units.
    other.move.eastCorrection = 3 * 65536;
    EXPECT_EQ(move::moveTaggedObjects(other.scenery, other.move,
                                      menu::screenAndReportLog(screen, other.reportFile)),
              5);
    other.reportFile.flush();
    EXPECT_NE(readBytes("TWO.SC1"), second);
    EXPECT_EQ(readBytes("ONE.SC1"), firstMoved);
    EXPECT_EQ(readText("ONE.REP"), firstLog);
    // Still the first session's own value, not the 3 * 65536 just set in the other.
    EXPECT_EQ(state.move.eastCorrection, -65536);

    session::closeFiles(state);
    session::closeFiles(other);
}

}  // namespace
