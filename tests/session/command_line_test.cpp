// The command line: corrections that scripts may give, and what the words read into.
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

namespace {

// A correction is read by the one scanner of complete numbers: blanks around the
// number count nowhere, and the value is the dialog's for that number.
TEST(CommandLineTest, CorrectionsAreReadAsCompleteNumbers) {
    struct Case {
        const char* text;
        std::int32_t value;  // 16.16, as the move dialog stores it
    };
    const Case cases[] = {
        {"12.5", 819200},  {"12.5 ", 819200}, {"1.25  ", 81920},
        {"&H10", 1048576}, {"-1D1", -655360}, {"-32768", INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ostringstream out, err;
        const session::CommandLine line = session::readCommandLine(
            {"scenshift", "move", "abc", "--north", c.text, "--east", c.text, "--all"}, out, err);
        ASSERT_EQ(line.run, session::CommandLine::Run::subcommand) << err.str();
        EXPECT_EQ(line.arguments.north, c.value);
        EXPECT_EQ(line.arguments.east, c.value);
    }
}

TEST(CommandLineTest, WordsOfAMove) {
    std::ostringstream out, err;
    const session::CommandLine line = session::readCommandLine(
        {"scenshift", "move", "--kind", "9", "abc", "--object", "1:2", "--north=-2.5", "--east",
         " -3 ", "--rect", "1,2,3,4", "--kind", "2", "--dry-run"},
        out, err);
    ASSERT_EQ(line.run, session::CommandLine::Run::subcommand) << err.str();
    const session::Arguments& a = line.arguments;
    EXPECT_EQ(a.command, "move");
    EXPECT_EQ(a.name, "abc");
    EXPECT_EQ(a.north, -163840);
    EXPECT_EQ(a.east, -196608);
    EXPECT_EQ(a.selection.kinds, (std::vector<int>{9, 2}));
    ASSERT_EQ(a.selection.objects.size(), 1u);
    EXPECT_EQ(a.selection.objects[0].kind, 1);
    EXPECT_EQ(a.selection.objects[0].number, 2);
    ASSERT_EQ(a.selection.rectangles.size(), 1u);
    EXPECT_EQ(a.selection.rectangles[0].northHigh, 3);
    EXPECT_TRUE(a.dryRun);
    EXPECT_FALSE(a.selection.all);
    EXPECT_EQ(out.str(), "");
}

TEST(CommandLineTest, NoWordsIsTheInteractiveProgram) {
    std::ostringstream out, err;
    EXPECT_EQ(session::readCommandLine({"scenshift"}, out, err).run,
              session::CommandLine::Run::interactive);
    EXPECT_EQ(out.str() + err.str(), "");
}

}  // namespace
