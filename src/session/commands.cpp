// The subcommands report, list, move and plot. Each is the menu's own work run on
// the headless console: the session start (openSession), the report of menu
// choice 1, the table build, the tags the move dialog sets and the move of menu
// choice 3. What the menu would show on the screen goes to the headless screen;
// what a script needs goes to standard output, and the program's ends (a file that
// cannot be opened or written, the capacity message) become the exit status and a
// message on standard error.
#include "session/commands.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "console/charset.h"
#include "console/files.h"
#include "console/program_end.h"
#include "report/formatted_number.h"
#include "report/object_line.h"
#include "report/report_file.h"
#include "scenery/describe.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"
#include "session/plot.h"
#include "session/session.h"
#include "tagging/corrections.h"
#include "tagging/move_dialog.h"
#include "tagging/move_tagged.h"

namespace session {

namespace {

// A command line the subcommand cannot run: the message and the usage go to
// standard error, the exit status is 2.
struct UsageError {
    // Thrown while the arguments are read and again by tagSelection, once the table shows that an
    // object number is too high. It does not derive from std::exception, so runSubcommand catches
    // it by its own type.
    std::string message;
};

// Kept apart from status 1, which runSubcommand uses for internal errors, so that a script can
// tell a wrong command line from such a failure.
constexpr int USAGE_STATUS = 2;
constexpr const char* COORDINATE_FORMAT = "#####.####";  // a north or east field of the object line
constexpr const char* CORRECTION_FORMAT = "######.####";  // a correction field of the move dialog

// Shared by the usage texts of move and plot, since both take the same selection options. The
// numbers listed here must agree with the kind numbers of the object table, because --kind and
// --object use them directly as indexes.
constexpr const char* SELECTION_HELP =
    "  --north N, --east E  the corrections in grid units, read as the move dialog\n"
    "                       reads them (12.5, -3)\n"
    "  --object K:N         object N of kind K (repeatable)\n"
    "  --kind K             every object of kind K (1 nav.aid, 2 polygon, 3 river,\n"
    "                       4 road, 5 line, 6 runway, 7 mountain, 8 gate, 9 building)\n"
    "  --rect N1,E1,N2,E2   every object whose north and east lie in the rectangle\n"
    "                       of grid units with these corners, bounds included\n"
    "  --all                every object\n";

// There is no test for plot: whatever is not one of the three names before it gets the plot text.
// A new subcommand therefore needs its own branch above that return.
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

// objectArgument guarantees a kind from 1 to KIND_COUNT and a number from 1 to MAX_ITEMS. Whether
// the file really has that many objects of the kind is checked later, in tagSelection.
struct ObjectChoice {
    int kind = 0;
    int number = 0;
    std::string text;  // as given, for messages
};

// The parts add up: an object is selected when at least one of them names it. Naming it twice does
// no harm, because tagging sets the same flag again.
struct Selection {
    std::vector<ObjectChoice> objects;
    std::vector<int> kinds;
    std::vector<tagging::Rectangle> rectangles;
    bool all = false;

    bool empty() const { return objects.empty() && kinds.empty() && rectangles.empty() && !all; }
};

struct Arguments {
    std::string command;
    std::string name;  // PC text, as typed at the start-up prompt
    // Tells a missing name from an empty one: an empty argument counts as a name and sets this
    // flag.
    bool haveName = false;
    bool help = false;
    int listKind = 0;  // 0: all kinds
    std::string format = "text";
    // The corrections stay as typed until setCorrections parses them, and their presence alone
    // tells whether they were given.
    std::optional<std::string> north;
    std::optional<std::string> east;
    Selection selection;
    bool dryRun = false;
    std::optional<std::string> out;

