// The subcommands report and move against the menu: the same fixture through a
// scripted interactive run and through the subcommand gives the same scenery,
// backup and report files, byte for byte; the dry run, the read-only, missing and
// over-full files, and the usage errors.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "cli/command_line.h"
#include "cli/commands_support.h"
#include "cli/subcommands.h"
#include "console/keys.h"
#include "console/screen.h"
#include "report/formatted_number.h"
#include "report/object_line.h"
#include "scenery/object_table.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using namespace cli_testing;
using session_testing::makeReadOnly;
using session_testing::Outcome;
using testing_support::readBytes;
using testing_support::readText;

namespace {

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The object n of kind k in a listing in JSON.
const Json& listed(const Json& list, int kind, int number) {
    for (const Json& record : list)
        if (record["kind"].get<double>() == kind && record["number"].get<double>() == number)
            return record;
    throw std::runtime_error("no object " + std::to_string(kind) + ":" + std::to_string(number));
}

// The rectangle argument of two corners, each the place of a listed object (with
// its north and east as the listing prints them in full).
std::string rectangleOf(const Json& list, int kind1, int n1, int kind2, int n2) {
    const auto text = [&](int kind, int n, const char* key) {
        return numberText(listed(list, kind, n)[key]);
    };
    return text(kind1, n1, "north") + "," + text(kind1, n1, "east") + "," +
           text(kind2, n2, "north") + "," + text(kind2, n2, "east");
}

class CommandsTest : public CommandTest {};

// ---- report ----

TEST_F(CommandsTest, ReportWritesWhatTheMenuWrites) {
    std::vector<std::uint8_t> bytes;
    inFolder("menu", [&] {
        bytes = writeEveryKind();
        console.typeLine("abc").type("1").typeLine("Y").typeLine("0").type("5");
        const Outcome outcome = runProgram();
        ASSERT_TRUE(outcome.ended) << screen.dump();
        ASSERT_EQ(outcome.end.status, 0);
    });
    CommandRun run;
    inFolder("command", [&] {
        writeEveryKind();
        run = runCommand({"report", "abc"});
    });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    for (const char* name : {"ABC.REP", "ABC.BAK", "ABC.SC1"})
        EXPECT_EQ(readBytes("command/" + std::string(name)), readBytes("menu/" + std::string(name)))
            << name;
    EXPECT_EQ(readBytes("command/ABC.SC1"), bytes);
    EXPECT_TRUE(readText("command/ABC.REP").find("INPUT READ: R\r\n") != std::string::npos);
}

// ---- move: each way of selecting against the same tags set in the move dialog ----

struct MoveCase {
    std::string name;
    std::string north, east;
    std::function<void(MoveDialogKeys&)> tagInDialog;
    std::function<std::vector<std::string>(const Json& list)> selection;
    bool changesScenery = true;
};

std::vector<std::vector<std::string>> allObjects(int count) {
    std::vector<std::vector<std::string>> steps{MoveDialogKeys::to(1, 1)};
    for (int i = 1; i < count; ++i) steps.push_back({});  // Enter tags and steps on
    return steps;
}

const std::vector<MoveCase> moveCases = {
    {"objects one by one", "12.5", "-3",
     [](MoveDialogKeys& d) {
         d.browse({MoveDialogKeys::to(1, 2), MoveDialogKeys::to(9, 3), MoveDialogKeys::to(6, 1)});
     },
     [](const Json&) {
         return std::vector<std::string>{"--object", "1:2", "--object", "9:3", "--object=6:1"};
     }},
    {"a whole kind", "-0.25", "1000.0001",
     [](MoveDialogKeys& d) {
         d.browse({MoveDialogKeys::to(9, 1), {}, {}});
     },
     [](const Json&) {
         return std::vector<std::string>{"--kind", "9"};
     }},
    {"mountains and a gate, which are not moved", "5", "5",
     [](MoveDialogKeys& d) {
         d.browse({MoveDialogKeys::to(7, 1), {}, MoveDialogKeys::to(8, 1)});
     },
     [](const Json&) {
         return std::vector<std::string>{"--kind", "7", "--object", "8:1"};
     },
     false},
    {"a rectangle", "0.5", "0.5",
     [](MoveDialogKeys& d) { d.rectangle(MoveDialogKeys::to(1, 1), MoveDialogKeys::to(2, 2)); },
     [](const Json& list) {
         return std::vector<std::string>{"--rect", rectangleOf(list, 1, 1, 2, 2)};
     }},
    {"a rectangle from its other two corners", "-7", "3.25",
     [](MoveDialogKeys& d) { d.rectangle(MoveDialogKeys::to(2, 2), MoveDialogKeys::to(1, 1)); },
     [](const Json& list) {
         const auto text = [&](int k, int n, const char* key) {
             return numberText(listed(list, k, n)[key]);
         };
         // north of the one corner with east of the other, and the other way round
         return std::vector<std::string>{"--rect", text(1, 1, "north") + "," + text(2, 2, "east") +
                                                       "," + text(2, 2, "north") + "," +
                                                       text(1, 1, "east")};
     }},
    {"every object", "1", "-1", [](MoveDialogKeys& d) { d.browse(allObjects(17)); },
     [](const Json&) { return std::vector<std::string>{"--all"}; }},
    {"objects, a kind and a rectangle together", "2.0625", "-12",
     [](MoveDialogKeys& d) {
         d.browse({MoveDialogKeys::to(3, 1), MoveDialogKeys::to(4, 1), {}});
         d.rectangle(MoveDialogKeys::to(9, 1), MoveDialogKeys::to(9, 3));
     },
     [](const Json& list) {
         return std::vector<std::string>{"--object", "3:1",    "--kind",
                                         "4",        "--rect", rectangleOf(list, 9, 1, 9, 3)};
     }},
};

TEST_F(CommandsTest, MoveMovesWhatTheDialogsTagsWouldMove) {
    int caseNumber = 0;
    for (const MoveCase& c : moveCases) {
        SCOPED_TRACE(c.name);
        const std::string menu = "menu" + std::to_string(caseNumber);
        const std::string command = "command" + std::to_string(caseNumber++);
        std::vector<std::uint8_t> original;
        inFolder(menu, [&] {
            original = writeEveryKind();
            console.typeLine("abc");
            MoveDialogKeys dialog(console, c.north, c.east);
            c.tagInDialog(dialog);
            dialog.quit();
            console.type("3").type("5");
            const Outcome outcome = runProgram();
            ASSERT_TRUE(outcome.ended) << screen.dump();
        });
        CommandRun list, run;
        inFolder(command, [&] {
            writeEveryKind();
            list = runCommand({"list", "abc", "--format", "json"});
            ASSERT_EQ(list.status, 0) << list.err;
            std::vector<std::string> arguments{"move", "abc", "--north", c.north, "--east", c.east};
            for (const std::string& a : c.selection(parseJson(list.out))) arguments.push_back(a);
            run = runCommand(arguments);
        });
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const char* name : {"ABC.SC1", "ABC.REP", "ABC.BAK"})
            EXPECT_EQ(readBytes(command + "/" + name), readBytes(menu + "/" + name)) << name;
        EXPECT_EQ(readBytes(command + "/ABC.SC1") != original, c.changesScenery);

        // The move log goes to standard output as well.
        const std::string report = readText(command + "/ABC.REP");
        const std::string start =
            session_testing::startLines("ABC", static_cast<long long>(original.size()));
        ASSERT_TRUE(report.starts_with(start));
        EXPECT_NE(report.size(), start.size());
        EXPECT_EQ(run.out, withoutCarriageReturns(report.substr(start.size())));
        if (!c.changesScenery) {
            EXPECT_NE(run.out.find(" not (yet) implemented!\n"), std::string::npos);
        }
    }
}

