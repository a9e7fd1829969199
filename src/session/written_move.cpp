// The move of the tagged objects written to the scenery file, and the table built
// again from it.
#include "session/written_move.h"

#include "session/table_build.h"

namespace session {

WrittenMove writeMove(Session& session, const move::MoveLog& log) {
    WrittenMove move;
    move::moveTaggedObjects(session.scenery, session.move, log, &move.summary);
    session.reportFile.flush();
    session.scenery.file.sync();
    if (move.summary.fileChanged) {
        move.end = MoveEnd::stopped;
        move.message = move::fileChangedMessage(session.baseName + ".SC1", move.summary);
    }
    return move;
}

WrittenMove writeMoveAndRebuild(Session& session, const move::MoveLog& log,
                                console::Screen& progress, const MoveSteps& steps) {
    WrittenMove move = writeMove(session, log);
    if (move.end == MoveEnd::stopped) {
        // The table no longer describes the file: it is read again, as a newly
        // opened file. A file that has gone is not made again.
        if (steps.stopped) steps.stopped(move);
        move.end = reopenScenery(session) ? MoveEnd::readAgain : MoveEnd::gone;
    }
    if (steps.ended) steps.ended(move);
    buildTable(progress, session.scenery);
    return move;
}

}  // namespace session
