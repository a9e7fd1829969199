// The scenery file and its companions when something else works on them too:
// another run holding the scenery file, a scenery file that is not a regular
// file, report and backup names that lead to the scenery file, a backup that
// cannot be made, a file rewritten behind the session's back, a log that cannot
// be written.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "cli/commands_support.h"
#include "cli/subcommands.h"
#include "console/screen.h"

namespace fs = std::filesystem;
using namespace cli_testing;
using testing_support::readBytes;

namespace {

class FileSafetyTest : public CommandTest {};

// A second process's hold on the file, as another run has it.
class HeldLock {
  public:
    explicit HeldLock(const std::string& name) : fd_(::open(name.c_str(), O_RDWR | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_;
};

// ---- another run holds the scenery file ----

TEST_F(FileSafetyTest, WritersAreRefusedWhileAnotherRunHoldsTheFileAndReadersAreNot) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    HeldLock other("ABC.SC1");
    struct Case {
        std::vector<std::string> words;
        int status;
    };
    const Case cases[] = {
        {{"move", "abc", "--north", "1", "--east", "0", "--all"}, 1},
        {{"report", "abc"}, 1},
        {{"move", "abc", "--north", "1", "--east", "0", "--all", "--dry-run"}, 0},
        {{"list", "abc"}, 0},
        {{"plot", "abc", "--out", "A.SVG"}, 0},
    };
    for (const Case& c : cases) {
        session::Session session;
        const CommandRun run = cli_testing::runCommand(session, c.words);
        EXPECT_EQ(run.status, c.status) << c.words[0] << ": " << run.err;
        if (c.status == 1) {
            EXPECT_EQ(run.err, "ABC.SC1 is in use by another Scenshift run\n");
        }
    }
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
    EXPECT_FALSE(fs::exists("ABC.REP"));
    EXPECT_FALSE(fs::exists("ABC.BAK"));
}

TEST_F(FileSafetyTest, TheInteractiveStartEndsWhileAnotherRunHoldsTheFile) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    HeldLock other("ABC.SC1");
    console.typeLine("abc").type("5");
    const session_testing::Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_EQ(outcome.end.status, 1);
    EXPECT_EQ(outcome.end.message, "ABC.SC1 is in use by another Scenshift run");
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
    EXPECT_FALSE(fs::exists("ABC.REP"));
    EXPECT_FALSE(fs::exists("ABC.BAK")) << "a backup of a file another run is writing";
}

TEST_F(FileSafetyTest, ASessionHoldsTheFileUntilItEnds) {
    writeEveryKind();
    console.typeLine("abc");
    bool heldDuringSession = false;
    console.onKey = [&](const std::string&) {
        if (heldDuringSession) return;
        const int fd = ::open("ABC.SC1", O_RDONLY | O_CLOEXEC);
        heldDuringSession = flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
    };
    console.type("5");
    const session_testing::Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_TRUE(heldDuringSession);
    const int fd = ::open("ABC.SC1", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock outlives the session";
    ::close(fd);
}

// ---- names that are not regular files ----

// Each way a scenery name can lead to something that is not a regular file.
struct NotRegular {
    const char* what;
    std::function<void()> make;  // makes ABC.SC1
};
std::vector<NotRegular> notRegularNames() {
    return {
        {"a pipe", [] { ASSERT_EQ(mkfifo("ABC.SC1", 0644), 0); }},
        {"a link to a device", [] { fs::create_symlink("/dev/zero", "ABC.SC1"); }},
        {"a link to a pipe",
         [] {
             ASSERT_EQ(mkfifo("PIPE", 0644), 0);
             fs::create_symlink("PIPE", "ABC.SC1");
         }},
    };
}

TEST_F(FileSafetyTest, ASceneryNameThatIsNotARegularFileIsRefusedBeforeAnyBackup) {
    const std::vector<std::vector<std::string>> commands = {
        {"move", "abc", "--north", "1", "--east", "0", "--all"},
        {"move", "abc", "--north", "1", "--east", "0", "--all", "--dry-run"},
        {"report", "abc"},
        {"list", "abc"},
        {"plot", "abc"},
    };
    for (const NotRegular& name : notRegularNames()) {
        for (const std::vector<std::string>& words : commands) {
            SCOPED_TRACE(std::string(name.what) + ": " + words[0]);
            testing_support::TempDir folder;
            name.make();
            session::Session session;
            const CommandRun run = cli_testing::runCommand(session, words);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Cannot open ABC.SC1: not a regular file\n");
            EXPECT_FALSE(fs::exists("ABC.BAK"));
            EXPECT_FALSE(fs::exists("ABC.REP"));
            EXPECT_FALSE(fs::exists("ABC.SVG"));
        }
        SCOPED_TRACE(std::string(name.what) + ": the session start");
        testing_support::TempDir folder;
        name.make();
        console.typeLine("abc");
        const session_testing::Outcome outcome =
            session_testing::runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.end.status, 1);
        EXPECT_EQ(outcome.end.message, "Cannot open ABC.SC1: not a regular file");
        EXPECT_FALSE(fs::exists("ABC.BAK"));
        EXPECT_FALSE(fs::exists("ABC.REP"));
    }
}

// A report name that leads to the scenery file would empty it; a backup name that
// does would copy the file onto itself.
TEST_F(FileSafetyTest, AReportNameThatIsTheSceneryFileIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> link;  // makes ABC.REP lead to ABC.SC1
    };
    const Case cases[] = {
        {"a symbolic link", [] { fs::create_symlink("ABC.SC1", "ABC.REP"); }},
        {"a hard link", [] { fs::create_hard_link("ABC.SC1", "ABC.REP"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            testing_support::TempDir folder;
            const std::vector<std::uint8_t> bytes = writeEveryKind();
            c.link();
            session::Session session;
            const CommandRun run = cli_testing::runCommand(
                session, {"move", "abc", "--north", "1", "--east", "0", "--all"});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Cannot open ABC.REP: it is the scenery file ABC.SC1\n");
            EXPECT_EQ(readBytes("ABC.SC1"), bytes);
        }
        testing_support::TempDir folder;
        const std::vector<std::uint8_t> bytes = writeEveryKind();
        c.link();
        console.typeLine("abc");
        const session_testing::Outcome outcome =
            session_testing::runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.end.status, 1);
        EXPECT_EQ(outcome.end.message, "Cannot open ABC.REP: it is the scenery file ABC.SC1");
        EXPECT_EQ(readBytes("ABC.SC1"), bytes);
    }
}

// ---- a scenery file rewritten during the session ----

// Menu choice 3 after another program rewrote the file: nothing is written, the
// screen says why, and the table is read again from the file as it now is.
TEST_F(FileSafetyTest, MenuChoiceThreeOnAFileRewrittenMeanwhileWritesNothing) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    std::vector<std::uint8_t> rewritten = bytes;
    rewritten.back() ^= 0x5A;
    std::string screenAtPause;
    bool rebuilt = false;
    std::string previous;
    console.onKey = [&](const std::string& key) {
        if (key == "3") {  // menu choice 3 taken: everything tagged, then the file rewritten
            for (int i = 1; i <= state.scenery.table.objectCount; ++i)
                state.scenery.table.objects[static_cast<std::size_t>(i)].tagged = 1;
            state.move.northCorrection = 65536;
            ASSERT_TRUE(sc1::writeFile("NEW.SC1", rewritten));
            ASSERT_EQ(std::rename("NEW.SC1", "ABC.SC1"), 0);
        }
        if (previous == "3") screenAtPause = screen.dump();
        if (key == "5") rebuilt = state.scenery.builtFrom == state.scenery.file.identityOfName();
        previous = key;
    };
    console.typeLine("abc").type("3").type(" ").type("5");
    const session_testing::Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_EQ(outcome.end.status, 0);
    EXPECT_EQ(readBytes("ABC.SC1"), rewritten);
    EXPECT_NE(screenAtPause.find("ABC.SC1 has changed since its objects were read; nothing was "
                                 "moved"),
              std::string::npos)
        << screenAtPause;
    EXPECT_NE(screenAtPause.find("Press any key to continue"), std::string::npos);
    EXPECT_TRUE(rebuilt) << "the table is read again from the file as it now is";
}

