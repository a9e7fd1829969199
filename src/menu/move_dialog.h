#pragma once
#include <cstdint>
#include <string>

// The move dialog of menu choice 2: the two corrections and the tagging.
#include "console/console.h"
#include "move/move_state.h"
#include "move/rectangle.h"
#include "scenery/object_table.h"

namespace menu {

// A correction as its field in the dialog shows it, in eleven characters.
std::string correctionText(std::int32_t correction);

void runMoveDialog(console::Console console, scenery::ObjectTable& table, move::MoveState& move);
void drawDialogField(console::Screen& screen, const move::MoveState& move, int field,
                     bool highlighted);
void tagRectangle(console::Console console, scenery::ObjectTable& table, move::MoveState& move);
move::Corner pickCorner(console::Console console, const scenery::ObjectTable& table,
                        move::MoveState& move, int row);
void removeAllTags(console::Console console, scenery::ObjectTable& table);
void pauseTwoSeconds(console::Console console);

}  // namespace menu
