// scenshift plot NAME: an SVG picture of the objects; with a selection, the move
// drawn as the trial move makes it, and nothing moved.
#include <map>
#include <ostream>

#include "cli/subcommand_runs.h"
#include "menu/move_dialog.h"
#include "move/trial_move.h"
#include "platform/charset.h"
#include "platform/file_names.h"
#include "platform/file_replace.h"
#include "platform/program_end.h"
#include "report/object_line.h"
#include "report/object_records.h"
#include "report/plot.h"
#include "scenery/layout.h"

namespace cli {

// Builds the whole picture from the table first, lays the trial move over it, and only then
// chooses where it goes. Errors leave as exceptions, which runSubcommand turns into a message and
// an exit status.
int runPlot(session::Session& session, const Arguments& a, std::ostream& out) {
    session::openScenery(session, a.name, session::Access::read);
    const bool move = a.moveGiven();
    // Tags the selection and reads both corrections, so north and east must both be set by now; a
    // selection that does not fit throws UsageError before anything is drawn.
    if (move) setUpMove(session, a);
    const scenery::ObjectTable& table = session.scenery.table;
    report::PlotPicture picture;
    picture.title = platform::pcToUtf8(session.baseName + ".SC1");
    picture.showMove = move;
    std::map<int, std::size_t> plotted;  // table index -> the object in the picture
    picture.kindCount = table.kindCount;
    table.forEachObject([&](const scenery::ObjectAt& at, const scenery::ObjectEntry& o) {
        // Objects left out here get no entry in plotted either, so the move below passes over
        // them.
        if (!scenery::hasPosition(at.kind)) return;
        report::PlotObject object;
        object.kind = at.kind;
        object.number = at.number;
        object.north = o.north;
        object.east = o.east;
        object.label =
            platform::pcToUtf8(report::trimmed(report::objectLine(table, at.index, at.number)));
        // Taken before the push_back, so the size is the place the object is about to get: 0 for
        // the first one.
        plotted[at.index] = picture.objects.size();
        picture.objects.push_back(object);
    });
    if (move) {
        int movedCount = 0;
        for (const move::TrialObject& t : move::trialMove(session.scenery, session.move)) {
            auto at = plotted.find(t.index);
            // An object the trial move did not find has no new place to draw; it stays unmoved in
            // the picture and out of the count.
            if (!t.found || at == plotted.end()) continue;
            report::PlotObject& object = picture.objects[at->second];
            object.moved = true;
            object.newNorth = t.newNorth;
            object.newEast = t.newEast;
            ++movedCount;
        }
        picture.subtitle =
            std::to_string(movedCount) + (movedCount == 1 ? " object" : " objects") +
            " moved by north " +
            report::trimmed(menu::correctionText(session.move.northCorrection)) + ", east " +
            report::trimmed(menu::correctionText(session.move.eastCorrection)) + " (not written)";
    }
    const std::string outName = a.out ? *a.out : platform::systemName(session.baseName + ".SVG");
    if (outName == "-") {
        // Closed before the output, so a failure to close ends the run with nothing printed.
        // runSubcommand closes the session once more afterwards.
        session::closeFiles(session);
        out << report::plotSvg(picture);
        return 0;
    }
    // The picture never takes the place of the scenery file, its backup or its
    // report file, whatever name or link leads there.
    if (const std::string clash = session::sessionFileOf(session, outName, {}); !clash.empty())
        platform::fatalError("Cannot write " + outName + ": " + clash);
    session::closeFiles(session);
    std::string error;
    if (!platform::writeThrough(outName, report::plotSvg(picture), error))
        platform::fatalError(error);
    return 0;
}

}  // namespace cli
