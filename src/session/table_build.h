#pragma once
// The table build as the session shows it: the progress line on row 6, and the
// program's end when the file holds more objects than the table.
#include "console/screen.h"
#include "scenery/scenery.h"

namespace session {

// Builds the object table of the scenery; more objects than it holds print the
// capacity message where the cursor stands and end the program with it.
void buildTable(console::Screen& screen, scenery::Scenery& scenery);

}  // namespace session