// ---- a backup that cannot be made ----

struct BackupCase {
    const char* what;
    std::function<void()> make;  // makes ABC.BAK unwritable as a backup
    const char* reason;
};
std::vector<BackupCase> backupCases() {
    return {
        {"a folder", [] { fs::create_directory("ABC.BAK"); }, "Is a directory"},
        {"a link to the scenery file", [] { fs::create_symlink("ABC.SC1", "ABC.BAK"); },
         "it is the scenery file ABC.SC1"},
    };
}

TEST_F(FileSafetyTest, MoveAndReportWriteNothingWithoutABackup) {
    const std::vector<std::vector<std::string>> commands = {
        {"move", "abc", "--north", "1", "--east", "0", "--all"},
        {"report", "abc"},
    };
    for (const BackupCase& c : backupCases()) {
        for (const std::vector<std::string>& words : commands) {
            SCOPED_TRACE(std::string(c.what) + ": " + words[0]);
            testing_support::TempDir folder;
            const std::vector<std::uint8_t> bytes = writeEveryKind();
            c.make();
            session::Session session;
            const CommandRun run = cli_testing::runCommand(session, words);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Cannot make the backup ABC.BAK: " + std::string(c.reason) +
                                   "; nothing was written\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(readBytes("ABC.SC1"), bytes);
            EXPECT_FALSE(fs::exists("ABC.REP"));
        }
    }
}

