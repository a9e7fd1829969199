// Session start: the start-up screen, the files formed from the typed name, the
// header, the backup copy and the ways a session start can fail.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "console/keyboard.h"
#include "console/screen.h"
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

class SessionStartTest : public SessionTest {};

TEST_F(SessionStartTest, StartUpScreenFilesAndHeader) {
    sc1::Builder builder = sceneryWith({{1, 2}, {2, 1}, {9, 2}});
    const auto bytes = builder.build();
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", bytes));
    console.typeLine("abc");

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << screen.dump();

    const std::string length = scenery::plainNumber(static_cast<long long>(bytes.size()));
    EXPECT_EQ(row(1), padded("FS4 .SC1 Scenshift v 1.0 by Tolmark    [Feb.'91]"));
    EXPECT_EQ(row(2), padded(""));
    EXPECT_EQ(row(3), padded("What SC1 file do you want to process abc"));
    EXPECT_EQ(row(4), padded("open ABC.SC1 for binary input; open ABC.REP for report output"));
    EXPECT_EQ(row(5), padded("length: " + length));
    // The table build's progress line: the last kind with more than one object and
    // the position after its last record.
    const std::int32_t end = builder.positions(9).back() + sc1::defaultRecordLength(9);
    EXPECT_EQ(row(6), padded(" 9      " + scenery::plainNumber(end)));
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 1);

    EXPECT_EQ(state.baseName, "ABC");
    EXPECT_EQ(state.scenery.fileLength, static_cast<std::int32_t>(bytes.size()));
    for (std::size_t k = 1; k <= 9; ++k)
        EXPECT_EQ(state.scenery.SectionTable[k], bytes[6 + 2 * k] + 256 * bytes[7 + 2 * k]) << k;
    EXPECT_EQ(state.scenery.SectionTable[10], state.scenery.fileLength);
    EXPECT_EQ(state.scenery.table.objectCount, 5);
    EXPECT_EQ(state.scenery.table.kindCount[9], 2);

    EXPECT_EQ(readBytes("ABC.BAK"), bytes);
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
    EXPECT_EQ(readText("ABC.REP"), startLines("ABC", static_cast<long long>(bytes.size())));
    EXPECT_TRUE(state.scenery.file.isOpen());
    EXPECT_FALSE(state.scenery.file.readOnly());
}

// Header words are unsigned little-endian; the file length is the word at 0,
// whatever the real size of the file is.
TEST_F(SessionStartTest, HeaderWordsAreUnsigned) {
    std::vector<std::uint8_t> bytes(30, 0);
    bytes[0] = 225, bytes[1] = 16;  // 4321
    bytes[8] = 16, bytes[9] = 156;  // 39952
    bytes[24] = 0xFF, bytes[25] = 0xFF;
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", bytes));
    console.typeLine("abc");

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted);
    EXPECT_EQ(state.scenery.fileLength, 4321);
    EXPECT_EQ(state.scenery.SectionTable[1], 39952);
    EXPECT_EQ(state.scenery.SectionTable[9], 65535);
    EXPECT_EQ(state.scenery.SectionTable[10], 4321);
    EXPECT_EQ(row(5), padded("length:  4321 "));
    EXPECT_EQ(readText("ABC.REP"), "Input file: ABC.SC1 length:  4321 \r\n\r\n");
    EXPECT_EQ(state.scenery.table.objectCount, 0);
}

