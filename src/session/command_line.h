#pragma once
// The program's command line, declared once with CLI11: the interactive program,
// --help and --version, and the subcommands with their options, validators and help.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "session/selection.h"

namespace session {

struct Arguments {
    std::string command;  // report, list, move, plot, map or diff
    std::string name;     // PC text, as typed at the start-up prompt
    int listKind = 0;     // 0: all kinds
    std::string format = "text";
    std::optional<std::int32_t> north;  // the corrections given, 16.16
    std::optional<std::int32_t> east;
    Selection selection;
    bool dryRun = false;
    std::optional<std::string> out;
    std::optional<std::string> against;  // diff: the file compared instead of NAME.BAK

    bool moveGiven() const { return north || east || !selection.empty(); }
};

struct CommandLine {
    enum class Run { interactive, subcommand, done };
    Run run = Run::interactive;
    // For Run::done: help and version 0 (1 when their text could not be written),
    // a usage error 2.
    int status = 0;
    Arguments arguments;
};

// What a run says when its standard output cannot be written.
constexpr const char* CANNOT_WRITE_OUTPUT = "Cannot write to standard output";

// Reads the whole command line (arguments[0] the program's name). What --help and
// --version print goes to out, a usage error with its usage to err.
CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err);

// The usage line of a subcommand (or of the program, for an empty name) and where
// its options are told, for a usage error.
std::string usageText(const std::string& command);

// An object named as --object names it, "K:N": kind K (1 to 9) and object N of its
// kind (from 1); nothing when the text is not of that form.
std::optional<ObjectChoice> objectChoice(const std::string& text);

}  // namespace session
