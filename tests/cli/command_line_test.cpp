// The command line: corrections that scripts may give, and what the words read into.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "cli/usage_error.h"

namespace {

// A correction is read by the one scanner of complete numbers: blanks around the
// number count nowhere, and the value is the dialog's for that number.
TEST(CommandLineTest, CorrectionsAreReadAsCompleteNumbers) {
    // Both options get the same text, so one expected value serves north and east.
    struct Case {
        const char* text;
        std::int32_t value;  // 16.16, as the move dialog stores it
    };
    // Each value is the number times 65536: 12.5 gives 819200, with or without a blank after it.
    // &H10 is hexadecimal 16, -1D1 takes D as the exponent mark and is -10, and -32768 lands
    // exactly on the lowest value 32 bits can hold.
    const Case cases[] = {
        {"12.5", 819200},  {"12.5 ", 819200}, {"1.25  ", 81920},
        {"&H10", 1048576}, {"-1D1", -655360}, {"-32768", INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ostringstream out, err;
        const cli::CommandLine line = cli::readCommandLine(
            {"scenshift", "move", "abc", "--north", c.text, "--east", c.text, "--all"}, out, err);
        // A failed ASSERT leaves the whole test, not just this round, so the cases after it are
        // not run; the text in err tells why the words were refused.
        ASSERT_EQ(line.run, cli::CommandLine::Run::subcommand) << err.str();
        EXPECT_EQ(line.arguments.north, c.value);
        EXPECT_EQ(line.arguments.east, c.value);
    }
}

TEST(CommandLineTest, WordsOfAMove) {
    std::ostringstream out, err;
    // The words are mixed on purpose: an option before the name and others after it, a value
    // joined by = that itself starts with a minus, a value with blanks on both sides, and --kind
    // given twice.
    const cli::CommandLine line = cli::readCommandLine(
        {"scenshift", "move", "--kind", "9", "abc", "--object", "1:2", "--north=-2.5", "--east",
         " -3 ", "--rect", "1,2,3,4", "--kind", "2", "--dry-run"},
        out, err);
    ASSERT_EQ(line.run, cli::CommandLine::Run::subcommand) << err.str();
    const cli::Arguments& a = line.arguments;
    EXPECT_EQ(a.command, cli::subcommandNamed("move"));
    EXPECT_EQ(a.name, "abc");
    // -2.5 * 65536 = -163840, and -3 * 65536 = -196608 below.
    EXPECT_EQ(a.north, -163840);
    EXPECT_EQ(a.east, -196608);
    // A repeated --kind adds to the list in the order typed; the second does not replace the
    // first.
    EXPECT_EQ(a.selection.kinds, (std::vector<int>{9, 2}));
    ASSERT_EQ(a.selection.objects.size(), 1u);
    EXPECT_EQ(a.selection.objects[0].kind, 1);
    EXPECT_EQ(a.selection.objects[0].number, 2);
    ASSERT_EQ(a.selection.rectangles.size(), 1u);
    // The third of the four numbers, kept as 3 and not scaled by 65536 as the corrections are.
    EXPECT_EQ(a.selection.rectangles[0].northHigh, 3);
    EXPECT_TRUE(a.dryRun);
    EXPECT_FALSE(a.selection.all);
    EXPECT_EQ(out.str(), "");
}

TEST(CommandLineTest, NoWordsIsTheInteractiveProgram) {
    std::ostringstream out, err;
    // The first word is the program's own name, so a single word means that nothing was typed
    // after it.
    EXPECT_EQ(cli::readCommandLine({"scenshift"}, out, err).run,
              cli::CommandLine::Run::interactive);
    EXPECT_EQ(out.str() + err.str(), "");
}

// Every subcommand is an entry of the one table, reached by its name with the
// options it needs, and each gives its own usage line in its help.
TEST(SubcommandTableTest, EverySubcommandIsReachedByItsName) {
    struct Case {
        const char* name;
        std::vector<std::string> options;  // what a run needs beyond NAME
        bool onTerminal;
    };
    // The order counts: the names are compared as a list with the table's, so a new subcommand
    // needs its row here at the same place as there.
    const Case cases[] = {
        {"report", {}, false},
        {"list", {"--format", "csv"}, false},
        {"move", {"--north", "1", "--east", "2", "--all"}, false},
        {"plot", {"--out", "x.svg"}, false},
        {"map", {"--north", "1"}, true},
        {"diff", {"--against", "OLD.SC1"}, false},
    };
    std::vector<std::string> names;
    for (const cli::Subcommand& c : cli::subcommands()) names.push_back(c.name);
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.emplace_back(c.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(cli::subcommandNames(), "report, list, move, plot, map or diff");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words{"scenshift", c.name, "abc"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        std::ostringstream out, err;
        const cli::CommandLine line = cli::readCommandLine(words, out, err);
        ASSERT_EQ(line.run, cli::CommandLine::Run::subcommand) << err.str();
        // Must hold before the lines below follow the pointer.
        ASSERT_NE(line.arguments.command, nullptr);
        EXPECT_STREQ(line.arguments.command->name, c.name);
        EXPECT_EQ(line.arguments.command, cli::subcommandNamed(c.name));
        EXPECT_EQ(line.arguments.command->needsTerminal(), c.onTerminal);
        // Exactly one of run and terminalScreen is set: map has only terminalScreen, the others
        // have only run.
        EXPECT_EQ(line.arguments.command->run == nullptr, c.onTerminal);
        EXPECT_EQ(line.arguments.command->terminalScreen == nullptr, !c.onTerminal);
        EXPECT_EQ(line.arguments.name, "abc");

        std::ostringstream helpOut, helpErr;
        // Help is asked for without a name or the options a run needs, and must still end with
        // status 0.
        const cli::CommandLine help =
            cli::readCommandLine({"scenshift", c.name, "--help"}, helpOut, helpErr);
        EXPECT_EQ(help.run, cli::CommandLine::Run::done);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(helpOut.str().starts_with(std::string("Usage: ") +
                                              line.arguments.command->synopsis + "\n"))
            << helpOut.str();
    }
}

TEST(SubcommandTableTest, AWordThatNamesNoSubcommandIsRefused) {
    EXPECT_EQ(cli::subcommandNamed("frob"), nullptr);
    EXPECT_EQ(cli::subcommandNamed(""), nullptr);
    EXPECT_EQ(cli::subcommandNamed("Move"), nullptr);
    // The last case has no subcommand at all: abc stands where one is expected, so it is refused
    // like frob and not taken as a scenery name.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"scenshift", "frob", "abc"},
          std::vector<std::string>{"scenshift", "Move", "abc", "--all"},
          std::vector<std::string>{"scenshift", "abc"}}) {
        SCOPED_TRACE(words[1]);
        std::ostringstream out, err;
        const cli::CommandLine line = cli::readCommandLine(words, out, err);
        EXPECT_EQ(line.run, cli::CommandLine::Run::done);
        EXPECT_EQ(line.status, cli::USAGE_STATUS);
        EXPECT_EQ(out.str(), "");
        EXPECT_TRUE(err.str().starts_with("scenshift: ")) << err.str();
        // With no subcommand recognised, the message ends with the usage text for nullptr, not
        // that of one subcommand.
        EXPECT_TRUE(err.str().ends_with(cli::usageText(nullptr))) << err.str();
    }
    // Without a subcommand, the runner of subcommands names them all.
    session::Session state;
    std::ostringstream out, err;
    // Unlike readCommandLine, this takes the words without the program's name, so an empty list is
    // the case of no subcommand.
    EXPECT_EQ(cli::runSubcommand(state, std::vector<std::string>{}, out, err), cli::USAGE_STATUS);
    EXPECT_EQ(err.str(), "scenshift: no subcommand (report, list, move, plot, map or diff)\n");
}

}  // namespace
