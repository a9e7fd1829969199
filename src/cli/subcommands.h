#pragma once
// The subcommands: the report, the listing, the move and a picture of the scenery
// run from scripts, without a terminal. Each runs the same session start, report,
// table build and move as the menu, on the headless console.
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "session/session.h"

namespace cli {

// Why the interactive program and the map cannot run without a terminal.
inline constexpr const char* NEEDS_TERMINAL =
    "scenshift: standard input and output must be a terminal";

// The exit status of a move that changed the scenery file but could not write its
// log on standard output (the report file holds the log).
constexpr int LOG_NOT_SHOWN_STATUS = 3;

// Runs the subcommand the command line names on the session, writing to out and
// err; returns the exit status.
int runSubcommand(session::Session& session, const Arguments& arguments, std::ostream& out,
                  std::ostream& err);
// The same from the words of a command line after the program's name (the
// subcommand first); help and usage errors as the program entry gives them.
int runSubcommand(session::Session& session, const std::vector<std::string>& words,
                  std::ostream& out, std::ostream& err);

}  // namespace cli
