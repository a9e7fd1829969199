// The scenery file, its backup and its report file kept apart, and a scenery file
// that another program replaces, rewrites, removes or makes read-only while a
// session has it open: in the subcommands, the interactive start, menu choice 3
// and the map.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "cli/commands_support.h"
#include "cli/subcommand_runs.h"
#include "cli/subcommands.h"
#include "console/screen.h"
#include "map/map_run.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using cli_testing::CommandRun;
using session_testing::Outcome;
using session_testing::runUntilStopped;
using testing_support::readBytes;

namespace {

// Two polygons and a building, at the places given.
std::vector<std::uint8_t> sceneryAt(double north, double east) {
    sc1::Builder b;
    b.add(2).at(north, east).range(1);
    b.add(2).at(north + 0.25, east + 0.25).range(2);
    b.building(4, north + 10, east + 60);
    return b.build();
}

std::vector<std::uint8_t> writeScenery(const std::string& name = "ABC.SC1") {
    const std::vector<std::uint8_t> bytes = sceneryAt(17000, 18000);
    if (!sc1::writeFile(name, bytes)) throw std::runtime_error("cannot write " + name);
    return bytes;
}

std::string trimmedEnd(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
// The map's status band, rows 24 and 25, as one line.
std::string statusBand(const console::Screen& screen) {
    const std::string first = trimmedEnd(screen.rowText(24)),
                      second = trimmedEnd(screen.rowText(25));
    return first.empty() ? second : first + " " + second;
}

void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(sc1::writeFile(name, bytes)) << name;
}

class SessionFilesTest : public session_testing::SessionTest {
  protected:
    static cli::Arguments mapArguments() {
        cli::Arguments a;
        a.command = cli::subcommandNamed("map");
        a.name = "abc";
        return a;
    }
    // The map until its script runs out, its files closed afterwards as the
    // process's end would close them.
    Outcome runMap() {
        Outcome outcome = runUntilStopped([&] { cli::runMap(state, ui, mapArguments()); });
        session::closeFiles(state);
        return outcome;
    }
    // Map keys: the polygons tagged, a north correction of 1, then w.
    void tagAndWrite(bool correction = true) {
        console.type("k").type("2");
        if (correction) console.type("m").typeLine("1").typeLine("0");
        console.type("w");
    }
    // The keys a run that ended early left untaken, which the next run must not get.
    void dropUnusedKeys() {
        try {
            for (;;) console.ScriptedBackend::readKey(-1);
        } catch (const testing_support::ScriptExhausted&) {
        }
    }
    struct Run {
        const char* what;
        std::function<Outcome()> run;
    };
    // The ways a session begins to write its files: move and report, the
    // interactive start, and the map's first w.
    std::vector<Run> sessionStarts() {
        const auto command = [](std::vector<std::string> words) {
            return [words] {
                session::Session session;
                const CommandRun run = cli_testing::runCommand(session, words);
                Outcome outcome;
                outcome.ended = run.status != 0;
                outcome.end.status = run.status;
                outcome.end.message = run.err.substr(0, run.err.find('\n'));
                return outcome;
            };
        };
        return {
            {"move", command({"move", "abc", "--north", "1", "--east", "1", "--all"})},
            {"report", command({"report", "abc"})},
            {"the interactive start",
             [this] {
                 console.typeLine("abc").type("5");
                 Outcome outcome = runProgram();
                 session::closeFiles(state);
                 dropUnusedKeys();
                 return outcome;
             }},
            {"the map's first w",
             [this] {
                 tagAndWrite();
                 Outcome outcome = runMap();
                 dropUnusedKeys();
                 return outcome;
             }},
        };
    }
    // Calls act when the program takes its nth w.
    void atWrite(int nth, std::function<void()> act) {
        console.onKey = [this, nth, act = std::move(act),
                         count = 0](const std::string& key) mutable {
            if (key == "w" && ++count == nth) act();
        };
    }
};

// ---- the scenery file, the backup and the report file are three files ----

// A report name that leads to the backup (or a backup name that leads to the
// report file) would empty the backup with the report: refused before anything
// is written, also when the backup is not there yet.
TEST_F(SessionFilesTest, AReportNameThatLeadsToTheBackupIsRefusedBeforeAnyWrite) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool oldBackup;  // ABC.BAK is there before the run, holding "old backup"
    };
    const Case cases[] = {
        {"a link to a backup not yet made", [] { fs::create_symlink("ABC.BAK", "ABC.REP"); },
         false},
        {"a link to the backup", [] { fs::create_symlink("ABC.BAK", "ABC.REP"); }, true},
        {"a hard link to the backup", [] { fs::create_hard_link("ABC.BAK", "ABC.REP"); }, true},
        {"a backup name that links to the report file",
         [] {
             std::ofstream("ABC.REP") << "old backup";
             fs::create_symlink("ABC.REP", "ABC.BAK");
         },
         false},
        {"a backup name that links to a report file not yet made",
         [] { fs::create_symlink("ABC.REP", "ABC.BAK"); }, false},
    };
    for (const Case& c : cases) {
        for (const Run& start : sessionStarts()) {
            SCOPED_TRACE(std::string(c.what) + ": " + start.what);
            testing_support::TempDir folder;
            const std::vector<std::uint8_t> bytes = writeScenery();
            if (c.oldBackup) std::ofstream("ABC.BAK") << "old backup";
            c.make();
            const bool backupThere = fs::exists("ABC.BAK");
            const Outcome outcome = start.run();
            ASSERT_TRUE(outcome.ended);
            EXPECT_EQ(outcome.end.status, 1);
            EXPECT_EQ(outcome.end.message, "Cannot open ABC.REP: it is the backup ABC.BAK");
            EXPECT_EQ(readBytes("ABC.SC1"), bytes);
            EXPECT_EQ(fs::exists("ABC.BAK"), backupThere);
            if (backupThere) {
                EXPECT_EQ(testing_support::readText("ABC.BAK"), "old backup");
            }
        }
    }
}

