#pragma once
// scenshift map NAME: the interactive map of the scenery. The cursor picks
// objects, keys tag them and set the corrections, the move is tried out on the
// map and written by w as menu choice 3 writes it.
#include "console/console.h"
#include "session/session.h"

namespace map {

// The smallest window the map is drawn in.
constexpr int MAP_LEAST_ROWS = 20;
constexpr int MAP_LEAST_COLUMNS = 60;

// Where the parts of the map's screen go in a window of rows x columns (rows and
// columns from 1): the map from the top, then the legend, the panel of the
// cursor's objects and the status band on the last rows. The last column stays
// blank, so that the map has a middle column on an even width.
struct MapLayout {
    int mapTop = 1;
    int mapHeight = 17;
    int mapWidth = 79;
    int legendRow = 18;
    int legendRows = 2;
    int panelTop = 20;
    int panelRows = 4;
    // From 100 columns on the status line is one row; on a narrower window it is
    // broken onto two at a gap between two fields, the prompts on the second.
    int statusRow = 24;
    int statusRows = 2;
    int promptRow = 25;
    int columns = 80;
};
MapLayout mapLayout(int rows, int columns, int legendRows);

inline constexpr const char* QUIT_QUESTION = "Quit without writing the move? (Y/N)";

// A screen of the window's size, the classic screen's at least.
console::Screen mapScreen(const console::Backend& device);
// The map on an open session (table built, corrections set) on the console's
// screen: the keys until quit.
void mapLoop(session::Session& session, console::Console console);

}  // namespace map
