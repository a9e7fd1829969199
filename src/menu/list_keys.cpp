/*
 * Turns a list key into a table index in two steps: the target may lie outside the table, and
 * withinTable then brings it back.
 */
#include "menu/list_keys.h"

#include "console/keys.h"

namespace menu {

int listKeyTarget(const scenery::ObjectTable& table, int current, const std::string& key) {
    if (key == console::KEY_PGUP) return current - LIST_WINDOW_ROWS;
    if (key == console::KEY_PGDN) return current + LIST_WINDOW_ROWS;
    if (key == console::KEY_UP) return current - 1;
    if (key == console::KEY_DOWN) return current + 1;
    if (const int kind = digitKind(key)) return table.firstIndex(kind);
    return current;
}

int withinTable(const scenery::ObjectTable& table, int current) {
    if (current > table.objectCount) current = table.objectCount;
    // Comes last, so that an empty table gives 1 and not 0.
    if (current < 1) current = 1;
    return current;
}

}  // namespace menu
