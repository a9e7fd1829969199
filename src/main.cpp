// scenshift: lists the objects of an FS4 .SC1 scenery file and shifts a tagged
// set of them by a north and an east correction, in place.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "session/command_line.h"
#include "session/session.h"
#include "session/subcommands.h"

int main(int argc, char** argv) {
    // The one program state: the session with its scenery, report file and move.
    session::Session state;
    // Without arguments the command line can only ask for the interactive
    // program: the option parser (its code and the memory it takes) is not needed.
    const session::CommandLine line =
        argc <= 1 ? session::CommandLine{}
                  : session::readCommandLine(std::vector<std::string>(argv, argv + argc), std::cout,
                                             std::cerr);
    if (line.run == session::CommandLine::Run::done) return line.status;
    if (line.run == session::CommandLine::Run::subcommand) {
        int status = session::runSubcommand(state, line.arguments, std::cout, std::cerr);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "Cannot write to standard output\n";
            if (status == 0) status = 1;
        }
        return status;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("scenshift: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    console::runOnTerminal([&state] { session::runProgram(state); });
}
