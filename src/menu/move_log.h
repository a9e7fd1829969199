#pragma once
// The log of menu choice 3 as the move writes it: on the screen and in the report file.
#include "console/screen.h"
#include "move/move_objects.h"
#include "platform/text_file.h"

namespace menu {

// Each object's line on the screen, then its lines in the report file.
move::MoveLog screenAndReportLog(console::Screen& screen, platform::TextFile& reportFile);

}  // namespace menu
