// The object line, the kind title, the page pause of the screen listing and the
// report of all objects into the report file.
#include "report/object_line.h"

#include <cstdint>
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

void kindTitle(int kind) {
    console::print(scenery::plainNumber(kind));
    tabTo(5);
    console::print(scenery::kindName[static_cast<std::size_t>(kind)]);
    tabTo(15);
    console::print("total:");
    console::print(
        scenery::plainNumber(scenery::objectTable.kindCount[static_cast<std::size_t>(kind)]));
    console::printLine();
}

namespace {

// The kind title into the report file or into report text composed in memory.
template <class Output>
void writeKindTitle(Output& out, int kind) {
    out.write(scenery::plainNumber(kind));
    tabTo(out, 5);
    out.write(scenery::kindName[static_cast<std::size_t>(kind)]);
    tabTo(out, 15);
    out.write("total:");
    out.write(scenery::plainNumber(scenery::objectTable.kindCount[static_cast<std::size_t>(kind)]));
    out.endLine();
}

// The record position as four hexadecimal digits and two blanks, split into its
// high and low byte as printHexPosition writes it to the report file.
std::string hexPosition(std::int32_t position) {
    const std::int32_t high = position / 256;
    return scenery::hexByte(high) + scenery::hexByte(position - 256 * high) + "  ";
}

}  // namespace

void kindTitle(console::TextFile& file, int kind) {
    writeKindTitle(file, kind);
}

void waitForKeyAndRepeatHeader() {
    console::locate(24, 1);
    console::print("Press any key to continue");
    console::waitKey();
    console::clearWindow();
    console::printLine(LIST_HEADER);
}

// The report is composed in memory and handed to the report file in one piece:
// one system call instead of four per object line.
void printObjectReport() {
    ReportText report;
    report.reserve(static_cast<std::size_t>(9 * 80 + scenery::objectTable.objectCount * 81));
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        report.write(KIND_SEPARATOR);
        report.endLine();
        writeKindTitle(report, kind);
        report.write(LIST_HEADER);
        report.endLine();
        const int first = scenery::firstIndex(kind);
        const int count = scenery::objectTable.kindCount[static_cast<std::size_t>(kind)];
        for (int n = 1; n <= count; ++n) {
            const int index = first + n - 1;
            report.write(objectLine(index, n));
            tabTo(report, 74);
            report.write(hexPosition(scenery::objectTable.objects[index].position));
            report.endLine();
        }
    }
    report.writeTo(ReportFile);
}

}  // namespace report
