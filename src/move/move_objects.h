#pragma once
// The move of the tagged objects (menu choice 3, the map's w, the move subcommand).
#include <functional>
#include <string>
#include <vector>

#include "move/move_state.h"
#include "platform/text_file.h"
#include "scenery/scenery.h"

namespace move {

// What the move did with one tagged object, and its lines for the report file.
struct MoveLogEntry {
    int index = 0;       // table index
    bool moved = false;  // false: a kind that is never moved, left as it was
    std::string line;    // the object line, with the coordinates from before the move
    std::vector<std::string> reportLines;  // PC text, without line ends
};
// Takes each entry once the object's record has been written.
using MoveLog = std::function<void(const MoveLogEntry&)>;

// The log in the report file: each object's lines.
MoveLog reportLog(platform::TextFile& reportFile);

// How a move went: the objects moved of those tagged, and whether it stopped
// because the file is no longer the one the table was built from (fileGone: no
// file is there under its name any more).
struct MoveSummary {
    int moved = 0;
    int tagged = 0;
    bool fileChanged = false;
    bool fileGone = false;
};

// Applies the corrections to every tagged object in the scenery file, kind by kind
// in table order, and hands each object's entry to log. The table is not changed,
// so the log shows the coordinates from before the move. Before each record is
// written the file is checked to be still the one the table was built from; when
// it is not, nothing more is written and summary says so. Returns the number of
// objects moved.
int moveTaggedObjects(scenery::Scenery& scenery, const MoveState& move, const MoveLog& log,
                      MoveSummary* summary = nullptr);
// The words for a move that stopped because the file changed under it, or went.
std::string fileChangedMessage(const std::string& fileName, const MoveSummary& summary);

}  // namespace move
