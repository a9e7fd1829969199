// Menu choice 3: every tagged object is shifted by the two corrections in the
// scenery file, in place, and logged on the screen and in the report file.
#include "tagging/move_tagged.h"

#include "console/screen.h"
#include "report/object_line.h"
#include "report/report_file.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"
#include "tagging/corrections.h"

namespace tagging {

namespace {

constexpr int DONE_COLUMN = 76;

}  // namespace

void moveTaggedObjects() {
    const scenery::ObjectTable& table = scenery::objectTable;
    console::TextFile& reportFile = report::ReportFile;
    bool anyMoved = false;
    // Kind by kind in table order; the table is not changed here, so the log
    // shows the coordinates from before the move.
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        const int first = scenery::firstIndex(kind);
        for (int n = 1; n <= table.kindCount[kind]; ++n) {
            const int i = first + n - 1;
            const scenery::ObjectEntry& object = table.objects[i];
            if (object.tagged != 1) continue;

            const std::string line = report::objectLine(i, n);
            scenery::printHexPosition(reportFile, object.position);
            console::printLine(line);
            reportFile.write(line);
            const scenery::MoveResult result = scenery::moveRecord(
                object.position, object.kind, object.code, northCorrection, eastCorrection);
            if (result == scenery::MoveResult::refused) {
                reportFile.write(" not (yet) implemented!");
            } else {
                report::tabTo(reportFile, DONE_COLUMN);
                reportFile.write("done");
                anyMoved = true;
            }
            reportFile.endLine();
        }
    }
    // The moved values reach the disk before the menu shows again.
    if (anyMoved) scenery::sceneryFile.sync();
    reportFile.flush();
}

}  // namespace tagging