    // One correction or one selection option is enough to make a plot a move plot; readArguments
    // then insists on the rest.
    bool moveGiven() const { return north || east || !selection.empty(); }
};

// ---- Reading the command line ----

// A command-line argument (UTF-8) as PC character-set text, the way the console
// turns typed characters into PC bytes; nothing when it holds a character the PC
// set lacks or is not UTF-8.
std::optional<std::string> pcText(std::string_view utf8) {
    // Works through one UTF-8 sequence per round and gives up on the whole text at the first
    // character it cannot convert, so no partly converted name gets out.
    std::string pc;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            pc += static_cast<char>(lead);
            ++i;
            continue;
        }
        const int length = lead >= 0xF0 && lead < 0xF8 ? 4
                           : lead >= 0xE0              ? 3
                           : lead >= 0xC0              ? 2
                                                       : 0;
        // A length of 0 means a continuation byte (0x80 to 0xBF) where a lead byte belongs. The
        // second test stops a sequence cut off by the end of the text before the loop below would
        // read past it.
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) return std::nullopt;
        // The mask keeps the payload bits of the lead byte. For the bytes C3 A9 the length is 2,
        // the mask 0x1F and c starts as 3; the next byte adds 0x29, giving (3 << 6) | 0x29 = 0xE9.
        char32_t c = lead & (0x7F >> length);
        for (int j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(j)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        const int byte = console::unicodeToPc(c);
        if (byte < 0) return std::nullopt;
        pc += static_cast<char>(byte);
        i += static_cast<std::size_t>(length);
    }
    return pc;
}

// Decimal digits only, at most max.
std::optional<long> wholeNumber(std::string_view text, long max) {
    // Empty text must be refused here, since the loop would not run and the result would be 0.
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after every digit also keeps the sum from overflowing on long input. With max 9,
        // "12" gives 1, then 12, and stops. Leading zeros are accepted, so "007" is 7.
        if (value > max) return std::nullopt;
    }
    return value;
}

int kindArgument(const std::string& option, const std::string& text) {
    std::optional<long> kind = wholeNumber(text, scenery::KIND_COUNT);
    // wholeNumber has already enforced the upper bound, which leaves 0 to be refused here.
    if (!kind || *kind < 1)
        throw UsageError{option + " " + text + ": the kind is a number from 1 to 9"};
    return static_cast<int>(*kind);
}

ObjectChoice objectArgument(const std::string& text) {
    const std::size_t colon = text.find(':');
    std::optional<long> kind, number;
    // Without a colon both numbers stay unset and the test below reports the error. "9:2" splits
    // into 9 and 2; in "9:2:3" the second part is "2:3", whose colon is not a digit, so it is
    // refused too.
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
    // Each round cuts out the part up to the next comma, or up to the end of the text for the last
    // one. "10,20,30,40" gives four values and the corners (10, 20) and (30, 40), which
    // orderedRectangle receives in the order typed.
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it cannot use, so end must reach the end of the part
        // or there is trailing text. An empty part, as after a trailing comma, is refused as well.
        // Clearing the values makes the count test below fail and report the error.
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

// Reads the arguments after the subcommand's name from left to right and checks what can be
// checked without the scenery file. A repeated --north, --east, --format or --out replaces the
// earlier value, as does --kind of list, while the selection options of move and plot accumulate.
Arguments readArguments(const std::vector<std::string>& arguments) {
    Arguments a;
    a.command = arguments.at(0);
    const bool list = a.command == "list", move = a.command == "move", plot = a.command == "plot";
    // The options of each subcommand, and whether they take a value.
    std::map<std::string, bool> options{{"--help", false}};
    // An option left out of the map is reported as unknown for that subcommand, so the chain of
    // branches below needs no check of its own that the option belongs there.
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
        // A lone "-" counts as a name, and so does everything after "--", which is how a name that
        // begins with a dash can be given.
        if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
            if (a.haveName) throw UsageError{"one NAME only: '" + argument + "' is one too many"};
            std::optional<std::string> name = pcText(argument);
            if (!name)
                throw UsageError{"NAME '" + argument +
                                 "' holds a character the PC character set lacks"};
            a.name = *name;
            a.haveName = true;
            continue;
        }
        // Only the first equals sign separates, so a value may contain more of them. Without one,
        // equals is npos and substr returns the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        auto known = options.find(option);
        if (known == options.end()) throw UsageError{"unknown option '" + option + "'"};
        std::string value;
        if (known->second) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, so "--north -3" reads -3 as
                // the value and not as an option. Advancing i keeps the loop from seeing it again.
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
            // The same option has two meanings: for list it narrows the output to one kind, for
            // move and plot it adds a kind to the selection.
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
            // Catches "--out=" as well as an empty argument after --out.
            if (value.empty()) throw UsageError{"--out needs a file name"};
            a.out = value;
        }
    }
    // Help wins over a missing name or an incomplete move, but the loop has run to its end by now,
    // so an unknown option or a bad value is still an error beside --help.
    if (a.help) return a;
    if (!a.haveName) throw UsageError{"the base name NAME of the scenery file is missing"};
    // For plot the requirement applies as soon as one part of a move is given; a plain plot passes
    // with none of them. setCorrections relies on this check when it dereferences both
    // corrections.
    if (move || (plot && a.moveGiven())) {
        if (!a.north || !a.east) throw UsageError{"a move needs both --north and --east"};
        if (a.selection.empty())
            throw UsageError{"a move needs a selection: --object, --kind, --rect or --all"};
    }
    return a;
}

