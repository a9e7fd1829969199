#pragma once
// The session: the input file and its report file, and the start-up.
#include <string>
#include <string_view>

#include "console/console.h"
#include "move/move_state.h"
#include "platform/text_file.h"
#include "scenery/scenery.h"

namespace session {

// Everything a run of the program works on; the program entry creates it and
// passes it on, and a session start refills it.
struct Session {
    // The base name typed at the start-up prompt, letters a to z made capitals.
    std::string baseName;
    platform::TextFile reportFile;  // baseName + ".REP"
    scenery::Scenery scenery;       // baseName + ".SC1"
    move::MoveState move;
};

// The banner is the program's own fixed screen text, version included; the
// version of the build is the one --version prints.
inline constexpr std::string_view BANNER = "FS4 .SC1 Scenshift v 1.0 by Tolmark";
inline constexpr std::string_view BANNER_DATE = "    [Feb.'91]";

// The text with the letters a to z made capitals; every other byte stays.
std::string toCapitals(std::string_view text);

// The interactive parts draw on the classic screen of console.
void startSession(Session& session, console::Console console);
// The session start from the typed name on: baseName, the backup copy, the scenery
// file opened, its header read, the report file begun and the object table built.
// startSession() is the banner and the prompt followed by this; the subcommands
// call it with the name given on the command line. Its messages go on screen.
void openSession(Session& session, console::Screen& screen, std::string_view typedName);
// The system's name of a session file: baseName + extension (PC text), an existing
// file whose name differs only in case taken as it is.
std::string sessionFileName(std::string_view baseName, std::string_view extension);
// The two lines every session start writes into the report file.
void beginReport(Session& session);
// Takes the write lock of the open scenery file for as long as it stays open, so
// that two runs never write one file at once; a run that holds it is waited for
// briefly, then the program ends with a message. A file opened for reading only
// is not locked.
void lockSceneryFile(Session& session);
// After a move found the scenery file changed under it: the file opened again by
// its name (which may lead to another file by now), held and its header read; the
// caller builds the table. The file opened again counts as newly opened: its
// backup is due again before it is first written. Returns false, and keeps the
// file that is open, when nothing is there under the name any more: a scenery
// file is never created again.
bool reopenScenery(Session& session);
// Which of the session's other files (the scenery file, the backup, the report
// file) name leads to once links are followed, as the words of a refusal ("it is
// the backup ABC.BAK"); own is the extension of the file the name is for, which is
// left out (".SC1", ".BAK", ".REP", or empty for a file of none of them); empty
// when it leads to none of them.
std::string sessionFileOf(const Session& session, const std::string& name, std::string_view own);
// The backup copy of the open scenery file as NAME.BAK; false with the message in
// error when it could not be made (a backup name that leads to the scenery file
// or to the report file is not written).
bool makeBackup(Session& session, std::string& error);
// Ends the program with a message when the report name leads to the scenery file,
// to the backup or to something that is not a regular file; nothing is created or
// emptied. Called before the backup is written.
void checkReportFile(Session& session);
// The report file opened and emptied; a report name that checkReportFile()
// refuses, or one that cannot be opened, ends the program with a message.
void openReport(Session& session);
// Closes the scenery file and the report file.
void closeFiles(Session& session);

}  // namespace session