// A report name that is a pipe would block the run for ever while it holds the
// scenery file, a device would take the report away: refused before any write.
TEST_F(SessionFilesTest, AReportNameThatIsNotARegularFileIsRefusedBeforeAnyWrite) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a pipe", [] { ASSERT_EQ(mkfifo("ABC.REP", 0644), 0); }},
        {"a link to a device", [] { fs::create_symlink("/dev/null", "ABC.REP"); }},
    };
    for (const Case& c : cases) {
        for (const Run& start : sessionStarts()) {
            SCOPED_TRACE(std::string(c.what) + ": " + start.what);
            testing_support::TempDir folder;
            const std::vector<std::uint8_t> bytes = writeScenery();
            c.make();
            // A run that waits on the pipe ends the test program instead of hanging it.
            alarm(20);
            const Outcome outcome = start.run();
            alarm(0);
            ASSERT_TRUE(outcome.ended);
            EXPECT_EQ(outcome.end.status, 1);
            EXPECT_EQ(outcome.end.message, "Cannot open ABC.REP: not a regular file");
            EXPECT_EQ(readBytes("ABC.SC1"), bytes);
            EXPECT_FALSE(fs::exists("ABC.BAK"));
        }
    }
}

// The picture never takes the place of the scenery file, its backup or its
// report file, by its own name, a link or another spelling of a name.
TEST_F(SessionFilesTest, PlotNeverWritesIntoTheSessionsFiles) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> words;
        std::string message;
    };
    const Case cases[] = {
        {"the picture's name links to the scenery file",
         [] { fs::create_symlink("ABC.SC1", "ABC.SVG"); },
         {"plot", "abc"},
         "Cannot write ABC.SVG: it is the scenery file ABC.SC1"},
        {"the scenery file's name",
         [] {},
         {"plot", "abc", "--out", "ABC.SC1"},
         "Cannot write ABC.SC1: it is the scenery file ABC.SC1"},
        {"a hard link to the scenery file",
         [] { fs::create_hard_link("ABC.SC1", "X.SVG"); },
         {"plot", "abc", "--out", "X.SVG"},
         "Cannot write X.SVG: it is the scenery file ABC.SC1"},
        {"the backup",
         [] { std::ofstream("ABC.BAK") << "old"; },
         {"plot", "abc", "--out", "ABC.BAK"},
         "Cannot write ABC.BAK: it is the backup ABC.BAK"},
        {"a link to the report file",
         [] {
             std::ofstream("ABC.REP") << "old";
             fs::create_symlink("ABC.REP", "X.SVG");
         },
         {"plot", "abc", "--out", "X.SVG", "--north", "1", "--east", "1", "--all"},
         "Cannot write X.SVG: it is the report file ABC.REP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir folder;
        const std::vector<std::uint8_t> bytes = writeScenery();
        c.make();
        const auto before = cli_testing::folderState();
        session::Session session;
        const CommandRun run = cli_testing::runCommand(session, c.words);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_EQ(readBytes("ABC.SC1"), bytes);
        EXPECT_EQ(cli_testing::folderState(), before);
    }
    // The scenery file found under another spelling of its name.
    testing_support::TempDir folder;
    const std::vector<std::uint8_t> bytes = writeScenery("abc.sc1");
    session::Session session;
    const CommandRun run = cli_testing::runCommand(session, {"plot", "abc", "--out", "abc.sc1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write abc.sc1: it is the scenery file abc.sc1\n");
    EXPECT_EQ(readBytes("abc.sc1"), bytes);
}

// ---- a scenery file changed during the session ----

// Another program puts another file in the scenery file's place after a first w:
// the next w reads it again, and the w after that moves it, with its own backup.
TEST_F(SessionFilesTest, AFileReplacedInTheMapGetsABackupOfItsOwnBeforeItIsWritten) {
    writeScenery();
    const std::vector<std::uint8_t> replacement = sceneryAt(17100, 18100);
    atWrite(2, [&] {
        writeFile("Z.SC1", replacement);
        ASSERT_EQ(std::rename("Z.SC1", "ABC.SC1"), 0);
    });
    tagAndWrite();
    tagAndWrite(false);
    console.type("c");
    tagAndWrite(false);
    ASSERT_TRUE(runMap().exhausted) << screen.dump();
    EXPECT_EQ(readBytes("ABC.BAK"), replacement);
    EXPECT_NE(readBytes("ABC.SC1"), replacement) << "the replacement is moved";
    // The report goes on: one start, the log of both moves.
    const std::string report = testing_support::readText("ABC.REP");
    EXPECT_EQ(report.find("Input file:", 1), std::string::npos);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2 + 2 * 2);
}

