/*
 * Turns the program's arguments into a CommandLine: what to run, the values it needs and the exit
 * status. The command table supplies the subcommands and their help. The CLI11 parser first
 * collects raw texts in Bindings, with validators refusing malformed ones, and after the parse the
 * same reading functions turn them into the typed Arguments. Checks across several options run
 * last. Help and version text goes to out and error messages go to err; these runs end here, while
 * a good subcommand is handed back to the caller to run.
 */
#include "session/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>

#include "console/charset.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenshift/version.h"
#include "session/usage_error.h"
#include "tagging/rectangle.h"

namespace session {

namespace {

// One row of the command table. The order of the rows matters: readCommandLine adds options to the
// subcommands by their index in it, so a row inserted in the middle would shift options to the
// wrong command.
struct CommandInfo {
    const char* name;
    const char* synopsis;
    const char* summary;
    const char* example;
};

// The subcommands, for their help and the list in the program's --help.
constexpr CommandInfo COMMANDS[] = {
    {"report", "scenshift report NAME",
     "the backup NAME.BAK and the report of all objects in NAME.REP", "scenshift report abc"},
    {"list", "scenshift list NAME [--kind K] [--format text|csv|json]",
     "the object table on standard output; reads the file only",
     "scenshift list abc --format csv --kind 9"},
    {"move", "scenshift move NAME --north N --east E SELECTION... [--dry-run]",
     "shifts the selected objects in place, logged in NAME.REP",
     "scenshift move abc --north 12.5 --east -3 --kind 9 --object 1:2"},
    {"plot", "scenshift plot NAME [--out FILE.svg] [--north N --east E SELECTION...]",
     "an SVG picture of the objects, and of a move not made",
     "scenshift plot abc --north 12.5 --east -3 --rect 17000,18000,17100,18100"},
    {"map", "scenshift map NAME [--north N --east E]",
     "an interactive map: tag objects, try out and write a move",
     "scenshift map abc --north 12.5 --east -3"},
    {"diff", "scenshift diff NAME [--against FILE] [--format text|csv|json]",
     "what changed from NAME.BAK to NAME.SC1, object by object",
     "scenshift diff abc --format json"},
};

constexpr const char* PROGRAM_USAGE = "scenshift [--help | --version | COMMAND NAME [OPTIONS]]";

constexpr const char* PROGRAM_DESCRIPTION =
    "Lists the objects of an FS4 scenery file (.SC1), writes a report of them and\n"
    "shifts a tagged set of them by a north and an east correction, in place.\n"
    "\n"
    "Run it without arguments in a terminal of at least 80 columns and 25 rows, in\n"
    "the folder that holds the scenery file. It asks for the file's base name NAME,\n"
    "copies NAME.SC1 to NAME.BAK before anything else and logs the session in the\n"
    "report file NAME.REP. The subcommands do the same work from scripts, without a\n"
    "terminal; NAME is the base name as it is typed at the start-up prompt (ABC for\n"
    "ABC.SC1).";

constexpr const char* EXIT_STATUS =
    "Exit status: 0 done, 1 a file could not be opened, read or written (or more\n"
    "objects than the program holds), 2 a usage error, 3 move: the file was moved but\n"
    "the log could not be written to standard output (the report file holds it).\n"
    "diff, as diff(1) and cmp(1): 0 the files are the same, 1 they differ, 2 trouble.";

// diff ends as diff(1) and cmp(1) do, unlike the other subcommands.
constexpr const char* DIFF_EXIT_STATUS =
    "Exit status: 0 the files are the same, 1 they differ, 2 trouble: a usage error,\n"
    "or a file missing, unreadable or not a regular file (the message on standard\n"
    "error).";

// Gives a pointer into the constant table, so it stays valid for the whole run. An unknown or
// empty name gives null, which callers take as the program itself.
const CommandInfo* commandInfo(const std::string& name) {
    for (const CommandInfo& c : COMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

std::string programFooter() {
    std::string text = "Examples:\n";
    for (const CommandInfo& c : COMMANDS) text += std::string("  example: ") + c.example + "\n";
    return text + "\n" + EXIT_STATUS;
}

// The usage line of each subcommand is its synopsis, as the README and the man
// page show it.
// The help starts with it, and the description follows.
class Formatter : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App* app, std::string /*name*/) const override {
        // Only the top-level app has no parent, so it gets the program's usage line and a
        // subcommand gets its synopsis.
        const CommandInfo* info = app->get_parent() ? commandInfo(app->get_name()) : nullptr;
        std::string text = std::string("Usage: ") + (info ? info->synopsis : PROGRAM_USAGE) + "\n";
        if (!app->get_description().empty()) text += "\n" + app->get_description() + "\n";
        return text;
    }
    // Empty because make_usage has already printed the description; returning it here would show
    // it twice.
    std::string make_description(const CLI::App* /*app*/) const override { return {}; }
};

// Decimal digits only, at most max.
std::optional<long> wholeNumber(std::string_view text, long max) {
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // The limit is checked after every digit, so value is at most max before each
        // multiplication and cannot overflow for the small limits used here. With max 1024,
        // "99999" is refused at its fourth digit, when value is 9999.
        value = value * 10 + (c - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

// Four finite decimal numbers read as strtod reads them, so that a value printed
// with full precision selects exactly that value.
std::optional<tagging::Rectangle> rectangle(const std::string& text) {
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // The whole part must be used up by strtod: "12x" stops before the x and is refused. The
        // empty part in "1,,3,4" is refused as well, and isfinite turns away "inf", "nan" and
        // numbers too large for a double.
        if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(value))
            return std::nullopt;
        values.push_back(value);
        // Leaving only after the last part is stored means a trailing comma yields one more, empty
        // part, so "1,2,3,4," fails instead of passing as four numbers.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) return std::nullopt;
    return tagging::orderedRectangle({values[0], values[1]}, {values[2], values[3]});
}

// CLI11 takes an empty string from a validator as acceptance and anything else as the error text.
// The validators call the same functions that convert the texts after the parse, so a text
// accepted here also converts there.
const CLI::Validator OBJECT_VALIDATOR(
    [](const std::string& text) -> std::string {
        return objectChoice(text) ? ""
                                  : "give the kind (1 to 9) and the object's number in its "
                                    "kind, as 9:2";
    },
    "K:N", "object");

const CLI::Validator RECT_VALIDATOR(
    [](const std::string& text) -> std::string {
        return rectangle(text) ? ""
                               : "give four numbers, north and east of two corners: "
                                 "N1,E1,N2,E2";
    },
    "N1,E1,N2,E2", "rectangle");

const CLI::Validator CORRECTION_VALIDATOR(
    [](const std::string& text) -> std::string { return scenery::readCorrection(text).problem; },
    "N", "correction");

const CLI::Validator NAME_VALIDATOR(
    [](const std::string& text) -> std::string {
        return console::utf8ToPc(text) ? "" : "NAME holds a character the PC character set lacks";
    },
    "NAME", "name");

// The options of every subcommand bound to where they go.
struct Bindings {
    // The subcommands share these fields, for instance north for move, plot and map. That works
    // because a run accepts at most one subcommand. The texts stay unconverted until the parse has
    // succeeded.
    std::string name;
    std::optional<std::string> north;  // the corrections as given
    std::optional<std::string> east;
    int listKind = 0;
    std::vector<std::string> objects;
    std::vector<int> kinds;
    std::vector<std::string> rectangles;
};

void addName(CLI::App& command, Bindings& b) {
    command.add_option("NAME", b.name, "the base name of the scenery file (abc for ABC.SC1)")
        ->required()
        ->check(NAME_VALIDATOR);
}

// Shared by move and plot, so that a move is described to both in the same words. Whether the
// options are required is left to checkCombinations, because plot also works without a move.
void addMoveOptions(CLI::App& command, Arguments& a, Bindings& b) {
    command
        .add_option("--north", b.north,
                    "the north correction in grid units, read as the move dialog reads it "
                    "(12.5, -3)")
        ->check(CORRECTION_VALIDATOR);
    command.add_option("--east", b.east, "the east correction in grid units")
        ->check(CORRECTION_VALIDATOR);
    // A vector option in CLI11 takes several values after one flag by default. Turning that off,
    // here and for --kind and --rect, keeps "--object 1:2 abc" from taking abc as a second object
    // instead of as NAME.
    command.add_option("--object", b.objects, "object N of kind K (repeatable)")
        ->allow_extra_args(false)
        ->check(OBJECT_VALIDATOR);
    command
        .add_option("--kind", b.kinds,
                    "every object of kind K (1 nav.aid, 2 polygon, 3 river, 4 road, 5 line, "
                    "6 runway, 7 mountain, 8 gate, 9 building; repeatable)")
        ->allow_extra_args(false)
        ->check(CLI::Range(1, scenery::KIND_COUNT));
    command
        .add_option("--rect", b.rectangles,
                    "every object whose north and east lie in the rectangle of grid units "
                    "with these corners, bounds included (repeatable)")
        ->allow_extra_args(false)
        ->check(RECT_VALIDATOR);
    // With the override disabled, "--all=false" is an error and not a silent way to switch the
    // flag off.
    command.add_flag("--all", a.selection.all, "every object")->disable_flag_override();
}

// The checks that concern more than one option.
void checkCombinations(const Arguments& a) {
    // A move always needs both corrections and a selection; a plot needs them only once part of a
    // move is given. The corrections are checked first, so a command lacking both is told about
    // the corrections.
    const bool move = a.command == "move";
    if (move || (a.command == "plot" && a.moveGiven())) {
        if (!a.north || !a.east) throw UsageError{"a move needs both --north and --east"};
        if (a.selection.empty())
            throw UsageError{"a move needs a selection: --object, --kind, --rect or --all"};
    }
    if (a.out && a.out->empty()) throw UsageError{"--out needs a file name"};
    if (a.against && a.against->empty()) throw UsageError{"--against needs a file name"};
}

// The end of a run that only shows a text (--help, --version): 0 once the text is
// out, 1 with the usual message when it could not be written.
CommandLine shownText(std::ostream& out, std::ostream& err) {
    CommandLine result;
    result.run = CommandLine::Run::done;
    // Buffered output may fail only when it is flushed, so the stream's state is tested after the
    // flush. Otherwise a full disk could still end with status 0.
    out.flush();
    if (!out) {
        err << CANNOT_WRITE_OUTPUT << '\n';
        result.status = 1;
    }
    return result;
}

}  // namespace

std::optional<ObjectChoice> objectChoice(const std::string& text) {
    // Splits at the first colon, so "1:2:3" leaves "2:3" as the number, which fails on its second
    // colon. "9:2" gives kind 9, number 2, and ":2" fails on the empty kind.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto kind = wholeNumber(std::string_view(text).substr(0, colon), scenery::KIND_COUNT);
    const auto number = wholeNumber(std::string_view(text).substr(colon + 1), scenery::MAX_ITEMS);
    // wholeNumber checks only the upper limits, so 0 is refused here. Whether the file really
    // holds that many objects of the kind is not known at this point.
    if (!kind || *kind < 1 || !number || *number < 1) return std::nullopt;
    return ObjectChoice{static_cast<int>(*kind), static_cast<int>(*number), text};
}

std::string usageText(const std::string& command) {
    const CommandInfo* info = commandInfo(command);
    // An error can come before any subcommand was recognised; the command is then empty and the
    // general usage is shown.
    if (!info)
        return std::string("Usage: ") + PROGRAM_USAGE + "\nRun 'scenshift --help' for more.\n";
    return std::string("Usage: ") + info->synopsis + "\nRun 'scenshift " + command +
           " --help' for the options.\n";
}

CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    CommandLine result;
    Arguments& a = result.arguments;
    // The parser keeps references to the fields of a and b and fills them during the parse, so
    // both are declared before app and outlive it.
    Bindings b;

