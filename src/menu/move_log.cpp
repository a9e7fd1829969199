/*
 * Builds a log that refers to screen and reportFile, so both must outlive it.
 */
#include "menu/move_log.h"

namespace menu {

move::MoveLog screenAndReportLog(console::Screen& screen, platform::TextFile& reportFile) {
    return [&screen, toReport = move::reportLog(reportFile)](const move::MoveLogEntry& entry) {
        screen.setColours(console::WHITE, console::BLACK);
        // Printed first, so it shows even when the report write throws.
        screen.printLine(entry.line);
        toReport(entry);
    };
}

}  // namespace menu
