#pragma once
// The main menu, and the program as it starts without a subcommand: the session
// start followed by the main menu.
#include <string>

#include "console/console.h"
#include "session/session.h"

namespace session {

[[noreturn]] void runMainMenu(Session& session, console::Console console);
// Returns "1" to "4"; for "5" it ends the program itself.
std::string showMainMenu(Session& session, console::Console console);

// Program start: the session and the main menu on the console's screen (never
// returns; the program ends through platform::ProgramEnd).
[[noreturn]] void runProgram(Session& session, console::Console console);

}  // namespace session
