// scenshift move NAME: the selected objects moved by the corrections in the
// scenery file, logged in the report file and on standard output as menu choice 3
// logs them; with --dry-run each object's old and new place, and nothing written.
#include <ostream>

#include "cli/subcommand_runs.h"
#include "cli/subcommands.h"
#include "cli/usage_error.h"
#include "move/move_objects.h"
#include "move/trial_move.h"
#include "platform/charset.h"
#include "platform/program_end.h"
#include "report/object_records.h"
#include "session/written_move.h"

namespace cli {

namespace {

int runDryRun(session::Session& session, std::ostream& out) {
    for (const move::TrialObject& t : move::trialMove(session.scenery, session.move)) {
        out << platform::pcToUtf8(t.line) << '\n';
        if (!t.movable) {
            out << "    not (yet) implemented!\n";
        } else if (!t.found) {
            out << "    the move changes the record chain: the file then holds other records\n";
        } else {
            out << "    north " << report::coordinateText(t.north) << " -> "
                << report::coordinateText(t.newNorth) << "   east "
                << report::coordinateText(t.east) << " -> " << report::coordinateText(t.newEast)
                << '\n';
        }
    }
    session::closeFiles(session);
    return 0;
}

}  // namespace

int runMove(session::Session& session, const Arguments& a, std::ostream& out) {
    // The selection is checked on the table before anything is written.
    session::openScenery(session, a.name,
                         a.dryRun ? session::Access::read : session::Access::write);
    setUpMove(session, a);
    if (a.dryRun) return runDryRun(session, out);
    if (session.scenery.file.readOnly())
        platform::fatalError(session::readOnlyMessage(session.scenery.file));

    session::beginSessionFiles(session);

    std::vector<std::string> log;
    const session::WrittenMove move = session::writeMove(
        session,
        [&log, toReport = move::reportLog(session.reportFile)](const move::MoveLogEntry& entry) {
            toReport(entry);
            log.insert(log.end(), entry.reportLines.begin(), entry.reportLines.end());
        });
    // The run ends here: a file that changed under the move is not read again.
    if (move.end != session::MoveEnd::moved) platform::fatalError(move.message);
    session::closeFiles(session);

    // The move log as the report file holds it, with the system's line ends. The
    // file is moved by now: a log that cannot be shown is a warning of its own.
    for (const std::string& line : log) out << platform::pcToUtf8(line) << '\n';
    out.flush();
    if (!out)
        throw platform::ProgramEnd{LOG_NOT_SHOWN_STATUS,
                                   "Warning: cannot write the move log to standard output; " +
                                       session.baseName + ".SC1 has been moved and " +
                                       session.baseName + ".REP holds the log",
                                   0};
    return 0;
}

void setUpMove(session::Session& session, const Arguments& a) {
    const std::string problem = move::tagSelection(session.scenery.table, a.selection);
    if (!problem.empty()) throw UsageError{problem};
    session.move.northCorrection = *a.north;
    session.move.eastCorrection = *a.east;
}

}  // namespace cli
