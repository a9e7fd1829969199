#include "menu/main_menu.h"

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "menu/listing.h"
#include "menu/move_dialog.h"
#include "menu/move_log.h"
#include "platform/program_end.h"
#include "report/object_report.h"
#include "session/session.h"
#include "session/written_move.h"

namespace menu {

namespace {

bool isMenuChoice(const std::string& key) {
    return key.size() == 1 && key[0] >= '1' && key[0] <= '5';
}

// Menu choice 1: the question about the report to disk, the report, the listing.
void reportAndList(session::Session& session, console::Console console) {
    console::Screen& screen = console.screen;
    screen.print("A report on ALL objects to disk as well (Y/N) ");
    const std::string answer = session::toCapitals(console::readLine(console));
    session.move.northCorrection = 0;
    session.move.eastCorrection = 0;
    if (answer == "Y") reportToFile(session, screen);
    listObjectsByKind(console, session.scenery.table);
}

// Menu choice 3: the move log scrolls within rows 8 to 24; the table is built
// again from the file so that it holds the moved coordinates.
void moveTagged(session::Session& session, console::Console console) {
    console::Screen& screen = console.screen;
    screen.setWindow(8, 24);
    session::MoveSteps steps;
    steps.stopped = [&screen](const session::WrittenMove& move) { screen.printLine(move.message); };
    steps.ended = [&](const session::WrittenMove& move) {
        if (move.end != session::MoveEnd::moved) {
            // The file read again gets a backup of its own at once, as a start
            // backs up the file it opens, and the user sees why the move stopped
            // before the menu shows.
            std::string backupError;
            if (move.end == session::MoveEnd::readAgain &&
                !session::makeBackup(session, backupError))
                screen.printLine(backupError);
            screen.print("Press any key to continue");
            console::waitKey(console);
        }
        screen.resetWindow();
    };
    session::writeMoveAndRebuild(session, screenAndReportLog(screen, session.reportFile), screen,
                                 steps);
}

}  // namespace

void reportToFile(session::Session& session, console::Screen& screen) {
    session.reportFile.write("INPUT READ: R");
    session.reportFile.endLine();
    session.reportFile.write("-------------------REPORT----------------------");
    session.reportFile.endLine();
    screen.printLine();
    screen.printLine("reporting to file " + session.baseName + ".REP");
    report::printObjectReport(session.reportFile, session.scenery.table);
}

std::string showMainMenu(session::Session& session, console::Console console) {
    console::Screen& screen = console.screen;
    static constexpr const char* lines[] = {
        "1 = Report per object only",
        "2 = Tag elements to be moved per object",
        "3 = Move tagged elements",
        "4 = Choose new input file",
        "5 = Quit",
    };
    int row = 4;
    for (const char* line : lines) {
        screen.locate(row++, 10);
        screen.printLine(line);
    }

    // Keys other than 1 to 5 are taken from the buffer and dropped without a sign.
    std::string key = " ";
    while (!isMenuChoice(key)) {
        screen.locate(9, 10);
        screen.print("Your choice ");
        key = console::waitKey(console);
    }

    if (key == "5") {
        screen.clearWindow();
        session::closeFiles(session);
        platform::endProgram(0);
    }
    return key;
}

void runMainMenu(session::Session& session, console::Console console) {
    console::Screen& screen = console.screen;
    for (;;) {
        screen.clearWindow();
        screen.printLine(session::BANNER);
        screen.printLine();
        const std::string choice = showMainMenu(session, console);
        screen.clearWindow();
        if (choice == "1") {
            reportAndList(session, console);
        } else if (choice == "2") {
            screen.locate(10, 14);
            runMoveDialog(console, session.scenery.table, session.move);
        } else if (choice == "3") {
            moveTagged(session, console);
        } else {
            session::startSession(session, console);
        }
    }
}

void runProgram(session::Session& session, console::Console console) {
    session::startSession(session, console);
    runMainMenu(session, console);
}

}  // namespace menu
