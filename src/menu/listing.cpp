/*
 * Asks for a kind in a loop and prints its objects a screenful at a time, pausing at row 24 and
 * after each kind when all are listed.
 */
#include "menu/listing.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "report/object_line.h"
#include "scenery/layout.h"

namespace menu {

namespace {

constexpr int ALL_KINDS = 10;
// Row of the page pause; a listing that reaches it waits before the next object.
constexpr int PAUSE_ROW = 24;

}  // namespace

void listObjectsByKind(console::Console console, const scenery::ObjectTable& table) {
    for (;;) {
        const int number =
            console::readWholeNumber(console, "objtype (Type a 10 for all object-types)  ");
        if (number == ALL_KINDS) {
            for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
                listKind(console, table, kind);
                // The next kind clears the window first, so without this pause the last rows would
                // vanish unread.
                waitForKeyAndRepeatHeader(console);
            }
        } else if (number >= 1 && number <= scenery::KIND_COUNT) {
            listKind(console, table, number);
        } else {
            // Zero, a negative number or one above the kinds, other than 10, ends the listing.
            return;
        }
    }
}

void listKind(console::Console console, const scenery::ObjectTable& table, int kind) {
    console::Screen& screen = console.screen;
    screen.clearWindow();
    report::kindTitle(screen, table, kind);
    screen.printLine(report::LIST_HEADER);
    table.forEachObject(kind, [&](const scenery::ObjectAt& at, const scenery::ObjectEntry&) {
        // Tested before printing, so a kind whose last object lands on row 23 brings no pause
        // here; a page after a pause holds 22 objects, rows 2 to 23.
        if (screen.cursorRow() == PAUSE_ROW) waitForKeyAndRepeatHeader(console);
        screen.printLine(report::objectLine(table, at.index, at.number));
    });
}

void waitForKeyAndRepeatHeader(console::Console console) {
    console::Screen& screen = console.screen;
    screen.locate(PAUSE_ROW, 1);
    screen.print("Press any key to continue");
    console::waitKey(console);
    screen.clearWindow();
    screen.printLine(report::LIST_HEADER);
}

}  // namespace menu
