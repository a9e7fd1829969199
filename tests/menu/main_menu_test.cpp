// The main menu: its screen, the polling prompt and the keys it ignores, and the
// five choices as whole sessions.
#include "menu/main_menu.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "console/keys.h"
#include "console/screen.h"
#include "move/move_state.h"
#include "report/report_file.h"
#include "scenery/field_access.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"
#include "session/session.h"
#include "session/session_harness.h"

namespace fs = std::filesystem;
using namespace session_testing;
using testing_support::readBytes;
using testing_support::readText;

namespace {

const std::string REPORT_LINES =
    "INPUT READ: R\r\n-------------------REPORT----------------------\r\n";

class MainMenuTest : public SessionTest {
  protected:
    // ABC.SC1 with a few objects of several kinds.
    void writeScenery() {
        bytes = sceneryWith({{1, 2}, {2, 3}, {6, 1}, {7, 1}, {9, 2}}).build();
        ASSERT_TRUE(sc1::writeFile("ABC.SC1", bytes));
    }
    std::string start() const { return startLines("ABC", static_cast<long long>(bytes.size())); }

    std::vector<std::uint8_t> bytes;
};

void expectMenuScreen(const console::Screen& screen) {
    auto row = [&screen](int r) { return screen.rowText(r); };
    EXPECT_EQ(row(1), padded("FS4 .SC1 Scenshift v 1.0 by Tolmark"));
    EXPECT_EQ(row(2), padded(""));
    EXPECT_EQ(row(3), padded(""));
    EXPECT_EQ(row(4), padded("         1 = Report per object only"));
    EXPECT_EQ(row(5), padded("         2 = Tag elements to be moved per object"));
    EXPECT_EQ(row(6), padded("         3 = Move tagged elements"));
    EXPECT_EQ(row(7), padded("         4 = Choose new input file"));
    EXPECT_EQ(row(8), padded("         5 = Quit"));
    EXPECT_EQ(row(9), padded("         Your choice "));
    for (int r = 10; r <= 25; ++r) EXPECT_EQ(row(r), padded("")) << r;
    EXPECT_EQ(screen.cursorRow(), 9);
    EXPECT_EQ(screen.cursorColumn(), 22);
}

// The idle menu waits on the keyboard between its passes instead of spinning:
// every pass lets time pass on the clock.
TEST_F(MainMenuTest, MenuScreenAndPollingPrompt) {
    writeScenery();
    console.typeLine("abc");
    console.idlePollLimit = 20;

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    expectMenuScreen(screen);
    EXPECT_GE(console.clock, 20 * 50);
    EXPECT_EQ(console.bells, 0);
}

// Keys other than 1 to 5 are taken and dropped: the menu looks exactly as
// without them, and the first of 1 to 5 typed is taken.
TEST_F(MainMenuTest, IgnoredKeysChangeNothing) {
    writeScenery();
    const std::vector<std::string> ignored = {" ",
                                              console::KEY_ENTER,
                                              console::KEY_ESC,
                                              "a",
                                              "Q",
                                              "0",
                                              "6",
                                              "9",
                                              console::KEY_UP,
                                              console::KEY_LEFT,
                                              console::KEY_PGDN,
                                              console::functionKey(1),
                                              console::functionKey(5),
                                              console::KEY_TAB,
                                              console::KEY_BACKSPACE,
                                              console::extendedKey('1')};
    for (const std::string& key : ignored) {
        SCOPED_TRACE(testing::PrintToString(key));
        screen.reset();
        console.typeLine("abc").type(key);
        console.idlePollLimit = 5;
        Outcome outcome = runProgram();
        ASSERT_TRUE(outcome.exhausted);
        expectMenuScreen(screen);
        EXPECT_EQ(console.bells, 0);
    }

    // All of them at once, then 5 and 1: 5 ends the program.
    screen.reset();
    std::vector<std::string> burst = ignored;
    burst.push_back("5");
    burst.push_back("1");
    console.typeLine("abc").typeAhead(burst);
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.end.status, 0);
}

