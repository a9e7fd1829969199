#pragma once
// The keys that move through the objects of the list window, as the tag browser
// and the corner picking of the move dialog read them, and the window's place.
#include <string>

#include "menu/kind_keys.h"
#include "scenery/object_table.h"

namespace menu {

// The separator line above the list window and the window's rows below it
// (rows 14 to 24); a page is as many objects as the window has rows.
constexpr int LIST_SEPARATOR_ROW = 13;
constexpr int LIST_WINDOW_ROWS = 11;

// The object a list key goes to from current: PgUp and PgDn a page back and on,
// Up and Down one object, a digit 1 to 9 the first object of that kind. Any other
// key stays on current.
int listKeyTarget(const scenery::ObjectTable& table, int current, const std::string& key);

// The object kept within the table: 1 to objectCount, and 1 when it is empty.
int withinTable(const scenery::ObjectTable& table, int current);

}  // namespace menu
