// scenshift map NAME: the scenery opened for writing, the corrections of --north
// and --east set, and the map run on the terminal until q or Esc.
#include "cli/subcommand_runs.h"
#include "map/map_run.h"

namespace session {

int runMap(Session& session, console::Console console, const Arguments& a) {
    openScenery(session, a.name, Access::write);
    if (a.north) session.move.northCorrection = *a.north;
    if (a.east) session.move.eastCorrection = *a.east;
    mapLoop(session, console);
    closeFiles(session);
    return 0;
}

}  // namespace session
