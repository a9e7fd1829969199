#pragma once
// The main menu, and the program as it starts without a subcommand: the session
// start followed by the main menu.
#include <string>

#include "console/console.h"
#include "session/session.h"

namespace menu {

// Menu choice 1 answered "Y": the two report lines and the report of all objects
// into the report file, with the message on the screen.
void reportToFile(session::Session& session, console::Screen& screen);

[[noreturn]] void runMainMenu(session::Session& session, console::Console console);
// Returns "1" to "4"; for "5" it ends the program itself.
std::string showMainMenu(session::Session& session, console::Console console);

// Program start: the session and the main menu on the console's screen (never
// returns; the program ends through platform::ProgramEnd).
[[noreturn]] void runProgram(session::Session& session, console::Console console);

}  // namespace menu