    CLI::App app{PROGRAM_DESCRIPTION, "scenshift"};
    app.formatter(std::make_shared<Formatter>());
    app.get_formatter()->column_width(24);
    app.set_version_flag("--version", "scenshift " + std::string(scenshift::VERSION),
                         "show the version and exit");
    app.set_help_flag("--help", "show this text and exit");
    // Zero subcommands must be allowed, because a run without one starts the interactive program.
    app.require_subcommand(0, 1);
    app.footer(programFooter());

    std::vector<CLI::App*> commands;
    for (const CommandInfo& info : COMMANDS) {
        CLI::App* command = app.add_subcommand(info.name, info.summary);
        command->set_help_flag("--help", "show this text and exit");
        command->footer(std::string("Example: ") + info.example);
        addName(*command, b);
        commands.push_back(command);
    }
    // The indexes follow the rows of COMMANDS: 1 list, 2 move, 3 plot, 4 map, 5 diff. Command 0,
    // report, takes nothing but NAME.
    CLI::App& list = *commands[1];
    list.add_option("--kind", b.listKind, "only the objects of kind K (1 to 9)")
        ->check(CLI::Range(1, scenery::KIND_COUNT));
    list.add_option("--format", a.format, "text (the screen listing), csv or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    addMoveOptions(*commands[2], a, b);
    commands[2]
        ->add_flag("--dry-run", a.dryRun,
                   "show each selected object's old and new north and east; write "
                   "nothing")
        ->disable_flag_override();
    addMoveOptions(*commands[3], a, b);
    commands[3]->add_option("--out", a.out,
                            "the picture's file (default NAME.SVG; - for "
                            "standard output)");
    // map: the corrections it starts with; the tags are set on the map.
    CLI::App& map = *commands[4];
    map.add_option("--north", b.north, "the north correction the map starts with, in grid units")
        ->check(CORRECTION_VALIDATOR);
    map.add_option("--east", b.east, "the east correction the map starts with, in grid units")
        ->check(CORRECTION_VALIDATOR);
    CLI::App& diff = *commands[5];
    diff.add_option("--against", a.against,
                    "the file compared with NAME.SC1 instead of the backup NAME.BAK");
    diff.add_option("--format", a.format, "text, csv (a row per moved object) or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    // Replaces the footer set in the loop above, since diff's exit statuses have to be explained
    // in its own help.
    diff.footer(std::string("Example: ") + COMMANDS[5].example + "\n\n" + DIFF_EXIT_STATUS);

    // CLI11 takes the words of a vector from its back, so they are handed over in reverse. Ending
    // one short of rend() leaves out the first argument, the program's name: {"scenshift", "list",
    // "abc"} becomes {"abc", "list"}. The arguments must therefore hold at least that name.
    std::vector<std::string> words(arguments.rbegin(), arguments.rend() - 1);
    std::string command;
    try {
        // Help, version and errors all leave this call as exceptions, so the lines after it see
        // only a command line whose options passed their validators.
        app.parse(words);
        for (CLI::App* c : commands)
            if (c->parsed()) command = c->get_name();
        if (command.empty()) return result;  // the interactive program
        // Set before checkCombinations, which decides by the command's name which options must be
        // present.
        a.command = command;
        if (b.north) a.north = scenery::readCorrection(*b.north).value;
        if (b.east) a.east = scenery::readCorrection(*b.east).value;
        // The optional can be dereferenced without a test because NAME_VALIDATOR has accepted the
        // same text. The same holds for the objects and rectangles below with their validators.
        a.name = *console::utf8ToPc(b.name);
        a.listKind = b.listKind;
        for (const std::string& text : b.objects)
            a.selection.objects.push_back(*objectChoice(text));
        a.selection.kinds = b.kinds;
        for (const std::string& text : b.rectangles)
            a.selection.rectangles.push_back(*rectangle(text));
        checkCombinations(a);
        result.run = CommandLine::Run::subcommand;
        return result;
    } catch (const CLI::CallForHelp&) {
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must stand
        // before its handler, or a request for help would end as a usage error. The help shown is
        // that of the subcommand already parsed, or the program's if there is none.
        CLI::App* shown = &app;
        for (CLI::App* c : commands)
            if (c->parsed()) shown = c;
        out << shown->help();
        return shownText(out, err);
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return shownText(out, err);
    } catch (const CLI::ParseError& e) {
        // The exception skipped the loop after the parse that fills command, so it is looked up
        // again here. It stays empty when the error came before a subcommand, and the message then
        // names only the program.
        for (CLI::App* c : commands)
            if (c->parsed()) command = c->get_name();
        err << "scenshift" << (command.empty() ? "" : " " + command) << ": " << e.what() << '\n'
            << usageText(command);
    } catch (const UsageError& e) {
        err << "scenshift " << command << ": " << e.message << '\n' << usageText(command);
    }
    // Reached only from the two error handlers; the other paths have returned by now.
    result.run = CommandLine::Run::done;
    result.status = USAGE_STATUS;
    return result;
}

}  // namespace session
