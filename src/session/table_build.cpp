#include "session/table_build.h"

#include "console/program_end.h"
#include "console/screen.h"
#include "scenery/number_text.h"

namespace session {

namespace {

constexpr int PROGRESS_ROW = 6;
constexpr int PROGRESS_POSITION_COLUMN = 9;

// The kind being walked and the position of the record about to be examined,
// rewritten in place on row 6.
void showProgress(int kind, std::int32_t position) {
    console::locate(PROGRESS_ROW, 1);
    console::print(scenery::plainNumber(kind));
    while (console::cursorColumn() < PROGRESS_POSITION_COLUMN) console::print(" ");
    console::print(scenery::plainNumber(position));
}

}  // namespace

void buildTable(scenery::Scenery& scenery) {
    if (scenery::buildObjectTable(scenery, showProgress) == scenery::BuildResult::overCapacity) {
        const std::string message = scenery::capacityMessage();
        console::printLine(message);
        // The screen goes when the terminal is restored; the message stays on stderr.
        console::fatalError(message);
    }
    console::locate(PROGRESS_ROW, 1);
}

}  // namespace session