// ---- The files and the table ----

void closeFiles() {
    // Both files are globals shared by all subcommands. This runs before a file is opened, at the
    // end of each run and once more in runSubcommand, so it has to tolerate files that are already
    // closed.
    scenery::sceneryFile.close();
    report::ReportFile.close();
}

// The scenery file of the name, as the start-up prompt would form it, opened for
// reading only, its header read and the object table built. A missing file is an
// error here (the menu would create it empty).
void openForReading(const std::string& typedName) {
    // An earlier run in the same process may have left the globals open.
    closeFiles();
    // The base name comes first: sessionFileName gets nothing but the extension, and runPlot later
    // builds its title and default output name from baseName.
    baseName = toCapitals(typedName);
    std::string error;
    if (!scenery::sceneryFile.openReadOnly(sessionFileName(".SC1"), error))
        console::fatalError(error);
    // The table is built from the open file after its header is read; from here on the subcommands
    // work with the global objectTable.
    readHeader();
    scenery::buildObjectTable();
}

// The words of the refused write of the interactive program.
std::string readOnlyMessage(const std::string& name) {
    return "Cannot write to " + name + ": " + std::strerror(EACCES) +
           " (the file could only be opened for reading); nothing was moved";
}

// The move is not started on a file that can only be read: nothing is written then.
void requireWritable(const std::string& name) {
    // A separate file object tests the access, so the session's own sceneryFile stays as it is. An
    // open that succeeds is not enough, because it may have fallen back to reading only; hence the
    // question to readOnly.
    console::BinaryFile probe;
    std::string error;
    if (!probe.open(name, error)) console::fatalError(error);
    const bool readOnly = probe.readOnly();
    probe.close();
    if (readOnly) console::fatalError(readOnlyMessage(name));
}

// Tags the selected objects, as the tag browser and the rectangle tagging would.
void tagSelection(const Selection& selection) {
    scenery::ObjectTable& table = scenery::objectTable;
    // Old tags are cleared first, so the result depends on this selection alone. The entries run
    // from 1 to objectCount.
    for (int i = 1; i <= table.objectCount; ++i) table.objects[i].tagged = 0;
    for (const ObjectChoice& choice : selection.objects) {
        const int count = table.kindCount[static_cast<std::size_t>(choice.kind)];
        // This can be tested only now that the table is built. It ends as a usage error with
        // status 2, and runMove reaches it before anything is written.
        if (choice.number > count)
            throw UsageError{
                "--object " + choice.text + ": kind " + std::to_string(choice.kind) + " (" +
                std::string(scenery::kindName[static_cast<std::size_t>(choice.kind)]) + ") has " +
                (count == 0   ? std::string("no objects")
                 : count == 1 ? std::string("1 object")
                              : std::to_string(count) + " objects") +
                " in this file"};
        // Object numbers count from 1 within their kind: with a first index of 41, object 3 is
        // entry 43.
        table.objects[scenery::firstIndex(choice.kind) + choice.number - 1].tagged = 1;
    }
    for (int kind : selection.kinds) {
        const int first = scenery::firstIndex(kind);
        for (int n = 0; n < table.kindCount[static_cast<std::size_t>(kind)]; ++n)
            table.objects[first + n].tagged = 1;
    }
    for (const tagging::Rectangle& rectangle : selection.rectangles)
        tagging::tagInRectangle(rectangle);
    if (selection.all)
        for (int i = 1; i <= table.objectCount; ++i) table.objects[i].tagged = 1;
}

void setCorrections(const Arguments& a) {
    // Both optionals must hold a value; readArguments has made sure of that for every move. The
    // results go into globals that the move and the subtitle of the plot read.
    tagging::northCorrection = scenery::parseCoordinate(*a.north);
    tagging::eastCorrection = scenery::parseCoordinate(*a.east);
}

