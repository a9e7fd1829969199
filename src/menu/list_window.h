#pragma once
// The window of object rows around a current object, used by the tagging screens.
#include <string_view>

#include "console/screen.h"
#include "scenery/object_table.h"

namespace menu {

inline constexpr std::string_view LIST_PLACEHOLDER = " - - -   - -       -";

// Draws rowCount rows below topRow in normal colours; the middle row
// (rowCount / 2 + 1) holds the current object, highlighted. Returns in normal
// colours with the cursor in column 80 of the last row drawn.
void drawListWindow(console::Screen& screen, const scenery::ObjectTable& table, int current,
                    int topRow, int rowCount);
// Prints the object line of table index i at the cursor, without a line end.
void drawListRow(console::Screen& screen, const scenery::ObjectTable& table, int index);

}  // namespace menu
