#pragma once
// A move tried out without writing: the tagged objects moved on a second scenery
// over a copy of the file's bytes in memory, through the same move code, and the
// copy's table built again to show where the move puts each object.
#include <string>
#include <vector>

#include "scenery/scenery.h"
#include "tagging/move_state.h"

namespace session {

struct TrialObject {
    int index = 0;  // table index
    int kind = 0;
    int number = 0;    // number within its kind
    std::string line;  // the object line before the move (PC text)
    double north = 0;  // before the move
    double east = 0;
    // A kind that is never moved, or a move that rewrote bytes the record chain runs
    // through (overlapping records), so that the copy's table no longer holds the
    // record at its place: then there is no new place to show.
    bool movable = false;
    bool found = false;
    double newNorth = 0;
    double newEast = 0;
};

// The tagged objects of the scenery's table, kind by kind in table order, each
// with its place after the move. The scenery itself is only read.
std::vector<TrialObject> trialMove(scenery::Scenery& scenery, const tagging::MoveState& move);

}  // namespace session