// Files shorter than the header: the missing bytes count as 0 and the session
// goes on; a missing file is created empty and no backup is made of it.
TEST_F(SessionStartTest, ShortAndMissingFiles) {
    struct Case {
        const char* what;
        bool exists;
        std::vector<std::uint8_t> bytes;
        int length;
        int firstSection;
    };
    const Case cases[] = {
        {"missing", false, {}, 0, 0},
        {"empty", true, {}, 0, 0},
        {"one byte", true, {0x34}, 0x34, 0},
        {"nine bytes", true, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0x1A}, 0x1234, 0x1A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("ABC.SC1");
        fs::remove("ABC.BAK");
        if (c.exists) {
            ASSERT_TRUE(sc1::writeFile("ABC.SC1", c.bytes));
        }
        screen.reset();
        console.typeLine("abc");

        Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;
        EXPECT_EQ(state.scenery.fileLength, c.length);
        EXPECT_EQ(state.scenery.SectionTable[1], c.firstSection);
        for (std::size_t k = 2; k <= 9; ++k) EXPECT_EQ(state.scenery.SectionTable[k], 0);
        EXPECT_EQ(state.scenery.table.objectCount, 0);
        EXPECT_EQ(row(5), padded("length: " + scenery::plainNumber(c.length)));
        EXPECT_TRUE(fs::exists("ABC.SC1"));
        EXPECT_EQ(readBytes("ABC.SC1"), c.bytes) << "the scenery file is never written at start";
        EXPECT_EQ(fs::exists("ABC.BAK"), c.exists);
    }
}

