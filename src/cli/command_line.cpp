/*
 * Turns the words of the command line into checked arguments, or into a help text or an error
 * message with an exit status. One table, SUBCOMMANDS, drives it: each row supplies the usage, the
 * options, the check and the function to run, and readCommandLine builds the CLI11 parser from
 * these rows. The parser fills a single OptionTarget; its words are then converted into Arguments
 * and passed to the row's check. Validators and conversion call the same reading functions, which
 * is why the conversion takes their results without testing them again. readCommandLine starts no
 * subcommand itself but reports in its result what the caller is to do.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <ostream>

#include "cli/subcommand_runs.h"
#include "cli/usage_error.h"
#include "map/map_run.h"
#include "move/rectangle.h"
#include "platform/charset.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenshift/version.h"

namespace cli {

// What the options of a subcommand are read into: the arguments, and the words as
// given where they are read further once the whole command line is read.
struct OptionTarget {
    // Only a reference is kept, so the Arguments must outlive this object. Options that need no
    // further reading, such as --format, --out and --dry-run, are written straight through it.
    explicit OptionTarget(Arguments& a) : arguments(a) {}
    Arguments& arguments;
    std::string name;
    std::optional<std::string> north;  // the corrections as given
    std::optional<std::string> east;
    // 0 means that --kind was not given; it cannot be typed, since the option accepts 1 to
    // KIND_COUNT.
    int listKind = 0;
    std::vector<std::string> objects;
    std::vector<int> kinds;
    std::vector<std::string> rectangles;
};

namespace {

// Stands in for a synopsis wherever no subcommand is known, both in the help and in error
// messages.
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

// Shown at the foot of the program's own help. The diff line repeats what DIFF_EXIT_STATUS says in
// the help of diff, so the two have to be changed together.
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

// The usage line of each subcommand is its synopsis, as the README and the man
// page show it. The help starts with it, and the description follows.
class Formatter : public CLI::Formatter {
  public:
    // The subcommand whose help the part of the command line gives.
    void add(const CLI::App* command, const Subcommand* subcommand) {
        // The map holds bare pointers and owns nothing; they are valid as long as the parser that
        // readCommandLine builds.
        commands_[command] = subcommand;
    }
    // An app not found in the map is the program itself and gets PROGRAM_USAGE. The description is
    // added here, after the usage line, because CLI11 would otherwise put it first.
    std::string make_usage(const CLI::App* app, std::string /*name*/) const override {
        const auto at = commands_.find(app);
        std::string text = std::string("Usage: ") +
                           (at != commands_.end() ? at->second->synopsis : PROGRAM_USAGE) + "\n";
        if (!app->get_description().empty()) text += "\n" + app->get_description() + "\n";
        return text;
    }
    // Empty because make_usage has already written the description; returning it here would show
    // it twice.
    std::string make_description(const CLI::App* /*app*/) const override { return {}; }

  private:
    std::map<const CLI::App*, const Subcommand*> commands_;
};

// Decimal digits only, at most max.
// Four finite decimal numbers read as strtod reads them, so that a value printed
// with full precision selects exactly that value.
std::optional<move::Rectangle> rectangle(const std::string& text) {
    // Each round reads the part up to the next comma, and the round that finds no comma is the
    // last. A trailing comma leaves an empty part, which is refused.
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // strtod stops at the first character it cannot use, so the end must be the end of the
        // part: 12x is refused. The finite test turns away inf, nan and a number too large for a
        // double, such as 1e999.
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(value))
            return std::nullopt;
        values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is tested only after the loop, so three numbers and five are refused alike. The
    // values are taken in pairs, north before east, one pair for each corner.
    if (values.size() != 4) return std::nullopt;
    return move::orderedRectangle({values[0], values[1]}, {values[2], values[3]});
}

// For CLI11 an empty string means that the word is accepted, and other text is the error message.
// Passing here is what allows readCommandLine to dereference the result of objectChoice later.
const CLI::Validator OBJECT_VALIDATOR(
    [](const std::string& text) -> std::string {
        return move::objectChoice(text) ? ""
                                        : "give the kind (1 to 9) and the object's number in its "
                                          "kind, as 9:2";
    },
    "K:N", "object");

