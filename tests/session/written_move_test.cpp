// The written move's outcome, as every front end gets it: moved, or stopped by a
// file that changed under it, which a run that goes on reads again (or finds
// gone), the table built again after the front end has been told.
#include "session/written_move.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "session/session_files.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using session::MoveEnd;
using session::WrittenMove;

// Three polygons one unit apart from north.
std::vector<std::uint8_t> polygonsAt(double north) {
    sc1::Builder b;
    for (int i = 0; i < 3; ++i) b.add(2).at(north + i, 18000);
    return b.build();
}

// What happens to the scenery file once the first object has been moved.
enum class Meanwhile { nothing, replaced, movedAway };

struct MoveRun {
    WrittenMove move;
    std::vector<std::string> steps;  // the steps called, with what they saw
    double firstNorth = 0;           // object 1 of the table at the end
};

// The session's ABC.SC1 with its three polygons tagged and a north correction of
// one unit, moved with rebuild (or without).
MoveRun runMove(Meanwhile meanwhile, bool rebuild) {
    testing_support::writeBytes("ABC.SC1", polygonsAt(17000));
    session::Session session;
    session::openScenery(session, "abc", session::Access::write);
    session.scenery.table.tagKind(2);
    session.move.northCorrection = 65536;
    int logged = 0;
    const move::MoveLog log = [&](const move::MoveLogEntry&) {
        if (++logged != 1) return;
        if (meanwhile == Meanwhile::replaced) {
            testing_support::writeBytes("Z.SC1", polygonsAt(30000));
            ASSERT_EQ(std::rename("Z.SC1", "ABC.SC1"), 0);
        } else if (meanwhile == Meanwhile::movedAway) {
            ASSERT_EQ(std::rename("ABC.SC1", "SAFE.SC1"), 0);
        }
    };
    MoveRun run;
    // Which file the session has open when a step is called, and which table.
    const auto seen = [&](const char* step) {
        const platform::BinaryFile& file = session.scenery.file;
        const bool fileOfName = file.identity() == file.identityOfName();
        const double north = session.scenery.table.entry(1).north;
        run.steps.push_back(std::string(step) +
                            (fileOfName ? " the file of the name" : " the old file") +
                            ", table at " + std::to_string(static_cast<int>(north)));
    };
    if (rebuild) {
        console::Screen progress;
        session::MoveSteps steps;
        steps.stopped = [&](const WrittenMove&) { seen("stopped:"); };
        steps.ended = [&](const WrittenMove&) { seen("ended:"); };
        run.move = session::writeMoveAndRebuild(session, log, progress, steps);
    } else {
        run.move = session::writeMove(session, log);
    }
    run.firstNorth = session.scenery.table.entry(1).north;
    return run;
}

TEST(WrittenMoveTest, OutcomeAndSteps) {
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        bool rebuild;
        MoveEnd end;
        int moved;
        const char* message;
        std::vector<std::string> steps;
        int firstNorth;  // whole units of object 1 in the table at the end
    };
    const Case cases[] = {
        {"a move, the table built again with the moved places",
         Meanwhile::nothing,
         true,
         MoveEnd::moved,
         3,
         "",
         {"ended: the file of the name, table at 17000"},
         17001},
        {"a file replaced: read again, and told before it is and before the build",
         Meanwhile::replaced,
         true,
         MoveEnd::readAgain,
         1,
         "ABC.SC1 has changed since its objects were read; 1 of 3 objects were moved",
         {"stopped: the old file, table at 17000", "ended: the file of the name, table at 17000"},
         30000},
        {"a file moved away: the one still open kept and built from",
         Meanwhile::movedAway,
         true,
         MoveEnd::gone,
         1,
         "ABC.SC1 no longer exists; 1 of 3 objects were moved",
         {"stopped: the old file, table at 17000", "ended: the old file, table at 17000"},
         17001},
        {"a run that ends: nothing read again, the table as it was",
         Meanwhile::replaced,
         false,
         MoveEnd::stopped,
         1,
         "ABC.SC1 has changed since its objects were read; 1 of 3 objects were moved",
         {},
         17000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::TempDir folder;
        const MoveRun run = runMove(c.meanwhile, c.rebuild);
        EXPECT_EQ(run.move.end, c.end);
        EXPECT_EQ(run.move.summary.moved, c.moved);
        EXPECT_EQ(run.move.summary.tagged, 3);
        EXPECT_EQ(run.move.message, c.message);
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_EQ(static_cast<int>(run.firstNorth), c.firstNorth);
        EXPECT_EQ(fs::exists("ABC.SC1"), c.meanwhile != Meanwhile::movedAway)
            << "a file that has gone is not made again";
    }
}

}  // namespace
