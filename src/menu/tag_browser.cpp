// The tag browser: walks through all objects, eleven rows at a time, and tags or
// untags them one by one. The position belongs to the caller, so browsing goes on
// where it last ended.
#include "menu/tag_browser.h"

#include <string>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "menu/list_keys.h"
#include "menu/list_window.h"
#include "scenery/layout.h"

namespace menu {

namespace {

constexpr int HELP_ROW = 25;
constexpr char DOUBLE_LINE = '\xcd';

// Row 25 while browsing: the PC arrows up, down, right and left, then the keys.
const std::string KEY_HELP = std::string("\x18\x19\x1a\x1b") + ",[PgUp],[PgDn],[1]-[9]: move" +
                             "; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag";

// The next tagged object after current, or current when none follows; the
// search does not wrap around to the first object.
int nextTagged(const scenery::ObjectTable& table, int current) {
    for (int i = current + 1; i <= table.objectCount; ++i)
        if (table.entry(i).tagged) return i;
    return current;
}

}  // namespace

void drawSeparatorLine(console::Screen& screen, const scenery::ObjectTable& table, int index) {
    std::string_view name;
    if (index >= 1 && index <= table.objectCount) {
        const int kind = table.entry(index).kind;
        if (kind >= 1 && kind <= scenery::KIND_COUNT)
            name = scenery::kindName[static_cast<std::size_t>(kind)];
    }
    screen.setColours(console::WHITE, console::BLACK);
    screen.locate(LIST_SEPARATOR_ROW, 1);
    screen.print(std::string(8, DOUBLE_LINE));
    screen.print(" ");
    screen.print(name);
    screen.tabTo(19);
    screen.print(std::string(61, DOUBLE_LINE));
}

std::string browseTags(console::Console console, scenery::ObjectTable& table, int& current) {
    console::Screen& screen = console.screen;
    screen.setColours(console::WHITE, console::BLACK);
    screen.locate(HELP_ROW, 1);
    screen.print(KEY_HELP);

    std::string key;
    while (key != console::KEY_ESC) {
        drawSeparatorLine(screen, table, current);
        drawListWindow(screen, table, current, LIST_SEPARATOR_ROW, LIST_WINDOW_ROWS);
        key = console::plainArrow(console::waitKey(console));
        if (key == " " || key == console::KEY_ENTER) {
            // Flips the tag and moves on, so that a row of objects is tagged key by key.
            if (current >= 1 && current <= table.objectCount) {
                bool& tagged = table.entry(current).tagged;
                tagged = !tagged;
            }
            current += 1;
        } else if (key == "N" || key == "n") {
            current = nextTagged(table, current);
        } else {
            // Left and right step as up and down do.
            const std::string& step = key == console::KEY_LEFT    ? console::KEY_UP
                                      : key == console::KEY_RIGHT ? console::KEY_DOWN
                                                                  : key;
            current = listKeyTarget(table, current, step);
        }
        current = withinTable(table, current);
    }
    return key;
}

}  // namespace menu