// The session start says on row 7 why there is no backup and goes on; the rows of
// the start-up text and the build stay where they are.
TEST_F(FileSafetyTest, TheSessionStartShowsWhyThereIsNoBackup) {
    for (const BackupCase& c : backupCases()) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir folder;
        const std::vector<std::uint8_t> bytes = writeEveryKind();
        c.make();
        screen.reset();
        console.typeLine("abc");
        const session_testing::Outcome outcome =
            session_testing::runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;
        using session_testing::padded;
        EXPECT_EQ(row(4), padded("open ABC.SC1 for binary input; open ABC.REP for report output"));
        EXPECT_EQ(row(5), padded("length:  " + std::to_string(bytes.size())));
        EXPECT_EQ(row(7), padded("Cannot make the backup ABC.BAK: " + std::string(c.reason)));
        EXPECT_EQ(screen.cursorRow(), 6);
        EXPECT_GT(state.scenery.table.objectCount, 0);
        EXPECT_EQ(readBytes("ABC.SC1"), bytes);
        state.scenery.file.close();
        state.reportFile.close();
    }
}

// ---- standard output that fails after the move ----

// A stream whose every write fails, as standard output does when it is closed or
// its pipe has no reader.
TEST_F(FileSafetyTest, AMoveWhoseLogCannotBeShownWarnsWithItsOwnStatus) {
    const std::vector<std::uint8_t> bytes = writeEveryKind();
    std::ostream failing(nullptr);
    std::ostringstream err;
    const int status = cli::runSubcommand(
        state, std::vector<std::string>{"move", "abc", "--north", "1", "--east", "0", "--all"},
        failing, err);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err.str(),
              "Warning: cannot write the move log to standard output; ABC.SC1 has been moved and "
              "ABC.REP holds the log\n");
    EXPECT_NE(readBytes("ABC.SC1"), bytes);
    EXPECT_NE(testing_support::readText("ABC.REP").find("done"), std::string::npos);

    // A run that wrote nothing into the scenery file keeps its status.
    session::Session dry;
    std::ostringstream dryErr;
    EXPECT_EQ(cli::runSubcommand(dry,
                                 std::vector<std::string>{"move", "abc", "--north", "1", "--east",
                                                          "0", "--all", "--dry-run"},
                                 failing, dryErr),
              0);
}

// ---- the picture's output name ----

TEST_F(FileSafetyTest, PlotWritesThroughALinkAndToStandardOutputForADash) {
    writeEveryKind();
    CommandRun toFile = runCommand({"plot", "abc", "--out", "A.SVG"});
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    const std::string picture = testing_support::readText("A.SVG");
    ASSERT_NE(picture.find("<svg"), std::string::npos);

    const CommandRun dash = runCommand({"plot", "abc", "--out", "-"});
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, picture);
    EXPECT_FALSE(fs::exists("-"));
    EXPECT_FALSE(fs::exists("ABC.SVG"));

    std::ofstream("TARGET.SVG") << "old";
    fs::permissions("TARGET.SVG", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("TARGET.SVG", "LINK.SVG");
    const CommandRun link = runCommand({"plot", "abc", "--out", "LINK.SVG"});
    EXPECT_EQ(link.status, 0) << link.err;
    EXPECT_TRUE(fs::is_symlink("LINK.SVG"));
    EXPECT_EQ(testing_support::readText("TARGET.SVG"), picture);
    EXPECT_EQ(fs::status("TARGET.SVG").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
