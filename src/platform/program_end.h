#pragma once
// Every way the program ends goes through ProgramEnd: it unwinds to main(),
// which restores the terminal, shows the message (if any) and exits with the
// status. Tests catch it to see how a run ended.
#include <string>

namespace platform {

struct ProgramEnd {
    int status = 0;       // exit status
    std::string message;  // shown on stderr after the terminal is restored
    int signal = 0;       // a signal that ended the program, re-raised by main()
};

// Normal end (menu choice 5, or the capacity message already on the screen).
[[noreturn]] void endProgram(int status = 0);
// A condition the program cannot handle: a file that cannot be opened or written.
[[noreturn]] void fatalError(const std::string& message);

}  // namespace platform
