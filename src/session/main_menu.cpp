#include <string>

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "report/object_line.h"
#include "report/report_file.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"
#include "session/session.h"
#include "tagging/corrections.h"
#include "tagging/move_dialog.h"
#include "tagging/move_tagged.h"

namespace session {

namespace {

bool isMenuChoice(const std::string& key) {
    return key.size() == 1 && key[0] >= '1' && key[0] <= '5';
}

// Menu choice 1: the question about the report to disk, the report, the listing.
void reportAndList() {
    console::print("A report on ALL objects to disk as well (Y/N) ");
    const std::string answer = toCapitals(console::readLine());
    tagging::northCorrection = 0;
    tagging::eastCorrection = 0;
    if (answer == "Y") reportToFile();
    listObjectsByKind();
}

// Menu choice 3: the move log scrolls within rows 8 to 24; the table is built
// again from the file so that it holds the moved coordinates.
void moveTagged() {
    console::setWindow(8, 24);
    tagging::moveTaggedObjects();
    console::resetWindow();
    scenery::buildObjectTable();
}

}  // namespace

void reportToFile() {
    report::ReportFile.write("INPUT READ: R");
    report::ReportFile.endLine();
    report::ReportFile.write("-------------------REPORT----------------------");
    report::ReportFile.endLine();
    console::printLine();
    console::printLine("reporting to file " + baseName + ".REP");
    report::printObjectReport();
}

std::string showMainMenu() {
    static constexpr const char* lines[] = {
        "1 = Report per object only",
        "2 = Tag elements to be moved per object",
        "3 = Move tagged elements",
        "4 = Choose new input file",
        "5 = Quit",
    };
    int row = 4;
    for (const char* line : lines) {
        console::locate(row++, 10);
        console::printLine(line);
    }

    // Keys other than 1 to 5 are taken from the buffer and dropped without a sign.
    std::string key = " ";
    while (!isMenuChoice(key)) {
        console::locate(9, 10);
        console::print("Your choice ");
        key = console::waitKey();
    }

    if (key == "5") {
        console::clearWindow();
        scenery::sceneryFile.close();
        report::ReportFile.close();
        console::endProgram(0);
    }
    return key;
}

void runMainMenu() {
    for (;;) {
        console::clearWindow();
        console::printLine(BANNER);
        console::printLine();
        const std::string choice = showMainMenu();
        console::clearWindow();
        if (choice == "1") {
            reportAndList();
        } else if (choice == "2") {
            console::locate(10, 14);
            tagging::runMoveDialog();
        } else if (choice == "3") {
            moveTagged();
        } else {
            startSession();
        }
    }
}

}  // namespace session
