// Running the program on the terminal and ending the process afterwards.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/file_replace.h"
#include "terminal/terminal.h"

namespace terminal {

using platform::ProgramEnd;

using console::Backend;
using platform::removeTemporaryFiles;

void runOnTerminal(const std::function<void(Backend&)>& program) {
    TerminalBackend terminal;
    ProgramEnd end{0, {}, 0};
    try {
        terminal.start();
        program(terminal);
    } catch (const ProgramEnd& e) {
        end = e;
    } catch (const std::exception& e) {
        end = ProgramEnd{1, std::string("Internal error: ") + e.what(), 0};
    } catch (...) {
        terminal.shutdown();
        throw;
    }
    terminal.shutdown();
    // After the terminal is back on the shell's screen, so the message stays readable.
    if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
    endProcess(end);
}

void endProcess(const ProgramEnd& end) {
    // No temporary file of an unfinished write is left behind. (The files of the
    // program were closed as the program's state ended.)
    removeTemporaryFiles();
    std::fflush(stdout);
    std::fflush(stderr);
    if (end.signal > 0) {
        // Die by the signal itself, so the parent sees what ended the program.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(end.signal, &byDefault, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, end.signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(end.signal);
    }
    std::exit(end.status);
}

}  // namespace terminal