// The name typed is used as it stands apart from its letters a to z: blanks and
// other characters stay, an extension is appended to and never replaced, PC
// characters become their system names, and an existing file whose name differs
// only in case is found.
TEST_F(SessionStartTest, FileNamesFormedFromTheTypedName) {
    struct Case {
        std::string typed;
        std::string onDisk;  // scenery file prepared beforehand ("" for none)
        std::string base;    // baseName as shown
        std::set<std::string> files;
        int objects;  // objects found in the scenery file opened
    };
    const Case cases[] = {
        {"abc", "", "ABC", {"ABC.SC1", "ABC.REP"}, 0},
        {"abc.sc1", "ABC.SC1", "ABC.SC1", {"ABC.SC1", "ABC.SC1.SC1", "ABC.SC1.REP"}, 0},
        {" a b ", "", " A B ", {" A B .SC1", " A B .REP"}, 0},
        {"Abc", "abc.sc1", "ABC", {"abc.sc1", "ABC.BAK", "ABC.REP"}, 1},
        {"abc", "Abc.Sc1", "ABC", {"Abc.Sc1", "ABC.BAK", "ABC.REP"}, 1},
        // PC byte 0x81 is u with diaeresis; it is not one of the letters a to z.
        {"\x81x", "", "\x81X", {"\xC3\xBCX.SC1", "\xC3\xBCX.REP"}, 0},
        {"Ab-1_2", "AB-1_2.SC1", "AB-1_2", {"AB-1_2.SC1", "AB-1_2.BAK", "AB-1_2.REP"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        testing_support::TempDir folder;
        const std::vector<std::uint8_t> bytes = sceneryWith({{2, 1}}).build();
        if (!c.onDisk.empty()) {
            ASSERT_TRUE(sc1::writeFile(c.onDisk, bytes));
        }
        screen.reset();
        console.typeLine(c.typed);

        Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;
        EXPECT_EQ(state.baseName, c.base);
        EXPECT_EQ(row(4), padded("open " + c.base + ".SC1 for binary input; open " + c.base +
                                 ".REP for report output"));
        EXPECT_EQ(filesIn(folder.path()), c.files);
        EXPECT_EQ(state.scenery.table.objectCount, c.objects);
        state.scenery.file.close();
        state.reportFile.close();
    }
}

// An empty name is taken as it stands: the files are .SC1, .BAK and .REP in the
// current folder, like every other name with nothing before its extension.
TEST_F(SessionStartTest, EmptyNameUsesTheBareExtensions) {
    const std::vector<std::uint8_t> bytes = sceneryWith({{3, 2}}).build();
    ASSERT_TRUE(sc1::writeFile(".SC1", bytes));
    console.typeLine("");

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;
    EXPECT_EQ(state.baseName, "");
    EXPECT_EQ(row(3), padded("What SC1 file do you want to process"));
    EXPECT_EQ(row(4), padded("open .SC1 for binary input; open .REP for report output"));
    EXPECT_EQ(state.scenery.table.kindCount[3], 2);
    EXPECT_EQ(readBytes(".BAK"), bytes);
    EXPECT_EQ(readText(".REP"), startLines("", static_cast<long long>(bytes.size())));
}

// The line input takes 255 characters and refuses the rest with the bell; a name
// that long plus ".SC1" is too long for the system, and the program ends with a
// message that names the file and the reason.
TEST_F(SessionStartTest, FiveThousandCharacterNameEndsWithFileNameTooLong) {
    console.typeLine(std::string(5000, 'a'));

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_TRUE(outcome.ended);
    EXPECT_NE(outcome.end.status, 0);
    EXPECT_EQ(outcome.end.message,
              "Cannot open " + std::string(255, 'A') + ".SC1: File name too long");
    EXPECT_EQ(state.baseName, std::string(255, 'A'));
    EXPECT_EQ(console.bells, 5000 - 255);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// A file that can be neither opened nor created ends the program with a message
// naming the file and the reason.
TEST_F(SessionStartTest, UnopenableFilesEndTheProgram) {
    struct Case {
        const char* typed;
        const char* folderToMake;  // made beforehand ("" for none)
        const char* message;
    };
    const Case cases[] = {
        {"nodir/abc", "", "Cannot open NODIR/ABC.SC1: No such file or directory"},
        {"abc", "ABC.SC1", "Cannot open ABC.SC1: Is a directory"},
        {"abc", "ABC.REP", "Cannot open ABC.REP: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        testing_support::TempDir folder;
        if (*c.folderToMake) fs::create_directory(c.folderToMake);
        screen.reset();
        console.typeLine(c.typed);

        Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_TRUE(outcome.ended);
        EXPECT_NE(outcome.end.status, 0);
        EXPECT_EQ(outcome.end.message, c.message);
        EXPECT_FALSE(fs::exists("NODIR"));
    }
}

// Shell characters in the name are file name characters like any other: nothing
// is run. A TOUCH command on the search path would leave a mark if a shell ever
// saw the name (the name is in capitals by then).
TEST_F(SessionStartTest, ShellCharactersInTheNameRunNothing) {
    fs::create_directory("bin");
    const std::string mark = dir.file("RAN");
    {
        std::ofstream script("bin/TOUCH");
        script << "#!/bin/sh\n: > '" << mark << "'\n";
    }
    fs::permissions("bin/TOUCH", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.file("bin") + ":" + savedPath).c_str(), 1);

    const char* names[] = {"a;touch x",  "$(touch x)", "`touch x`", "a|touch x",
                           "a&&touch x", "a;>x",       "$(>x)",     "`>x`",
                           "a>x",        "a\"'x",      "a\\x*?"};
    for (const char* typed : names) {
        SCOPED_TRACE(typed);
        testing_support::TempDir folder;
        const std::string base = session::toCapitals(typed);
        const std::vector<std::uint8_t> bytes = sceneryWith({{1, 1}}).build();
        ASSERT_TRUE(sc1::writeFile(base + ".SC1", bytes));
        screen.reset();
        console.typeLine(typed);

        Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
        ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;
        EXPECT_EQ(filesIn(folder.path()),
                  (std::set<std::string>{base + ".SC1", base + ".BAK", base + ".REP"}));
        EXPECT_EQ(readBytes(base + ".BAK"), bytes);
        EXPECT_EQ(state.scenery.table.objectCount, 1);
        state.scenery.file.close();
        state.reportFile.close();
    }
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(fs::exists(mark));
}

// A failed backup goes unnoticed and leaves an earlier backup as it was.
TEST_F(SessionStartTest, FailedBackupGoesUnnoticed) {
    ASSERT_TRUE(sc1::writeFile("ABC.BAK", {1, 2, 3}));
    console.typeLine("abc");  // there is no ABC.SC1 to copy

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted);
    EXPECT_EQ(readBytes("ABC.BAK"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(row(4), padded("open ABC.SC1 for binary input; open ABC.REP for report output"));
}

}  // namespace
