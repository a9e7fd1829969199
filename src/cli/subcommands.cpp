// The subcommands that run without a terminal. Each is the menu's own work run on
// the headless console: what the menu would show on the screen goes to the
// headless screen; what a script needs goes to standard output, and the program's
// ends (a file that cannot be opened or written, the capacity message) become the
// exit status and a message on standard error.
#include "cli/subcommands.h"

#include <iostream>
#include <ostream>
#include <stdexcept>

#include "cli/subcommand_runs.h"
#include "cli/usage_error.h"
#include "platform/program_end.h"

namespace cli {

namespace {

int run(session::Session& session, const Arguments& a, std::ostream& out) {
    // The map runs on the terminal only (see the program entry).
    if (a.command->needsTerminal()) platform::fatalError(NEEDS_TERMINAL);
    return a.command->run(session, a, out);
}

}  // namespace

int runSubcommand(session::Session& session, const Arguments& a, std::ostream& out,
                  std::ostream& err) {
    int status = 0;
    try {
        status = run(session, a, out);
    } catch (const UsageError& e) {
        err << "scenshift " << a.command->name << ": " << e.message << '\n' << usageText(a.command);
        status = USAGE_STATUS;
    } catch (const platform::ProgramEnd& end) {
        if (!end.message.empty()) err << end.message << '\n';
        status = end.status;
    } catch (const std::exception& e) {
        err << "Internal error: " << e.what() << '\n';
        status = a.command->internalErrorStatus;
    }
    // On every way out both files are closed; a report line that cannot be written
    // out even now is the last error.
    try {
        session::closeFiles(session);
    } catch (const platform::ProgramEnd& end) {
        if (!end.message.empty()) err << end.message << '\n';
        status = end.status;
    }
    return status;
}

int runSubcommand(session::Session& session, const std::vector<std::string>& words,
                  std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments{"scenshift"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const CommandLine line = readCommandLine(arguments, out, err);
    if (line.run == CommandLine::Run::done) return line.status;
    if (line.run == CommandLine::Run::interactive) {
        err << "scenshift: no subcommand (" << subcommandNames() << ")\n";
        return USAGE_STATUS;
    }
    return runSubcommand(session, line.arguments, out, err);
}

}  // namespace cli
