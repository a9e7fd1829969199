// scenshift report NAME: the session start (backup, report file) and the report of
// all objects, as menu choice 1 answered "Y" makes it.
#include "cli/subcommand_runs.h"
#include "menu/main_menu.h"

namespace cli {

int runReport(session::Session& session, const Arguments& a) {
    // The table is built before anything is written: a file with more objects than
    // the table holds gets neither a backup nor a report file.
    session::openScenery(session, a.name, session::Access::write);
    session::beginSessionFiles(session);
    // The menu's message about the report goes on a screen that nobody sees.
    console::Screen unseen;
    menu::reportToFile(session, unseen);
    session::closeFiles(session);
    return 0;
}

}  // namespace cli
