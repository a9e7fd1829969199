#pragma once
// The subcommands, each on the session the program entry made, and what they
// share. Each returns its exit status; a file that cannot be opened, read or
// written ends it with console::ProgramEnd, a bad command line with UsageError.
#include <iosfwd>
#include <string>

#include "session/command_line.h"
#include "session/session.h"

namespace session {

int runReport(Session& session, const Arguments& arguments);
int runList(Session& session, const Arguments& arguments, std::ostream& out);
int runMove(Session& session, const Arguments& arguments, std::ostream& out);
// plot --out - writes the picture to out.
int runPlot(Session& session, const Arguments& arguments, std::ostream& out);
// Ends as diff(1) and cmp(1) do: 0 the files are the same, 1 they differ, and
// DIFF_TROUBLE_STATUS for a file that cannot be compared (through console::ProgramEnd).
int runDiff(Session& session, const Arguments& arguments, std::ostream& out);
constexpr int DIFF_TROUBLE_STATUS = 2;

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
// The selection tagged and the corrections set, as the move dialog would set them.
void setUpMove(Session& session, const Arguments& arguments);
// The words of the refused write of the interactive program, with the system's
// reason for opening the file for reading only.
std::string readOnlyMessage(const console::BinaryFile& file);

}  // namespace session
