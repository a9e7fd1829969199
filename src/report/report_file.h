#pragma once
// The report file of the session (baseName + ".REP") and the tab stop used on it
// and on the screen.
#include "console/files.h"

namespace report {

// The program-wide report file; opened and closed by the session start.
inline console::TextFile ReportFile;

// Moves the print position to column c, writing blanks; when already past c, a
// line end comes first and then c - 1 blanks.
void tabTo(console::TextFile& file, int column);
// The same on the screen, in the colours in force.
void tabTo(int column);

}  // namespace report