// The move of the tagged objects made on a copy of the scenery file in memory, and
// the table built again from it, so that the table shows where the move would put
// every object. Nothing reaches a file.
void moveInMemory() {
    // With the report file closed first, the trial move has no open report to add its log to.
    report::ReportFile.close();
    std::string error;
    // The global sceneryFile itself becomes the memory copy, so moveTaggedObjects and
    // buildObjectTable run unchanged on it. It stays a copy until the file is closed.
    if (!scenery::sceneryFile.openMemoryCopy(scenery::sceneryFile, error))
        console::fatalError(error);
    tagging::moveTaggedObjects();
    // This overwrites the table that held the old coordinates and the tags, so callers must
    // collect what they need from it before they call moveInMemory.
    scenery::buildObjectTable();
}

// Kinds whose move is not implemented: their records are never changed.
bool moveRefused(int kind) {
    // The dry run reports these kinds as not implemented, and the plot leaves them unmoved even
    // when they are tagged.
    return kind == scenery::MOUNTAIN || kind == scenery::GATE;
}

// A tagged object before a trial move.
struct Planned {
    // Index, kind and position together let afterMove find the record again. The line and
    // coordinates are copies, because the table they come from is built anew by the trial move.
    int index = 0;
    int kind = 0;
    std::string line;  // the object line
    double north = 0;
    double east = 0;
    std::int32_t position = 0;
};

// The same record in the table built after a trial move, or nothing when the move
// rewrote bytes that the record chain runs through (records that overlap), so
// that the table no longer holds it at that place.
const scenery::ObjectEntry* afterMove(int index, int kind, std::int32_t position) {
    const scenery::ObjectTable& table = scenery::objectTable;
    // The new table may be shorter than the old one, so the index is checked before the entry is
    // read. The pointer returned points into the global table and holds good until the next build.
    if (index > table.objectCount) return nullptr;
    const scenery::ObjectEntry& entry = table.objects[index];
    return entry.kind == kind && entry.position == position ? &entry : nullptr;
}

std::vector<Planned> taggedObjects() {
    std::vector<Planned> planned;
    const scenery::ObjectTable& table = scenery::objectTable;
    // Going by kind, then by number, gives the dry run the order of the listing and supplies the
    // number that objectLine prints.
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        const int first = scenery::firstIndex(kind);
        for (int n = 1; n <= table.kindCount[static_cast<std::size_t>(kind)]; ++n) {
            const scenery::ObjectEntry& object = table.objects[first + n - 1];
            if (object.tagged == 1)
                planned.push_back({first + n - 1, kind, report::objectLine(first + n - 1, n),
                                   object.north, object.east, object.position});
        }
    }
    return planned;
}

// The whole content of a file from offset on.
std::string readFrom(const std::string& name, std::int64_t offset) {
    console::BinaryFile file;
    std::string error;
    if (!file.openReadOnly(name, error)) console::fatalError(error);
    std::string text;
    // The size is taken once at the start. From offset 1000 of a file of 10000 bytes the chunks
    // are 4096, 4096 and 808 bytes; an offset at or beyond the end gives an empty text.
    for (std::int64_t at = offset, size = file.size(); at < size;) {
        std::uint8_t buffer[4096];
        const int count = static_cast<int>(std::min<std::int64_t>(sizeof buffer, size - at));
        file.read(at, buffer, count);
        text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
        at += count;
    }
    return text;
}

std::int64_t fileSize(const std::string& name) {
    console::BinaryFile file;
    std::string error;
    if (!file.openReadOnly(name, error)) console::fatalError(error);
    return file.size();
}

// ---- Output ----

std::string utf8(std::string_view pc) {
    return console::pcToUtf8(pc);
}

std::string trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of blanks alone has to leave here; past this point a non-blank character exists, so
    // find_last_not_of cannot return npos. Only spaces are removed, not tabs or line ends.
    if (first == std::string::npos) return {};
    text.erase(0, first);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string coordinateText(double value) {
    return report::formatNumbers(COORDINATE_FORMAT, {value});
}