// Runs the same rectangle() that later produces the value, so what passes here cannot fail there.
const CLI::Validator RECT_VALIDATOR(
    [](const std::string& text) -> std::string {
        return rectangle(text) ? ""
                               : "give four numbers, north and east of two corners: "
                                 "N1,E1,N2,E2";
    },
    "N1,E1,N2,E2", "rectangle");

// The problem text of readCorrection is empty for a good number, which is just what CLI11 takes as
// acceptance.
const CLI::Validator CORRECTION_VALIDATOR(
    [](const std::string& text) -> std::string { return scenery::readCorrection(text).problem; },
    "N", "correction");

// The name arrives as UTF-8 and is used in the PC character set; a character without a counterpart
// is reported as a usage error before any file name is made from it.
const CLI::Validator NAME_VALIDATOR(
    [](const std::string& text) -> std::string {
        return platform::utf8ToPc(text) ? "" : "NAME holds a character the PC character set lacks";
    },
    "NAME", "name");

// NAME is required for every subcommand, as readCommandLine adds it to each row.
void addName(CLI::App& command, OptionTarget& b) {
    command.add_option("NAME", b.name, "the base name of the scenery file (abc for ABC.SC1)")
        ->required()
        ->check(NAME_VALIDATOR);
}

// The corrections and the selection of a move.
void moveOptions(CLI::App& command, OptionTarget& b) {
    // Neither correction is marked as required, because plot shares these options and also works
    // without a move. Whether both are present is left to checkMove.
    command
        .add_option("--north", b.north,
                    "the north correction in grid units, read as the move dialog reads it "
                    "(12.5, -3)")
        ->check(CORRECTION_VALIDATOR);
    command.add_option("--east", b.east, "the east correction in grid units")
        ->check(CORRECTION_VALIDATOR);
    // Options that fill a vector take all the words that follow unless extra arguments are turned
    // off. Without that, --object 9:2 abc would try to read abc as an object instead of as NAME.
    // The same holds for --kind and --rect below.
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
    // Turning the override off refuses forms such as --all=false, so the flag can only be set.
    command.add_flag("--all", b.arguments.selection.all, "every object")->disable_flag_override();
}

