// The command line: corrections that scripts may give, and what the words read into.
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scenery/field_access.h"

namespace {

struct Accepted {
    const char* text;
    std::int32_t value;  // 16.16, as the move dialog stores it
};

// Complete numbers in the dialog's syntax: accepted, and read as the dialog reads them.
TEST(CommandLineTest, CorrectionsThatAreCompleteNumbers) {
    const Accepted cases[] = {
        {"12.5", 819200},      {"-3", -196608},   {"+0.5", 32768},  {"1E2", 6553600},
        {"-1D1", -655360},     {"&H10", 1048576}, {"&O17", 983040}, {"&17", 983040},
        {"-32768", INT32_MIN}, {"0", 0},          {".25", 16384},   {"7.", 458752},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(session::correctionProblem(c.text), std::nullopt);
        EXPECT_EQ(scenery::parseCoordinate(c.text), c.value);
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
    EXPECT_EQ(a.north, "-2.5");
    EXPECT_EQ(a.east, "-3");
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
