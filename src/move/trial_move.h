#pragma once
// A move tried out without writing: the tagged objects moved through the same move
// code on the scenery itself, the bytes the move writes held in memory instead of
// written (scenery::Scenery::Trial), and the table built again from them to show
// where the move puts each object.
#include <string>
#include <vector>

#include "move/move_state.h"
#include "scenery/scenery.h"

namespace move {

struct TrialObject {
    int index = 0;  // table index
    int kind = 0;
    int number = 0;    // number within its kind
    std::string line;  // the object line before the move (PC text)
    double north = 0;  // before the move
    double east = 0;
    // A kind that is never moved, or a move that rewrote bytes the record chain runs
    // through (overlapping records), so that the table built again no longer holds the
    // record at its place: then there is no new place to show.
    bool movable = false;
    bool found = false;
    double newNorth = 0;
    double newEast = 0;
};

// The tagged objects of the scenery's table, kind by kind in table order, each
// with its place after the move. The scenery file is only read; the table is as
// it was afterwards.
std::vector<TrialObject> trialMove(scenery::Scenery& scenery, const MoveState& move);

}  // namespace move
