// scenshift: lists the objects of an FS4 .SC1 scenery file and shifts a tagged
// set of them by a north and an east correction, in place.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/subcommand_runs.h"
#include "cli/subcommands.h"
#include "menu/main_menu.h"
#include "platform/program_end.h"
#include "session/session.h"
#include "terminal/signals.h"
#include "terminal/terminal.h"

// The one program state of a run is the session with its scenery, report file and
// move. It is made where the run begins and ends with it on every way out, a
// signal's included (a ProgramEnd unwinds to here): its files write out what is
// pending as they close.
int main(int argc, char** argv) {
    // Without arguments the command line can only ask for the interactive
    // program: the option parser (its code and the memory it takes) is not needed.
    const cli::CommandLine line =
        argc <= 1 ? cli::CommandLine{}
                  : cli::readCommandLine(std::vector<std::string>(argv, argv + argc), std::cout,
                                         std::cerr);
    if (line.run == cli::CommandLine::Run::done) return line.status;
    const bool subcommand = line.run == cli::CommandLine::Run::subcommand;
    const bool onTerminal = subcommand && line.arguments.command->needsTerminal();
    if (subcommand && !onTerminal) {
        // Output into a closed pipe is a failed write, reported like any other,
        // instead of a death that hides what the run had already done; a signal
        // that ends the run leaves no temporary file behind.
        terminal::handleSignalsWithoutTerminal();
        session::Session state;
        int status = cli::runSubcommand(state, line.arguments, std::cout, std::cerr);
        std::cout.flush();
        if (!std::cout && status != cli::LOG_NOT_SHOWN_STATUS) {
            std::cerr << cli::CANNOT_WRITE_OUTPUT << '\n';
            if (status == 0) status = 1;
        }
        return status;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s\n", cli::NEEDS_TERMINAL);
        return 1;
    }
    // The screen outlives the run: the terminal sends it a last time as it is
    // given back. The classic screens all draw on the one 80 x 25 screen.
    console::Screen screen;
    if (onTerminal) {
        const cli::Subcommand& command = *line.arguments.command;
        terminal::runOnTerminal([&line, &screen, &command](console::Backend& terminal) {
            session::Session state;
            // The map draws on a screen of the window's size.
            screen = command.terminalScreen(terminal);
            const int status = command.runOnTerminal(state, {screen, terminal}, line.arguments);
            if (status != 0) platform::endProgram(status);
        });
    }
    terminal::runOnTerminal([&screen](console::Backend& terminal) {
        session::Session state;
        menu::runProgram(state, {screen, terminal});
    });
}