// Here --kind fills a single number that narrows the listing, unlike the repeatable --kind of a
// move.
void listOptions(CLI::App& command, OptionTarget& b) {
    command.add_option("--kind", b.listKind, "only the objects of kind K (1 to 9)")
        ->check(CLI::Range(1, scenery::KIND_COUNT));
    command.add_option("--format", b.arguments.format, "text (the screen listing), csv or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
}

void moveCommandOptions(CLI::App& command, OptionTarget& b) {
    moveOptions(command, b);
    command
        .add_flag("--dry-run", b.arguments.dryRun,
                  "show each selected object's old and new north and east; write "
                  "nothing")
        ->disable_flag_override();
}

// The options of a move are offered as they are, but checkPlot decides whether they have to be
// complete.
void plotOptions(CLI::App& command, OptionTarget& b) {
    moveOptions(command, b);
    command.add_option("--out", b.arguments.out,
                       "the picture's file (default NAME.SVG; - for "
                       "standard output)");
}

// The corrections the map starts with; the tags are set on the map.
void mapOptions(CLI::App& command, OptionTarget& b) {
    // map has no check in its row, so one correction may be given without the other; each is still
    // validated by itself.
    command
        .add_option("--north", b.north, "the north correction the map starts with, in grid units")
        ->check(CORRECTION_VALIDATOR);
    command.add_option("--east", b.east, "the east correction the map starts with, in grid units")
        ->check(CORRECTION_VALIDATOR);
}

// Whether the file exists is not tested at this point; runDiff finds out when it opens it.
void diffOptions(CLI::App& command, OptionTarget& b) {
    command.add_option("--against", b.arguments.against,
                       "the file compared with NAME.SC1 instead of the backup NAME.BAK");
    command
        .add_option("--format", b.arguments.format, "text, csv (a row per moved object) or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
}

// A move needs both corrections and a selection.
void checkMove(const Arguments& a) {
    // The corrections and the selection must already be converted when this runs. The exception is
    // caught in readCommandLine, which adds the subcommand's name and usage.
    if (!a.north || !a.east) throw UsageError{"a move needs both --north and --east"};
    if (a.selection.empty())
        throw UsageError{"a move needs a selection: --object, --kind, --rect or --all"};
}

void checkPlot(const Arguments& a) {
    // A plot without a move is valid, so the rules of a move apply only when moveGiven() says that
    // there is one.
    if (a.moveGiven()) checkMove(a);
    // An option left out and an option given as "" are different cases: the first selects the
    // default, the second is an error.
    if (a.out && a.out->empty()) throw UsageError{"--out needs a file name"};
}

void checkDiff(const Arguments& a) {
    if (a.against && a.against->empty()) throw UsageError{"--against needs a file name"};
}

// Gives runReport the signature that the table requires; the output stream has no use here.
int runReportCommand(session::Session& session, const Arguments& a, std::ostream& /*out*/) {
    return runReport(session, a);
}

// The subcommands, in the order of the program's --help.
constexpr Subcommand SUBCOMMANDS[] = {
    {"report", "scenshift report NAME",
     "the backup NAME.BAK and the report of all objects in NAME.REP", "scenshift report abc",
     nullptr, nullptr, nullptr, runReportCommand, nullptr, nullptr, 1},
    {"list", "scenshift list NAME [--kind K] [--format text|csv|json]",
     "the object table on standard output; reads the file only",
     "scenshift list abc --format csv --kind 9", nullptr, listOptions, nullptr, runList, nullptr,
     nullptr, 1},
    {"move", "scenshift move NAME --north N --east E SELECTION... [--dry-run]",
     "shifts the selected objects in place, logged in NAME.REP",
     "scenshift move abc --north 12.5 --east -3 --kind 9 --object 1:2", nullptr, moveCommandOptions,
     checkMove, runMove, nullptr, nullptr, 1},
    {"plot", "scenshift plot NAME [--out FILE.svg] [--north N --east E SELECTION...]",
     "an SVG picture of the objects, and of a move not made",
     "scenshift plot abc --north 12.5 --east -3 --rect 17000,18000,17100,18100", nullptr,
     plotOptions, checkPlot, runPlot, nullptr, nullptr, 1},
    {"map", "scenshift map NAME [--north N --east E]",
     "an interactive map: tag objects, try out and write a move",
     "scenshift map abc --north 12.5 --east -3", nullptr, mapOptions, nullptr, nullptr,
     map::mapScreen, runMap, 1},
    // diff ends as diff(1) and cmp(1) do, unlike the other subcommands: for it, 1
    // would say that the files differ.
    {"diff", "scenshift diff NAME [--against FILE] [--format text|csv|json]",
     "what changed from NAME.BAK to NAME.SC1, object by object", "scenshift diff abc --format json",
     DIFF_EXIT_STATUS, diffOptions, checkDiff, runDiff, nullptr, nullptr, DIFF_TROUBLE_STATUS},
};

// The end of a run that only shows a text (--help, --version): 0 once the text is
// out, 1 with the usual message when it could not be written.
CommandLine shownText(std::ostream& out, std::ostream& err) {
    CommandLine result;
    result.run = CommandLine::Run::done;
    // A buffered write may fail only when it is flushed, so the stream is tested after the flush
    // and not before.
    out.flush();
    if (!out) {
        err << CANNOT_WRITE_OUTPUT << '\n';
        result.status = 1;
    }
    return result;
}

// The examples are collected from the table, so a new row appears in the help without a change
// here.
std::string programFooter() {
    std::string text = "Examples:\n";
    for (const Subcommand& c : SUBCOMMANDS) text += std::string("  example: ") + c.example + "\n";
    return text + "\n" + EXIT_STATUS;
}

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const Subcommand> subcommands() {
    return SUBCOMMANDS;
}

// The comparison is exact, capitals included; an unknown name gives null. The pointer leads into
// the static table and must not be freed.
const Subcommand* subcommandNamed(std::string_view name) {
    for (const Subcommand& c : SUBCOMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

std::string subcommandNames() {
    std::string names;
    const std::size_t count = std::size(SUBCOMMANDS);
    // The separator is chosen by position: none before the first name, " or " before the last and
    // a comma elsewhere, which gives "report, list, move, plot, map or diff".
    for (std::size_t i = 0; i < count; ++i)
        names += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + SUBCOMMANDS[i].name;
    return names;
}

// Null stands for the program itself, for errors made before a subcommand was recognised.
std::string usageText(const Subcommand* command) {
    if (!command)
        return std::string("Usage: ") + PROGRAM_USAGE + "\nRun 'scenshift --help' for more.\n";
    return std::string("Usage: ") + command->synopsis + "\nRun 'scenshift " + command->name +
           " --help' for the options.\n";
}

// The first argument must be the program's own name, as in argv; it is skipped. There are three
// ways out: run untouched for the interactive program, subcommand with filled arguments, or done
// with a status once a text or an error has been written.
CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    CommandLine result;
    Arguments& a = result.arguments;
    OptionTarget b{a};

    CLI::App app{PROGRAM_DESCRIPTION, "scenshift"};
    // Set before the subcommands are added: each takes the formatter it finds.
    const auto formatter = std::make_shared<Formatter>();
    app.formatter(formatter);
    app.get_formatter()->column_width(24);
    app.set_version_flag("--version", "scenshift " + std::string(scenshift::VERSION),
                         "show the version and exit");
    app.set_help_flag("--help", "show this text and exit");
    // None or one: no subcommand means the interactive program, and two in one command line are an
    // error.
    app.require_subcommand(0, 1);
    app.footer(programFooter());

    // The parser owns the subcommands, so these pointers hold until this function returns.
    std::vector<std::pair<const CLI::App*, const Subcommand*>> commands;
    for (const Subcommand& c : SUBCOMMANDS) {
        CLI::App* command = app.add_subcommand(c.name, c.summary);
        command->set_help_flag("--help", "show this text and exit");
        command->footer(std::string("Example: ") + c.example +
                        (c.exitStatus ? std::string("\n\n") + c.exitStatus : std::string()));
        // All subcommands write into the same target. That causes no clash because at most one of
        // them is parsed.
        addName(*command, b);
        if (c.options) c.options(*command, b);
        commands.emplace_back(command, &c);
        formatter->add(command, &c);
    }
    // The subcommand the words name, once they are parsed (as far as they go).
    const auto named = [&]() -> std::pair<const CLI::App*, const Subcommand*> {
        for (const auto& [command, c] : commands)
            if (command->parsed()) return {command, c};
        // With no subcommand the program's app is returned, so a plain --help prints the general
        // help.
        return {&app, nullptr};
    };

    // CLI11 takes its words in reverse order, and the last step back is left out to drop the
    // program's name: scenshift list abc becomes abc, list.
    std::vector<std::string> words(arguments.rbegin(), arguments.rend() - 1);
    try {
        app.parse(words);
        // Set before the check runs, because the handler of UsageError reads the name through this
        // pointer.
        a.command = named().second;
        if (!a.command) return result;  // the interactive program
        // The problem part is ignored, since the validator has already refused any word that has
        // one. An option not given leaves its correction unset, which checkMove relies on.
        if (b.north) a.north = scenery::readCorrection(*b.north).value;
        if (b.east) a.east = scenery::readCorrection(*b.east).value;
        a.name = *platform::utf8ToPc(b.name);
        a.listKind = b.listKind;
        for (const std::string& text : b.objects)
            a.selection.objects.push_back(*move::objectChoice(text));
        a.selection.kinds = b.kinds;
        for (const std::string& text : b.rectangles)
            a.selection.rectangles.push_back(*rectangle(text));
        // The check comes last, when all the converted values are in place; run before the loops,
        // it would find no objects or rectangles in the selection.
        if (a.command->check) a.command->check(a);
        result.run = CommandLine::Run::subcommand;
        return result;
    } catch (const CLI::CallForHelp&) {
        // Help and version requests are derived from ParseError in CLI11, so their handlers must
        // stand before that one or they would be reported as usage errors.
        out << named().first->help();
        return shownText(out, err);
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return shownText(out, err);
    } catch (const CLI::ParseError& e) {
        // The parser threw before a.command was set, so the subcommand is looked up again and may
        // be null, in which case the program's usage is shown.
        const Subcommand* command = named().second;
        err << "scenshift" << (command ? std::string(" ") + command->name : "") << ": " << e.what()
            << '\n'
            << usageText(command);
    } catch (const UsageError& e) {
        err << "scenshift " << a.command->name << ": " << e.message << '\n' << usageText(a.command);
    }
    // Reached only from the two error handlers above; the other paths have already returned.
    result.run = CommandLine::Run::done;
    result.status = USAGE_STATUS;
    return result;
}

}  // namespace cli
