/*
 * Lists the object table on the console, one kind or all in turn, and asks again after each
 * listing until a number is typed that is neither a kind nor 10. listKind clears the window and
 * prints a line per object, and waitForKeyAndRepeatHeader turns the page both within a long kind
 * and between kinds.
 */
#include "session/listing.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "report/object_line.h"
#include "scenery/layout.h"

namespace session {

namespace {

constexpr int ALL_KINDS = 10;
// Row of the page pause; a listing that reaches it waits before the next object.
constexpr int PAUSE_ROW = 24;

}  // namespace

void listObjectsByKind(const scenery::ObjectTable& table) {
    for (;;) {
        const int number = console::readNumber("objtype (Type a 10 for all object-types)  ");
        if (number == ALL_KINDS) {
            for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
                listKind(table, kind);
                // Without this pause the next kind's clearWindow would wipe the last page before
                // it could be read.
                waitForKeyAndRepeatHeader();
            }
        } else if (number >= 1 && number <= scenery::KIND_COUNT) {
            listKind(table, number);
        } else {
            return;
        }
    }
}

void listKind(const scenery::ObjectTable& table, int kind) {
    console::clearWindow();
    report::kindTitle(table, kind);
    console::printLine(report::LIST_HEADER);
    table.forEachObject(kind, [&](const scenery::ObjectAt& at, const scenery::ObjectEntry&) {
        if (console::cursorRow() == PAUSE_ROW) waitForKeyAndRepeatHeader();
        console::printLine(report::objectLine(table, at.index, at.number));
    });
}

void waitForKeyAndRepeatHeader() {
    console::locate(PAUSE_ROW, 1);
    console::print("Press any key to continue");
    console::waitKey();
    console::clearWindow();
    console::printLine(report::LIST_HEADER);
}

}  // namespace session
