#pragma once
// The subcommands: the report, the listing, the move and a picture of the scenery
// run from scripts, without a terminal. Each runs the same session start, report,
// table build and move as the menu, on the headless console.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// The subcommands in main's --help, one example each.
inline constexpr std::string_view SUBCOMMAND_HELP =
    "Subcommands, for scripts (no terminal needed; NAME is the base name as it is\n"
    "typed at the start-up prompt, ABC for ABC.SC1):\n"
    "\n"
    "  scenshift report NAME\n"
    "      backup NAME.BAK and the report of all objects in NAME.REP\n"
    "      example: scenshift report abc\n"
    "  scenshift list NAME [--kind K] [--format text|csv|json]\n"
    "      the object table on standard output; reads the file only\n"
    "      example: scenshift list abc --format csv --kind 9\n"
    "  scenshift move NAME --north N --east E SELECTION... [--dry-run]\n"
    "      shifts the selected objects in NAME.SC1 and logs the move in NAME.REP;\n"
    "      SELECTION: --object K:N, --kind K, --rect N1,E1,N2,E2, --all\n"
    "      example: scenshift move abc --north 12.5 --east -3 --kind 9 --object 1:2\n"
    "  scenshift plot NAME [--out FILE.svg] [--north N --east E SELECTION...]\n"
    "      an SVG picture of the objects (default NAME.SVG); with a selection the\n"
    "      move is drawn, not made\n"
    "      example: scenshift plot abc --north 12.5 --east -3 --rect 17000,18000,17100,18100\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be opened, read or written (or more\n"
    "objects than the program holds), 2 a usage error.\n";

// True for the words that name a subcommand: report, list, move, plot.
bool isSubcommand(std::string_view word);

// Runs the subcommand of a command line (argv[1] the subcommand, argv[2..] its
// arguments) with standard output and standard error; returns the exit status.
int runSubcommand(int argc, char** argv);
// The same with the arguments from the subcommand on, writing to out and err.
int runSubcommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace session
