// The window of object rows around the current object. It is redrawn whole on
// every call, straight from the object table.
#include "menu/list_window.h"

#include "console/screen.h"
#include "report/object_line.h"

namespace menu {

void drawListWindow(console::Screen& screen, const scenery::ObjectTable& table, int current,
                    int topRow, int rowCount) {
    const int middle = rowCount / 2 + 1;
    screen.setColours(console::WHITE, console::BLACK);
    for (int r = 1; r <= rowCount; ++r) {
        screen.locate(topRow + r, 1);
        const int index = current + r - middle;
        if (r == middle) screen.setColours(console::BLACK, console::WHITE);
        if (index < 1 || index > table.objectCount) {
            screen.print(LIST_PLACEHOLDER);
        } else {
            screen.print(table.entry(index).tagged ? "*" : " ");
            drawListRow(screen, table, index);
        }
        // Clears the rest of the row; on the middle row it draws the highlight bar
        // up to column 79.
        screen.tabTo(80);
        if (r == middle) screen.setColours(console::WHITE, console::BLACK);
    }
}

void drawListRow(console::Screen& screen, const scenery::ObjectTable& table, int index) {
    screen.print(report::objectLine(table, index, table.numberInKind(index)));
}

}  // namespace menu
