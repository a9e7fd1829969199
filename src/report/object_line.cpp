// The object line and the kind title.
#include "report/object_line.h"

#include <string>

#include "console/screen.h"
#include "report/formatted_number.h"
#include "report/report_file.h"
#include "scenery/describe.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"

namespace report {

std::string objectFields(const scenery::ObjectTable& table, int index, int numberInKind) {
    const scenery::ObjectEntry& o = table.entry(index);
    return formatNumbers(OBJECT_LINE_FORMAT,
                         {static_cast<double>(o.kind), static_cast<double>(numberInKind), o.north,
                          o.east, static_cast<double>(o.range)});
}

std::string objectLine(const scenery::ObjectTable& table, int index, int numberInKind) {
    const scenery::ObjectEntry& o = table.entry(index);
    return objectFields(table, index, numberInKind) +
           scenery::describeObject(o.kind, o.code, o.subcode);
}

std::string kindTitleText(const scenery::ObjectTable& table, int kind) {
    // The number (at most " 9 ") and the name (at most 8 letters) always end before
    // the tab stops at columns 5 and 15, so the stops only ever add blanks.
    ReportLines text;
    text.write(scenery::plainNumber(kind));
    tabTo(text, 5);
    text.write(scenery::kindName[static_cast<std::size_t>(kind)]);
    tabTo(text, 15);
    text.write("total:");
    text.write(scenery::plainNumber(table.countOf(kind)));
    return text.currentLine();
}

// Both titles start in column 1 (after a cleared screen or a line end).
void kindTitle(console::Screen& screen, const scenery::ObjectTable& table, int kind) {
    screen.printLine(kindTitleText(table, kind));
}

void kindTitle(platform::TextFile& file, const scenery::ObjectTable& table, int kind) {
    file.write(kindTitleText(table, kind));
    file.endLine();
}

}  // namespace report
