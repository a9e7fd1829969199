// The subcommands report, list, move and plot. Each is the menu's own work run on
// the headless console: what the menu would show on the screen goes to the
// headless screen; what a script needs goes to standard output, and the program's
// ends (a file that cannot be opened or written, the capacity message) become the
// exit status and a message on standard error.
#include "session/subcommands.h"

#include <iostream>
#include <ostream>
#include <stdexcept>

#include "console/program_end.h"
#include "session/command_line.h"
#include "session/subcommand_runs.h"
#include "session/usage_error.h"

namespace session {

namespace {

int run(Session& session, const Arguments& a, std::ostream& out) {
    if (a.command == "report") return runReport(session, a);
    if (a.command == "list") return runList(session, a, out);
    if (a.command == "move") return runMove(session, a, out);
    return runPlot(session, a);
}

}  // namespace

int runSubcommand(Session& session, const std::vector<std::string>& arguments, std::ostream& out,
                  std::ostream& err) {
    if (arguments.empty() || !isSubcommand(arguments[0])) {
        err << "scenshift: no subcommand (report, list, move or plot)\n" << SUBCOMMAND_HELP;
        return USAGE_STATUS;
    }
    const std::string& command = arguments[0];
    int status = 0;
    try {
        const Arguments a = readArguments(arguments);
        if (a.help) {
            out << usageOf(command);
            return 0;
        }
        status = run(session, a, out);
    } catch (const UsageError& e) {
        err << "scenshift " << command << ": " << e.message << '\n' << usageOf(command);
        status = USAGE_STATUS;
    } catch (const console::ProgramEnd& end) {
        if (!end.message.empty()) err << end.message << '\n';
        status = end.status;
    } catch (const std::exception& e) {
        err << "Internal error: " << e.what() << '\n';
        status = 1;
    }
    // On every way out both files are closed; a report line that cannot be written
    // out even now is the last error.
    try {
        closeFiles(session);
    } catch (const console::ProgramEnd& end) {
        if (!end.message.empty()) err << end.message << '\n';
        status = end.status;
    }
    return status;
}

int runSubcommand(Session& session, int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    int status = runSubcommand(session, arguments, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "Cannot write to standard output\n";
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace session
