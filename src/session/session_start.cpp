#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/binary_file.h"
#include "platform/file_names.h"
#include "platform/file_replace.h"
#include "platform/program_end.h"
#include "platform/text_file.h"
#include "scenery/number_text.h"
#include "session/session.h"
#include "session/table_build.h"

namespace session {

// The base name and extension are PC text; an existing file whose name differs
// only in case is taken as it is.
std::string sessionFileName(std::string_view baseName, std::string_view extension) {
    return platform::resolveFileName(
        platform::systemName(std::string(baseName) + std::string(extension)));
}

std::string toCapitals(std::string_view text) {
    std::string result(text);
    for (char& ch : result)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return result;
}

void closeFiles(Session& session) {
    session.scenery.file.close();
    session.reportFile.close();
}

namespace {

// How long a run waits for another one to let go of the scenery file.
constexpr int LOCK_WAIT_MILLISECONDS = 2000;
// The row of the line about a backup that could not be made.
constexpr int BACKUP_MESSAGE_ROW = 7;

}  // namespace

void lockSceneryFile(Session& session) {
    platform::BinaryFile& file = session.scenery.file;
    if (file.readOnly() || file.lockForWriting(LOCK_WAIT_MILLISECONDS)) return;
    platform::fatalError(session.baseName + ".SC1 is in use by another Scenshift run");
}

bool reopenScenery(Session& session) {
    const std::string name = session.scenery.file.name();
    // Never created again: a file that has gone stays gone, and the open one is kept.
    if (session.scenery.file.identityOfName().gone) return false;
    std::string error;
    if (!session.scenery.file.openExisting(name, error)) platform::fatalError(error);
    lockSceneryFile(session);
    scenery::readHeader(session.scenery);
    return true;
}

std::string sessionFileOf(const Session& session, const std::string& name, std::string_view own) {
    const platform::BinaryFile& scenery = session.scenery.file;
    if (own != ".SC1" && scenery.sameFileAs(name))
        return "it is the scenery file " + scenery.name();
    struct Other {
        std::string_view extension;
        const char* words;
    };
    for (const Other other :
         {Other{".BAK", "it is the backup "}, Other{".REP", "it is the report file "}}) {
        if (other.extension == own) continue;
        const std::string otherName = sessionFileName(session.baseName, other.extension);
        if (platform::sameFile(name, otherName)) return other.words + otherName;
    }
    return {};
}

bool makeBackup(Session& session, std::string& error) {
    const std::string name = sessionFileName(session.baseName, ".BAK");
    std::string why = sessionFileOf(session, name, ".BAK");
    if (int copy = -1;
        why.empty() && platform::copyFile(session.scenery.file.name(), name, &why, &copy)) {
        session.scenery.file.syncBeforeWriting(copy, name);
        return true;
    }
    error = "Cannot make the backup " + name + ": " + why;
    return false;
}

void checkReportFile(Session& session) {
    const std::string name = sessionFileName(session.baseName, ".REP");
    std::string error;
    if (platform::TextFile::refuses(name, error)) platform::fatalError(error);
    // Emptying the report file must never empty the scenery file or its backup.
    if (const std::string clash = sessionFileOf(session, name, ".REP"); !clash.empty())
        platform::fatalError("Cannot open " + name + ": " + clash);
}

void openReport(Session& session) {
    checkReportFile(session);
    std::string error;
    if (!session.reportFile.open(sessionFileName(session.baseName, ".REP"), error))
        platform::fatalError(error);
}

void startSession(Session& session, console::Console console) {
    console::Screen& screen = console.screen;
    screen.clearWindow();
    screen.print(BANNER);
    screen.printLine(BANNER_DATE);
    screen.printLine();

    closeFiles(session);

    screen.print("What SC1 file do you want to process ");
    openSession(session, screen, console::readLine(console));
}

void beginReport(Session& session) {
    session.reportFile.write("Input file: " + session.baseName + ".SC1 " +
                             "length: " + scenery::plainNumber(session.scenery.fileLength));
    session.reportFile.endLine();
    session.reportFile.endLine();
}

void openSession(Session& session, console::Screen& screen, std::string_view typedName) {
    closeFiles(session);
    session.baseName = toCapitals(typedName);

    const std::string sceneryName = sessionFileName(session.baseName, ".SC1");
    const bool existed = platform::fileExists(sceneryName);
    screen.print("open " + session.baseName + ".SC1 for binary input");
    std::string error;
    if (!session.scenery.file.open(sceneryName, error)) platform::fatalError(error);
    lockSceneryFile(session);
    // The report name is checked before the backup is written, so that a report
    // file that could not be used ends the start before any write.
    checkReportFile(session);
    // The backup is made by copying the file directly (no command shell sees the
    // name), once this run holds the file; when it fails, a line says so and the
    // session goes on without it. A scenery file that this start has only now
    // created has nothing to back up.
    std::string backupError;
    if (existed) makeBackup(session, backupError);
    scenery::readHeader(session.scenery);

    screen.printLine("; open " + session.baseName + ".REP for report output");
    openReport(session);
    beginReport(session);

    screen.printLine("length: " + scenery::plainNumber(session.scenery.fileLength));
    if (!backupError.empty()) {
        // Below the row the table build writes on, which stays where it was.
        screen.locate(BACKUP_MESSAGE_ROW, 1);
        screen.print(backupError);
        screen.locate(BACKUP_MESSAGE_ROW - 1, 1);
    }

    buildTable(screen, session.scenery);
}

}  // namespace session
