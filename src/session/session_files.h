#pragma once
// The session's files as a run without the start-up prompt opens them (the
// subcommands, the map): the scenery file, its backup and the report file.
#include <string>

#include "platform/binary_file.h"
#include "session/session.h"

namespace session {

// How a subcommand opens the scenery file: it must exist (the menu would create it
// empty), and a file only read is opened for reading only.
enum class Access { read, write };
// The scenery file of the name, as the start-up prompt would form it, opened, its
// header read and the object table built; nothing else is touched.
void openScenery(Session& session, const std::string& typedName, Access access);
// The rest of the session start, once the table is built: the backup copy, and the
// report file emptied and begun. A backup that cannot be made ends the run with a
// message before anything is written.
void beginSessionFiles(Session& session);
// The backup copy made, or the run ended with a message before anything is written.
void backUpOrEnd(Session& session);
// The words of the refused write of the interactive program, with the system's
// reason for opening the file for reading only.
std::string readOnlyMessage(const platform::BinaryFile& file);

}  // namespace session
