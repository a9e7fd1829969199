#pragma once
// scenshift map NAME: the interactive map of the scenery. The cursor picks
// objects, keys tag them and set the corrections, the move is tried out on the
// map and written by w as menu choice 3 writes it.
#include "session/command_line.h"
#include "session/session.h"

namespace session {

// The screen's rows: the map, the legend, the cursor's cell, the status band.
constexpr int MAP_TOP = 1;
constexpr int MAP_HEIGHT = 17;
constexpr int MAP_WIDTH = 79;  // column 80 stays blank
constexpr int LEGEND_ROW = 18;
constexpr int PANEL_TOP = 20;
constexpr int PANEL_ROWS = 4;
// The status line is longer than a row: it starts on row 24 and ends on row 25,
// broken at a gap between two fields.
constexpr int STATUS_ROW = 24;
constexpr int PROMPT_ROW = 25;

inline constexpr const char* QUIT_QUESTION = "Quit without writing the move? (Y/N)";

// Opens the scenery for writing, sets the corrections of --north/--east and runs
// the map on the console until q or Esc; returns the exit status.
int runMap(Session& session, const Arguments& arguments);
// The map on an open session (table built, corrections set): the keys until quit.
void mapLoop(Session& session);

}  // namespace session
