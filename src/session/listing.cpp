#include "console/keyboard.h"
#include "console/screen.h"
#include "report/object_line.h"
#include "scenery/layout.h"
#include "scenery/object_table.h"
#include "session/session.h"

namespace session {

namespace {

constexpr int ALL_KINDS = 10;
// Row of the page pause; a listing that reaches it waits before the next object.
constexpr int PAUSE_ROW = 24;

}  // namespace

void listObjectsByKind() {
    for (;;) {
        const int number = console::readNumber("objtype (Type a 10 for all object-types)  ");
        if (number == ALL_KINDS) {
            for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
                listKind(kind);
                report::waitForKeyAndRepeatHeader();
            }
        } else if (number >= 1 && number <= scenery::KIND_COUNT) {
            listKind(number);
        } else {
            return;
        }
    }
}

void listKind(int kind) {
    console::clearWindow();
    report::kindTitle(kind);
    console::printLine(report::LIST_HEADER);
    const int first = scenery::firstIndex(kind);
    for (int n = 1; n <= scenery::objectTable.kindCount[kind]; ++n) {
        if (console::cursorRow() == PAUSE_ROW) report::waitForKeyAndRepeatHeader();
        console::printLine(report::objectLine(first + n - 1, n));
    }
}

}  // namespace session