// Menu choice 3 shares the way: the file read again is backed up at once, as the
// start backs up a file it opens.
TEST_F(SessionFilesTest, AFileReplacedUnderMenuChoiceThreeGetsABackupOfItsOwn) {
    const std::vector<std::uint8_t> original = writeScenery();
    const std::vector<std::uint8_t> replacement = sceneryAt(17100, 18100);
    int threes = 0;
    console.onKey = [&](const std::string& key) {
        if (key != "3") return;
        for (int i = 1; i <= state.scenery.table.objectCount; ++i)
            state.scenery.table.objects[static_cast<std::size_t>(i)].tagged = 1;
        state.move.northCorrection = 65536;
        if (++threes != 2) return;
        writeFile("Z.SC1", replacement);
        ASSERT_EQ(std::rename("Z.SC1", "ABC.SC1"), 0);
    };
    console.typeLine("abc").type("3").type("3").type(" ");
    std::vector<std::uint8_t> backupAtThirdMove;
    console.type("3").type("5");
    const Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_EQ(outcome.end.status, 0);
    EXPECT_EQ(readBytes("ABC.BAK"), replacement);
    EXPECT_NE(readBytes("ABC.SC1"), replacement) << "the replacement is moved";
    EXPECT_NE(readBytes("ABC.SC1"), original);
}

