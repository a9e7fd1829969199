// The move: every tagged object is shifted by the two corrections in the scenery
// file, in place, and each one handed to the log the caller gives.
#include "move/move_objects.h"

#include "platform/program_end.h"
#include "report/object_line.h"
#include "report/report_file.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"

namespace move {

namespace {

constexpr int DONE_COLUMN = 76;

// Hands the entry of a record just written to the log. A log that cannot be
// written (a full report file) ends the move before the next record: the moved
// values are forced to the disk and the message says how far the move got and
// how much of it the report file holds.
void logOrStop(scenery::Scenery& scenery, const MoveLog& log, const MoveLogEntry& entry,
               const MoveSummary& done, int logged) {
    try {
        log(entry);
    } catch (const platform::ProgramEnd& end) {
        if (done.moved > 0) scenery.sync();
        platform::ProgramEnd stopped = end;
        stopped.message += "; " + std::to_string(done.moved) + " of " +
                           std::to_string(done.tagged) +
                           " tagged objects were moved, the report file holds the log of " +
                           std::to_string(logged) + " of them";
        throw stopped;
    }
}

// Shifts one tagged object in the file and makes its log: the object line with
// the old coordinates, and in the report its position and whether it moved.
MoveLogEntry moveOne(scenery::Scenery& scenery, const MoveState& move, const scenery::ObjectAt& at,
                     const scenery::ObjectEntry& object) {
    const std::string line = report::objectLine(scenery.table, at.index, at.number);
    const scenery::MoveResult result =
        scenery::moveRecord(scenery, object.position, object.kind, object.code,
                            move.northCorrection, move.eastCorrection);
    scenery.builtFrom = scenery.file.identity();  // this run's own write

    MoveLogEntry entry;
    entry.index = at.index;
    entry.moved = result == scenery::MoveResult::moved;
    entry.line = line;
    report::ReportLines text;
    report::printHexPosition(text, object.position);
    text.write(line);
    if (entry.moved) {
        report::tabTo(text, DONE_COLUMN);
        text.write("done");
    } else {
        text.write(" not (yet) implemented!");
    }
    text.endLine();
    entry.reportLines = text.lines();
    return entry;
}

}  // namespace

MoveLog reportLog(platform::TextFile& reportFile) {
    return [&reportFile](const MoveLogEntry& entry) {
        report::writeLines(reportFile, entry.reportLines);
    };
}

std::string fileChangedMessage(const std::string& fileName, const MoveSummary& summary) {
    return fileName +
           (summary.fileGone ? " no longer exists; "
                             : " has changed since its objects were read; ") +
           (summary.moved == 0 ? std::string("nothing was moved")
                               : std::to_string(summary.moved) + " of " +
                                     std::to_string(summary.tagged) + " objects were moved");
}

int moveTaggedObjects(scenery::Scenery& scenery, const MoveState& move, const MoveLog& log,
                      MoveSummary* summary) {
    const scenery::ObjectTable& table = scenery.table;
    MoveSummary done;
    done.tagged = table.taggedCount();
    int& moved = done.moved;
    int logged = 0;  // moved objects whose log has been taken
    table.forEachObject([&](const scenery::ObjectAt& at, const scenery::ObjectEntry& object) {
        if (!object.tagged) return true;
        // Positions from the table are patched only in the file it describes.
        if (!scenery.unchangedSinceBuild()) {
            done.fileChanged = true;
            done.fileGone = scenery.file.identityOfName().gone;
            return false;
        }
        MoveLogEntry entry = moveOne(scenery, move, at, object);
        if (entry.moved) ++moved;
        if (log) logOrStop(scenery, log, entry, done, logged);
        if (entry.moved) ++logged;
        return true;
    });
    // The moved values reach the disk before the menu shows again (or before the
    // caller reads the changed file again).
    if (moved > 0) scenery.sync();
    if (summary) *summary = done;
    return moved;
}

}  // namespace move
