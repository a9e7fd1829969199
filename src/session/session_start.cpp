#include <string>

#include "console/files.h"
#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "report/report_file.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"
#include "session/session.h"

namespace session {

// The base name and extension are PC text; an existing file whose name differs
// only in case is taken as it is.
std::string sessionFileName(std::string_view extension) {
    return console::resolveFileName(console::systemName(baseName + std::string(extension)));
}

std::string toCapitals(std::string_view text) {
    std::string result(text);
    for (char& ch : result)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return result;
}

void startSession() {
    console::clearWindow();
    console::print(BANNER);
    console::printLine(BANNER_DATE);
    console::printLine();

    scenery::sceneryFile.close();
    report::ReportFile.close();

    console::print("What SC1 file do you want to process ");
    openSession(console::readLine());
}

void openSession(std::string_view typedName) {
    scenery::sceneryFile.close();
    report::ReportFile.close();
    baseName = toCapitals(typedName);

    // The backup is made by copying the file directly (no command shell sees the
    // name); when it fails, for instance because there is no scenery file yet,
    // the session goes on without it.
    const std::string sceneryName = sessionFileName(".SC1");
    console::copyFile(sceneryName, sessionFileName(".BAK"));

    console::print("open " + baseName + ".SC1 for binary input");
    std::string error;
    if (!scenery::sceneryFile.open(sceneryName, error)) console::fatalError(error);
    readHeader();

    console::printLine("; open " + baseName + ".REP for report output");
    if (!report::ReportFile.open(sessionFileName(".REP"), error)) console::fatalError(error);
    report::ReportFile.write("Input file: " + baseName + ".SC1 " +
                             "length: " + scenery::plainNumber(fileLength));
    report::ReportFile.endLine();
    report::ReportFile.endLine();

    console::printLine("length: " + scenery::plainNumber(fileLength));

    scenery::buildObjectTable();
}

void readHeader() {
    // A file shorter than its header reads the missing bytes as 0.
    fileLength = scenery::readWord(scenery::FILE_LENGTH_OFFSET);
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind)
        scenery::SectionTable[kind] = scenery::readWord(scenery::sectionStartOffset(kind));
    scenery::SectionTable[10] = fileLength;
}

void runProgram() {
    startSession();
    runMainMenu();
}

}  // namespace session