// Choice 1: only the complete answer Y (or y) writes the report; the listing
// prompt follows on row 2 after a no and on row 4 after a yes. Both corrections
// are reset whatever the answer.
TEST_F(MainMenuTest, ReportQuestionAnswers) {
    writeScenery();
    struct Case {
        std::string answer;
        bool report;
    };
    const Case cases[] = {{"y", true},    {"Y", true}, {" Y", false}, {"Y ", false},
                          {"yes", false}, {"", false}, {"n", false},  {"YY", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer '" + c.answer + "'");
        screen.reset();
        state.move.northCorrection = 5 * 65536;
        state.move.eastCorrection = -3 * 65536;
        console.typeLine("abc").type("1").typeLine(c.answer);

        Outcome outcome = runProgram();
        ASSERT_TRUE(outcome.exhausted);  // at the listing prompt
        EXPECT_EQ(state.move.northCorrection, 0);
        EXPECT_EQ(state.move.eastCorrection, 0);
        EXPECT_EQ(row(1), padded("A report on ALL objects to disk as well (Y/N) " + c.answer));
        if (c.report) {
            EXPECT_EQ(row(2), padded(""));
            EXPECT_EQ(row(3), padded("reporting to file ABC.REP"));
            EXPECT_EQ(row(4), padded(LISTING_PROMPT));
            EXPECT_EQ(screen.cursorRow(), 4);
            EXPECT_EQ(readText("ABC.REP"), start() + REPORT_LINES + objectReport());
        } else {
            EXPECT_EQ(row(2), padded(LISTING_PROMPT));
            EXPECT_EQ(row(3), padded(""));
            EXPECT_EQ(screen.cursorRow(), 2);
            EXPECT_EQ(readText("ABC.REP"), start());
        }
    }
}

// A report asked for twice is written twice, one after the other; quitting
// leaves everything on disk and both files closed, the screen cleared.
TEST_F(MainMenuTest, TwoReportsThenQuit) {
    writeScenery();
    console.typeLine("abc").type("1").typeLine("y").typeLine("0");
    console.type("1").typeLine("Y").typeLine("").type("5");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.end.status, 0);
    EXPECT_EQ(outcome.end.message, "");
    EXPECT_FALSE(state.scenery.file.isOpen());
    EXPECT_FALSE(state.reportFile.isOpen());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), padded("")) << r;
    const std::string report = REPORT_LINES + objectReport();
    EXPECT_EQ(readText("ABC.REP"), start() + report + report);
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

TEST_F(MainMenuTest, QuitAtOnce) {
    writeScenery();
    console.typeLine("abc").type("5");
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.end.status, 0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), padded("")) << r;
    EXPECT_FALSE(state.scenery.file.isOpen());
    EXPECT_FALSE(state.reportFile.isOpen());
    EXPECT_EQ(readText("ABC.REP"), start());
}

// Choice 2 leads into the move dialog; leaving it shows the menu again.
TEST_F(MainMenuTest, ChoiceTwoOpensTheMoveDialog) {
    writeScenery();
    console.typeLine("abc").type("2");
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    EXPECT_TRUE(row(5).starts_with("North Correction ")) << screen.dump();
    EXPECT_TRUE(row(6).starts_with("East  Correction ")) << screen.dump();
}

// Choice 3 without tagged objects writes nothing and shows the menu again.
TEST_F(MainMenuTest, ChoiceThreeWithoutTagsChangesNothing) {
    writeScenery();
    console.typeLine("abc").type("3").type("3");
    console.idlePollLimit = 5;
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    expectMenuScreen(screen);
    EXPECT_EQ(screen.windowTop(), 1);
    EXPECT_EQ(screen.windowBottom(), 24);
    EXPECT_EQ(readText("ABC.REP"), start());
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

// Choice 3 with a tagged object moves it inside the window of rows 8 to 24, logs
// it, and builds the table again: the table holds the moved coordinates, no tag
// is left, and the full window is back.
TEST_F(MainMenuTest, ChoiceThreeMovesAndRebuilds) {
    writeScenery();
    console.onKey = [&](const std::string& key) {
        if (key != "3") return;
        state.scenery.table.objects[3].tagged = 1;  // the first polygon
        state.move.northCorrection = 2 * 65536;
        state.move.eastCorrection = 0;
    };
    console.typeLine("abc").type("3");
    console.idlePollLimit = 5;

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    expectMenuScreen(screen);
    EXPECT_EQ(screen.windowTop(), 1);
    EXPECT_EQ(screen.windowBottom(), 24);
    EXPECT_NE(readBytes("ABC.SC1"), bytes);
    EXPECT_EQ(readBytes("ABC.BAK"), bytes);
    const scenery::ObjectEntry& moved = state.scenery.table.objects[3];
    EXPECT_EQ(moved.kind, 2);
    EXPECT_NEAR(moved.north, 17020 + 2, 0.001);
    for (int i = 1; i <= state.scenery.table.objectCount; ++i)
        EXPECT_EQ(state.scenery.table.objects[static_cast<std::size_t>(i)].tagged, 0) << i;
    const std::string report = readText("ABC.REP");
    ASSERT_GT(report.size(), start().size());
    EXPECT_EQ(report.substr(0, start().size()), start());
    EXPECT_NE(report.find("done\r\n", start().size()), std::string::npos) << report;
}

// Choice 4 with the same name: both files are closed and opened again, the report
// file holds only its two start-up lines again, and the backup is a copy of the
// scenery file as it is at that moment (with the move written into it).
TEST_F(MainMenuTest, ChoiceFourWithTheSameName) {
    writeScenery();
    console.onKey = [&](const std::string& key) {
        if (key != "3") return;
        state.scenery.table.objects[1].tagged = 1;
        state.move.northCorrection = 65536;
    };
    console.typeLine("abc").type("1").typeLine("y").typeLine("0").type("3");
    console.type("4").typeLine("abc").type("5");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended);
    const std::vector<std::uint8_t> moved = readBytes("ABC.SC1");
    EXPECT_NE(moved, bytes);
    EXPECT_EQ(readBytes("ABC.BAK"), moved);
    EXPECT_EQ(readText("ABC.REP"), startLines("ABC", static_cast<long long>(bytes.size())));
}

