#pragma once
// Menu choice 1 on the screen: the objects listed kind by kind, with a page pause.
#include "console/console.h"
#include "scenery/object_table.h"

namespace menu {

void listObjectsByKind(console::Console console, const scenery::ObjectTable& table);
void listKind(console::Console console, const scenery::ObjectTable& table, int kind);
// The page pause of the screen listing: "Press any key to continue" on row 24, one
// key, then a cleared screen with the column header on row 1.
void waitForKeyAndRepeatHeader(console::Console console);

}  // namespace menu