// A selection is checked against the file before anything is written: an object
// beyond its kind's count is a usage error and leaves the folder as it was.
TEST_F(CommandsTest, SelectionBeyondTheKindsCountWritesNothing) {
    writeEveryKind();
    const auto before = folderState();
    const CommandRun run =
        runCommand({"move", "abc", "--north", "1", "--east", "1", "--object", "3:2"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--object 3:2: kind 3 (river) has 1 object in this file"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Usage: scenshift move"), std::string::npos);
    EXPECT_EQ(folderState(), before);
}

// ---- the dry run ----

TEST_F(CommandsTest, DryRunShowsTheMoveAndWritesNothing) {
    const std::vector<std::string> move{"move",     "abc", "--north",  "12.5", "--east", "-3",
                                        "--object", "1:2", "--kind",   "9",    "--kind", "7",
                                        "--object", "8:1", "--object", "6:1"};
    // What the move really does, for comparison.
    CommandRun moved;
    inFolder("real", [&] {
        writeEveryKind();
        ASSERT_EQ(runCommand(move).status, 0);
        moved = runCommand({"list", "abc", "--format", "json"});
    });
    const Json after = parseJson(moved.out);

    writeEveryKind();
    // The file opens for reading only in a dry run, so it needs no write access.
    fs::permissions("ABC.SC1", fs::perms::owner_read);
    const auto before = folderState();
    std::vector<std::string> dryRun = move;
    dryRun.push_back("--dry-run");
    const CommandRun run = runCommand(dryRun);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folderState(), before);  // no backup, no report file, nothing changed

    const Json list = parseJson(runCommand({"list", "abc", "--format", "json"}).out);
    const auto line = [this](int kind, int n) {
        // The object line as the listing prints it, from the table of the file.
        const scenery::ObjectTable& table = state.scenery.table;
        return report::objectLine(table, table.firstIndex(kind) + n - 1, n);
    };
    const auto field = [](const Json& record, const char* key) {
        return report::formatNumbers("#####.####", {record[key].get<double>()});
    };
    std::string expected;
    for (auto [kind, n] : std::vector<std::pair<int, int>>{
             {1, 2}, {6, 1}, {7, 1}, {7, 2}, {8, 1}, {9, 1}, {9, 2}, {9, 3}}) {
        expected += line(kind, n) + "\n";
        if (kind == 7 || kind == 8) {
            expected += "    not (yet) implemented!\n";
        } else {
            expected += "    north " + field(listed(list, kind, n), "north") + " -> " +
                        field(listed(after, kind, n), "north") + "   east " +
                        field(listed(list, kind, n), "east") + " -> " +
                        field(listed(after, kind, n), "east") + "\n";
        }
    }
    EXPECT_EQ(run.out, expected);
    // The objects moved really move: the marker beacon by whole units only.
    EXPECT_EQ(field(listed(after, 1, 2), "north"), "17032.0000");
    EXPECT_EQ(field(listed(after, 1, 2), "east"), "18007.0000");
}

