#pragma once
// The move of the tagged objects written to the scenery file, as menu choice 3,
// the map's w and the move subcommand write it: the move, stopped once the file is
// no longer the one the table describes, then the file read again and the table
// built again. Each front end shows the outcome its own way.
#include <functional>
#include <string>

#include "console/screen.h"
#include "move/move_objects.h"
#include "session/session.h"

namespace session {

enum class MoveEnd {
    moved,    // every tagged object moved (a kind that is never moved left as it is)
    stopped,  // the file changed under the move, or went, and the move stopped there
    // Stopped, and the file opened again by its name (reopenScenery): a newly opened
    // file, due a backup of its own before it is first written.
    readAgain,
    // Stopped, and nothing is under the name any more: the file still open is kept,
    // and a scenery file is never created again.
    gone,
};

struct WrittenMove {
    MoveEnd end = MoveEnd::moved;
    move::MoveSummary summary;
    std::string message;  // why the move stopped (move::fileChangedMessage), or empty
};

// Moves the tagged objects in the scenery file, each object's log handed to log,
// then forces the report file's log and the moved values to the disk. It ends moved
// or stopped, with the file and the table as the move left them: what a run that
// ends after the move needs.
WrittenMove writeMove(Session& session, const move::MoveLog& log);

// What a run that goes on after the move shows of it, at the two points where
// its outcome is known; either may be left empty.
struct MoveSteps {
    // The move stopped; called before the file is read again.
    std::function<void(const WrittenMove&)> stopped;
    // How the move ended, a changed file read again; called before the table is
    // built again.
    std::function<void(const WrittenMove&)> ended;
};
// writeMove, then what a run that goes on needs: a file that changed opened again
// by its name, and the object table built again from the file, so that it holds the
// moved coordinates, its progress on progress. The backup of a file read again is
// the caller's, before it first writes that file.
WrittenMove writeMoveAndRebuild(Session& session, const move::MoveLog& log,
                                console::Screen& progress, const MoveSteps& steps = {});

}  // namespace session