// A double with every digit needed to read it back exactly.
std::string fullDouble(double value) {
    char text[40];
    // Seventeen significant digits identify every IEEE double, so 0.1 is written as
    // 0.10000000000000001. A value copied from the list into --rect is read back by strtod as the
    // same number.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct Field {
    const char* key;
    std::string value;
    // When false, the value is written to JSON bare, so it must already be a valid JSON number.
    // CSV output does not look at this flag.
    bool text;  // a string in JSON
};

// The order of the fields is the order of the CSV columns and JSON members, and the keys are their
// names. Each coordinate appears twice: as the rounded text of the listing and with full precision
// for calculation.
std::vector<Field> objectRecord(int index, int number) {
    const scenery::ObjectEntry& o = scenery::objectTable.objects[index];
    std::string description = scenery::describeObject(o.kind, o.code, o.subcode);
    // A description that begins with five blanks loses exactly those five; further blanks stay.
    if (description.starts_with("     ")) description.erase(0, 5);
    return {
        {"kind", std::to_string(o.kind), false},
        {"kind_name", std::string(scenery::kindName[static_cast<std::size_t>(o.kind)]), true},
        {"number", std::to_string(number), false},
        {"north_text", trimmed(coordinateText(o.north)), true},
        {"east_text", trimmed(coordinateText(o.east)), true},
        {"north", fullDouble(o.north), false},
        {"east", fullDouble(o.east), false},
        {"range", std::to_string(o.range), false},
        {"code", std::to_string(o.code), false},
        {"subcode", std::to_string(o.subcode), false},
        {"description", utf8(description), true},
        {"position", std::to_string(o.position), false},
        {"position_hex", scenery::hexPosition(o.position), true},
    };
}