// ---- files that cannot be used ----

TEST_F(CommandsTest, MissingSceneryFileIsAnErrorAndCreatesNothing) {
    const std::vector<std::vector<std::string>> commands = {
        {"report", "abc"},
        {"list", "abc"},
        {"move", "abc", "--north", "1", "--east", "1", "--all"},
        {"move", "abc", "--north", "1", "--east", "1", "--all", "--dry-run"},
        {"plot", "abc"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        const CommandRun run = runCommand(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Cannot open ABC.SC1: No such file or directory\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

// A scenery file that may only be read: the move does not start (no backup, no
// report file, the file unchanged); the report and the listing work as in the menu.
TEST_F(CommandsTest, ReadOnlySceneryFile) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    makeReadOnly(dir.path(), "ABC.SC1");
    testing_support::Unprivileged user;
    const auto before = folderState();

    const CommandRun move = runCommand({"move", "abc", "--north", "1", "--east", "1", "--all"});
    EXPECT_EQ(move.status, 1);
    EXPECT_EQ(move.err,
              "Cannot write to ABC.SC1: Permission denied (the file could only be opened for "
              "reading); nothing was moved\n");
    EXPECT_EQ(move.out, "");
    EXPECT_EQ(folderState(), before);

    const CommandRun list = runCommand({"list", "abc"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(folderState(), before);

    const CommandRun report = runCommand({"report", "abc"});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(readBytes("ABC.BAK"), bytes);
    EXPECT_TRUE(readText("ABC.REP").find("INPUT READ: R") != std::string::npos);
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

// The report file cannot be made (the folder may not be written): an error naming it.
TEST_F(CommandsTest, ReportFileThatCannotBeMade) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    fs::create_directory("ABC.REP");  // a folder where the report file would go
    const CommandRun run = runCommand({"report", "abc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot open ABC.REP: Is a directory\n");
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

TEST_F(CommandsTest, MoreObjectsThanTheTableHolds) {
    for (int count : {1024, 1025}) {
        SCOPED_TRACE(count);
        fs::remove_all("objects");
        inFolder("objects", [&] {
            sc1::Builder builder;
            for (int i = 0; i < count; ++i) builder.add(2).at(17000 + i, 18000);
            ASSERT_TRUE(sc1::writeFile("ABC.SC1", builder.build()));
            const auto before = folderState();
            for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                     {"list", "abc", "--format", "csv"},
                     {"report", "abc"},
                     {"move", "abc", "--north", "1", "--east", "1", "--all", "--dry-run"},
                     {"plot", "abc", "--out", "x.svg"},
                     {"move", "abc", "--north", "1", "--east", "1", "--all"}}) {
                SCOPED_TRACE(command[0]);
                const CommandRun run = runCommand(command);
                if (count == 1025) {
                    EXPECT_EQ(run.status, 1);
                    EXPECT_EQ(run.err, "Implementation restriction: max 1024 items\n");
                    EXPECT_EQ(folderState(), before);  // nothing written, not even a backup
                } else {
                    EXPECT_EQ(run.status, 0) << run.err;
                    if (command[0] == "list") {
                        EXPECT_EQ(parseCsv(run.out).size(), 1025u);
                    }
                }
            }
        });
    }
}

// ---- usage errors ----

struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;  // part of the first line on standard error
};

TEST_F(CommandsTest, UsageErrors) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    const std::vector<std::string> move{"move", "abc", "--north", "1", "--east", "1"};
    const auto with = [](std::vector<std::string> a, std::initializer_list<std::string> more) {
        a.insert(a.end(), more);
        return a;
    };
    const std::vector<UsageCase> cases = {
        {with(move, {"--object", "9:0"}), "--object: give the kind"},
        {with(move, {"--object", "3:99"}),
         "--object 3:99: kind 3 (river) has 1 object in this file"},
        {with(move, {"--object", "7:3"}),
         "--object 7:3: kind 7 (mountain) has 2 objects in this file"},
        {with(move, {"--object", "0:1"}), "--object: give the kind"},
        {with(move, {"--object", "10:1"}), "--object: give the kind"},
        {with(move, {"--object", "9"}), "--object: give the kind"},
        {with(move, {"--object", "9:-1"}), "--object: give the kind"},
        {with(move, {"--object", "9:1x"}), "--object: give the kind"},
        {with(move, {"--kind", "0"}), "--kind: Value 0 not in range 1 to 9"},
        {with(move, {"--kind", "12"}), "--kind: Value 12 not in range 1 to 9"},
        {with(move, {"--rect", "1,2,3"}), "--rect: give four numbers"},
        {with(move, {"--rect", "1,2,3,4,5"}), "--rect: give four numbers"},
        {with(move, {"--rect", "1,2,x,4"}), "--rect: give four numbers"},
        {with(move, {"--rect", "1,,3,4"}), "--rect: give four numbers"},
        {with(move, {"--rect", "1,2,3,4,"}), "--rect: give four numbers"},
        {with(move, {"--rect", "1.5e3,2,3,4z"}), "--rect: give four numbers"},
        {with(move, {"--rect", "nan,2,3,4"}), "--rect: give four numbers"},
        {with(move, {"--rect", "1,inf,3,4"}), "--rect: give four numbers"},
        {with(move, {"--rect"}), "--rect: 1 required"},
        {with(move, {"--all=yes"}), "disallowed flag override"},
        {move, "a move needs a selection"},
        {{"move", "abc", "--north", "1", "--all"}, "a move needs both --north and --east"},
        {with(move, {"--all", "--frobnicate"}), "not expected: --frobnicate"},
        {with(move, {"--all", "-x"}), "not expected: -x"},
        {{"move", "--all", "--north", "1", "--east", "1"}, "NAME is required"},
        {{"list", "abc", "def"}, "not expected: def"},
        {{"list", "abc", "--format", "xml"}, "--format: xml not in {text,csv,json}"},
        {{"list", "abc", "--kind", "10"}, "--kind: Value 10 not in range 1 to 9"},
        {{"list", "abc", "--all"}, "not expected: --all"},
        {{"report", "abc", "--kind", "1"}, "not expected: 1 --kind"},
        {{"plot", "abc", "--dry-run"}, "not expected: --dry-run"},
        {{"plot", "abc", "--north", "1", "--east", "2"}, "a move needs a selection"},
        {{"plot", "abc", "--kind", "2"}, "a move needs both --north and --east"},
        {{"plot", "abc", "--out", ""}, "--out needs a file name"},
        // Corrections for scripts are one whole number, never read as 0 or cut short.
        {{"move", "abc", "--north", "abc", "--east", "1", "--all"}, "'abc' is not one number"},
        {{"move", "abc", "--north", "12x", "--east", "1", "--all"}, "'12x' is not one number"},
        {{"move", "abc", "--north", "", "--east", "1", "--all"}, "'' is not one number"},
        {{"move", "abc", "--north", "1", "--east", "-", "--all"}, "'-' is not one number"},
        {{"move", "abc", "--north", "1", "--east", "&H", "--all"}, "'&H' is not one number"},
        {{"move", "abc", "--north", "1", "--east", "&H1G", "--all"}, "'&H1G' is not one number"},
        {{"move", "abc", "--north", "1", "--east", "&O8", "--all"}, "'&O8' is not one number"},
        {{"move", "abc", "--north", "1", "--east", "1E", "--all"}, "'1E' is not one number"},
        {{"move", "abc", "--north", "1", "--east", "1e2", "--all"}, "'1e2' is not one number"},
        {{"move", "abc", "--north", "12 .5", "--east", "1", "--all"}, "'12 .5' is not one number"},
        {{"move", "abc", "--north", "1.5E2", "--east", "1", "--all"},
         "an exponent goes with a whole"},
        {{"move", "abc", "--north", "1E400", "--east", "1", "--all"},
         "beyond what a correction holds"},
        {{"move", "abc", "--north", "32768", "--east", "1", "--all"},
         "beyond what a correction holds"},
        {{"move", "abc", "--north", "&H8000", "--east", "1", "--all"}, "beyond what a correction"},
        {{"plot", "abc", "--north", "nan", "--east", "1", "--all"}, "'nan' is not one number"},
        {{"list", "ab\xff"}, "holds a character the PC character set lacks"},
    };
    const auto before = folderState();
    for (const UsageCase& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        const CommandRun run = runCommand(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("scenshift " + c.arguments[0] + ": ")) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("\nUsage: scenshift " + c.arguments[0] + " "), std::string::npos)
            << run.err;
        EXPECT_EQ(folderState(), before);
    }
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

TEST_F(CommandsTest, HelpOfASubcommandAndTheHelpText) {
    for (const char* command : {"report", "list", "move", "plot"}) {
        const CommandRun run = runCommand({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with(std::string("Usage: scenshift ") + command + " NAME"))
            << run.out;
        EXPECT_EQ(run.err, "");
    }
    // Every subcommand has its example in the program's help.
    const CommandRun help = runCommand({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"report", "list", "move", "plot"})
        EXPECT_NE(help.out.find(std::string("example: scenshift ") + command + " "),
                  std::string::npos)
            << help.out;
    const CommandRun none = runCommand({"frob"});
    EXPECT_EQ(none.status, 2);
}

// The options may come before the name, "--" ends them, and a correction may be
// negative as the next argument.
TEST_F(CommandsTest, ArgumentOrderAndSeparator) {
    inFolder("one", [&] {
        writeEveryKind();
        EXPECT_EQ(runCommand({"move", "--east", "-3", "--kind", "9", "abc", "--north=-2"}).status,
                  0);
    });
    inFolder("two", [&] {
        writeEveryKind();
        EXPECT_EQ(
            runCommand({"move", "--north", "-2", "--east=-3", "--kind=9", "--", "abc"}).status, 0);
    });
    EXPECT_EQ(readBytes("one/ABC.SC1"), readBytes("two/ABC.SC1"));
    EXPECT_EQ(readBytes("one/ABC.REP"), readBytes("two/ABC.REP"));
}

// Two polygons whose records overlap: the second one's marker is the high byte of
// the first one's whole-unit north, so that moving the first by 256 grid units
// north ends the chain there. The dry run says so instead of showing another
// record's place as the second one's.
TEST_F(CommandsTest, DryRunOfAMoveThatBreaksTheRecordChain) {
    std::vector<std::uint8_t> bytes(60, 0);
    const auto word = [&](std::size_t at, int value) {
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    };
    for (std::size_t k = 1; k <= 9; ++k) word(6 + 2 * k, 59);  // empty sections: byte 59 is 0
    word(10, 26);                                              // polygons start at 26
    bytes[26] = '>';
    word(27, 4);       // the next record starts 4 bytes on, at 30
    word(29, 0x3E10);  // whole north: its high byte, at 30, is the next record's marker
    word(31, 24);      // whole east: the second record's length, so its chain ends at 54
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", bytes));
    ASSERT_EQ(runCommand({"list", "abc"}).status, 0);
    ASSERT_EQ(state.scenery.table.kindCount[2], 2);

    const CommandRun run =
        runCommand({"move", "abc", "--north", "256", "--east", "0", "--all", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("    north "), std::string::npos) << run.out;  // the first one moves
    EXPECT_TRUE(run.out.ends_with(
        "    the move changes the record chain: the file then holds other records\n"))
        << run.out;
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);

    // The real move leaves the file with the first polygon only.
    ASSERT_EQ(runCommand({"move", "abc", "--north", "256", "--east", "0", "--all"}).status, 0);
    runCommand({"list", "abc"});
    EXPECT_EQ(state.scenery.table.kindCount[2], 1);
}

}  // namespace
