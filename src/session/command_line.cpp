#include "session/command_line.h"

#include <cstdlib>
#include <map>

#include "console/charset.h"
#include "scenery/layout.h"
#include "session/usage_error.h"

namespace session {

namespace {

constexpr const char* SELECTION_HELP =
    "  --north N, --east E  the corrections in grid units, read as the move dialog\n"
    "                       reads them (12.5, -3)\n"
    "  --object K:N         object N of kind K (repeatable)\n"
    "  --kind K             every object of kind K (1 nav.aid, 2 polygon, 3 river,\n"
    "                       4 road, 5 line, 6 runway, 7 mountain, 8 gate, 9 building)\n"
    "  --rect N1,E1,N2,E2   every object whose north and east lie in the rectangle\n"
    "                       of grid units with these corners, bounds included\n"
    "  --all                every object\n";

}  // namespace

std::string usageOf(const std::string& command) {
    if (command == "report")
        return "Usage: scenshift report NAME\n"
               "Makes the backup NAME.BAK and writes the report of all objects to NAME.REP.\n";
    if (command == "list")
        return "Usage: scenshift list NAME [--kind K] [--format text|csv|json]\n"
               "Prints the object table of NAME.SC1; reads the file only.\n";
    if (command == "move")
        return std::string(
                   "Usage: scenshift move NAME --north N --east E SELECTION... [--dry-run]\n"
                   "Shifts the selected objects of NAME.SC1 by the corrections, in place;\n"
                   "the backup NAME.BAK and the move log in NAME.REP as the menu makes them.\n") +
               SELECTION_HELP +
               "  --dry-run            show each selected object's old and new north and\n"
               "                       east; write nothing\n";
    return std::string(
               "Usage: scenshift plot NAME [--out FILE.svg] [--north N --east E SELECTION...]\n"
               "Draws the objects of NAME.SC1 as an SVG picture (default NAME.SVG); with\n"
               "a selection the move is drawn, and nothing is moved.\n") +
           SELECTION_HELP;
}


namespace {

// Decimal digits only, at most max.
std::optional<long> wholeNumber(std::string_view text, long max) {
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

int kindArgument(const std::string& option, const std::string& text) {
    std::optional<long> kind = wholeNumber(text, scenery::KIND_COUNT);
    if (!kind || *kind < 1)
        throw UsageError{option + " " + text + ": the kind is a number from 1 to 9"};
    return static_cast<int>(*kind);
}

ObjectChoice objectArgument(const std::string& text) {
    const std::size_t colon = text.find(':');
    std::optional<long> kind, number;
    if (colon != std::string::npos) {
        kind = wholeNumber(std::string_view(text).substr(0, colon), scenery::KIND_COUNT);
        number = wholeNumber(std::string_view(text).substr(colon + 1), scenery::MAX_ITEMS);
    }
    if (!kind || *kind < 1 || !number || *number < 1)
        throw UsageError{"--object " + text +
                         ": give the kind (1 to 9) and the object's number in its kind, as 9:2"};
    return {static_cast<int>(*kind), static_cast<int>(*number), text};
}

// Four decimal numbers read as strtod reads them, so that a value printed with
// full precision selects exactly that value.
tagging::Rectangle rectangleArgument(const std::string& text) {
    std::vector<double> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        if (part.empty() || end != part.c_str() + part.size()) {
            values.clear();
            break;
        }
        values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4)
        throw UsageError{"--rect " + text +
                         ": give four numbers, north and east of two corners: N1,E1,N2,E2"};
    return tagging::orderedRectangle({values[0], values[1]}, {values[2], values[3]});
}

}  // namespace

Arguments readArguments(const std::vector<std::string>& arguments) {
    Arguments a;
    a.command = arguments.at(0);
    const bool list = a.command == "list", move = a.command == "move", plot = a.command == "plot";
    // The options of each subcommand, and whether they take a value.
    std::map<std::string, bool> options{{"--help", false}};
    if (list) options.insert({{"--kind", true}, {"--format", true}});
    if (move || plot)
        options.insert({{"--north", true},
                        {"--east", true},
                        {"--object", true},
                        {"--kind", true},
                        {"--rect", true},
                        {"--all", false}});
    if (move) options.insert({"--dry-run", false});
    if (plot) options.insert({"--out", true});

    bool optionsEnd = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
            continue;
        }
        if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
            if (a.haveName) throw UsageError{"one NAME only: '" + argument + "' is one too many"};
            std::optional<std::string> name = console::utf8ToPc(argument);
            if (!name)
                throw UsageError{"NAME '" + argument +
                                 "' holds a character the PC character set lacks"};
            a.name = *name;
            a.haveName = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        auto known = options.find(option);
        if (known == options.end()) throw UsageError{"unknown option '" + option + "'"};
        std::string value;
        if (known->second) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                throw UsageError{"option " + option + " needs a value"};
            }
        } else if (equals != std::string::npos) {
            throw UsageError{"option " + option + " takes no value"};
        }

        if (option == "--help") {
            a.help = true;
        } else if (option == "--format") {
            if (value != "text" && value != "csv" && value != "json")
                throw UsageError{"--format " + value + ": the format is text, csv or json"};
            a.format = value;
        } else if (option == "--kind") {
            const int kind = kindArgument(option, value);
            if (list)
                a.listKind = kind;
            else
                a.selection.kinds.push_back(kind);
        } else if (option == "--north") {
            a.north = value;
        } else if (option == "--east") {
            a.east = value;
        } else if (option == "--object") {
            a.selection.objects.push_back(objectArgument(value));
        } else if (option == "--rect") {
            a.selection.rectangles.push_back(rectangleArgument(value));
        } else if (option == "--all") {
            a.selection.all = true;
        } else if (option == "--dry-run") {
            a.dryRun = true;
        } else if (option == "--out") {
            if (value.empty()) throw UsageError{"--out needs a file name"};
            a.out = value;
        }
    }
    if (a.help) return a;
    if (!a.haveName) throw UsageError{"the base name NAME of the scenery file is missing"};
    if (move || (plot && a.moveGiven())) {
        if (!a.north || !a.east) throw UsageError{"a move needs both --north and --east"};
        if (a.selection.empty())
            throw UsageError{"a move needs a selection: --object, --kind, --rect or --all"};
    }
    return a;
}

bool isSubcommand(std::string_view word) {
    return word == "report" || word == "list" || word == "move" || word == "plot";
}

}  // namespace session