// A rewrite in place that keeps the size and puts the modification time back is
// still seen: the change time moves on and cannot be set back.
TEST_F(SessionFilesTest, ARewriteWhoseModificationTimeWasPutBackIsSeen) {
    const std::vector<std::uint8_t> bytes = writeScenery();
    std::vector<std::uint8_t> rewritten = sceneryAt(17000.5, 18000.5);
    ASSERT_EQ(rewritten.size(), bytes.size());
    atWrite(1, [&] {
        struct stat before {};
        ASSERT_EQ(stat("ABC.SC1", &before), 0);
        std::ofstream("ABC.SC1", std::ios::binary | std::ios::in)
            .write(reinterpret_cast<const char*>(rewritten.data()),
                   static_cast<std::streamsize>(rewritten.size()));
        // touch -r: the old modification time back, until the clock has moved on
        // from the change time the table was built at.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        struct stat now {};
        for (int tries = 0; tries < 1000; ++tries) {
            ASSERT_EQ(utimensat(AT_FDCWD, "ABC.SC1", times, 0), 0);
            ASSERT_EQ(stat("ABC.SC1", &now), 0);
            if (now.st_ctim.tv_sec != state.scenery.builtFrom.changedSeconds ||
                now.st_ctim.tv_nsec != state.scenery.builtFrom.changedNanoseconds)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(now.st_ino, before.st_ino);
    });
    tagAndWrite();
    ASSERT_TRUE(runMap().exhausted);
    EXPECT_EQ(readBytes("ABC.SC1"), rewritten);
    EXPECT_EQ(statusBand(screen),
              "ABC.SC1 has changed since its objects were read; nothing was moved");
}

// A scenery file moved away during the session is not made again, empty: the
// map and menu choice 3 say that it has gone and write nothing.
TEST_F(SessionFilesTest, AFileMovedAwayIsNotMadeAgain) {
    writeScenery();
    std::vector<std::uint8_t> saved;
    atWrite(2, [&] {
        saved = readBytes("ABC.SC1");
        ASSERT_EQ(std::rename("ABC.SC1", "SAFE.SC1"), 0);
    });
    tagAndWrite();
    tagAndWrite(false);
    ASSERT_TRUE(runMap().exhausted);
    EXPECT_EQ(statusBand(screen), "ABC.SC1 no longer exists; nothing was moved");
    EXPECT_FALSE(fs::exists("ABC.SC1"));
    EXPECT_EQ(readBytes("SAFE.SC1"), saved);

    testing_support::TempDir folder;
    writeScenery();
    int threes = 0;
    std::string screenAtPause;
    std::string previous;
    console.onKey = [&](const std::string& key) {
        if (previous == "3" && threes == 2) screenAtPause = screen.dump();
        previous = key;
        if (key != "3") return;
        for (int i = 1; i <= state.scenery.table.objectCount; ++i)
            state.scenery.table.objects[static_cast<std::size_t>(i)].tagged = 1;
        state.move.northCorrection = 65536;
        if (++threes != 2) return;
        saved = readBytes("ABC.SC1");
        ASSERT_EQ(std::rename("ABC.SC1", "SAFE.SC1"), 0);
    };
    console.typeLine("abc").type("3").type("3").type(" ").type("5");
    const Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_EQ(outcome.end.status, 0);
    EXPECT_NE(screenAtPause.find("ABC.SC1 no longer exists; nothing was moved"), std::string::npos)
        << screenAtPause;
    EXPECT_FALSE(fs::exists("ABC.SC1"));
    EXPECT_EQ(readBytes("SAFE.SC1"), saved);
}

// A scenery file its owner makes read-only during the session: the change is
// seen, the file read again finds it read-only, and w is refused.
TEST_F(SessionFilesTest, AFileMadeReadOnlyDuringTheMapIsNotWritten) {
    fs::permissions(dir.path(), fs::perms::all);
    const testing_support::Unprivileged user;
    writeScenery();
    std::vector<std::uint8_t> afterFirst;
    atWrite(2, [&] {
        afterFirst = readBytes("ABC.SC1");
        fs::permissions("ABC.SC1",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    });
    tagAndWrite();
    tagAndWrite(false);
    tagAndWrite(false);
    ASSERT_TRUE(runMap().exhausted);
    EXPECT_EQ(statusBand(screen),
              "Cannot write to ABC.SC1: Permission denied (the file could only be opened for "
              "reading); nothing was moved");
    EXPECT_EQ(readBytes("ABC.SC1"), afterFirst);
}

// After the file is read again, the view is fitted to its objects, as 0 fits it:
// the map shows the new file, not the empty place where the old one's objects were.
TEST_F(SessionFilesTest, TheMapFitsTheViewToAFileReadAgain) {
    writeScenery();
    atWrite(1, [&] {
        writeFile("Z.SC1", sceneryAt(30000, 40000));
        ASSERT_EQ(std::rename("Z.SC1", "ABC.SC1"), 0);
    });
    tagAndWrite();
    console.type("c");
    ASSERT_TRUE(runMap().exhausted);
    EXPECT_EQ(statusBand(screen).substr(0, 30), "N 30000.0001  E 40000.0001  1.");
    bool shown = false;
    for (int r = 1; r <= 17; ++r)
        for (int c = 1; c <= 80; ++c) shown = shown || screen.cellAt(r, c).ch == 'b';
    EXPECT_TRUE(shown) << screen.dump();
}

}  // namespace
