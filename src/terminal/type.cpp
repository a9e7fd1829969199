// Whether the terminal named by TERM can show the program's screen at all.
#include <unistd.h>

#include <string>

#include "terminal/capabilities.h"
#include "terminal/terminal.h"

// Last: the terminfo headers define macros (lines, columns, bell, ...).
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace terminal {

std::string terminalTypeProblem(const char* type) {
    if (!type || !*type) return "TERM is not set";
    // Looked up apart from curses' own start: a failed start leaves memory behind.
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK)
        return std::string("its type \"") + type + "\" is unknown";
    if (readCapabilities().cup.empty()) {
        del_curterm(cur_term);
        return std::string("its type \"") + type + "\" cannot place the cursor";
    }
    return {};
}

}  // namespace terminal
