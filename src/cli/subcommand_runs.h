#pragma once
// The subcommands, each on the session the program entry made, and what they
// share. Each returns its exit status; a file that cannot be opened, read or
// written ends it with platform::ProgramEnd, a bad command line with UsageError.
#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "session/session.h"
#include "session/session_files.h"

namespace cli {

int runReport(session::Session& session, const Arguments& arguments);
int runList(session::Session& session, const Arguments& arguments, std::ostream& out);
int runMove(session::Session& session, const Arguments& arguments, std::ostream& out);
// plot --out - writes the picture to out.
int runPlot(session::Session& session, const Arguments& arguments, std::ostream& out);
// Ends as diff(1) and cmp(1) do: 0 the files are the same, 1 they differ, and
// DIFF_TROUBLE_STATUS for a file that cannot be compared (through platform::ProgramEnd).
int runDiff(session::Session& session, const Arguments& arguments, std::ostream& out);
constexpr int DIFF_TROUBLE_STATUS = 2;
// Opens the scenery for writing, sets the corrections of --north/--east and runs
// the map on the console (a screen of mapScreen's size on the terminal) until q
// or Esc; returns the exit status.
int runMap(session::Session& session, console::Console console, const Arguments& arguments);

// The selection tagged and the corrections set, as the move dialog would set them.
void setUpMove(session::Session& session, const Arguments& arguments);

}  // namespace cli
