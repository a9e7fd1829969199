// The session's files opened by a run without the start-up prompt.
#include "session/session_files.h"

#include "platform/program_end.h"
#include "scenery/field_access.h"
#include "session/table_build.h"

namespace session {

void openScenery(Session& session, const std::string& typedName, Access access) {
    closeFiles(session);
    session.baseName = toCapitals(typedName);
    const std::string name = sessionFileName(session.baseName, ".SC1");
    std::string error;
    platform::BinaryFile& file = session.scenery.file;
    const bool opened =
        access == Access::read ? file.openReadOnly(name, error) : file.openExisting(name, error);
    if (!opened) platform::fatalError(error);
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
    if (!makeBackup(session, error)) platform::fatalError(error + "; nothing was written");
}

std::string readOnlyMessage(const platform::BinaryFile& file) {
    return "Cannot write to " + file.name() + ": " + file.readOnlyReason() +
           " (the file could only be opened for reading); nothing was moved";
}

}  // namespace session
