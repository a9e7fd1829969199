// The object line, the kind title, the page pause of the screen listing and the
// report of all objects into the report file.
#include "report/object_line.h"

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "report/formatted_number.h"
#include "report/report_file.h"
#include "scenery/describe.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"

namespace report {

int numberInKind(int index) {
    return index - scenery::firstIndex(scenery::objectTable.objects[index].kind) + 1;
}

std::string objectFields(int index, int numberInKind) {
    const scenery::ObjectEntry& o = scenery::objectTable.objects[index];
    return formatNumbers(OBJECT_LINE_FORMAT,
                         {static_cast<double>(o.kind), static_cast<double>(numberInKind), o.north,
                          o.east, static_cast<double>(o.range)});
}

std::string objectLine(int index, int numberInKind) {
    const scenery::ObjectEntry& o = scenery::objectTable.objects[index];
    return objectFields(index, numberInKind) + scenery::describeObject(o.kind, o.code, o.subcode);
}

std::string kindTitleText(int kind) {
    // The number (at most " 9 ") and the name (at most 8 letters) always end before
    // the tab stops at columns 5 and 15, so the stops only ever add blanks.
    const auto tabTo = [](std::string& text, std::size_t column) {
        if (text.size() + 1 < column) text.resize(column - 1, ' ');
    };
    std::string text = scenery::plainNumber(kind);
    tabTo(text, 5);
    text += scenery::kindName[static_cast<std::size_t>(kind)];
    tabTo(text, 15);
    text += "total:";
    text += scenery::plainNumber(scenery::objectTable.kindCount[static_cast<std::size_t>(kind)]);
    return text;
}

// Both titles start in column 1 (after a cleared screen or a line end).
void kindTitle(int kind) {
    console::printLine(kindTitleText(kind));
}

void kindTitle(console::TextFile& file, int kind) {
    file.write(kindTitleText(kind));
    file.endLine();
}

void waitForKeyAndRepeatHeader() {
    console::locate(24, 1);
    console::print("Press any key to continue");
    console::waitKey();
    console::clearWindow();
    console::printLine(LIST_HEADER);
}

void printObjectReport() {
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        ReportFile.write(KIND_SEPARATOR);
        ReportFile.endLine();
        kindTitle(ReportFile, kind);
        ReportFile.write(LIST_HEADER);
        ReportFile.endLine();
        const int first = scenery::firstIndex(kind);
        const int count = scenery::objectTable.kindCount[static_cast<std::size_t>(kind)];
        for (int n = 1; n <= count; ++n) {
            const int index = first + n - 1;
            ReportFile.write(objectLine(index, n));
            tabTo(ReportFile, 74);
            scenery::printHexPosition(ReportFile, scenery::objectTable.objects[index].position);
            ReportFile.endLine();
        }
    }
}

}  // namespace report
