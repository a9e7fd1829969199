#pragma once
#include <string>

#include "console/console.h"
#include "scenery/object_table.h"

namespace menu {

// Walks through all objects and tags them one by one; current is read and left
// where the browsing ended. Returns the key that ended it (always Esc).
std::string browseTags(console::Console console, scenery::ObjectTable& table, int& current);
// The separator line of the object's kind on row 13.
void drawSeparatorLine(console::Screen& screen, const scenery::ObjectTable& table, int index);

}  // namespace menu
