#include "move/trial_move.h"

#include "move/move_objects.h"
#include "report/object_line.h"
#include "scenery/layout.h"

namespace move {

std::vector<TrialObject> trialMove(scenery::Scenery& scenery, const MoveState& move) {
    const scenery::ObjectTable& table = scenery.table;
    std::vector<TrialObject> objects;
    table.forEachObject([&](const scenery::ObjectAt& at, const scenery::ObjectEntry& o) {
        if (!o.tagged) return;
        TrialObject t;
        t.index = at.index;
        t.kind = at.kind;
        t.number = at.number;
        t.line = report::objectLine(table, at.index, at.number);
        t.north = o.north;
        t.east = o.east;
        t.movable = scenery::isMovable(at.kind);
        objects.push_back(std::move(t));
    });
    if (objects.empty()) return objects;

    // The move on the scenery itself, with the bytes it writes held in memory,
    // and the table built again from them; the trial gives the table back.
    const scenery::Scenery::Trial trial(scenery);
    moveTaggedObjects(scenery, move, {});
    scenery::buildObjectTable(scenery);
    const scenery::ObjectTable& moved = scenery.table;
    for (TrialObject& t : objects) {
        if (!t.movable || t.index > moved.objectCount) continue;
        const scenery::ObjectEntry& before = trial.tableBefore().entry(t.index);
        const scenery::ObjectEntry& after = moved.entry(t.index);
        if (after.kind != before.kind || after.position != before.position) continue;
        t.found = true;
        t.newNorth = after.north;
        t.newEast = after.east;
    }
    return objects;
}

}  // namespace move
