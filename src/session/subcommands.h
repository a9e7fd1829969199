#pragma once
// The subcommands: the report, the listing, the move and a picture of the scenery
// run from scripts, without a terminal. Each runs the same session start, report,
// table build and move as the menu, on the headless console.
#include <iosfwd>
#include <string>
#include <vector>

#include "session/session.h"

namespace session {

// Runs the subcommand of a command line (argv[1] the subcommand, argv[2..] its
// arguments) with standard output and standard error; returns the exit status.
int runSubcommand(Session& session, int argc, char** argv);
// The same with the arguments from the subcommand on, writing to out and err.
int runSubcommand(Session& session, const std::vector<std::string>& arguments, std::ostream& out,
                  std::ostream& err);

}  // namespace session
