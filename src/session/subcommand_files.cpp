// What the subcommands share: opening the scenery file and setting up a move.
#include "console/program_end.h"
#include "scenery/field_access.h"
#include "session/selection.h"
#include "session/subcommand_runs.h"
#include "session/table_build.h"

namespace session {

void openScenery(Session& session, const std::string& typedName, Access access) {
    closeFiles(session);
    session.baseName = toCapitals(typedName);
    const std::string name = sessionFileName(session.baseName, ".SC1");
    std::string error;
    console::BinaryFile& file = session.scenery.file;
    const bool opened =
        access == Access::read ? file.openReadOnly(name, error) : file.openExisting(name, error);
    if (!opened) console::fatalError(error);
    if (access == Access::write) lockSceneryFile(session);
    scenery::readHeader(session.scenery);
    // A subcommand shows no screen: the table build's progress goes on one that
    // nobody sees.
    console::Screen unseen;
    buildTable(unseen, session.scenery);
}

void beginSessionFiles(Session& session) {
    // Nothing is written before the report name is known to be a file of its own,
    // and a file without its backup is not changed: the run ends before the report.
    checkReportFile(session);
    backUpOrEnd(session);
    openReport(session);
    beginReport(session);
}

void backUpOrEnd(Session& session) {
    std::string error;
    if (!makeBackup(session, error)) console::fatalError(error + "; nothing was written");
}

void setUpMove(Session& session, const Arguments& a) {
    tagSelection(session.scenery.table, a.selection);
    session.move.northCorrection = *a.north;
    session.move.eastCorrection = *a.east;
}

std::string readOnlyMessage(const console::BinaryFile& file) {
    return "Cannot write to " + file.name() + ": " + file.readOnlyReason() +
           " (the file could only be opened for reading); nothing was moved";
}

}  // namespace session
