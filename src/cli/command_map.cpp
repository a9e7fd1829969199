// scenshift map NAME: the scenery opened for writing, the corrections of --north
// and --east set, and the map run on the terminal until q or Esc.
#include "cli/subcommand_runs.h"
#include "map/map_run.h"

namespace cli {

int runMap(session::Session& session, console::Console console, const Arguments& a) {
    session::openScenery(session, a.name, session::Access::write);
    if (a.north) session.move.northCorrection = *a.north;
    if (a.east) session.move.eastCorrection = *a.east;
    map::mapLoop(session, console);
    session::closeFiles(session);
    return 0;
}

}  // namespace cli