// Choice 4 with another name leaves the old report file as it was.
TEST_F(MainMenuTest, ChoiceFourWithAnotherName) {
    writeScenery();
    const std::vector<std::uint8_t> other = sceneryWith({{5, 4}}).build();
    ASSERT_TRUE(sc1::writeFile("DEF.SC1", other));
    console.typeLine("abc").type("4");
    console.typeLine("def").type("1").typeLine("y").typeLine("0").type("5");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(state.baseName, "DEF");
    EXPECT_EQ(state.scenery.table.objectCount, 4);
    EXPECT_EQ(readText("ABC.REP"), start());
    EXPECT_EQ(readText("DEF.REP"), startLines("DEF", static_cast<long long>(other.size())) +
                                       REPORT_LINES + objectReport());
    EXPECT_EQ(readBytes("DEF.BAK"), other);
}

// Choice 4 answered with a name the system refuses ends the program with the
// message; the files of the session before are closed and complete.
TEST_F(MainMenuTest, ChoiceFourWithAnUnusableName) {
    writeScenery();
    console.typeLine("abc").type("1").typeLine("y").typeLine("0");
    console.type("4").typeLine("missing/abc");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.end.message, "Cannot open MISSING/ABC.SC1: No such file or directory");
    EXPECT_FALSE(state.reportFile.isOpen());
    EXPECT_EQ(readText("ABC.REP"), start() + REPORT_LINES + objectReport());
}

// The session starts on the empty scenery file it created; the menu, the report
// and the listing work on an empty table.
TEST_F(MainMenuTest, MissingSceneryFileIsCreatedAndTheSessionGoesOn) {
    console.typeLine("new").type("1").typeLine("y").typeLine("10");
    for (int k = 1; k <= 9; ++k) console.type(" ");
    console.typeLine("0").type("5");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_EQ(outcome.end.status, 0);
    EXPECT_TRUE(fs::exists("NEW.SC1"));
    EXPECT_EQ(fs::file_size("NEW.SC1"), 0u);
    EXPECT_FALSE(fs::exists("NEW.BAK"));
    EXPECT_EQ(console.pauseTitles.size(), 9u);
    EXPECT_EQ(readText("NEW.REP"), startLines("NEW", 0) + REPORT_LINES + objectReport());
}

// A scenery file that may not be written is opened for reading: the report and
// the listing work, and the first move ends the program with a message naming
// the file, leaving the file unchanged. Runs in a child process without the
// privileges that would let it write anyway.
TEST_F(MainMenuTest, ReadOnlySceneryFile) {
    writeScenery();
    makeReadOnly(dir.path(), "ABC.SC1");
    EXPECT_EXIT(
        {
            if (geteuid() == 0) {
                const gid_t nobody = 65534;
                if (setgroups(1, &nobody) != 0 || setgid(nobody) != 0 || setuid(65534) != 0)
                    std::_Exit(3);
            }
            console.onKey = [&](const std::string& key) {
                if (key == "3") state.scenery.table.objects[1].tagged = 1;
            };
            console.typeLine("abc").type("1").typeLine("y").typeLine("1").typeLine("0");
            console.type("3");
            Outcome outcome = runProgram();
            const bool readOnly = state.scenery.file.readOnly();
            const bool reported =
                readText("ABC.REP").starts_with(start() + REPORT_LINES + "--==##==--");
            std::fprintf(stderr, "readOnly=%d reported=%d unchanged=%d ended=%d [%s]\n", readOnly,
                         reported, readBytes("ABC.SC1") == bytes, outcome.ended,
                         outcome.end.message.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "readOnly=1 reported=1 unchanged=1 ended=1 \\[Cannot write to ABC.SC1: Permission "
        "denied");
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

}  // namespace
