#pragma once
// The subcommands' command line: the words of a subcommand read into its
// arguments, and the help texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/selection.h"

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

struct Arguments {
    std::string command;
    std::string name;  // PC text, as typed at the start-up prompt
    bool haveName = false;
    bool help = false;
    int listKind = 0;  // 0: all kinds
    std::string format = "text";
    std::optional<std::string> north;
    std::optional<std::string> east;
    Selection selection;
    bool dryRun = false;
    std::optional<std::string> out;

    bool moveGiven() const { return north || east || !selection.empty(); }
};

// Reads the words from the subcommand on; a command line it cannot run is a UsageError.
Arguments readArguments(const std::vector<std::string>& arguments);
// The usage text of a subcommand, for its --help and after a usage error.
std::string usageOf(const std::string& command);

}  // namespace session