std::string csvField(const std::string& value) {
    // Quotes are added when the value holds a separator, a quote or a line end, or begins or ends
    // with a space. Inner quotes are doubled, so a"b becomes "a""b".
    if (value.find_first_of(",\"\r\n") == std::string::npos && value == trimmed(value))
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string jsonString(const std::string& value) {
    std::string quoted = "\"";
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// ---- The subcommands ----

int runReport(const Arguments& a) {
    // Opening for reading first turns a missing file into an error before openSession, which works
    // as the menu does and would create it.
    openForReading(a.name);
    openSession(a.name);
    reportToFile();
    closeFiles();
    return 0;
}

int runList(const Arguments& a, std::ostream& out) {
    openForReading(a.name);
    const scenery::ObjectTable& table = scenery::objectTable;
    const int firstKind = a.listKind ? a.listKind : 1;
    const int lastKind = a.listKind ? a.listKind : scenery::KIND_COUNT;
    // Stays true until a CSV or JSON record is written. It decides on the CSV header, the JSON
    // separators and how the output ends; text output never changes it.
    bool firstRecord = true;
    if (a.format == "json") out << "[";
    for (int kind = firstKind; kind <= lastKind; ++kind) {
        const int first = scenery::firstIndex(kind);
        const int count = table.kindCount[static_cast<std::size_t>(kind)];
        if (a.format == "text") {
            out << utf8(report::kindTitleText(kind)) << '\n' << report::LIST_HEADER << '\n';
            for (int n = 1; n <= count; ++n)
                out << utf8(report::objectLine(first + n - 1, n)) << '\n';
            // Text is complete for this kind here, so the record loop below sees just CSV and
            // JSON.
            continue;
        }
        for (int n = 1; n <= count; ++n) {
            const std::vector<Field> record = objectRecord(first + n - 1, n);
            if (a.format == "csv") {
                if (firstRecord) {
                    for (std::size_t f = 0; f < record.size(); ++f)
                        out << (f ? "," : "") << record[f].key;
                    out << '\n';
                }
                for (std::size_t f = 0; f < record.size(); ++f)
                    out << (f ? "," : "") << csvField(record[f].value);
                out << '\n';
            } else {
                out << (firstRecord ? "\n  {" : ",\n  {");
                for (std::size_t f = 0; f < record.size(); ++f) {
                    out << (f ? ", " : "") << jsonString(record[f].key) << ": "
                        << (record[f].text ? jsonString(record[f].value) : record[f].value);
                }
                out << "}";
            }
            firstRecord = false;
        }
    }
    // With no record this gives [] and with records the closing bracket stands on its own line.
    if (a.format == "json") out << (firstRecord ? "]\n" : "\n]\n");
    // A table without objects still gets its header line.
    if (a.format == "csv" && firstRecord) {
        // Entry 0 lies outside the numbered objects; only the keys of its record are used, which
        // are the same for every entry.
        const std::vector<Field> record = objectRecord(0, 0);
        for (std::size_t f = 0; f < record.size(); ++f) out << (f ? "," : "") << record[f].key;
        out << '\n';
    }
    closeFiles();
    return 0;
}

int runDryRun(std::ostream& out) {
    // Must come before moveInMemory, which rebuilds the table these lines and coordinates are read
    // from.
    const std::vector<Planned> planned = taggedObjects();
    moveInMemory();
    for (const Planned& p : planned) {
        out << utf8(p.line) << '\n';
        const scenery::ObjectEntry* after = afterMove(p.index, p.kind, p.position);
        // Asked before the new record is looked at, because an object of a refused kind has no new
        // place to show even when its record is still found.
        if (moveRefused(p.kind)) {
            out << "    not (yet) implemented!\n";
        } else if (!after) {
            out << "    the move changes the record chain: the file then holds other records\n";
        } else {
            out << "    north " << coordinateText(p.north) << " -> " << coordinateText(after->north)
                << "   east " << coordinateText(p.east) << " -> " << coordinateText(after->east)
                << '\n';
        }
    }
    closeFiles();
    return 0;
}

int runMove(const Arguments& a, std::ostream& out) {
    // The selection is checked on the file opened for reading, before anything is written.
    openForReading(a.name);
    // This first pass rejects object numbers the file does not have while the file is still open
    // for reading only.
    tagSelection(a.selection);
    setCorrections(a);
    if (a.dryRun) return runDryRun(out);

    // Comes before openSession, which makes the backup and opens the report, so a read-only file
    // ends the run with neither of them touched.
    requireWritable(scenery::sceneryFile.name());
    openSession(a.name);
    // openSession opens the file anew, so its access is checked on the very handle the move will
    // write through.
    if (scenery::sceneryFile.readOnly())
        console::fatalError(readOnlyMessage(scenery::sceneryFile.name()));
    // The table belongs to the newly opened session now, so the tags are set again.
    tagSelection(a.selection);
    const std::string reportName = report::ReportFile.name();
    // What is still buffered must reach the disk before the size is taken. Otherwise report text
    // from before the move would land after logStart and be printed as part of the log.
    report::ReportFile.flush();
    const std::int64_t logStart = fileSize(reportName);
    tagging::moveTaggedObjects();
    // The changed scenery is synced before the files are closed and the log is printed. The log is
    // read back after the close, when its last lines have left the buffer.
    scenery::sceneryFile.sync();
    closeFiles();

    // The move log as the report file holds it, with the system's line ends.
    std::string log = readFrom(reportName, logStart);
    std::string line;
    // Carriage returns are dropped and each line is converted to UTF-8 when its line feed arrives,
    // so "A\r\nB" prints as two lines. The check after the loop prints a last line that has no
    // line feed.
    for (char c : log) {
        if (c == '\r') continue;
        if (c == '\n') {
            out << utf8(line) << '\n';
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) out << utf8(line) << '\n';
    return 0;
}

int runPlot(const Arguments& a) {
    openForReading(a.name);
    // True means both corrections and a selection are present, as readArguments has checked.
    const bool move = a.moveGiven();
    if (move) {
        tagSelection(a.selection);
        setCorrections(a);
    }
    const scenery::ObjectTable& table = scenery::objectTable;
    PlotPicture picture;
    picture.title = utf8(baseName + ".SC1");
    picture.showMove = move;
    // Runs parallel to picture.objects: entry i of both describes the same object, so every push
    // to one needs a push to the other.
    struct Place {
        int index;
        std::int32_t position;
    };
    std::vector<Place> indexOf;  // the table index and record of each plotted object
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        picture.kindCount[static_cast<std::size_t>(kind)] =
            table.kindCount[static_cast<std::size_t>(kind)];
        // The count above is stored first, so a kind without coordinates still reaches the
        // picture's counts although none of its objects is drawn.
        if (scenery::northOffset[static_cast<std::size_t>(kind)] == 0) continue;  // no position
        const int first = scenery::firstIndex(kind);
        for (int n = 1; n <= table.kindCount[static_cast<std::size_t>(kind)]; ++n) {
            const scenery::ObjectEntry& o = table.objects[first + n - 1];
            PlotObject object;
            object.kind = kind;
            object.number = n;
            object.north = o.north;
            object.east = o.east;
            // Decided while the tags are still in the table. It may be withdrawn below if the
            // record cannot be found after the trial move.
            object.moved = move && o.tagged == 1 && !moveRefused(kind);
            object.label = utf8(trimmed(report::objectLine(first + n - 1, n)));
            picture.objects.push_back(object);
            indexOf.push_back({first + n - 1, o.position});
        }
    }
    if (move) {
        // All old coordinates and labels are in the picture by now. From here the reference named
        // table shows the moved state.
        moveInMemory();
        int movedCount = 0;
        for (std::size_t i = 0; i < picture.objects.size(); ++i) {
            PlotObject& object = picture.objects[i];
            if (!object.moved) continue;
            const scenery::ObjectEntry* after =
                afterMove(indexOf[i].index, object.kind, indexOf[i].position);
            // The object keeps its old place in the picture and is left out of the count in the
            // subtitle.
            if (!after) {
                object.moved = false;
                continue;
            }
            object.newNorth = after->north;
            object.newEast = after->east;
            ++movedCount;
        }
        // The corrections are held in units of 1/65536, so dividing gives grid units back: 819200
        // / 65536 is 12.5.
        picture.subtitle =
            std::to_string(movedCount) + (movedCount == 1 ? " object" : " objects") +
            " moved by north " +
            trimmed(
                report::formatNumbers(CORRECTION_FORMAT, {tagging::northCorrection / 65536.0})) +
            ", east " +
            trimmed(report::formatNumbers(CORRECTION_FORMAT, {tagging::eastCorrection / 65536.0})) +
            " (not written)";
    }
    // A name given with --out is used exactly as typed, while the default comes from the PC-text
    // base name and goes through systemName.
    const std::string outName = a.out ? *a.out : console::systemName(baseName + ".SVG");
    closeFiles();
    std::string error;
    if (!console::writeWholeFile(outName, plotSvg(picture), error)) console::fatalError(error);
    return 0;
}

// The last return stands for plot, which holds because runSubcommand lets no other word through
// than those isSubcommand accepts.
int run(const Arguments& a, std::ostream& out) {
    if (a.command == "report") return runReport(a);
    if (a.command == "list") return runList(a, out);
    if (a.command == "move") return runMove(a, out);
    return runPlot(a);
}

}  // namespace

// A word added here also needs its options in readArguments, its text in usageOf and its branch in
// run; without the last two it would be treated as plot.
bool isSubcommand(std::string_view word) {
    return word == "report" || word == "list" || word == "move" || word == "plot";
}

int runSubcommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // The empty test must stand first, since arguments[0] does not exist for an empty list.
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
            // Leaving here skips the closing below, which is fine because reading the arguments
            // opens no file.
            return 0;
        }
        status = run(a, out);
    } catch (const UsageError& e) {
        err << "scenshift " << command << ": " << e.message << '\n' << usageOf(command);
        status = USAGE_STATUS;
    } catch (const console::ProgramEnd& end) {
        // An end without a message prints nothing but still sets the exit status.
        if (!end.message.empty()) err << end.message << '\n';
        status = end.status;
    } catch (const std::exception& e) {
        err << "Internal error: " << e.what() << '\n';
        status = 1;
    }
    // On every way out both files are closed; a report line that cannot be written
    // out even now is the last error.
    try {
        closeFiles();
    } catch (const console::ProgramEnd& end) {
        if (!end.message.empty()) err << end.message << '\n';
        // A failed close replaces even a status of 0, so a run whose report could not be completed
        // does not count as a success.
        status = end.status;
    }
    return status;
}

int runSubcommand(int argc, char** argv) {
    std::vector<std::string> arguments;
    // argv[0] is the program's name, so the subcommand becomes arguments[0].
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    int status = runSubcommand(arguments, std::cout, std::cerr);
    // Output may sit in the buffer until now, so a full disk or closed pipe shows in the stream's
    // state only after the flush.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "Cannot write to standard output\n";
        // An earlier error status is kept, as it tells more than the failed output.
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace session
