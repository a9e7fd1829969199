#include "menu/move_log.h"

namespace tagging {

MoveLog screenAndReportLog(console::Screen& screen, platform::TextFile& reportFile) {
    return [&screen, toReport = reportLog(reportFile)](const MoveLogEntry& entry) {
        screen.setColours(console::WHITE, console::BLACK);
        screen.printLine(entry.line);
        toReport(entry);
    };
}

}  // namespace tagging
