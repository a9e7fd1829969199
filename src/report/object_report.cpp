// The report of all objects: for each kind the separator, the kind title, the
// column header and an object line per object with its file position.
#include "report/object_report.h"

#include "report/object_line.h"
#include "report/report_file.h"
#include "scenery/layout.h"

namespace report {

namespace {

constexpr int POSITION_COLUMN = 74;

}  // namespace

void printObjectReport(platform::TextFile& reportFile, const scenery::ObjectTable& table) {
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        reportFile.write(KIND_SEPARATOR);
        reportFile.endLine();
        kindTitle(reportFile, table, kind);
        reportFile.write(LIST_HEADER);
        reportFile.endLine();
        table.forEachObject(kind, [&](const scenery::ObjectAt& at, const scenery::ObjectEntry& o) {
            reportFile.write(objectLine(table, at.index, at.number));
            tabTo(reportFile, POSITION_COLUMN);
            printHexPosition(reportFile, o.position);
            reportFile.endLine();
        });
    }
}

}  // namespace report
