// scenshift: lists the objects of an FS4 .SC1 scenery file and shifts a tagged
// set of them by a north and an east correction, in place.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "console/terminal.h"
#include "session/command_line.h"
#include "session/session.h"
#include "session/subcommands.h"

namespace {

constexpr const char* USAGE = "Usage: scenshift [--help | --version | COMMAND NAME [OPTIONS]]\n";

constexpr const char* HELP =
    "Usage: scenshift [--help | --version | COMMAND NAME [OPTIONS]]\n"
    "\n"
    "Lists the objects of an FS4 scenery file (.SC1), writes a report of them and\n"
    "shifts a tagged set of them by a north and an east correction, in place.\n"
    "\n"
    "Run it without arguments in a terminal of at least 80 columns and 25 rows, in\n"
    "the folder that holds the scenery file. It asks for the file's base name NAME,\n"
    "copies NAME.SC1 to NAME.BAK before anything else and logs the session in the\n"
    "report file NAME.REP.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n";

void usageError(const char* argument) {
    std::fprintf(stderr, "scenshift: unknown argument '%s'\n%s", argument, USAGE);
}

bool is(const char* argument, const char* option) {
    return std::strcmp(argument, option) == 0;
}

// The command line. Returns the exit status when it asked for something other
// than the interactive program, nothing when the program is to run.
std::optional<int> handleArguments(session::Session& state, int argc, char** argv) {
    if (argc <= 1) return std::nullopt;
    const char* first = argv[1];
    if (session::isSubcommand(first)) return session::runSubcommand(state, argc, argv);
    bool known = is(first, "--help") || is(first, "--version");
    if (known && argc == 2) {
        if (is(first, "--help")) {
            std::fputs(HELP, stdout);
            std::fwrite(session::SUBCOMMAND_HELP.data(), 1, session::SUBCOMMAND_HELP.size(), stdout);
        } else {
            std::printf("scenshift %s\n", SCENSHIFT_VERSION);
        }
        return 0;
    }
    usageError(known ? argv[2] : first);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The one program state: the session with its scenery, report file and move.
    session::Session state;
    if (std::optional<int> status = handleArguments(state, argc, argv)) return *status;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("scenshift: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    console::runOnTerminal([&state] { session::runProgram(state); });
}
