#pragma once
// The program's command line, declared once with CLI11: the interactive program,
// --help and --version, and the subcommands with their options, validators and help.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "move/selection.h"

namespace CLI {
class App;
}  // namespace CLI

namespace session {
struct Session;
}  // namespace session

namespace cli {

struct Subcommand;
struct OptionTarget;

struct Arguments {
    const Subcommand* command = nullptr;  // the subcommand named
    std::string name;                     // PC text, as typed at the start-up prompt
    int listKind = 0;                     // 0: all kinds
    std::string format = "text";
    std::optional<std::int32_t> north;  // the corrections given, 16.16
    std::optional<std::int32_t> east;
    move::Selection selection;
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

// A subcommand: its name, its help, its options and its run. Every subcommand is
// one entry of the table subcommands() gives; nothing else tells them apart.
struct Subcommand {
    const char* name;
    const char* synopsis;  // the usage line, as the README and the manual page show it
    const char* summary;   // its line in the program's --help
    const char* example;
    // How it ends, in its --help, when that is not as the program's --help tells.
    const char* exitStatus;
    // Declares its options on its part of the command line (NAME comes first for all).
    void (*options)(CLI::App& command, OptionTarget& target);
    // The checks that concern more than one of its options, once all are read; throws
    // UsageError. May be null.
    void (*check)(const Arguments& arguments);
    // Runs it on the session without a terminal; returns the exit status. Output for
    // a script goes to out. Null for one that runs on the terminal only.
    int (*run)(session::Session& session, const Arguments& arguments, std::ostream& out);
    // One that runs on the terminal only (the map), as the program entry starts it:
    // the screen it draws on, made for the terminal's window, and its run there.
    console::Screen (*terminalScreen)(const console::Backend& terminal);
    int (*runOnTerminal)(session::Session& session, console::Console console,
                         const Arguments& arguments);
    // The exit status of a run that fails inside the program.
    int internalErrorStatus;

    bool needsTerminal() const { return runOnTerminal != nullptr; }
};

// Every subcommand, in the order of the program's --help.
std::span<const Subcommand> subcommands();
// The subcommand of the name, nullptr for none (for tests and tools).
const Subcommand* subcommandNamed(std::string_view name);
// Their names for a message: "report, list, ... or diff".
std::string subcommandNames();

// What a run says when its standard output cannot be written.
constexpr const char* CANNOT_WRITE_OUTPUT = "Cannot write to standard output";

// Reads the whole command line (arguments[0] the program's name). What --help and
// --version print goes to out, a usage error with its usage to err.
CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err);

// The usage line of a subcommand (or of the program, for nullptr) and where its
// options are told, for a usage error.
std::string usageText(const Subcommand* command);

}  // namespace cli
